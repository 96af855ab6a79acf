#pragma once
// PopupBuyPanel — the buy popup ("BuyPanel"): buying cash with gold coins and the like. Accepts any record of its
// own class, also while shown: it then takes the new record.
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

class PopupBuyPanel : public PopupBase {
    BD_REFLECT_OBJECT(PopupBuyPanel)
public:
    enum class BuyPopupInfoType : int32_t { Cash = 0 };

    class BuyPopupInfo : public PopupInfo {
    public:
        BuyPopupInfoType m_Type = BuyPopupInfoType::Cash;  // what is bought
    };

    bool CanDisplay(const PopupInfoPtr& info) override;
    void Display(const PopupInfoPtr& info = nullptr) override;

    std::shared_ptr<BuyPopupInfo> m_Info;  // the record shown last
};
