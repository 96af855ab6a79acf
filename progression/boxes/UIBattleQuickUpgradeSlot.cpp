/*
 * Turns the held character into two rows of numbers and carries out the upgrade step when a row's
 * button is pressed. SetCharAttrib and the inventory's resource event both end in RefreshDisplay,
 * which works out the battle points before and after a step and passes them to InitData. Both
 * buttons run through Upgrade, which checks target, cap, cash and goldcoin in that order before it
 * asks the profile for the step. The two paths share m_OldBP: a refresh with a target writes it,
 * and Upgrade reads it to tell the gain.
 */
#include "progression/boxes/UIBattleQuickUpgradeSlot.h"

#include <string>

#include "campaign/config/GameConfigManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Color.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/InvItemData.h"
#include "ui/popups/PopupPanel.h"

BD_REGISTER_TYPE(UIBattleQuickUpgradeSlot::UIQuickUpgradeSlot)
BD_REGISTER_TYPE(UIBattleQuickUpgradeSlot)

void UIBattleQuickUpgradeSlot::UIQuickUpgradeSlot::Reflect(engine::TypeBuilder<UIQuickUpgradeSlot>& type) {
    using R = UIQuickUpgradeSlot;
    type.Field("m_Level", &R::m_Level)
        .Field("m_NextLevel", &R::m_NextLevel)
        .Field("m_BP", &R::m_BP)
        .Field("m_NextBP", &R::m_NextBP)
        .Field("m_CashIcon", &R::m_CashIcon)
        .Field("m_CrystalIcon", &R::m_CrystalIcon)
        .Field("m_Cost", &R::m_Cost)
        .Field("m_UpgradeBtn", &R::m_UpgradeBtn)
        .Field("m_UpgradeFXEffect", &R::m_UpgradeFXEffect);
}

void UIBattleQuickUpgradeSlot::Reflect(engine::TypeBuilder<UIBattleQuickUpgradeSlot>& type) {
    using S = UIBattleQuickUpgradeSlot;
    type.Base<engine::Component>()
        .Field("m_FaceIcon", &S::m_FaceIcon)
        .Field("m_CharName", &S::m_CharName)
        .Field("m_LevelUpEffect", &S::m_LevelUpEffect)
        .Field("m_LevelUpTips", &S::m_LevelUpTips)
        .Field("m_BPUpTips", &S::m_BPUpTips)
        .Field("m_EmptyUnitHintsPanel", &S::m_EmptyUnitHintsPanel)
        .Field("m_OldBP", &S::m_OldBP)
        .Field("m_UnitSlot", &S::m_UnitSlot)
        .Field("m_WeaponSlot", &S::m_WeaponSlot)
        .Method("UpgradeUnitLevel", &S::UpgradeUnitLevel)
        .Method("UpgradeWeaponLevel", &S::UpgradeWeaponLevel);
}

namespace {
void Put(const engine::Ref<engine::UIText>& text, const std::string& value) {
    if (engine::UIText* t = text.Get()) t->SetText(value);
}
void Tint(const engine::Ref<engine::UIText>& text, const engine::Color& color) {
    if (engine::UIText* t = text.Get()) t->SetColor(color);
}
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.Get()) g->SetActive(shown);
}
// Switching off first makes an object that is already active go through activation again, so a
// second upgrade in a row shows its effect anew.
void Restart(const engine::Ref<engine::GameObject>& go) {
    if (engine::GameObject* g = go.Get()) {
        g->SetActive(false);
        g->SetActive(true);
    }
}
}  // namespace

