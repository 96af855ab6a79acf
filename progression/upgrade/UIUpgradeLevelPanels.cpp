/*
 * Shows and carries out level steps for one selected character, with the base class doing the work
 * and each subclass giving only a Track that picks character or weapon. UpdateDetails stores the
 * selection, fills the widgets and records the battle points in m_OldBP; inventory events run it
 * again through Refill. An upgrade goes from ExecuteUpgrade or ExecuteAutoUpgrade through LevelUp,
 * which checks and asks the Inventory for the step, to AfterUpgrade, which refills and reports the
 * gain. A character must be set before an upgrade can do anything.
 */
#include "progression/upgrade/UIUpgradeLevelPanels.h"

#include "engine/math/Color.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/InvItemData.h"
#include "progression/cards/UICardPanel.h"
#include "progression/widgets/UICharRareImage.h"
#include "ui/base/UIMainMenuTopBarBase.h"
#include "progression/upgrade/UpgradeParts.h"
#include "ui/popups/PopupPanel.h"

BD_REGISTER_TYPE(UIUpgradeLevelPanelBase)
BD_REGISTER_TYPE(UIUpgradeCharLevelPanel)
BD_REGISTER_TYPE(UIUpgradeWeaponLevelPanel)

void UIUpgradeLevelPanelBase::Reflect(engine::TypeBuilder<UIUpgradeLevelPanelBase>& type) {
    using P = UIUpgradeLevelPanelBase;
    type.Base<engine::Component>()
        .Field("m_CardPanel", &P::m_CardPanel)
        .Field("m_BackgroundColor", &P::m_BackgroundColor)
        .Field("m_NowLevel", &P::m_NowLevel)
        .Field("m_NextLevel", &P::m_NextLevel)
        .Field("m_NowBattlePoint", &P::m_NowBattlePoint)
        .Field("m_NextBattlePoint", &P::m_NextBattlePoint)
        .Field("m_CashIcon", &P::m_CashIcon)
        .Field("m_CrystalIcon", &P::m_CrystalIcon)
        .Field("m_CostText", &P::m_CostText)
        .Field("m_LevelUpBtn", &P::m_LevelUpBtn)
        .Field("m_AutoLevelUpBtn", &P::m_AutoLevelUpBtn)
        .Field("m_UpgradeGroup", &P::m_UpgradeGroup)
        .Field("m_MaxLevelGroup", &P::m_MaxLevelGroup)
        .Field("m_LevelUpTips", &P::m_LevelUpTips)
        .Field("m_BPUpTips", &P::m_BPUpTips)
        .Field("m_OldBP", &P::m_OldBP)
        .Method("ExecuteUpgrade", &P::ExecuteUpgrade)
        .Method("ExecuteAutoUpgrade", &P::ExecuteAutoUpgrade);
}

void UIUpgradeCharLevelPanel::Reflect(engine::TypeBuilder<UIUpgradeCharLevelPanel>& type) {
    type.Base<UIUpgradeLevelPanelBase>();
}

void UIUpgradeWeaponLevelPanel::Reflect(engine::TypeBuilder<UIUpgradeWeaponLevelPanel>& type) {
    type.Base<UIUpgradeLevelPanelBase>();
}

const UIUpgradeLevelPanelBase::Track& UIUpgradeCharLevelPanel::track() const {
    // A function static, so the returned reference stays valid after the call. The tab string
    // equals the one UIUpgradePanel::Name gives for this tab, so both reports use the same word.
    static const Track t{false, 13, "LEVEL_UP"};
    return t;
}

const UIUpgradeLevelPanelBase::Track& UIUpgradeWeaponLevelPanel::track() const {
    static const Track t{true, 24, "WEAPON_LEVEL_UP"};
    return t;
}

using upgrade_parts::Put;
using upgrade_parts::Show;


// Tells a missing weapon apart from a weapon at level 0, since Level returns 0 for both. The
// character track has a level in every case.
bool UIUpgradeLevelPanelBase::HasLevel(const CharAttrib& c) const {
    return !track().weapon || c.defaultWeaponData != nullptr;
}
int32_t UIUpgradeLevelPanelBase::Level(const CharAttrib& c) const {
    if (!track().weapon) return c.level;
    return c.defaultWeaponData ? c.defaultWeaponData->modLevel : 0;
}
// Without a default weapon the character's own limit stands in, so with a limit of 40 the panel
// reads 0/40.
int32_t UIUpgradeLevelPanelBase::Cap(const CharAttrib& c) const {
    if (!track().weapon || !c.defaultWeaponData) return c.levelLimit();
    return c.defaultWeaponData->modLevelLimit();
}
// The 0 for a missing weapon does not mean a free step; callers test HasLevel as well.
int32_t UIUpgradeLevelPanelBase::CashCost(const CharAttrib& c) const {
    if (!track().weapon) return c.nextLevelCashCost();
    return c.defaultWeaponData ? c.defaultWeaponData->nextLevelCashCost() : 0;
}
int32_t UIUpgradeLevelPanelBase::CrystalCost(const CharAttrib& c) const {
    if (!track().weapon) return c.nextLevelCrystalCost();
    return c.defaultWeaponData ? c.defaultWeaponData->nextLevelCrystalCost() : 0;
}

