/*
 * Fills the gem tab for one selected character and spends gem items on it. UpdateDetails is the
 * centre: the inventory events and a successful ExecuteUpgrade lead to it, and it redraws the
 * slots, works out the earned wing and compares the incoming character with m_Selected to decide
 * whether the model must be loaded. PreviewWing records the wing to show, and the routine
 * DelaySetWing attaches it once the model accepts actions. m_OldBP carries the battle points of
 * the last refresh into ExecuteUpgrade, which reports the gain against them.
 */
#include "progression/upgrade/UIUpgradeCharGemPanel.h"

#include <algorithm>
#include <string>

#include "foundation/config/GameConfig.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "fx/unit/UnitGemFXEffect.h"
#include "menus/stage/UIInvItemSearchPanel.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/rewards/AchievementTypeEnum.h"
#include "profile/rewards/OfflineManager.h"
#include "progression/preview/UICharModelRTLoader.h"
#include "progression/upgrade/UpgradeParts.h"

BD_REGISTER_TYPE(UIGemSlot)
BD_REGISTER_TYPE(UIUpgradeCharGemPanel)

void UIGemSlot::Reflect(engine::TypeBuilder<UIGemSlot>& type) {
    type.Base<engine::Component>()
        .Field("m_GemLevel", &UIGemSlot::m_GemLevel)
        .Field("m_GemCount", &UIGemSlot::m_GemCount)
        .Field("m_GemShape", &UIGemSlot::m_GemShape)
        .Field("m_GemSprite", &UIGemSlot::m_GemSprite)
        .Field("m_GemDesc", &UIGemSlot::m_GemDesc)
        .Field("m_UpgradeBtn", &UIGemSlot::m_UpgradeBtn)
        .Field("m_CanUpgradeFX", &UIGemSlot::m_CanUpgradeFX);
}

// The strings are the registered names, separate from the C++ identifiers, so renaming a member
// here does not rename its entry.
void UIUpgradeCharGemPanel::Reflect(engine::TypeBuilder<UIUpgradeCharGemPanel>& type) {
    using P = UIUpgradeCharGemPanel;
    type.Base<engine::Component>()
        .Field("m_CharName", &P::m_CharName)
        .Field("m_CharModel", &P::m_CharModel)
        .Field("m_GemDetailSlot", &P::m_GemDetailSlot)
        .Field("m_LevelUpTips", &P::m_LevelUpTips)
        .Field("m_BPUpTips", &P::m_BPUpTips)
        .Field("m_WingButton", &P::m_WingButton)
        .Field("m_WingDesc", &P::m_WingDesc)
        .Field("m_GemSearchPanel", &P::m_GemSearchPanel)
        .Field("dontSetCharNull", &P::dontSetCharNull)
        .Method("ExecuteUpgrade", &P::ExecuteUpgrade)
        .Method("PreviewWing", &P::PreviewWing);
}

using upgrade_parts::Put;
using upgrade_parts::Show;

namespace {
// Without a main inventory the count is zero, so a slot can still be drawn.
int32_t Owned(int32_t gemType) {
    const Inventory* inv = Inventory::mainInstance();
    return inv ? inv->getItemQtyX(GameConfig::GetGemItemIdByType(gemType)) : 0;
}
}  // namespace

// The result indexes m_GemSprite, so adding a band also needs a further sprite in the layout.
int UIGemSlot::ShapeIndex(int level) {
    if (level < 5) return 0;
    if (level < 20) return 1;
    if (level < 40) return 2;
    return 3;
}

// Draws the row purely from its arguments and the current inventory, so it has to be called again
// after either changes. For type 1 at level 10 with 30 items, the cost is 2 × 10 + 2 = 22: the
// count reads 30/22 with the 30 in red, and the glow is on.
void UIGemSlot::SetDetail(CharAttrib::GemType gemType, int level) {
    const auto type = static_cast<int32_t>(gemType);
    static constexpr const char* colours[] = {"<color=lime>", "<color=red>", "<color=yellow>", "<color=cyan>"};
    // A type outside 0 to 3 gets white text, no attribute name and an owned count of zero; this
    // keeps it from indexing the colour table.
    const bool known = type >= 0 && type < 4;
    const std::string colour = known ? colours[type] : "<color=white>";
    const std::string attribute = known ? TextResLang::get(TextResGroupEnum::Attribute, 9 + type) + "\n" : std::string();
    Put(m_GemLevel, "lv " + std::to_string(level));
    const size_t shape = static_cast<size_t>(ShapeIndex(level));
    // With fewer sprites than bands, the image keeps the sprite it has.
    if (engine::Image* img = m_GemShape.Get())
        if (shape < m_GemSprite.size()) img->SetSprite(m_GemSprite[shape].Get());
    const int32_t owned = known ? Owned(type) : 0;
    // At the maximum level there is no next step, so neither a cost nor the ability of level + 1
    // is asked for.
    const bool below = level < CharAttrib::GEM_MAX_LEVEL;
    const int32_t cost = below ? CharAttrib::GetGemUpItemCost(level) : 0;
    if (below) {
        Put(m_GemCount, CompositeFormat::Format("{0}{1}</color>/{2}", colour, owned, cost));
        Put(m_GemDesc, CompositeFormat::Format("{0}{1}→{2}{3}</color>", attribute,
                                               CharAttrib::GetGemAbilityNum(gemType, level), colour,
                                               CharAttrib::GetGemAbilityNum(gemType, level + 1)));
    } else {
        Put(m_GemCount, CompositeFormat::Format("{0}{1}</color>", colour, owned));
        Put(m_GemDesc, CompositeFormat::Format("{0}{1}", attribute, CharAttrib::GetGemAbilityNum(gemType, level)));
    }
    // The button depends on the level alone. It stays pressable when items are short, because that
    // press is what opens the search panel in SelectedGemLevelUp.
    if (engine::Button* b = m_UpgradeBtn.Get()) b->SetInteractable(below);
    // At the maximum level the cost is 0 and any owned count would pass the comparison, so the
    // level test is needed to keep the glow off.
    Show(m_CanUpgradeFX, owned >= cost && below);
}

