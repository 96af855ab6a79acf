#pragma once
// PopupBuyPanel — the buy popup ("BuyPanel"): cash packs bought with
// goldcoin. Accepts any record of its own class, also while shown: it then
// takes the new record.
//
// Display fades the content in (speed 2), keeps the record, shows the page
// of its type (the cash page exactly for Cash), activates the popup, reports
// a non-empty place to the publisher log ("PopupBuyDisplay") and refreshes
// the pack choice: below 300 goldcoin packs 1 and the highlighted 2, from
// 300 on packs 2 and 4. BuyCash(n) buys pack "cash<n>" and shows its status
// through the hub; the popup stays open, and its pack choice is refreshed at
// the next Display.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "ui/base/PopupBase.h"
#include "ui/base/UIPopupFadePanel.h"

class PopupBuyPanel : public PopupBase {
    BD_REFLECT_OBJECT(PopupBuyPanel)
public:
    static constexpr int32_t FEW_GOLDCOIN = 300;  // below it the small packs are offered

    enum class BuyPopupInfoType : int32_t { Cash = 0 };

    class BuyPopupInfo : public PopupInfo {
    public:
        BuyPopupInfoType m_Type = BuyPopupInfoType::Cash;  // what is bought
        std::string m_Place;  // where the popup was opened; empty from PopupBuyCash
    };

    engine::Ref<UIPopupFadePanel> m_PopupFadePanel;  // the content's fade
    engine::Ref<engine::GameObject> m_CashPanel;     // the cash page's root
    engine::Ref<engine::GameObject> m_Cash1;         // pack objects of the cash page
    engine::Ref<engine::GameObject> m_Cash2;
    engine::Ref<engine::GameObject> m_Cash2Yellow;   // pack 2, highlighted
    engine::Ref<engine::GameObject> m_Cash4;

    bool CanDisplay(const PopupInfoPtr& info) override;
    void Display(const PopupInfoPtr& info = nullptr) override;
    void ChangeDisplayType(BuyPopupInfoType type);
    void UpdateDisplay();
    void BuyCash(int32_t packNumber);

    std::shared_ptr<BuyPopupInfo> m_Info;  // the record shown last
};

void Reflect(engine::EnumBuilder<PopupBuyPanel::BuyPopupInfoType>& e);
