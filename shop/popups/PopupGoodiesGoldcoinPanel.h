#pragma once
// PopupGoodiesGoldcoinPanel — the month-card and member-card daily gift ("GoodiesGoldcoinPanel"). Accepts only its
// own record, only while hidden, outside scripted tutorials and once the server data is loaded.
//
// Each card the server switched on shows its root, its remaining days on
// the server date and whether its gift can be taken; an active card's gift
// is taken once per server date: 60 gold coins for the month card (the
// profile's quantity operation), ten each of items 4144-4147 for the member
// card (the grant list). A second press on the same date shows Popup 76.
// Results go to the hub through PopupHostSeam.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/Delegate.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "ui/base/PopupBase.h"
#include "ui/base/UIPopupFadePanel.h"

class PopupGoodiesGoldcoinPanel : public PopupBase {
    BD_REFLECT_OBJECT(PopupGoodiesGoldcoinPanel)
public:
    class GoodiesGoldcoinInfo : public PopupInfo {
    public:
        engine::Delegate<void()> m_CloseHandler;  // run when the popup closes
    };

    static constexpr int32_t MONTH_CARD_GOLDCOIN = 60;   // the month card's daily gift
    static constexpr int32_t MEMBER_CARD_ITEM_QTY = 10;  // of each member-card item
    static constexpr int32_t MEMBER_CARD_ITEMS[4] = {4144, 4145, 4146, 4147};

    bool CanDisplay(const PopupInfoPtr& info) override;
    void Display(const PopupInfoPtr& info = nullptr) override;
    void Hide() override;
    void UpdateDisplay();
    void GainMonthCardGift();
    void GainMemberCardGift();

    engine::Ref<UIPopupFadePanel> m_PopupFadePanel;
    engine::Ref<engine::GameObject> m_MonthCardRoot;
    engine::Ref<engine::UIText> m_MonthCardRemainDays;     // its parent is the remaining-days line
    engine::Ref<engine::GameObject> m_MonthCardCanGainHint;
    engine::Ref<engine::GameObject> m_MonthCardGain;
    engine::Ref<engine::Button> m_MonthCardBtnBg;
    engine::Ref<engine::Image> m_MonthCard_CmBg;           // the channel-4 edition's background
    engine::Ref<engine::Image> m_MonthCard_Normal;         // every other edition's
    engine::Ref<engine::GameObject> m_MemberCardRoot;
    engine::Ref<engine::UIText> m_MemberCardRemainDays;
    engine::Ref<engine::GameObject> m_MemberCardCanGainHint;
    engine::Ref<engine::GameObject> m_MemeberCardGain;

    std::shared_ptr<GoodiesGoldcoinInfo> m_Info;  // the record shown last
};
