#pragma once
// AttackHitInfo — how strongly a hit shakes its victim. Skill events and
// traps carry one; the hit reactions by pain grade are added with the
// combat rules that read them.

#include <cstdint>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

class AttackHitInfo : public engine::Component {
    BD_REFLECT_OBJECT(AttackHitInfo)
public:
    int32_t painGrade = 1;  // the strength of the hit
};
