/*
 * Shows the rarity step of the selected character and carries it out. UpdateDetails stores the
 * selection and redraws everything from it; the inventory events, enabling, a successful upgrade
 * and RefreshPage all go through it. ExecuteUpgrade leaves the choice of action to
 * SelectedCharRareUp, which either spends shards, raises the merge event or shows the search
 * panel, and only a true result leads on to the animation, banner and report. Unlike a cleared
 * selection, m_Selected survives disabling here, so enabling the tab again can redraw it.
 */
#include "progression/upgrade/UIUpgradeCharRarePanel.h"

#include <algorithm>

#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/records/CharAttrib.h"
#include "progression/cards/UICardPanel.h"
#include "progression/widgets/UICharRareImage.h"
#include "progression/widgets/UICharRareStarBar.h"
#include "ui/base/UIMainMenuTopBarBase.h"
#include "progression/upgrade/UpgradeParts.h"
#include "ui/popups/PopupPanel.h"

BD_REGISTER_TYPE(UIUpgradeCharRarePanel)

void UIUpgradeCharRarePanel::Reflect(engine::TypeBuilder<UIUpgradeCharRarePanel>& type) {
    using P = UIUpgradeCharRarePanel;
    type.Base<engine::Component>()
        .Field("m_CardPanel", &P::m_CardPanel)
        .Field("m_BackgroundColor", &P::m_BackgroundColor)
        .Field("m_NowRare", &P::m_NowRare)
        .Field("m_NextRare", &P::m_NextRare)
        .Field("m_NowBattlePoint", &P::m_NowBattlePoint)
        .Field("m_NextBattlePoint", &P::m_NextBattlePoint)
        .Field("m_RareUpGroup", &P::m_RareUpGroup)
        .Field("m_MergeGroup", &P::m_MergeGroup)
        .Field("m_ShardCost", &P::m_ShardCost)
        .Field("m_RareUpBtn", &P::m_RareUpBtn)
        .Field("m_ShardSearchPanel", &P::m_ShardSearchPanel)
        .Field("m_LevelUpTips", &P::m_LevelUpTips)
        .Field("m_BPUpTips", &P::m_BPUpTips)
        .Field("m_UpgradeGroup", &P::m_UpgradeGroup)
        .Field("m_MaxLevelGroup", &P::m_MaxLevelGroup)
        .Field("m_ExchangeText", &P::m_ExchangeText)
        .Field("m_ExchangeBtn", &P::m_ExchangeBtn)
        .Field("mergeCharEvent", &P::mergeCharEvent)
        .Field("m_OldBP", &P::m_OldBP)
        .Method("ExecuteUpgrade", &P::ExecuteUpgrade)
        .Method("OnExchangeBtnPress", &P::OnExchangeBtnPress)
        .Method("RefreshPage", &P::RefreshPage);
}

using upgrade_parts::Put;
using upgrade_parts::Show;

namespace {
void Stars(const engine::Ref<UICharRareStarBar>& bar, int32_t rare, int32_t max) {
    if (UICharRareStarBar* b = bar.Get()) {
        b->m_MaxRareStar(max);
        b->m_RareStar(rare);
    }
}
// Zero also stands for a character without a shard item, so callers that spend must test shardItem
// themselves, as SelectedCharRareUp does.
int32_t OwnedShards(const CharInfo& info) {
    const Inventory* inv = Inventory::mainInstance();
    return inv && info.shardItem ? inv->getItemQtyX(info.shardItem->itemId) : 0;
}
}  // namespace

// Subscribes once, then redraws a kept selection.
void UIUpgradeCharRarePanel::OnEnabled() {
    Show(m_LevelUpTips, false);
    if (!m_Subscribed)
        if (Inventory* inv = Inventory::mainInstance()) {
            inv->charAttribChanged.Add(engine::Delegate<void(int32_t)>(this, &UIUpgradeCharRarePanel::OnCharAttribUpdated));
            inv->quantityResourceChanged.Add(
                engine::Delegate<void(QuantityResourceEnum)>(this, &UIUpgradeCharRarePanel::QuantityResourceChanged));
            inv->invItemDataChanged.Add(engine::Delegate<void(int32_t)>(this, &UIUpgradeCharRarePanel::InvItemDataChanged));
            m_Subscribed = true;
        }
    Put(m_ExchangeText, TextResLang::get(TextResGroupEnum::UIText, 212));
    // No events arrive while the panel is unsubscribed, so the kept character may have changed
    // since it was last drawn.
    if (m_Selected) UpdateDetails(m_Selected);
}

