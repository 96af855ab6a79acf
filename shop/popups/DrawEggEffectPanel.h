#pragma once
// DrawEggEffectPanel — the draw-egg result presentation ("DrawEggEffectPanel"). Accepts only its own record and only
// while hidden.
// The popup's own screen belongs to the shop; what it accepts is fixed here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/Delegate.h"
#include "engine/core/object/Ref.h"
#include "engine/content/assets/Texture2D.h"
#include "profile/offline/EggPoolData.h"
#include "ui/base/PopupBase.h"

class DrawEggEffectPanel : public PopupBase {
    BD_REFLECT_OBJECT(DrawEggEffectPanel)
public:
    class DrawEggEffectPopupInfo : public PopupInfo {
    public:
        std::vector<std::shared_ptr<EggPoolData>> m_ResourceDataList;  // the prizes drawn
        engine::Delegate<void()> m_Button1Handler;  // the first button's action
        engine::Delegate<void()> m_Button2Handler;  // the second button's action
        engine::Delegate<int()> m_Button1ReqGoldcoinHandler;  // the gold-coin cost shown on the first button
        engine::Delegate<int()> m_Button2ReqGoldcoinHandler;  // the gold-coin cost shown on the second button
        engine::Delegate<void()> m_CloseHandler;  // run when the presentation closes
    };

    bool CanDisplay(const PopupInfoPtr& info) override;
    void Display(const PopupInfoPtr& info = nullptr) override;
    // Deactivates the popup, then runs the close handler when set.
    void Hide() override;

    std::shared_ptr<DrawEggEffectPopupInfo> m_Info;  // the record shown last
};