// One weak gem holds the wing back: levels 25, 60, 18 and 40 give 18 as the lowest, which earns
// wing 0.
int32_t UIUpgradeCharGemPanel::EarnedWing(const CharAttrib& c) {
    int32_t lowest = CharAttrib::GEM_MAX_LEVEL;
    for (const int32_t lv : c.charGemLevel) lowest = std::min(lowest, lv);
    return UnitGemFXEffect::GetWingIndexByLevel(lowest);
}

void UIUpgradeCharGemPanel::OnEnabled() {
    Show(m_LevelUpTips, false);
    if (UIInvItemSearchPanel* search = m_GemSearchPanel.Get()) search->gameObject()->SetActive(false);
    // Guards against adding the delegates twice. If there is no inventory yet the flag stays
    // false, and the next enabling tries again.
    if (m_Subscribed) return;
    if (Inventory* inv = Inventory::mainInstance()) {
        inv->charAttribChanged.Add(engine::Delegate<void(int32_t)>(this, &UIUpgradeCharGemPanel::OnCharAttribUpdated));
        inv->quantityResourceChanged.Add(
            engine::Delegate<void(QuantityResourceEnum)>(this, &UIUpgradeCharGemPanel::QuantityResourceChanged));
        m_Subscribed = true;
    }
}

void UIUpgradeCharGemPanel::OnDisabled() {
    Show(m_LevelUpTips, false);
    if (UIInvItemSearchPanel* search = m_GemSearchPanel.Get()) search->gameObject()->SetActive(false);
    // A cleared selection makes the next UpdateDetails treat its character as new and load the
    // model. The flag holds this off for one disabling, hence the reset that follows.
    if (!dontSetCharNull) m_Selected = nullptr;
    dontSetCharNull = false;
    if (!m_Subscribed) return;
    m_Subscribed = false;
    if (Inventory* inv = Inventory::mainInstance()) {
        inv->charAttribChanged.Remove(engine::Delegate<void(int32_t)>(this, &UIUpgradeCharGemPanel::OnCharAttribUpdated));
        inv->quantityResourceChanged.Remove(
            engine::Delegate<void(QuantityResourceEnum)>(this, &UIUpgradeCharGemPanel::QuantityResourceChanged));
    }
}

void UIUpgradeCharGemPanel::OnCharAttribUpdated(int32_t charInfoId) {
    if (m_Selected && m_Selected->charInfo && m_Selected->charInfo->charInfoId == charInfoId) UpdateDetails(m_Selected);
}

// Any resource change redraws, since the slots show owned counts; the kind is not examined.
void UIUpgradeCharGemPanel::QuantityResourceChanged(QuantityResourceEnum) {
    if (m_Selected) UpdateDetails(m_Selected);
}

