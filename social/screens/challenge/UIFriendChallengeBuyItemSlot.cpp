/*
 * Shows one shop offer and carries out its purchase against the profile's Inventory. OnCreated
 * makes the icon once, UpdateData puts an offer into the slot, and OnBuyButtonClicked checks,
 * charges, grants and records before it calls UpdateData again to redraw. The slot keeps no bought
 * state of its own: IsBought looks the offer's Index up in friendChallengePurchasedList on each
 * redraw and again on each press.
 */
#include "social/screens/challenge/UIFriendChallengeBuyItemSlot.h"

#include <algorithm>

#include "engine/content/Instantiate.h"
#include "engine/ui/RectTransform.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/defs/InvItemInfo.h"
#include "social/screens/diggold/FriendPicker.h"
#include "social/screens/friends/FriendScreens.h"
#include "ui/popups/MenuWalkReport.h"
#include "ui/popups/PopupPanel.h"

BD_REGISTER_TYPE(UIFriendChallengeBuyItemSlot)

void UIFriendChallengeBuyItemSlot::Reflect(engine::TypeBuilder<UIFriendChallengeBuyItemSlot>& type) {
    using S = UIFriendChallengeBuyItemSlot;
    type.Base<engine::Component>()
        .Field("m_ItemTemplate", &S::m_ItemTemplate)
        .Field("m_ItemPos", &S::m_ItemPos)
        .Field("m_ItemName", &S::m_ItemName)
        .Field("m_ChallengePointImg", &S::m_ChallengePointImg)
        .Field("m_ChallengeCrystalImg", &S::m_ChallengeCrystalImg)
        .Field("m_CostText", &S::m_CostText)
        .Field("m_Qty", &S::m_Qty)
        .Field("m_Purchased", &S::m_Purchased)
        .Field("m_Buy", &S::m_Buy)
        .Method("OnBuyButtonClicked", &S::OnBuyButtonClicked);
}

using friend_picker::ShowPart;
using friend_picker::Write;

void UIFriendChallengeBuyItemSlot::OnCreated() {
    UIInvItemSlot* tmpl = m_ItemTemplate.Get();
    engine::Transform* anchor = m_ItemPos.Get();
    // Without a template or anchor m_Item stays empty, and UpdateData then fills the slot without
    // an icon.
    if (!tmpl || !anchor) return;
    UIInvItemSlot* icon = engine::Instantiate(tmpl, anchor);
    icon->transform()->SetPosition(anchor->position());
    icon->transform()->SetRotation(anchor->rotation());
    icon->transform()->SetLocalScale(engine::Vector3(1, 1, 1));
    // Pivot (0, 0.5) is the middle of the left edge, so the icon extends to the right of the
    // anchor whatever its width.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(icon->transform())) rect->SetPivot(engine::Vector2(0, 0.5f));
    icon->gameObject()->SetActive(true);
    m_Item = engine::Ref<UIInvItemSlot>(icon);
}

void UIFriendChallengeBuyItemSlot::OnStarted() {
    Write(m_Purchased, TextResLang::get(TextResGroupEnum::Extra, kBoughtText));
}

bool UIFriendChallengeBuyItemSlot::IsBought(const FriendChallengeItemData& offer) {
    const Inventory* inv = Inventory::mainInstance();
    // Without a profile the answer is false, so a caller that goes on to charge must test the
    // Inventory itself, as OnBuyButtonClicked does.
    if (!inv) return false;
    const auto& bought = inv->friendChallengePurchasedList;
    return std::find(bought.begin(), bought.end(), offer.Index) != bought.end();
}

void UIFriendChallengeBuyItemSlot::UpdateData(std::shared_ptr<FriendChallengeItemData> offer) {
    m_ItemData = std::move(offer);
    if (!m_ItemData) {
        gameObject()->SetActive(false);
        return;
    }
    const FriendChallengeItemData& shown = *m_ItemData;
    if (UIInvItemSlot* icon = m_Item.Get()) {
        icon->SetItemInfo(m_ItemData, false);
        // The slot writes the name into its own m_ItemName, so the icon's label is turned off.
        ShowPart(icon->m_ItemName, false);
    }
    Write(m_ItemName, shown.GetDisplayName());
    const bool bought = IsBought(shown);
    ShowPart(m_Buy, !bought);
    ShowPart(m_Purchased, bought);
    Write(m_Qty, CompositeFormat::Format("x{0}", shown.Qty));
    // A slot is reused for other offers, so both currency images go off before one is chosen, and
    // the object goes on again in case the previous offer had hidden it.
    friend_screens::Show(m_ChallengePointImg, false);
    friend_screens::Show(m_ChallengeCrystalImg, false);
    gameObject()->SetActive(true);
    if (shown.CostCrystal >= 1) {
        friend_screens::Show(m_ChallengeCrystalImg, true);
        Write(m_CostText, std::to_string(shown.CostCrystal));
    } else if (shown.CostPoint >= 1) {
        friend_screens::Show(m_ChallengePointImg, true);
        Write(m_CostText, std::to_string(shown.CostPoint));
    } else {
        gameObject()->SetActive(false);  // no price: not on sale
    }
}

void UIFriendChallengeBuyItemSlot::OnBuyButtonClicked() {
    if (!m_ItemData) return;
    // The local pointer keeps this offer alive and the same through the whole purchase, even if
    // m_ItemData is given another one meanwhile.
    const std::shared_ptr<FriendChallengeItemData> offer = m_ItemData;
    Inventory* inv = Inventory::mainInstance();
    InvItemInfo* item = offer->GetItemInfo();
    // A quantity below one would charge the price for nothing (or take items away).
    if (inv && item && offer->Qty >= 1 && !IsBought(*offer)) {
        PopupPanel* popups = PopupPanel::Instance();
        // Both balances are checked before either is charged, so a purchase is not half paid: at a
        // cost of 100 points and 2 crystals, a profile with 150 points and 1 crystal gets the
        // popup and loses nothing.
        if (inv->challengePoint < offer->CostPoint || inv->challengeCrystal < offer->CostCrystal) {
            friend_screens::Confirm(kShortText);
        } else {
            if (offer->CostPoint > 0)
                inv->removeQuantityResource(Inventory::QuantityResourceEnum::FC_POINT, offer->CostPoint, "FC_BUY_ITEM");
            if (offer->CostCrystal > 0)
                inv->removeQuantityResource(Inventory::QuantityResourceEnum::FC_CRYSTAL, offer->CostCrystal,
                                            "FC_BUY_ITEM");
            inv->addInvItemQty(item, offer->Qty);
            // This entry is what makes IsBought true: it refuses a second press and lets the
            // closing UpdateData swap the button for the bought label.
            inv->friendChallengePurchasedList.push_back(offer->Index);
            inv->IsDirty(true);
            if (MenuWalkReport::Listening())
                MenuWalkReport::Say("challenge: offer " + std::to_string(offer->Index) + " bought");
            if (popups) popups->ConfirmGotResources({offer});
        }
    }
    // Reached after a refused purchase too, so the slot is redrawn from the profile's present
    // state either way.
    UpdateData(offer);
}
