#pragma once
// EnemyDieEventEnum — what a spawned enemy's death means to the spawner
// that counted its birth. A bit set: VICTORY_GROUP_MEMBER_FINAL holds the
// member bit, and authored values may combine LOSE or PROGRAMME_END with
// the others.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

enum class EnemyDieEventEnum : int32_t {
    NONE = 0,                        // nothing special
    VICTORY = 1,                     // its death wins the battle
    VICTORY_GROUP_MEMBER = 2,        // member of the victory group
    VICTORY_GROUP_MEMBER_FINAL = 6,  // member whose birth marks the whole group as present
    LOSE = 16,                       // its death raises the losing-unit event
    PROGRAMME_END = 32,              // its death ends the spawn programme
};
void Reflect(engine::EnumBuilder<EnemyDieEventEnum>& e);

// The value's bits as an int, for the bit tests of birth and death counting.
inline int32_t DieEventBits(EnemyDieEventEnum e) { return static_cast<int32_t>(e); }
