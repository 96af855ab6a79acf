#pragma once
// PopupGoodiesGoldcoinPanel — the month-card and member-card daily gift ("GoodiesGoldcoinPanel"). Accepts only its
// own record, only while hidden, outside scripted tutorials and once the server data is loaded.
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

class PopupGoodiesGoldcoinPanel : public PopupBase {
    BD_REFLECT_OBJECT(PopupGoodiesGoldcoinPanel)
public:
    class GoodiesGoldcoinInfo : public PopupInfo {
    public:
        engine::Delegate<void()> m_CloseHandler;  // run when the popup closes
    };

    bool CanDisplay(const PopupInfoPtr& info) override;
    void Display(const PopupInfoPtr& info = nullptr) override;

    std::shared_ptr<GoodiesGoldcoinInfo> m_Info;  // the record shown last
};
