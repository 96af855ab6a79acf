/*
 * Registers the death meanings with reflection as combinable flags, so an authored value may hold
 * several bits, such as 18 for LOSE with VICTORY_GROUP_MEMBER (16 + 2).
 */
#include "campaign/spawn/EnemyDieEventEnum.h"

BD_REGISTER_TYPE(EnemyDieEventEnum)

void Reflect(engine::EnumBuilder<EnemyDieEventEnum>& e) {
    e.Flags()
        .Value("NONE", EnemyDieEventEnum::NONE)
        .Value("VICTORY", EnemyDieEventEnum::VICTORY)
        .Value("VICTORY_GROUP_MEMBER", EnemyDieEventEnum::VICTORY_GROUP_MEMBER)
        .Value("VICTORY_GROUP_MEMBER_FINAL", EnemyDieEventEnum::VICTORY_GROUP_MEMBER_FINAL)
        .Value("LOSE", EnemyDieEventEnum::LOSE)
        .Value("PROGRAMME_END", EnemyDieEventEnum::PROGRAMME_END);
}