void UIBattleQuickUpgradeSlot::UIQuickUpgradeSlot::InitData(int32_t level, int32_t nextLevel, int32_t maxLevel,
                                                            int32_t bp, int32_t nextBp, int32_t cashCost,
                                                            int32_t crystalCost) {
    // At the cap, and for the all-zero row of an empty slot, level is not below maxLevel, so the
    // glow stays off.
    Show(m_UpgradeFXEffect, level < maxLevel);
    Put(m_Cost, std::string());
    Show(m_CashIcon, false);
    Show(m_CrystalIcon, false);
    // The cap is tested first: level 10 of 10 gives next 11 and red, level 9 of 10 gives next 10
    // and green. White remains for a row without a step, such as seven zeros.
    const engine::Color& next = nextLevel > maxLevel ? engine::Color::red
                                : nextLevel > level  ? engine::Color::green
                                                     : engine::Color::white;
    Tint(m_NextLevel, next);
    Tint(m_NextBP, next);
    Put(m_Level, CompositeFormat::Format("{0:D2}/{1:D2}", level, maxLevel));
    Put(m_NextLevel, CompositeFormat::Format("{0:D2}/{1:D2}", nextLevel, maxLevel));
    Put(m_BP, std::to_string(bp));
    Put(m_NextBP, std::to_string(nextBp));
    // A row without a step ends here, with the cost text and both icons already cleared above. The
    // zero row thus reads "00/00" and shows no price.
    if (nextLevel <= level) return;
    const Inventory* inv = Inventory::mainInstance();
    auto cost = [&](int32_t amount, int32_t have, const engine::Ref<engine::GameObject>& icon) {
        Put(m_Cost, std::to_string(amount));
        Tint(m_Cost, have < amount ? engine::Color::red : engine::Color::white);
        Show(icon, true);
    };
    // One price at most is shown, and cash wins when both are set. If neither is at least 1 the
    // cost stays blank. Without an inventory the holdings count as 0, so a price turns red; a cost
    // of 500 is red with 499 held and white with 500.
    if (cashCost >= 1) {
        cost(cashCost, inv ? inv->cash : 0, m_CashIcon);
    } else if (crystalCost >= 1) {
        cost(crystalCost, inv ? inv->goldcoin : 0, m_CrystalIcon);
    }
}

void UIBattleQuickUpgradeSlot::OnStarted() {
    // The flag keeps a repeated start from adding the handler twice. It is set only once an
    // inventory was there to subscribe to, so OnDestroyed removes nothing that was never added.
    if (m_Subscribed) return;
    if (Inventory* inv = Inventory::mainInstance()) {
        inv->quantityResourceChanged.Add(
            engine::Delegate<void(QuantityResourceEnum)>(this, &UIBattleQuickUpgradeSlot::QuantityResourceChanged));
        m_Subscribed = true;
    }
}

void UIBattleQuickUpgradeSlot::OnDestroyed() {
    if (!m_Subscribed) return;
    m_Subscribed = false;
    if (Inventory* inv = Inventory::mainInstance())
        inv->quantityResourceChanged.Remove(
            engine::Delegate<void(QuantityResourceEnum)>(this, &UIBattleQuickUpgradeSlot::QuantityResourceChanged));
}

void UIBattleQuickUpgradeSlot::QuantityResourceChanged(QuantityResourceEnum) {
    if (m_Target) RefreshDisplay();
}

void UIBattleQuickUpgradeSlot::SetCharAttrib(std::shared_ptr<CharAttrib> targetAttrib) {
    m_Target = std::move(targetAttrib);
    RefreshDisplay();
}

bool UIBattleQuickUpgradeSlot::m_CanUpgradeUnitLevel() const { return m_Target && m_Target->level < m_Target->levelLimit(); }

bool UIBattleQuickUpgradeSlot::m_CanUpgradeWeaponLevel() const {
    const InvItemData* w = m_Target ? m_Target->defaultWeaponData.get() : nullptr;
    return w && w->modLevel < w->modLevelLimit();
}

void UIBattleQuickUpgradeSlot::ResetDisplay() {
    if (UIFaceIcon* face = m_FaceIcon.Get()) face->SetCharInfo(nullptr);
    Put(m_CharName, std::string());
    m_UnitSlot.InitData(0, 0, 0, 0, 0, 0, 0);
    m_WeaponSlot.InitData(0, 0, 0, 0, 0, 0, 0);
}

