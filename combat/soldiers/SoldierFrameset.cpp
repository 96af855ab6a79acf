/*
 * Makes the frameset and its nested animation record known to the reflection system, listing the
 * fields that can be reached by name.
 */
#include "combat/soldiers/SoldierFrameset.h"

BD_REGISTER_TYPE(SoldierFrameset::Anim)
BD_REGISTER_TYPE(SoldierFrameset)

void SoldierFrameset::Anim::Reflect(engine::TypeBuilder<Anim>& type) {
    // The quoted names are plain strings, so renaming a member does not rename its entry here.
    type.Field("frames", &Anim::frames).Field("frameMaterials", &Anim::frameMaterials);
}

void SoldierFrameset::Reflect(engine::TypeBuilder<SoldierFrameset>& type) {
    // The animation times are static constants, not data of an instance, and so have no entry.
    type.Base<engine::Component>()
        .Field("kingdomId", &SoldierFrameset::kingdomId)
        .Field("isGeneral", &SoldierFrameset::isGeneral)
        .Field("weaponType", &SoldierFrameset::weaponType)
        .Field("weaponType2", &SoldierFrameset::weaponType2)
        .Field("isRightTeam", &SoldierFrameset::isRightTeam)
        .Field("rawFrames", &SoldierFrameset::rawFrames)
        .Field("hotspot", &SoldierFrameset::hotspot)
        .Field("idleAnim", &SoldierFrameset::idleAnim)
        .Field("walkAnim", &SoldierFrameset::walkAnim)
        .Field("attackAnim", &SoldierFrameset::attackAnim)
        .Field("dieAnim", &SoldierFrameset::dieAnim)
        .Field("hittedAnim", &SoldierFrameset::hittedAnim);
}