void UIUpgradeCharRarePanel::OnDisabled() {
    Show(m_LevelUpTips, false);
    if (!m_Subscribed) return;
    // Cleared even if the inventory no longer exists, so that the next enabling subscribes again.
    m_Subscribed = false;
    if (Inventory* inv = Inventory::mainInstance()) {
        inv->charAttribChanged.Remove(engine::Delegate<void(int32_t)>(this, &UIUpgradeCharRarePanel::OnCharAttribUpdated));
        inv->quantityResourceChanged.Remove(
            engine::Delegate<void(QuantityResourceEnum)>(this, &UIUpgradeCharRarePanel::QuantityResourceChanged));
        inv->invItemDataChanged.Remove(engine::Delegate<void(int32_t)>(this, &UIUpgradeCharRarePanel::InvItemDataChanged));
    }
}

// The event carries a definition id, so changes to other characters are ignored.
void UIUpgradeCharRarePanel::OnCharAttribUpdated(int32_t charInfoId) {
    if (m_Selected && m_Selected->charInfo && m_Selected->charInfo->charInfoId == charInfoId) UpdateDetails(m_Selected);
}

void UIUpgradeCharRarePanel::QuantityResourceChanged(QuantityResourceEnum) {
    if (m_Selected) UpdateDetails(m_Selected);
}

// Item changes matter here only for the shard of the selected character, whose owned count is on
// screen.
void UIUpgradeCharRarePanel::InvItemDataChanged(int32_t itemInfoId) {
    const CharInfo* info = m_Selected ? m_Selected->charInfo.Get() : nullptr;
    if (info && info->shardItem && info->shardItem->itemId == itemInfoId) UpdateDetails(m_Selected);
}

// Two limits apply: the rarity must be below the definition's maximum, and the shard list must
// have an entry at that index. With a maximum of 6 but a list of 4 entries, rarity 3 can be raised
// and rarity 4 cannot.
bool UIUpgradeCharRarePanel::m_CanUpgrade() const {
    const CharInfo* info = m_Selected ? m_Selected->charInfo.Get() : nullptr;
    if (!info || m_Selected->charRare >= info->maxRare || !info->rareReqShardCount) return false;
    return m_Selected->charRare < static_cast<int32_t>(info->rareReqShardCount->size());
}

// The check comes first so that the cost is asked for only when a next step exists; otherwise the
// label shows 0.
int32_t UIUpgradeCharRarePanel::m_NextRareCost() const { return m_CanUpgrade() ? m_Selected->nextRareShardCost() : 0; }

// The selection is replaced before the definition is checked, so passing null clears it while the
// widgets keep their last content.
void UIUpgradeCharRarePanel::UpdateDetails(std::shared_ptr<CharAttrib> targetAttrib) {
    m_Selected = std::move(targetAttrib);
    CharAttrib* c = m_Selected.get();
    const CharInfo* info = c ? c->charInfo.Get() : nullptr;
    if (!info) return;
    if (UICardPanel* card = m_CardPanel.Get()) card->SetCardDetail(c, false);
    Stars(m_NowRare, c->charRare, info->maxRare);
    // Kept for ExecuteUpgrade, which measures the gain from this value.
    m_OldBP = c->GetBattlePoint();
    Put(m_NowBattlePoint, std::to_string(m_OldBP));
    // At the top rarity the next stars equal the current ones: 5 of 5 gives 6, clamped to 5. The
    // inner max keeps the upper bound from falling below 0, since std::clamp is undefined when its
    // bounds are reversed.
    const int32_t nextRare = std::clamp(c->charRare + 1, 0, std::max(info->maxRare, 0));
    Stars(m_NextRare, nextRare, info->maxRare);
    // Projects the battle points with nextRare put in as the rarity, the same value the next stars
    // show.
    Put(m_NextBattlePoint,
        std::to_string(upgrade_parts::NextBattlePoint(*c, [&](CharAttrib& n) { n.charRare = nextRare; })));
    // The two groups depend on the character type, while the upgrade and maximum groups below
    // depend on m_CanUpgrade, so both pairs are set on each refresh.
    Show(m_RareUpGroup, info->charType == CharType::Normal);
    Show(m_MergeGroup, info->charType == CharType::Composition);
    Put(m_ShardCost, CompositeFormat::Format("{0}\n{1}/{2}", info->shardItem ? info->shardItem->DisplayName() : std::string(),
                                             OwnedShards(*info), m_NextRareCost()));
    if (UICharRareImage* frame = m_BackgroundColor.Get()) frame->SetByRare(c->charRare);
    // An exchange rate of zero or less means that this character's shards cannot be exchanged for,
    // and the button is hidden.
    if (engine::Button* b = m_ExchangeBtn.Get()) b->gameObject()->SetActive(info->superShardExchangeRate > 0);
    const bool can = m_CanUpgrade();
    Show(m_UpgradeGroup, can);
    Show(m_MaxLevelGroup, !can);
}

