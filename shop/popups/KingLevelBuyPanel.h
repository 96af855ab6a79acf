#pragma once
// KingLevelBuyPanel — the king-level notice ("KingLevelBuyPanel"): a text and one button that runs the
// handler and hides the popup. Accepts only its own record and only while hidden.
// The popup's own screen belongs to the shop; what it accepts is fixed here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/Delegate.h"
#include "engine/core/object/Ref.h"
#include "engine/content/assets/Texture2D.h"
#include "shop/popups/EggPoolData.h"
#include "ui/base/PopupBase.h"

class KingLevelBuyPanel : public PopupBase {
    BD_REFLECT_OBJECT(KingLevelBuyPanel)
public:
    class KingLevelBuyPopupInfo : public PopupInfo {
    public:
        std::string m_Tips;  // the notice text
        engine::Delegate<void()> m_Handler;  // run by the button
    };

    bool CanDisplay(const PopupInfoPtr& info) override;
    void Display(const PopupInfoPtr& info = nullptr) override;

    std::shared_ptr<KingLevelBuyPopupInfo> m_Info;  // the record shown last
};