// Looks at level and cap alone; whether the step can be paid for is left to LevelUp.
bool UIUpgradeLevelPanelBase::m_CanUpgrade() const {
    return m_Selected && HasLevel(*m_Selected) && Level(*m_Selected) < Cap(*m_Selected);
}

void UIUpgradeLevelPanelBase::OnEnabled() {
    Show(m_LevelUpTips, false);
    // Keeps a repeated enable from adding the delegates twice. Without an Inventory the flag stays
    // false, so a later enable tries again.
    if (m_Subscribed) return;
    if (Inventory* inv = Inventory::mainInstance()) {
        inv->charAttribChanged.Add(engine::Delegate<void(int32_t)>(this, &UIUpgradeLevelPanelBase::OnCharAttribUpdated));
        inv->quantityResourceChanged.Add(
            engine::Delegate<void(QuantityResourceEnum)>(this, &UIUpgradeLevelPanelBase::QuantityResourceChanged));
        m_Subscribed = true;
    }
}

void UIUpgradeLevelPanelBase::OnDisabled() {
    Show(m_LevelUpTips, false);
    if (!m_Subscribed) return;
    m_Subscribed = false;
    if (Inventory* inv = Inventory::mainInstance()) {
        // Has to name the same object and method as the Add in OnEnabled, or the inventory would
        // go on calling a disabled panel.
        inv->charAttribChanged.Remove(engine::Delegate<void(int32_t)>(this, &UIUpgradeLevelPanelBase::OnCharAttribUpdated));
        inv->quantityResourceChanged.Remove(
            engine::Delegate<void(QuantityResourceEnum)>(this, &UIUpgradeLevelPanelBase::QuantityResourceChanged));
    }
}

void UIUpgradeLevelPanelBase::OnCharAttribUpdated(int32_t charInfoId) {
    if (m_Selected && m_Selected->charInfo && m_Selected->charInfo->charInfoId == charInfoId) Refill();
}

// The kind of resource is ignored: the cost colour and the auto button depend on both cash and
// goldcoin.
void UIUpgradeLevelPanelBase::QuantityResourceChanged(QuantityResourceEnum) { Refill(); }

void UIUpgradeLevelPanelBase::Refill() {
    if (m_Selected) UpdateDetails(m_Selected);
}

void UIUpgradeLevelPanelBase::UpdateDetails(std::shared_ptr<CharAttrib> targetAttrib) {
    m_Selected = std::move(targetAttrib);
    CharAttrib* c = m_Selected.get();
    // A null character clears the selection but leaves the widgets as they were.
    if (!c) return;
    const Inventory* inv = Inventory::mainInstance();
    if (UICardPanel* card = m_CardPanel.Get()) card->SetCardDetail(c, track().weapon);
    if (UICharRareImage* frame = m_BackgroundColor.Get()) frame->SetByRare(c->charRare);
    const int32_t level = Level(*c);
    const int32_t cap = Cap(*c);
    Put(m_NowLevel, CompositeFormat::Format("{0}/{1}", level, cap));
    // Kept as the base from which the next upgrade's gain is measured.
    m_OldBP = c->GetBattlePoint();
    Put(m_NowBattlePoint, std::to_string(m_OldBP));

    const bool has = HasLevel(*c);
    // With no weapon there is no step to preview, so the next level repeats the current one.
    const int32_t nextLevel = has ? level + 1 : level;
    // A step past the cap is still shown, in red: at 20/20 the text is a red 21 over 20.
    Put(m_NextLevel, CompositeFormat::Format(cap < nextLevel ? "<color=red>{0}</color>/{1}" : "{0}/{1}", nextLevel, cap));
    int32_t nextBP = m_OldBP;
    if (has && track().weapon) {
        // The preview puts a new item of the same info and quality into n. Setting modLevel
        // through the existing pointer would change the weapon the character really has.
        nextBP = upgrade_parts::NextBattlePoint(*c, [&](CharAttrib& n) {
            n.defaultWeaponData = InvItemData::createItemData(c->defaultWeaponData->itemInfo.Get(), 1,
                                                              c->defaultWeaponData->quality);
            n.defaultWeaponData->modLevel = nextLevel;
        });
    } else if (has) {
        nextBP = upgrade_parts::NextBattlePoint(*c, [&](CharAttrib& n) { n.level = nextLevel; });
    }
    Put(m_NextBattlePoint, std::to_string(nextBP));

    // Both icons go off first because cost turns on just one, and a step without a cost turns on
    // neither.
    Show(m_CashIcon, false);
    Show(m_CrystalIcon, false);
    const int32_t cash = CashCost(*c);
    const int32_t crystal = CrystalCost(*c);
    const int32_t haveCash = inv ? inv->cash : 0;
    const int32_t haveCoin = inv ? inv->goldcoin : 0;
    auto cost = [&](int32_t value, bool shortOf, const engine::Ref<engine::GameObject>& icon) {
        Put(m_CostText, std::to_string(value));
        Show(icon, true);
        if (engine::UIText* t = m_CostText.Get()) t->SetColor(shortOf ? engine::Color::red : engine::Color::white);
    };
    // Cash wins when both costs are set: 500 cash and 3 crystals show as 500 with the cash icon.
    // LevelUp still checks both.
    if (has && cash > 0) {
        cost(cash, haveCash < cash, m_CashIcon);
    } else if (has && crystal > 0) {
        cost(crystal, haveCoin < crystal, m_CrystalIcon);
    }
    // The crystal == 0 test matches LevelUp(false), which refuses any step that costs crystals.
    if (engine::Button* autoBtn = m_AutoLevelUpBtn.Get())
        autoBtn->SetInteractable(has && haveCash >= cash && haveCoin >= crystal && level < cap && crystal == 0);
    // This is the end of the experience table, not the cap. With 60 entries, next level 59 still
    // shows the upgrade group and 60 the max-level group, while a character held by a lower cap
    // keeps the upgrade group.
    const bool further = has && nextLevel < static_cast<int32_t>(CharAttrib::expTable->size());
    Show(m_UpgradeGroup, further);
    Show(m_MaxLevelGroup, !further);
}

