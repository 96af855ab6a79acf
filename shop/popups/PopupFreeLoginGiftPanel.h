#pragma once
// PopupFreeLoginGiftPanel — the free login gift ("FreeLoginGiftPanel"), shown without a record only while the
// server's gift exists and has not been taken (IsGiftAvailable).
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

class PopupFreeLoginGiftPanel : public PopupBase {
    BD_REFLECT_OBJECT(PopupFreeLoginGiftPanel)
public:
    bool CanDisplay(const PopupInfoPtr& info) override;
    void Display(const PopupInfoPtr& info = nullptr) override;
    // False until the server data of the event arrives; the connection
    // manager holds none of it yet, so the popup refuses.
    static bool IsGiftAvailable();
};
