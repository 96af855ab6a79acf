/*
 * Gives the enumerators of both damage enums their reflection names. A value outside the lists,
 * such as the -1 that traps use as their damage type, has no name here.
 */
#include "combat/data/DamageType.h"

BD_REGISTER_TYPE(DamageType)
BD_REGISTER_TYPE(DamageElementType)

void Reflect(engine::EnumBuilder<DamageType>& e) {
    e
        .Value("NONE", DamageType::NONE)
        .Value("PHY_MELEE", DamageType::PHY_MELEE)
        .Value("PHY_RANGE", DamageType::PHY_RANGE);
}

void Reflect(engine::EnumBuilder<DamageElementType>& e) {
    e
        .Value("NONE", DamageElementType::NONE)
        .Value("IMPACT", DamageElementType::IMPACT)
        .Value("BLADE", DamageElementType::BLADE)
        .Value("PIERCE", DamageElementType::PIERCE)
        .Value("BULLET", DamageElementType::BULLET)
        .Value("SHIELD", DamageElementType::SHIELD);
}
