#pragma once
// PopupExchangePanel — the shard exchange ("ExchangeSuperShardPanel"). Accepts only its own record, only while
// hidden and outside scripted tutorials.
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

class PopupExchangePanel : public PopupBase {
    BD_REFLECT_OBJECT(PopupExchangePanel)
public:
    class ExchangePopupInfo : public PopupInfo {
    public:
        int32_t m_CharId = 0;  // character definition id
        engine::Delegate<void()> m_ExchangeOkHandler;  // run after a successful exchange
    };

    bool CanDisplay(const PopupInfoPtr& info) override;
    void Display(const PopupInfoPtr& info = nullptr) override;

    std::shared_ptr<ExchangePopupInfo> m_Info;  // the record shown last
};