// Returns true only when the inventory reports the rarity as raised. False covers a missing
// selection, the hand-over to merging, the top rarity and missing shards alike.
bool UIUpgradeCharRarePanel::SelectedCharRareUp() {
    CharAttrib* c = m_Selected.get();
    const CharInfo* info = c ? c->charInfo.Get() : nullptr;
    if (!info) return false;
    // Comes before the m_CanUpgrade test, so a composition character raises the merge event even
    // if it has no shard list.
    if (info->charType == CharType::Composition) {
        mergeCharEvent.Invoke(info->charInfoId);
        return false;
    }
    if (!m_CanUpgrade()) return false;
    Inventory* inv = Inventory::mainInstance();
    // A missing inventory or shard item ends at the search panel, just as a short count does.
    if (inv && info->shardItem && OwnedShards(*info) >= c->nextRareShardCost())
        return inv->upgradeCharAttribRare(c->charUniqueId, true);
    Show(m_ShardSearchPanel, true);
    return false;
}

void UIUpgradeCharRarePanel::ExecuteUpgrade() {
    if (!m_Selected) return;
    if (UIMainMenuTopBarBase* bar = UIMainMenuTopBarBase::Instance()) bar->ForceUIUpdate();
    // The local copy keeps the character alive through the upgrade and the redraw, whatever
    // happens to m_Selected.
    const std::shared_ptr<CharAttrib> c = m_Selected;
    // Both old values are taken before the upgrade: it changes the rarity, and a redraw overwrites
    // m_OldBP.
    const int32_t oldBP = m_OldBP;
    const int32_t before = c->charRare;
    if (!SelectedCharRareUp()) return;
    if (Inventory* inv = Inventory::mainInstance()) inv->IsDirty(true);
    if (UICardPanel* card = m_CardPanel.Get()) card->PlayLevelUpAnimation();
    UpdateDetails(c);
    // For example, 1200 battle points before and 1350 after give a gain of 150 for the banner and
    // the report.
    const int32_t gain = c->GetBattlePoint() - oldBP;
    upgrade_parts::Banner(m_LevelUpTips, m_BPUpTips, gain);
    upgrade_parts::SayUpgrade("RARE_UP", c->charInfo->charInfoId, std::to_string(before), std::to_string(c->charRare), gain);
}

// RefreshPage is handed over as the callback, so the shard count on this page follows the
// exchange.
void UIUpgradeCharRarePanel::OnExchangeBtnPress() {
    const CharInfo* info = m_Selected ? m_Selected->charInfo.Get() : nullptr;
    if (!info) return;
    if (PopupPanel* popups = PopupPanel::Instance())
        popups->PopupExchangeShardPanel(info->charInfoId, PopupPanel::Action(this, &UIUpgradeCharRarePanel::RefreshPage));
}

// Also registered by name. It calls IsDirty on the inventory, as a successful upgrade does, and
// then redraws the selection.
void UIUpgradeCharRarePanel::RefreshPage() {
    if (Inventory* inv = Inventory::mainInstance()) inv->IsDirty(true);
    if (m_Selected) UpdateDetails(m_Selected);
}