// A null character, or one without a definition, leaves both the screen and the earlier selection
// as they were.
void UIUpgradeCharGemPanel::UpdateDetails(std::shared_ptr<CharAttrib> targetAttrib) {
    CharAttrib* c = targetAttrib.get();
    const CharInfo* info = c ? c->charInfo.Get() : nullptr;
    if (!info) return;
    for (size_t type = 0; type < 4 && type < m_GemDetailSlot.size(); ++type)
        if (UIGemSlot* slot = m_GemDetailSlot[type].Get())
            slot->SetDetail(static_cast<CharAttrib::GemType>(type), c->charGemLevel[type]);
    Put(m_CharName, info->DisplayName());
    m_OldBP = c->GetBattlePoint();
    m_CurrWingIndex = EarnedWing(*c);
    // Wings up to the earned one share text 62, later ones have their own text from 58 on. With
    // wing 1 earned, entries 0 and 1 read 62, entry 2 reads 60 and entry 3 reads 61.
    for (size_t i = 0; i < m_WingDesc.size(); ++i)
        Put(m_WingDesc[i], TextResLang::get(TextResGroupEnum::Extra,
                                            static_cast<int32_t>(i) > m_CurrWingIndex ? 58 + static_cast<int32_t>(i) : 62));
    // Must be read before m_Selected is replaced at the end, or every character would look
    // unchanged and the model would not be loaded.
    const CharInfo* before = m_Selected ? m_Selected->charInfo.Get() : nullptr;
    if (before == info) {
        // The model stays, and the preview restarts only when it is not already on the next wing.
        // A different wing picked by hand is therefore replaced at the next refresh.
        if (m_CurrWingIndex + 1 != m_ShowingWingIndex) PreviewWing(m_CurrWingIndex + 1);
    } else {
        if (UICharModelRTLoader* model = m_CharModel.Get()) model->SetCharAttrib(targetAttrib, MODEL_SCALE);
        PreviewWing(m_CurrWingIndex + 1);
    }
    m_Selected = std::move(targetAttrib);
}

void UIUpgradeCharGemPanel::PreviewWing(int32_t wingIndex) {
    // With four buttons and wing 3 earned, the request for 4 becomes 3. An empty button list gives
    // -1.
    m_ShowingWingIndex = std::min(wingIndex, static_cast<int32_t>(m_WingButton.size()) - 1);
    for (size_t i = 0; i < m_WingButton.size(); ++i)
        if (engine::Button* b = m_WingButton[i].Get()) b->SetInteractable(static_cast<int32_t>(i) != m_ShowingWingIndex);
    if (gameObject()->activeInHierarchy()) StartRoutine(DelaySetWing());
}

// Waits frame by frame until the model accepts actions, and ends if the model reference is gone.
// The index is read only when it is applied, so a routine that waited through several previews
// attaches the latest one.
engine::Routine UIUpgradeCharGemPanel::DelaySetWing() {
    while (!m_CharModel || !m_CharModel->m_CanAcceptAction()) {
        if (!m_CharModel) co_return;
        co_yield nullptr;
    }
    if (engine::Transform* unit = m_CharModel->m_UnitTransform())
        if (UnitGemFXEffect* wings = unit->gameObject()->GetComponentInChildren<UnitGemFXEffect>(true))
            wings->AttachFXByIndex(m_ShowingWingIndex);
}

// Returns true only when the inventory reports the upgrade as done. Too few items lead to the
// search panel, preset with the item and the full amount needed, and to false.
bool UIUpgradeCharGemPanel::SelectedGemLevelUp(CharAttrib::GemType gemType) {
    CharAttrib* c = m_Selected.get();
    Inventory* inv = Inventory::mainInstance();
    if (!c || !inv) return false;
    const auto type = static_cast<int32_t>(gemType);
    const int32_t itemId = GameConfig::GetGemItemIdByType(type);
    const int32_t need = CharAttrib::GetGemUpItemCost(c->charGemLevel[static_cast<size_t>(type)]);
    if (inv->getItemQtyX(itemId) >= need) return inv->upgradeCharGemLevel(c->charUniqueId, type, true);
    if (UIInvItemSearchPanel* search = m_GemSearchPanel.Get()) {
        search->SetItemInfo(itemId, need);
        search->gameObject()->SetActive(true);
    }
    dontSetCharNull = true;
    return false;
}

void UIUpgradeCharGemPanel::ExecuteUpgrade(int32_t gemType) {
    // Holds the character for the whole call, even if m_Selected is replaced or cleared meanwhile.
    const std::shared_ptr<CharAttrib> c = m_Selected;
    if (!c || gemType < 0 || gemType > 3) return;
    // Copied first because UpdateDetails overwrites m_OldBP with the new battle points, which
    // would make the gain zero.
    const int32_t oldBP = m_OldBP;
    const int32_t before = c->charGemLevel[static_cast<size_t>(gemType)];
    if (SelectedGemLevelUp(static_cast<CharAttrib::GemType>(gemType))) {
        if (Inventory* inv = Inventory::mainInstance()) inv->IsDirty(true);
        UpdateDetails(c);
        const int32_t gain = c->GetBattlePoint() - oldBP;
        upgrade_parts::Banner(m_LevelUpTips, m_BPUpTips, gain);
        if (OfflineManager* grants = OfflineManager::Registered())
            grants->UpdateAchievement(AchievementTypeEnum::UseGem, gemType, 1);
        // "<type>:<before>-><after>": the type is named once.
        upgrade_parts::SayUpgrade("GEM_UP", c->charInfo->charInfoId, std::to_string(gemType) + ":" + std::to_string(before),
                                  std::to_string(c->charGemLevel[static_cast<size_t>(gemType)]), gain);
    }
    m_CurrWingIndex = EarnedWing(*c);
}
