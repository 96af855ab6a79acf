#pragma once
// PopupWishingPoolRealPrizePanel — the contact form of a real-world prize ("WinshingPoolRealPrizePanel"). Accepts any
// record of its own class, also while shown.
// The popup's own screen belongs to the shop; what it accepts is fixed here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/Delegate.h"
#include "engine/core/object/Ref.h"
#include "engine/content/assets/Texture2D.h"
#include "ui/base/PopupBase.h"

class PopupWishingPoolRealPrizePanel : public PopupBase {
    BD_REFLECT_OBJECT(PopupWishingPoolRealPrizePanel)
public:
    class PrizePopupInfo : public PopupInfo {
    public:
        engine::Ref<engine::Texture2D> m_Texture;  // the prize picture
        engine::Delegate<void(std::string, std::string, std::string, std::string)> m_OkEvent;  // takes the four texts the player typed
    };

    bool CanDisplay(const PopupInfoPtr& info) override;
    void Display(const PopupInfoPtr& info = nullptr) override;

    std::shared_ptr<PrizePopupInfo> m_Info;  // the record shown last
};
