#pragma once
// UIShopPanel — the shop screen: tabbed pages, one shown at a time.
//
// Each page has a name, a tab button and a root object. ShowPanel shows the
// page of that name (ordinal comparison): its tab becomes non-interactable
// and its root active; every other tab interactable and root inactive. A
// name that no page carries shows no page and logs one warning per name.
//
// Before its first frame the screen shows its first page. Each enabling
// reads the pending transition parameter: a TransitionParamString names the
// page to show and stays on the screen, so every later enabling shows that
// page again until a new parameter arrives; a parameter of another kind is
// dropped.

#include <set>
#include <string>
#include <vector>

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Button.h"
#include "ui/popups/TransitionController.h"

class UIShopPanel : public TransitionController {
    BD_REFLECT_OBJECT(UIShopPanel)
public:
    struct UIShopSubPanel {
        BD_REFLECT_RECORD(UIShopSubPanel)
        std::string m_PanelName;                    // the page name
        engine::Ref<engine::Button> m_SubBtn;       // the tab button
        engine::Ref<engine::GameObject> m_SubPanel; // the page's root object
    };

    std::vector<UIShopSubPanel> m_SubPanelArray;  // the pages, authored order
    bool m_Inited = false;                        // set before the first frame

    void ShowPanel(const std::string& panelName);

    void OnEnabled() override;
    void OnStarted() override;

private:
    std::set<std::string> m_WarnedNames;  // page names already warned about as unknown
};
