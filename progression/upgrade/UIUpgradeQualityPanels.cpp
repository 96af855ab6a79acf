/*
 * Fills the before-and-after comparison for quality steps, weapon quality steps and character
 * resets, and runs the change behind the button. UpdateDetails stores the character, asks the
 * subclass's After for an edited clone, hands both to the detail boxes and ends in FillRest for
 * the panel's own texts and button. ExecuteUpgrade runs the subclass's Step and, when that returns
 * true, goes through TriggerDirtyEvent back into UpdateDetails. The shared state is m_Selected:
 * costs, refunds and button states are computed from it on demand, so UpdateDetails has to come
 * first.
 */
#include "progression/upgrade/UIUpgradeQualityPanels.h"

#include <algorithm>
#include <string>

#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/InvItemData.h"
#include "progression/cards/UICardPanel.h"
#include "progression/upgrade/UIUpgradeDetailBox.h"
#include "progression/upgrade/UpgradeParts.h"
#include "progression/widgets/UICharRareImage.h"
#include "ui/popups/MenuWalkReport.h"

BD_REGISTER_TYPE(UIUpgradeComparePanelBase)
BD_REGISTER_TYPE(UIUpgradeQualityPanelBase)
BD_REGISTER_TYPE(UIUpgradeCharQualityPanel)
BD_REGISTER_TYPE(UIUpgradeWeaponQualityPanel)
BD_REGISTER_TYPE(UIUpgradeCharResetPanel)

void UIUpgradeComparePanelBase::Reflect(engine::TypeBuilder<UIUpgradeComparePanelBase>& type) {
    using P = UIUpgradeComparePanelBase;
    type.Base<engine::Component>()
        .Field("m_CardPanel", &P::m_CardPanel)
        .Field("m_BackgroundColor", &P::m_BackgroundColor)
        .Field("m_NowAttribBox", &P::m_NowAttribBox)
        .Field("m_NextAttribBox", &P::m_NextAttribBox)
        .Method("ExecuteUpgrade", &P::ExecuteUpgrade);
}

void UIUpgradeQualityPanelBase::Reflect(engine::TypeBuilder<UIUpgradeQualityPanelBase>& type) {
    using P = UIUpgradeQualityPanelBase;
    type.Base<UIUpgradeComparePanelBase>()
        .Field("m_CrystalCost", &P::m_CrystalCost)
        .Field("m_QualityUpBtn", &P::m_QualityUpBtn);
}

void UIUpgradeCharQualityPanel::Reflect(engine::TypeBuilder<UIUpgradeCharQualityPanel>& type) {
    type.Base<UIUpgradeQualityPanelBase>();
}

void UIUpgradeWeaponQualityPanel::Reflect(engine::TypeBuilder<UIUpgradeWeaponQualityPanel>& type) {
    type.Base<UIUpgradeQualityPanelBase>();
}

void UIUpgradeCharResetPanel::Reflect(engine::TypeBuilder<UIUpgradeCharResetPanel>& type) {
    using P = UIUpgradeCharResetPanel;
    type.Base<UIUpgradeComparePanelBase>()
        .Field("m_MoneyReturn", &P::m_MoneyReturn)
        .Field("m_CrystalReturn", &P::m_CrystalReturn)
        .Field("m_ShardReturn", &P::m_ShardReturn)
        .Field("m_ResetBtn", &P::m_ResetBtn);
}

using upgrade_parts::Put;

namespace {
void Interactable(const engine::Ref<engine::Button>& button, bool on) {
    if (engine::Button* b = button.Get()) b->SetInteractable(on);
}
}  // namespace

// ---- shared ----

void UIUpgradeComparePanelBase::UpdateDetails(std::shared_ptr<CharAttrib> targetAttrib) {
    // Set before anything else because FillRest and the cost and refund methods take no argument
    // and read m_Selected.
    m_Selected = std::move(targetAttrib);
    const CharAttrib* c = m_Selected.get();
    const bool weapon = WeaponMode();
    // With no character the card and the frame keep what they last showed; only the boxes are
    // passed null.
    if (c) {
        if (UICardPanel* card = m_CardPanel.Get()) card->SetCardDetail(m_Selected.get(), weapon);
        if (UICharRareImage* frame = m_BackgroundColor.Get()) frame->SetByRare(c->charRare);
    }
    // The clone is owned here and released when this method returns; the next box gets a plain
    // pointer to it.
    const std::shared_ptr<CharAttrib> after = c ? After(*c) : nullptr;
    if (UIUpgradeDetailBox* now = m_NowAttribBox.Get()) now->UpdateDetails(c, weapon);
    if (UIUpgradeDetailBox* next = m_NextAttribBox.Get()) next->UpdateDetails(c, after.get(), weapon);
    FillRest();
}

