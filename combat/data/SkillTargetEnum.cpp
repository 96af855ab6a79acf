/*
 * Names the target relations for reflection as a set of combinable bits.
 */
#include "combat/data/SkillTargetEnum.h"

BD_REGISTER_TYPE(SkillTargetEnum)

void Reflect(engine::EnumBuilder<SkillTargetEnum>& e) {
    // Several names cover others: FRIEND is 7, that is SELF 1, TEAMMATE_EXCLUSIVE 2 and
    // FRIEND_EXCLUSIVE 4, while EXCEPT_SELF is ALL without bit 1. A new relation must therefore
    // take a bit of its own.
    e.Flags()
        .Value("NONE", SkillTargetEnum::NONE)
        .Value("SELF", SkillTargetEnum::SELF)
        .Value("TEAMMATE_EXCLUSIVE", SkillTargetEnum::TEAMMATE_EXCLUSIVE)
        .Value("TEAM", SkillTargetEnum::TEAM)
        .Value("FRIEND_EXCLUSIVE", SkillTargetEnum::FRIEND_EXCLUSIVE)
        .Value("FRIEND", SkillTargetEnum::FRIEND)
        .Value("ALLY_EXCLUSIVE", SkillTargetEnum::ALLY_EXCLUSIVE)
        .Value("ALLY", SkillTargetEnum::ALLY)
        .Value("NEUTRAL", SkillTargetEnum::NEUTRAL)
        .Value("HOSTILE", SkillTargetEnum::HOSTILE)
        .Value("UNFRIEND", SkillTargetEnum::UNFRIEND)
        .Value("EXCEPT_SELF", SkillTargetEnum::EXCEPT_SELF)
        .Value("ALL", SkillTargetEnum::ALL);
}
