#pragma once
// Zestrun::NamePanel — the arena's nickname popup ("NamePanel"): a hint
// text over the name entry, and the action that receives the chosen name.
//
// This is the part other subsystems reach: the hub shows it with its own
// record; the online arena's screens complete the entry and its checks.
// Like every arena popup it accepts only its own record.

#include <string>

#include "engine/core/events/Delegate.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/UIText.h"
#include "ui/base/ZestrunPopupBase.h"

namespace Zestrun {

class NamePanel : public PopupBase {
    BD_REFLECT_OBJECT(NamePanel)
public:
    class NamePanelPopupInfo : public PopupInfo {
    public:
        std::string tips;                                 // the hint shown in the popup
        engine::Delegate<void(std::string)> okCallback;  // receives the chosen name
    };

    engine::Ref<engine::UIText> m_TipsText;     // shows the record's hint (may be absent)
    std::shared_ptr<NamePanelPopupInfo> m_Info;  // the record of the last Display

    bool CanDisplay(const PopupInfoPtr& info) override;
    // A record of another class is an error: logged, nothing shown.
    void Display(const PopupInfoPtr& info = nullptr) override;
};

}  // namespace Zestrun
