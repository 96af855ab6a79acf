#pragma once
// KingLevelBuyPanel — the king-level notice ("KingLevelBuyPanel"): a text and
// one button that runs the caller's action (when given) and hides the
// popup. Accepts only its own record and only while hidden.
#include <memory>
#include <string>

#include "engine/core/events/Delegate.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/UIText.h"
#include "ui/base/PopupBase.h"

class KingLevelBuyPanel : public PopupBase {
    BD_REFLECT_OBJECT(KingLevelBuyPanel)
public:
    class KingLevelBuyPopupInfo : public PopupInfo {
    public:
        std::string m_Tips;  // the notice text
        engine::Delegate<void()> m_Handler;  // run by the button
    };

    engine::Ref<engine::UIText> m_Text;   // shows the notice
    engine::Delegate<void()> m_Handler;   // the action of the record shown

    bool CanDisplay(const PopupInfoPtr& info) override;
    void Display(const PopupInfoPtr& info = nullptr) override;
    void OnButtonClicked();

    std::shared_ptr<KingLevelBuyPopupInfo> m_Info;  // the record shown last
};
