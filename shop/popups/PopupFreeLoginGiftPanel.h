#pragma once
// PopupFreeLoginGiftPanel — the free login gift ("FreeLoginGiftPanel"), shown without a record only while the
// server's gift exists and has not been taken (IsGiftAvailable).
//
// The gift is the one the server data stored for this run: its picture is
// shown, OK grants every reward with the reason "FreeLoginGift", records the
// gift's UniqueId in the profile (so it never shows again for that profile)
// and lists what was got through the hub. A record with UniqueId 0 is no gift.
#include <cstdint>

#include "engine/core/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UIText.h"
#include "ui/base/PopupBase.h"

class PopupFreeLoginGiftPanel : public PopupBase {
    BD_REFLECT_OBJECT(PopupFreeLoginGiftPanel)
public:
    bool CanDisplay(const PopupInfoPtr& info) override;
    void Display(const PopupInfoPtr& info = nullptr) override;
    void Hide() override;
    void OnStarted() override;
    void OnOK();
    // True while the server data holds a gift (UniqueId other than 0) the
    // profile has not taken.
    static bool IsGiftAvailable();

    engine::Ref<engine::RawImage> m_Picture;  // shows the gift's picture
    engine::Ref<engine::UIText> m_OkText;     // the OK button's caption
};
