#pragma once
// UIFriendChallengeBuyItemSlot — one offer of the friend-challenge shop: its
// icon (a copy of the item-icon template under m_ItemPos), name, quantity,
// one price and either the buy button or the bought label.
//
// The price shown is the crystal price when the offer has one, else the
// point price; an offer with neither is hidden. A buy charges both prices.
// Only an item offer with a quantity of at least one that was not bought in
// the event can be bought; an item id outside the table shows no icon and
// cannot be bought. Every authored part is optional.

#include <cstdint>
#include <memory>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "social/friends/FriendRows.h"
#include "ui/widgets/UIInvItemSlot.h"

class UIFriendChallengeBuyItemSlot : public engine::Component {
    BD_REFLECT_OBJECT(UIFriendChallengeBuyItemSlot)
public:
    static constexpr int32_t kBoughtText = 1;   // Extra: the bought label
    static constexpr int32_t kShortText = 62;   // Popup: not enough points or crystals

    engine::Ref<UIInvItemSlot> m_ItemTemplate;  // the item-icon template
    engine::Ref<engine::Transform> m_ItemPos;   // the icon's anchor
    engine::Ref<engine::UIText> m_ItemName;
    engine::Ref<engine::GameObject> m_ChallengePointImg;
    engine::Ref<engine::GameObject> m_ChallengeCrystalImg;
    engine::Ref<engine::UIText> m_CostText;
    engine::Ref<engine::UIText> m_Qty;
    engine::Ref<engine::UIText> m_Purchased;    // the bought label
    engine::Ref<engine::Button> m_Buy;

    engine::Ref<UIInvItemSlot> m_Item;                 // the icon made from the template
    std::shared_ptr<FriendChallengeItemData> m_ItemData;  // the offer shown

    void UpdateData(std::shared_ptr<FriendChallengeItemData> offer);
    void OnBuyButtonClicked();

    // Whether the profile's bought list holds the offer's Index.
    static bool IsBought(const FriendChallengeItemData& offer);

protected:
    void OnCreated() override;
    void OnStarted() override;
};
