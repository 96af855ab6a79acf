/*
 * Turns one character, or a before and after pair, into the texts and stars of a box. The
 * overloads that take characters build a Column through Fill, write the level and the stars
 * themselves, and pass just the attribute values on to the overloads that take UnitAttrib. A null
 * character or a failed Fill ends in Clear, so nothing of an earlier character stays on screen.
 * The box remembers no character between calls, so a changed record shows only after another call.
 */
#include "progression/upgrade/UIUpgradeDetailBox.h"

#include <string>

#include "foundation/text/CompositeFormat.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/InvItemData.h"
#include "profile/records/UnitAttrib.h"
#include "progression/upgrade/UpgradeParts.h"
#include "progression/widgets/UICharRareStarBar.h"

BD_REGISTER_TYPE(UIUpgradeDetailBox)

void UIUpgradeDetailBox::Reflect(engine::TypeBuilder<UIUpgradeDetailBox>& type) {
    using B = UIUpgradeDetailBox;
    type.Base<engine::Component>()
        .Field("m_TextLevel", &B::m_TextLevel)
        .Field("m_RareBar", &B::m_RareBar)
        .Field("m_TextMaxHP", &B::m_TextMaxHP)
        .Field("m_TextMaxMP", &B::m_TextMaxMP)
        .Field("m_TextAtk", &B::m_TextAtk)
        .Field("m_TextDef", &B::m_TextDef);
}

using upgrade_parts::Put;

namespace {

// What a box shows of one character: the values, the level and its cap.
struct Column {
    UnitAttrib values;
    int32_t level = 0;
    int32_t cap = 0;
};

// NONE when the weapon or its item info is missing. The type is worked out in character mode too,
// where Fill ignores it.
DamageType WeaponDamage(const CharAttrib& c) {
    const InvItemData* w = c.defaultWeaponData.get();
    const InvItemInfo* info = w ? w->itemInfo.Get() : nullptr;
    return info ? CharInfo::getWeaponDamageType(info->weaponType) : DamageType::NONE;
}

// The column of `c`; false in weapon mode without a default weapon. In
// weapon mode a fresh record takes the weapon's modifiers alone, with the
// weapon damage type `damage`.
bool Fill(const CharAttrib& c, bool weapon, DamageType damage, Column& out) {
    // Character mode cannot fail: it needs no weapon and returns before the weapon is looked at.
    if (!weapon) {
        c.calcBaseAttrib(out.values, nullptr);
        out.level = c.level;
        out.cap = c.levelLimit();
        return true;
    }
    const InvItemData* w = c.defaultWeaponData.get();
    if (!w) return false;
    ModifierVector modifiers{};
    w->postToModifierVector(modifiers, c.charRare, true);
    const UnitAttrib fresh;
    out.values.applyModifier(fresh, modifiers, damage, DamageType::NONE);
    out.level = w->modLevel;
    out.cap = w->modLevelLimit();
    return true;
}

// Prints only the later value; the earlier one just picks the colour. 120 to 150 gives a lime 150,
// 150 to 120 a red 120, and an equal pair plain digits.
std::string Compared(int32_t before, int32_t after) {
    const char* form = after > before ? "<color=lime>{0}</color>" : after < before ? "<color=red>{0}</color>" : "{0}";
    return CompositeFormat::Format(form, after);
}

void Stars(const engine::Ref<UICharRareStarBar>& bar, const CharAttrib& c) {
    if (UICharRareStarBar* b = bar.Get()) {
        b->m_RareStar(c.charRare);
        b->m_MaxRareStar(c.charInfo ? c.charInfo->maxRare : 0);
    }
}

}  // namespace

void UIUpgradeDetailBox::Clear() {
    for (const auto* t : {&m_TextLevel, &m_TextMaxHP, &m_TextMaxMP, &m_TextAtk, &m_TextDef}) Put(*t, "---");
    if (UICharRareStarBar* b = m_RareBar.Get()) {
        b->m_RareStar(0);
        b->m_MaxRareStar(0);
    }
}

void UIUpgradeDetailBox::UpdateDetails(const CharAttrib* targetAttrib, bool showWeapon) {
    Column col;
    // The null test must stay first, because the arguments of Fill dereference the character.
    if (!targetAttrib || !Fill(*targetAttrib, showWeapon, WeaponDamage(*targetAttrib), col)) {
        Clear();
        return;
    }
    Put(m_TextLevel, CompositeFormat::Format("{0}/{1}", col.level, col.cap));
    Stars(m_RareBar, *targetAttrib);
    UpdateDetails(col.values);
}

void UIUpgradeDetailBox::UpdateDetails(const CharAttrib* targetAttrib, const CharAttrib* targetNextAttrib,
                                       bool showWeapon) {
    if (!targetAttrib || !targetNextAttrib) {
        Clear();
        return;
    }
    // Both columns use the damage type of the first character's weapon, so a difference between
    // them does not come from a different type.
    const DamageType damage = WeaponDamage(*targetAttrib);
    Column now, next;
    if (!Fill(*targetAttrib, showWeapon, damage, now) || !Fill(*targetNextAttrib, showWeapon, damage, next)) {
        Clear();
        return;
    }
    // One number at most is coloured, and the level goes first: 10/20 to 11/30 marks the 11 alone,
    // while 20/20 to 20/30 marks the 30. A lowered level or cap stays plain.
    const char* form = now.level < next.level ? "<color=lime>{0}</color>/{1}"
                       : now.cap < next.cap   ? "{0}/<color=lime>{1}</color>"
                                              : "{0}/{1}";
    Put(m_TextLevel, CompositeFormat::Format(form, next.level, next.cap));
    // The stars show the state after the change, with no comparison.
    Stars(m_RareBar, *targetNextAttrib);
    UpdateDetails(now.values, next.values);
}

void UIUpgradeDetailBox::UpdateDetails(const UnitAttrib& displayAttrib) {
    Put(m_TextMaxHP, std::to_string(displayAttrib.hpMax));
    Put(m_TextMaxMP, std::to_string(displayAttrib.mpMax));
    Put(m_TextAtk, std::to_string(displayAttrib.phyAtk));
    Put(m_TextDef, std::to_string(displayAttrib.phyDef));
}

void UIUpgradeDetailBox::UpdateDetails(const UnitAttrib& displayAttrib, const UnitAttrib& displayNextAttrib) {
    Put(m_TextMaxHP, Compared(displayAttrib.hpMax, displayNextAttrib.hpMax));
    Put(m_TextMaxMP, Compared(displayAttrib.mpMax, displayNextAttrib.mpMax));
    Put(m_TextAtk, Compared(displayAttrib.phyAtk, displayNextAttrib.phyAtk));
    Put(m_TextDef, Compared(displayAttrib.phyDef, displayNextAttrib.phyDef));
}
