/*
 * Drives a pair of single weapons as one, passing calls to the left hand and then the right. The
 * accessors create a hand's copy when first asked, so a start, equip, swing, trail, renderer or
 * collect call can be the one that creates it. Update, stop and destroy work only on copies that
 * already exist. Equipping does more than forward: it picks the models, applies the parameters and
 * moves this object to the right hand's parent.
 */
#include "combat/weapons/TwoWeaponOnHand.h"

#include "engine/content/Instantiate.h"
#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(TwoWeaponOnHand)

void TwoWeaponOnHand::Reflect(engine::TypeBuilder<TwoWeaponOnHand>& type) {
    type.Base<AbstractWeaponOnHand>()
        .Field("weaponOnHandLeftPrfab", &TwoWeaponOnHand::weaponOnHandLeftPrfab)
        .Field("weaponOnHandRightPrfab", &TwoWeaponOnHand::weaponOnHandRightPrfab);
}

// Instantiates only while the reference is empty and a template is set, so repeated calls return
// the same copy. Without a template the result is null, which is why callers test it.
WeaponOnHand* TwoWeaponOnHand::MakeCopy(engine::Ref<WeaponOnHand>& inst, const engine::Ref<WeaponOnHand>& prefab) {
    if (!inst && prefab) inst = engine::Instantiate(prefab.Get(), nullptr);
    return inst.Get();
}

WeaponOnHand* TwoWeaponOnHand::weaponOnHandLeft() { return MakeCopy(weaponOnHandLeftInst, weaponOnHandLeftPrfab); }
WeaponOnHand* TwoWeaponOnHand::weaponOnHandRight() { return MakeCopy(weaponOnHandRightInst, weaponOnHandRightPrfab); }

bool TwoWeaponOnHand::equip(engine::Transform* bipRoot, engine::Transform* attachModelPrefab, int weaponRare,
                            engine::Transform* attachModelPrefab2, const WeaponOnHandParam* param) {
    (void)attachModelPrefab2;
    engine::Transform* leftModel = attachModelPrefab;
    engine::Transform* rightModel = attachModelPrefab2;
    // These flags drop only the attached model; the hand weapon itself is still equipped.
    if (param) {
        if (param->rightHandDontAttachWeapon) rightModel = nullptr;
        if (param->leftHandDontAttachWeapon) leftModel = nullptr;
    }
    WeaponOnHand* left = weaponOnHandLeft();
    WeaponOnHand* right = weaponOnHandRight();
    // Both hands are always tried.
    const bool leftOk = left && left->equip(bipRoot, leftModel, weaponRare, nullptr, param);
    const bool rightOk = right && right->equip(bipRoot, rightModel, weaponRare, nullptr, param);
    // Leaves before the parameters and the re-parenting are applied, yet a hand that did succeed
    // remains on its bone.
    if (!leftOk || !rightOk) return false;
    // Switching off comes after equipping, so the hand already sits on its bone. forceDisable
    // backs up SetActive: WeaponOnHand::OnUpdate deactivates the object again when it finds the
    // flag set.
    if (param) {
        if (param->rightHandDontEquip) {
            right->forceDisable = true;
            right->gameObject()->SetActive(false);
        }
        if (param->leftHandDontEquip) {
            left->forceDisable = true;
            left->gameObject()->SetActive(false);
        }
    }
    // Has to follow right->equip, since that call puts the right copy under its bone.
    transform()->SetParent(right->transform()->parent(), true);
    return true;
}

void TwoWeaponOnHand::OnStart() {
    if (WeaponOnHand* l = weaponOnHandLeft()) l->OnStart();
    if (WeaponOnHand* r = weaponOnHandRight()) r->OnStart();
}

void TwoWeaponOnHand::OnUpdate() {
    if (WeaponOnHand* l = weaponOnHandLeftInst.Get()) l->OnUpdate();
    if (WeaponOnHand* r = weaponOnHandRightInst.Get()) r->OnUpdate();
}

void TwoWeaponOnHand::startSwing(engine::Animation* animationComponent, const std::string& animName) {
    if (WeaponOnHand* l = weaponOnHandLeft()) l->startSwing(animationComponent, animName);
    if (WeaponOnHand* r = weaponOnHandRight()) r->startSwing(animationComponent, animName);
}

void TwoWeaponOnHand::stopSwing() {
    if (WeaponOnHand* l = weaponOnHandLeftInst.Get()) l->stopSwing();
    if (WeaponOnHand* r = weaponOnHandRightInst.Get()) r->stopSwing();
}

// Code 1 matches only the left hand and 2 only the right. Codes 3 and 4 match neither, which lets
// BodyWeapon use them for the feet.
void TwoWeaponOnHand::trailOn(int handPos) {
    if (handPos == 0 || handPos == 1)
        if (WeaponOnHand* l = weaponOnHandLeft()) l->trailOn(0);
    if (handPos == 0 || handPos == 2)
        if (WeaponOnHand* r = weaponOnHandRight()) r->trailOn(0);
}

void TwoWeaponOnHand::trailOff(int handPos) {
    if (handPos == 0 || handPos == 1)
        if (WeaponOnHand* l = weaponOnHandLeft()) l->trailOff(0);
    if (handPos == 0 || handPos == 2)
        if (WeaponOnHand* r = weaponOnHandRight()) r->trailOff(0);
}

void TwoWeaponOnHand::rendererOn(int handPos) {
    if (handPos == 0 || handPos == 1)
        if (WeaponOnHand* l = weaponOnHandLeft()) l->rendererOn(0);
    if (handPos == 0 || handPos == 2)
        if (WeaponOnHand* r = weaponOnHandRight()) r->rendererOn(0);
}

void TwoWeaponOnHand::rendererOff(int handPos) {
    if (handPos == 0 || handPos == 1)
        if (WeaponOnHand* l = weaponOnHandLeft()) l->rendererOff(0);
    if (handPos == 0 || handPos == 2)
        if (WeaponOnHand* r = weaponOnHandRight()) r->rendererOff(0);
}

// Both hands append to the same list, the left one first.
void TwoWeaponOnHand::collectEnhanceParticleEmitter(std::vector<engine::Transform*>& points) {
    if (WeaponOnHand* l = weaponOnHandLeft()) l->collectEnhanceParticleEmitter(points);
    if (WeaponOnHand* r = weaponOnHandRight()) r->collectEnhanceParticleEmitter(points);
}

void TwoWeaponOnHand::collectSlotsParticleEmitter(std::vector<engine::Transform*>& points) {
    if (WeaponOnHand* l = weaponOnHandLeft()) l->collectSlotsParticleEmitter(points);
    if (WeaponOnHand* r = weaponOnHandRight()) r->collectSlotsParticleEmitter(points);
}

// Equip hangs the copies under the character's bones, not under this object, so they have to be
// destroyed explicitly.
void TwoWeaponOnHand::OnDestroyed() {
    if (WeaponOnHand* l = weaponOnHandLeftInst.Get()) engine::Object::Destroy(l->gameObject());
    if (WeaponOnHand* r = weaponOnHandRightInst.Get()) engine::Object::Destroy(r->gameObject());
}
