/*
 * Registers the three weapon data types with the engine's reflection and lists their fields by
 * name. The hand options form a plain record, while the held weapon and the motion set are
 * components and so also name engine::Component as their base.
 */
#include "combat/data/WeaponOnHand.h"

BD_REGISTER_TYPE(WeaponOnHandParam)
BD_REGISTER_TYPE(AbstractWeaponOnHand)
BD_REGISTER_TYPE(WeaponOnHandCategory)

void WeaponOnHandParam::Reflect(engine::TypeBuilder<WeaponOnHandParam>& type) {
    // Each string stands apart from its member pointer, so renaming a member leaves the registered
    // name unchanged until the string is edited too.
    type.Field("rightHandDontEquip", &WeaponOnHandParam::rightHandDontEquip)
        .Field("leftHandDontEquip", &WeaponOnHandParam::leftHandDontEquip)
        .Field("rightHandDontAttachWeapon", &WeaponOnHandParam::rightHandDontAttachWeapon)
        .Field("leftHandDontAttachWeapon", &WeaponOnHandParam::leftHandDontAttachWeapon)
        .Field("weaponMarkerOffset", &WeaponOnHandParam::weaponMarkerOffset);
}

void AbstractWeaponOnHand::Reflect(engine::TypeBuilder<AbstractWeaponOnHand>& type) {
    type.Base<engine::Component>()
        .Field("weaponType", &AbstractWeaponOnHand::weaponType)
        .Field("forceDisable", &AbstractWeaponOnHand::forceDisable);
}

void WeaponOnHandCategory::Reflect(engine::TypeBuilder<WeaponOnHandCategory>& type) {
    type.Base<engine::Component>()
        .Field("weaponType", &WeaponOnHandCategory::weaponType)
        .Field("idleAnimName", &WeaponOnHandCategory::idleAnimName)
        .Field("normalAttackSeq", &WeaponOnHandCategory::normalAttackSeq);
}