void UIUpgradeComparePanelBase::ExecuteUpgrade() {
    if (m_Selected && Step()) TriggerDirtyEvent();
}

void UIUpgradeComparePanelBase::TriggerDirtyEvent() {
    const std::shared_ptr<CharAttrib> c = m_Selected;
    // The same character goes in again because its values have moved on: after a step from quality
    // 2 to 3 the boxes must compare 3 with 4.
    UpdateDetails(c);
    if (Inventory* inv = Inventory::mainInstance()) inv->IsDirty(true);
    if (Animates())
        if (UICardPanel* card = m_CardPanel.Get()) card->PlayLevelUpAnimation();
}

// ---- quality ----

void UIUpgradeQualityPanelBase::FillRest() {
    Put(m_CrystalCost, std::to_string(m_NextQualityCost()));
    // The button follows the quality or weapon cap alone, not the goldcoin held; a step that is
    // too expensive is refused in Step, and nothing is refilled.
    Interactable(m_QualityUpBtn, m_CanUpgrade());
}

bool UIUpgradeCharQualityPanel::m_CanUpgrade() const {
    return m_Selected && m_Selected->charQuality < CharAttrib::MAX_QUALITY;
}

int32_t UIUpgradeCharQualityPanel::m_NextQualityCost() const {
    // Quality 3 is the last with a step ahead of it; at quality 4, or without a character, the
    // cost reads 0.
    return m_Selected && m_Selected->charQuality <= 3 ? m_Selected->nextQualityCrystalCost() : 0;
}

std::shared_ptr<CharAttrib> UIUpgradeCharQualityPanel::After(const CharAttrib& c) const {
    std::shared_ptr<CharAttrib> next = c.Clone();
    // Quality 2 previews as 3, while at MAX_QUALITY the clamp holds the value and both boxes show
    // the same quality.
    next->charQuality = std::clamp(c.charQuality + 1, 0, CharAttrib::MAX_QUALITY);
    return next;
}

bool UIUpgradeCharQualityPanel::SelectedCharQualityUp() {
    Inventory* inv = Inventory::mainInstance();
    // The limit is tested again here because ExecuteUpgrade does not look at the button's state.
    if (!inv || !m_Selected || m_Selected->charQuality > 3) return false;
    // Goldcoin equal to the cost is enough.
    if (inv->goldcoin < m_NextQualityCost()) return false;
    return inv->upgradeCharAttribQuality(m_Selected->charUniqueId, true);
}

bool UIUpgradeWeaponQualityPanel::m_CanUpgrade() const {
    const InvItemData* w = m_Selected ? m_Selected->defaultWeaponData.get() : nullptr;
    // A character without a default weapon counts as not upgradable, which also brings the shown
    // cost to 0.
    return w && w->modLevelLimit() < CharAttrib::MAX_LEVEL_LIMIT;
}

int32_t UIUpgradeWeaponQualityPanel::m_NextQualityCost() const {
    // m_CanUpgrade has already established that both the character and its weapon exist, so the
    // dereference needs no check of its own.
    return m_CanUpgrade() ? m_Selected->defaultWeaponData->nextQualityCrystalCost() : 0;
}

std::shared_ptr<CharAttrib> UIUpgradeWeaponQualityPanel::After(const CharAttrib& c) const {
    // The weapon's cap is the king level: the copy's cap + 10 reads back as
    // the same cap, so the copy is the character as it is.
    return c.Clone();
}

bool UIUpgradeWeaponQualityPanel::SelectedWeaponQualityUp() {
    Inventory* inv = Inventory::mainInstance();
    if (!inv || !m_Selected || !m_CanUpgrade()) return false;
    if (inv->goldcoin < m_NextQualityCost()) return false;
    return inv->upgradeCharAttribWeaponQuality(m_Selected->charUniqueId, true);
}

