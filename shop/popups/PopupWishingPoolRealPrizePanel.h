#pragma once
// PopupWishingPoolRealPrizePanel — the contact form of a real-world prize ("WinshingPoolRealPrizePanel"). Accepts any
// record of its own class, also while shown, and shows its picture.
//
// OnRegister (the send button) does nothing unless the telephone or the QQ
// number is filled, and the name and the address are; then it hides the
// form and hands the four texts, as typed, to the record's action. The
// texts go nowhere else: they are never logged, printed or saved.
#include <memory>
#include <string>

#include "engine/core/events/Delegate.h"
#include "engine/core/object/Ref.h"
#include "engine/content/assets/Texture2D.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UIText.h"
#include "ui/base/PopupBase.h"

class PopupWishingPoolRealPrizePanel : public PopupBase {
    BD_REFLECT_OBJECT(PopupWishingPoolRealPrizePanel)
public:
    class PrizePopupInfo : public PopupInfo {
    public:
        engine::Ref<engine::Texture2D> m_Texture;  // the prize picture
        engine::Delegate<void(std::string, std::string, std::string, std::string)> m_OkEvent;  // takes the four texts the player typed
    };

    engine::Ref<engine::RawImage> m_PrizeRawImage;   // shows the prize picture
    engine::Ref<engine::InputField> m_Telephone;
    engine::Ref<engine::InputField> m_QQ;
    engine::Ref<engine::InputField> m_NameText;
    engine::Ref<engine::InputField> m_Address;
    engine::Ref<engine::UIText> m_TelephoneTips;     // text Extra 12
    engine::Ref<engine::UIText> m_QQTips;            // text Extra 13
    engine::Ref<engine::UIText> m_NameTips;          // text Extra 40
    engine::Ref<engine::UIText> m_AddressTips;       // text Extra 41

    bool CanDisplay(const PopupInfoPtr& info) override;
    void Display(const PopupInfoPtr& info = nullptr) override;
    void OnRegister();
    void OnStarted() override;

    std::shared_ptr<PrizePopupInfo> m_Info;  // the record shown last (m_PopupInfo)
};
