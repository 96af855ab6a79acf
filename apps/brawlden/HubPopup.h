#pragma once
// HubPopup — a popup of the menu hub by type, looked up in the hub's list:
// the hub's own lookup warns when a scene has none, and the walk's reports
// look every frame.

#include "ui/popups/PopupPanel.h"

template <class Popup>
Popup* HubPopup() {
    PopupPanel* hub = PopupPanel::Instance();
    if (!hub) return nullptr;
    for (const auto& popup : hub->m_PopupPanelList)
        if (auto* found = dynamic_cast<Popup*>(popup.Get())) return found;
    return nullptr;
}