// ---- reset ----

bool UIUpgradeCharResetPanel::m_CanReset() const {
    const CharAttrib* c = m_Selected.get();
    // One raised value is enough: level 1, quality 1, rarity 0 can be reset, but level 1, quality
    // 0, rarity 1 cannot.
    return c && (c->level >= 2 || c->charQuality >= 1 || c->charRare > MIN_RARE);
}

// Adds up the level steps already taken: level 4 sums the costs at levels 1, 2 and 3, and level 1
// gives 0.
int32_t UIUpgradeCharResetPanel::m_ReturnMoney() const {
    int32_t sum = 0;
    if (m_Selected)
        for (int32_t l = 1; l < m_Selected->level; ++l) sum += CharAttrib::GetLevelUpCashCost(l);
    return sum;
}

// Quality counts from 0, unlike the level, so quality 3 sums the costs at 0, 1 and 2.
int32_t UIUpgradeCharResetPanel::m_ReturnCrystal() const {
    int32_t sum = 0;
    if (m_Selected)
        for (int32_t q = 0; q < m_Selected->charQuality; ++q) sum += CharAttrib::GetQualityUpCrystalCost(q);
    return sum;
}

int32_t UIUpgradeCharResetPanel::m_ReturnShard() const {
    const CharInfo* info = m_Selected ? m_Selected->charInfo.Get() : nullptr;
    if (!info) return 0;
    // The shards of the steps above rarity 1. Without its own shard list, or
    // at rarity 0, the difference falls below 0: nothing is refunded then.
    return std::max(0, info->GetReturnShardCountForRare(m_Selected->charRare) - info->GetRareUpShardCost(0));
}

std::shared_ptr<CharAttrib> UIUpgradeCharResetPanel::After(const CharAttrib& c) const {
    std::shared_ptr<CharAttrib> next = c.Clone();
    next->level = 1;
    // The minimum brings rarity 4 down to 1 but leaves rarity 0 at 0, so a reset cannot raise it.
    next->charRare = std::min(MIN_RARE, c.charRare);
    next->charQuality = 0;
    return next;
}

void UIUpgradeCharResetPanel::FillRest() {
    const int32_t money = m_ReturnMoney(), crystal = m_ReturnCrystal(), shard = m_ReturnShard();
    Put(m_MoneyReturn, std::to_string(money));
    Put(m_CrystalReturn, std::to_string(crystal));
    Put(m_ShardReturn, std::to_string(shard));
    Interactable(m_ResetBtn, m_CanReset());
    // The refill after a taken reset passes here too, so a listening walk then gets another line,
    // with money and crystal at 0.
    if (m_Selected && m_Selected->charInfo && MenuWalkReport::Listening())
        MenuWalkReport::Say("reset: " + std::to_string(m_Selected->charInfo->charInfoId) + " money=" +
                            std::to_string(money) + " crystal=" + std::to_string(crystal) +
                            " shard=" + std::to_string(shard));
}

bool UIUpgradeCharResetPanel::SelectedCharReset() {
    Inventory* inv = Inventory::mainInstance();
    // m_CanReset is also false without a character, which makes the dereference below valid.
    if (!inv || !m_CanReset()) return false;
    CharAttrib& c = *m_Selected;
    // These read m_Selected, the same object as c; computed after the assignments below, money and
    // crystal would come out as 0.
    const int32_t money = m_ReturnMoney(), crystal = m_ReturnCrystal(), shard = m_ReturnShard();
    inv->addQuantityResource(QuantityResourceEnum::CASH, money, std::string("UpgradeCharReset"));
    inv->addQuantityResource(QuantityResourceEnum::GOLDCOIN, crystal, std::string("UpgradeCharReset"));
    // Shards are credited only when the amount is above 0 and the character's info names an item
    // to hold them.
    if (shard > 0 && c.charInfo && c.charInfo->shardItem) inv->addInvItemQty(c.charInfo->shardItem.Get(), shard);
    // The same three edits as in After; the two must stay in step, or the preview would differ
    // from the result.
    c.level = 1;
    c.charRare = std::min(MIN_RARE, c.charRare);
    c.charQuality = 0;
    return true;
}