void UIBattleQuickUpgradeSlot::RefreshDisplay() {
    CharAttrib* c = m_Target.get();
    if (!c) {
        ResetDisplay();
        return;
    }
    if (UIFaceIcon* face = m_FaceIcon.Get()) face->SetCharAttrib(c);
    Put(m_CharName, c->charInfo ? c->charInfo->DisplayName() : std::string());
    Show(m_LevelUpEffect, false);
    // Both rows use this value as their current battle point, so it must be set before either
    // InitData call.
    m_OldBP = c->GetBattlePoint();

    // The next battle points come from plain copies with the step taken.
    CharAttrib next(*c);
    // The copy also takes over the usable skills cached for the level before the step, so they are
    // cleared before GetBattlePoint runs on it.
    next.cachedUsableSkills.reset();
    next.level = c->level + 1;
    m_UnitSlot.InitData(c->level, c->level + 1, c->levelLimit(), m_OldBP, next.GetBattlePoint(),
                        c->nextLevelCashCost(), c->nextLevelCrystalCost());

    const InvItemData* w = c->defaultWeaponData.get();
    if (!w) {
        m_WeaponSlot.InitData(0, 0, 0, 0, 0, 0, 0);
        return;
    }
    CharAttrib armed(*c);
    armed.cachedUsableSkills.reset();
    // The copied character still points at the real weapon, and raising modLevel through that
    // pointer would change the player's item. A separate item of the same kind and quality takes
    // the step instead. The level of armed is unchanged, so the weapon row shows the weapon's gain
    // alone.
    armed.defaultWeaponData = InvItemData::createItemData(w->itemInfo.Get(), 1, w->quality);
    armed.defaultWeaponData->modLevel = w->modLevel + 1;
    m_WeaponSlot.InitData(w->modLevel, w->modLevel + 1, w->modLevelLimit(), m_OldBP, armed.GetBattlePoint(),
                          w->nextLevelCashCost(), w->nextLevelCrystalCost());
}

void UIBattleQuickUpgradeSlot::UpgradeUnitLevel() { Upgrade(false); }
void UIBattleQuickUpgradeSlot::UpgradeWeaponLevel() { Upgrade(true); }

void UIBattleQuickUpgradeSlot::Upgrade(bool weapon) {
    Inventory* inv = Inventory::mainInstance();
    if (!m_Target || !inv) {
        Show(m_EmptyUnitHintsPanel, true);
        return;
    }
    PopupPanel* popups = PopupPanel::Instance();
    // The weapon check is also false without a default weapon, so the cost lines below can use
    // defaultWeaponData without a null test. Moving them above this check would break that.
    if (weapon ? !m_CanUpgradeWeaponLevel() : !m_CanUpgradeUnitLevel()) {
        if (popups) popups->Confirm(TextResLang::get(TextResGroupEnum::Popup, weapon ? 24 : 13));
        return;
    }
    const CharAttrib& c = *m_Target;
    const int32_t cash = weapon ? c.defaultWeaponData->nextLevelCashCost() : c.nextLevelCashCost();
    const int32_t crystal = weapon ? c.defaultWeaponData->nextLevelCrystalCost() : c.nextLevelCrystalCost();
    if (inv->cash < cash) {
        if (popups) popups->PopupBuyCash();
        return;
    }
    if (inv->goldcoin < crystal) return;
    // Taken before the upgrade because RefreshDisplay overwrites m_OldBP, be it called below or by
    // a resource change during the payment. With 1200 before and 1260 after, the banner gets 60.
    const int32_t oldBP = m_OldBP;
    const bool done = weapon ? inv->upgradeCharAttribWeaponLevel(c.charUniqueId, true)
                             : inv->upgradeCharAttribLevel(c.charUniqueId, true);
    if (!done) return;
    // The refresh hides m_LevelUpEffect, so it has to come before the restart of that effect. It
    // also puts the new battle point into m_OldBP for the banner.
    RefreshDisplay();
    if (engine::GameObject* effect = m_LevelUpEffect.Get()) {
        Restart(m_LevelUpEffect);
        if (engine::AudioSource* sound = effect->GetComponent<engine::AudioSource>())
            if (GameConfigManager::I()->EnableSFX->Value()) sound->Play();
    }
    Restart(m_LevelUpTips);
    Put(m_BPUpTips, CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Popup, 14), m_OldBP - oldBP));
}
