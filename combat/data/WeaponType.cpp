/*
 * Registers WeaponType with reflection and pairs each enumerator with its name as text.
 */
#include "combat/data/WeaponType.h"

BD_REGISTER_TYPE(WeaponType)

void Reflect(engine::EnumBuilder<WeaponType>& e) {
    // The table is kept by hand: an enumerator added to the enum has no registered name until a
    // line is added here. The number comes from the enumerator, so the order of these lines does
    // not affect it.
    e
        .Value("NONE", WeaponType::NONE)
        .Value("LSWORD", WeaponType::LSWORD)
        .Value("SPEAR", WeaponType::SPEAR)
        .Value("BOW", WeaponType::BOW)
        .Value("HEAVY", WeaponType::HEAVY)
        .Value("KNIFE", WeaponType::KNIFE)
        .Value("WSWORD_1H", WeaponType::WSWORD_1H)
        .Value("WSWORD_2H", WeaponType::WSWORD_2H)
        .Value("CLAW_1H", WeaponType::CLAW_1H)
        .Value("CLAW_2H", WeaponType::CLAW_2H)
        .Value("GUN_1H", WeaponType::GUN_1H)
        .Value("GUN_2H", WeaponType::GUN_2H)
        .Value("NSHOOT_1H", WeaponType::NSHOOT_1H)
        .Value("NSHOOT_2H", WeaponType::NSHOOT_2H)
        .Value("WMALLET_1H", WeaponType::WMALLET_1H)
        .Value("WMALLET_2H", WeaponType::WMALLET_2H)
        .Value("SHIELD_1H", WeaponType::SHIELD_1H)
        .Value("SHIELD_2H", WeaponType::SHIELD_2H);
}
