/*
 * Looks up the fixed settings of an action kind by using the kind's enum value as an index into
 * one shared table, which is built on the first call and lives until the program ends.
 */
#include "combat/anim/ActionEnumInfo.h"

const std::array<ActionEnumInfo, static_cast<int>(ActionEnum::ACTION_COUNT)>& ActionEnumInfo::table() {
    // Each row must stand at the position of its enum value, since of() never compares actionId.
    static const std::array<ActionEnumInfo, static_cast<int>(ActionEnum::ACTION_COUNT)> t = {{
        {ActionEnum::NONE, "Take 001", false, true},
        {ActionEnum::IDLE, "Idle", false, true},
        {ActionEnum::DIE, "Die", false, false},
        {ActionEnum::BEING_HIT, "Hitted", true, false},
        {ActionEnum::WALK, "Walk", false, true},
        {ActionEnum::MELEE_ATTACK, "L.HitA", true, false},
        {ActionEnum::SKILL_ATTACK, "SkillA", true, false},
        {ActionEnum::DASH_STEP, "Dash", false, false},
        {ActionEnum::SKILL_ATTACK_AI, "Getup", false, false},
        {ActionEnum::TRANSFORM, "Transform", false, false},
    }};
    return t;
}

const ActionEnumInfo& ActionEnumInfo::of(ActionEnum kind) {
    const int i = static_cast<int>(kind);
    const auto& t = table();
    if (i < 0 || i >= static_cast<int>(t.size())) return t[0];
    return t[static_cast<size_t>(i)];
}