bool UIUpgradeLevelPanelBase::LevelUp(bool triggerEvent) {
    Inventory* inv = Inventory::mainInstance();
    CharAttrib* c = m_Selected.get();
    // m_CanUpgrade is false for a null selection, so c can be dereferenced below this check.
    if (!m_CanUpgrade() || !inv) {
        if (triggerEvent)
            if (PopupPanel* popups = PopupPanel::Instance())
                popups->PopupKingLevelBuy(TextResLang::get(TextResGroupEnum::Popup, track().capTextId), {});
        return false;
    }
    if (inv->cash < CashCost(*c)) {
        if (triggerEvent)
            if (PopupPanel* popups = PopupPanel::Instance()) popups->PopupBuyCash();
        return false;
    }
    const int32_t crystal = CrystalCost(*c);
    if (inv->goldcoin < crystal) return false;
    // A silent step stops at the first crystal cost, which is one of the ways the auto loop ends.
    if (!triggerEvent && crystal >= 1) return false;
    return track().weapon ? inv->upgradeCharAttribWeaponLevel(c->charUniqueId, triggerEvent)
                          : inv->upgradeCharAttribLevel(c->charUniqueId, triggerEvent);
}

void UIUpgradeLevelPanelBase::ExecuteUpgrade() {
    if (!m_Selected) return;
    if (!track().weapon)
        if (UIMainMenuTopBarBase* bar = UIMainMenuTopBarBase::Instance()) bar->ForceUIUpdate();
    // Both values are taken before the step, because a refill during it would overwrite m_OldBP
    // and the step itself changes the level.
    const int32_t oldBP = m_OldBP;
    const int32_t before = Level(*m_Selected);
    if (!LevelUp(true)) return;
    AfterUpgrade(oldBP, before);
}

void UIUpgradeLevelPanelBase::ExecuteAutoUpgrade() {
    if (!m_Selected || CrystalCost(*m_Selected) >= 1) return;
    const int32_t oldBP = m_OldBP;
    const int32_t before = Level(*m_Selected);
    if (!LevelUp(false)) return;
    // Runs until LevelUp refuses. From level 5 with cash for three steps, the call above makes the
    // first, this loop two more, and the report reads 5 to 8.
    while (LevelUp(false)) {
    }
    if (Inventory* inv = Inventory::mainInstance())
        if (const CharInfo* info = m_Selected->charInfo.Get()) inv->forceUpdateCharAttrib(info->charInfoId);
    AfterUpgrade(oldBP, before);
}

void UIUpgradeLevelPanelBase::AfterUpgrade(int32_t oldBP, int32_t levelBefore) {
    const std::shared_ptr<CharAttrib> c = m_Selected;  // the refill below keeps the same character
    if (Inventory* inv = Inventory::mainInstance()) inv->IsDirty(true);
    if (UICardPanel* card = m_CardPanel.Get()) card->PlayLevelUpAnimation();
    // Sets m_OldBP to the new battle points, which is why the old ones come in as a parameter:
    // 1000 before and 1040 now give a gain of 40.
    UpdateDetails(c);
    const int32_t gain = c->GetBattlePoint() - oldBP;
    upgrade_parts::Banner(m_LevelUpTips, m_BPUpTips, gain);
    upgrade_parts::SayUpgrade(track().tab, c->charInfo ? c->charInfo->charInfoId : 0, std::to_string(levelBefore),
                              std::to_string(Level(*c)), gain);
}
