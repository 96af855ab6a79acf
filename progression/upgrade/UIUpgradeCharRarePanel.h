#pragma once
// UIUpgradeCharRarePanel — the rarity tab: stars now and after the step,
// battle points, the shards owned and needed. A normal character is raised
// by spending its shards; a composition character hands over to the merge
// screen through mergeCharEvent. A definition without its own shard list
// cannot be raised here (the max group is shown). Shards short opens the
// where-to-get panel when the layout has one; the exchange button opens
// the super-shard exchange, which refreshes the page after an exchange.

#include <cstdint>
#include <memory>

#include "engine/core/events/BoundEvent.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "profile/QuantityResourceEnum.h"

class CharAttrib;
class UICardPanel;
class UICharRareImage;
class UICharRareStarBar;

class UIUpgradeCharRarePanel : public engine::Component {
    BD_REFLECT_OBJECT(UIUpgradeCharRarePanel)
public:
    using SwitchToMergePanelEvent = engine::BoundEvent<int32_t>;

    engine::Ref<UICardPanel> m_CardPanel;
    engine::Ref<UICharRareImage> m_BackgroundColor;
    engine::Ref<UICharRareStarBar> m_NowRare;
    engine::Ref<UICharRareStarBar> m_NextRare;
    engine::Ref<engine::UIText> m_NowBattlePoint;
    engine::Ref<engine::UIText> m_NextBattlePoint;
    engine::Ref<engine::GameObject> m_RareUpGroup;
    engine::Ref<engine::GameObject> m_MergeGroup;
    engine::Ref<engine::UIText> m_ShardCost;
    engine::Ref<engine::Button> m_RareUpBtn;
    engine::Ref<engine::GameObject> m_ShardSearchPanel;  // optional
    engine::Ref<engine::GameObject> m_LevelUpTips;
    engine::Ref<engine::UIText> m_BPUpTips;
    engine::Ref<engine::GameObject> m_UpgradeGroup;
    engine::Ref<engine::GameObject> m_MaxLevelGroup;
    engine::Ref<engine::UIText> m_ExchangeText;
    engine::Ref<engine::Button> m_ExchangeBtn;
    SwitchToMergePanelEvent mergeCharEvent;
    int32_t m_OldBP = 0;

    const std::shared_ptr<CharAttrib>& m_CurrentSelectedCharacter() const { return m_Selected; }

    void OnEnabled() override;
    void OnDisabled() override;

    void UpdateDetails(std::shared_ptr<CharAttrib> targetAttrib);
    bool m_CanUpgrade() const;
    int32_t m_NextRareCost() const;
    bool SelectedCharRareUp();
    void ExecuteUpgrade();
    void OnExchangeBtnPress();
    void RefreshPage();
    void OnCharAttribUpdated(int32_t charInfoId);
    void QuantityResourceChanged(QuantityResourceEnum resourceEnum);
    void InvItemDataChanged(int32_t itemInfoId);

private:
    std::shared_ptr<CharAttrib> m_Selected;
    bool m_Subscribed = false;
};
