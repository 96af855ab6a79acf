/*
 * Runs each operation of the two-hand base first and then forwards it to a left and a right foot
 * weapon. A foot copy is made through MakeCopy the first time an accessor asks for it, and a foot
 * without a template is skipped. Update, stop and destroy read the instance references directly,
 * so they never create a copy.
 */
#include "combat/weapons/BodyWeapon.h"

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(BodyWeapon)

void BodyWeapon::Reflect(engine::TypeBuilder<BodyWeapon>& type) {
    type.Base<TwoWeaponOnHand>()
        .Field("leftFootPrfab", &BodyWeapon::leftFootPrfab)
        .Field("rightFootPrfab", &BodyWeapon::rightFootPrfab);
}

// The three results are stored before they are combined, so a failing hand does not keep the feet
// from being tried. Feet receive null models, which leaves attached models to the hands. A foot
// without a template makes the result false, while the parts that succeeded stay on their bones.
bool BodyWeapon::equip(engine::Transform* bipRoot, engine::Transform* attachModelPrefab, int weaponRare,
                       engine::Transform* attachModelPrefab2, const WeaponOnHandParam* param) {
    const bool hands = TwoWeaponOnHand::equip(bipRoot, attachModelPrefab, weaponRare, attachModelPrefab2, param);
    WeaponOnHand* l = leftFoot();
    WeaponOnHand* r = rightFoot();
    const bool left = l && l->equip(bipRoot, nullptr, weaponRare, nullptr, param);
    const bool right = r && r->equip(bipRoot, nullptr, weaponRare, nullptr, param);
    return hands && left && right;
}

void BodyWeapon::OnStart() {
    TwoWeaponOnHand::OnStart();
    if (WeaponOnHand* l = leftFoot()) l->OnStart();
    if (WeaponOnHand* r = rightFoot()) r->OnStart();
}

void BodyWeapon::OnUpdate() {
    TwoWeaponOnHand::OnUpdate();
    if (WeaponOnHand* l = leftFootInst.Get()) l->OnUpdate();
    if (WeaponOnHand* r = rightFootInst.Get()) r->OnUpdate();
}

void BodyWeapon::startSwing(engine::Animation* animationComponent, const std::string& animName) {
    TwoWeaponOnHand::startSwing(animationComponent, animName);
    if (WeaponOnHand* l = leftFoot()) l->startSwing(animationComponent, animName);
    if (WeaponOnHand* r = rightFoot()) r->startSwing(animationComponent, animName);
}

void BodyWeapon::stopSwing() {
    TwoWeaponOnHand::stopSwing();
    if (WeaponOnHand* l = leftFootInst.Get()) l->stopSwing();
    if (WeaponOnHand* r = rightFootInst.Get()) r->stopSwing();
}

// The base reacts to codes 0, 1 and 2, this part to 0, 3 and 4. With 3, the base matches neither
// hand and only the left foot's trail starts.
void BodyWeapon::trailOn(int handPos) {
    TwoWeaponOnHand::trailOn(handPos);
    if (handPos == 0 || handPos == 3)
        if (WeaponOnHand* l = leftFoot()) l->trailOn(0);
    if (handPos == 0 || handPos == 4)
        if (WeaponOnHand* r = rightFoot()) r->trailOn(0);
}

void BodyWeapon::trailOff(int handPos) {
    TwoWeaponOnHand::trailOff(handPos);
    if (handPos == 0 || handPos == 3)
        if (WeaponOnHand* l = leftFoot()) l->trailOff(0);
    if (handPos == 0 || handPos == 4)
        if (WeaponOnHand* r = rightFoot()) r->trailOff(0);
}

void BodyWeapon::rendererOn(int handPos) {
    TwoWeaponOnHand::rendererOn(handPos);
    if (handPos == 0 || handPos == 3)
        if (WeaponOnHand* l = leftFoot()) l->rendererOn(0);
    if (handPos == 0 || handPos == 4)
        if (WeaponOnHand* r = rightFoot()) r->rendererOn(0);
}

void BodyWeapon::rendererOff(int handPos) {
    TwoWeaponOnHand::rendererOff(handPos);
    if (handPos == 0 || handPos == 3)
        if (WeaponOnHand* l = leftFoot()) l->rendererOff(0);
    if (handPos == 0 || handPos == 4)
        if (WeaponOnHand* r = rightFoot()) r->rendererOff(0);
}

// Calling leftFoot() here could instantiate a copy just to destroy it.
void BodyWeapon::OnDestroyed() {
    TwoWeaponOnHand::OnDestroyed();
    if (WeaponOnHand* l = leftFootInst.Get()) engine::Object::Destroy(l->gameObject());
    if (WeaponOnHand* r = rightFootInst.Get()) engine::Object::Destroy(r->gameObject());
}
