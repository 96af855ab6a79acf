/*
 * Attaches a single weapon to a named bone and runs its swing, trail and renderer state. equip
 * places the weapon, tints its trails and adds an optional model. startSwing enables the component
 * and records which animation to watch; OnUpdate polls that animation and calls stopSwing once it
 * no longer plays. Trails and renderers are switched by their own calls, each guarded by a flag so
 * that a repeated call does nothing.
 */
#include "combat/weapons/WeaponOnHand.h"

#include "engine/content/Instantiate.h"
#include "engine/core/object/GameObject.h"
#include "engine/render/Renderer.h"
#include "fx/data/InvItemEnhanceEffectInfo.h"
#include "fx/unit/Trail3D.h"

BD_REGISTER_TYPE(WeaponOnHand)
BD_REGISTER_TYPE(SwordOnHand)
BD_REGISTER_TYPE(BowOnHand)

void WeaponOnHand::Reflect(engine::TypeBuilder<WeaponOnHand>& type) {
    type.Base<AbstractWeaponOnHand>()
        .Field("attachBoneName", &WeaponOnHand::attachBoneName)
        .Field("targetAnimationComponent", &WeaponOnHand::targetAnimationComponent)
        .Field("enhanceParticleEmitter", &WeaponOnHand::enhanceParticleEmitter)
        .Field("slotsParticleEmitter", &WeaponOnHand::slotsParticleEmitter);
}
void SwordOnHand::Reflect(engine::TypeBuilder<SwordOnHand>& type) { type.Base<WeaponOnHand>(); }
void BowOnHand::Reflect(engine::TypeBuilder<BowOnHand>& type) { type.Base<WeaponOnHand>(); }

// The root itself may be the wanted bone, so it is compared before its descendants are searched.
engine::Transform* WeaponOnHand::FindBone(engine::Transform* root, const std::string& boneName) {
    if (!root) return nullptr;
    if (root->GetName() == boneName) return root;
    return root->FindInDescendants(boneName);
}

bool WeaponOnHand::equip(engine::Transform* bipRoot, engine::Transform* attachModelPrefab, int weaponRare,
                         engine::Transform* attachModelPrefab2, const WeaponOnHandParam* weaponOnHandParam) {
    (void)attachModelPrefab2;  // a single weapon carries one attached model
    engine::Transform* bone = FindBone(bipRoot, attachBoneName);
    // Stored before the test, so a failed equip also clears an earlier bone. The weapon has not
    // been moved at that point.
    attachBone = bone;
    if (!bone) return false;

    // Sit on the bone with the template's offsets.
    engine::Transform* me = transform();
    // Read before SetParent and written back after it, so the offsets hold relative to the new
    // bone.
    const engine::Vector3 pos = me->localPosition();
    const engine::Quaternion rot = me->localRotation();
    const engine::Vector3 scale = me->localScale();
    me->SetParent(bone, false);
    me->SetLocalPosition(pos);
    me->SetLocalRotation(rot);
    me->SetLocalScale(scale);

    // Rarity tint of the swing trails, doubled; a rarity outside the table
    // leaves them as authored.
    const auto& colors = InvItemEnhanceEffectInfo::rareColor;
    if (weaponRare >= 0 && weaponRare < int(colors.size())) {
        const engine::Color tint = colors[size_t(weaponRare)];
        // Because of the doubling, a tint channel of 0.5 leaves a trail channel as it was, while
        // 0.8 turns 0.5 into 0.5 * 0.8 * 2 = 0.8.
        auto tinted = [&](const engine::Color& c) {
            return engine::Color(c.r * tint.r * 2, c.g * tint.g * 2, c.b * tint.b * 2, c.a * tint.a * 2);
        };
        // Inactive children are included, so a trail that is switched on later has the tint too.
        for (Trail3D* trail : gameObject()->GetComponentsInChildren<Trail3D>(true)) {
            trail->outwardStartColor = tinted(trail->outwardStartColor);
            trail->outwardEndColor = tinted(trail->outwardEndColor);
            trail->inwardStartColor = tinted(trail->inwardStartColor);
            trail->inwardEndColor = tinted(trail->inwardEndColor);
        }
    }

    // The copy takes its local placement from the model's template; the marker offset shifts the
    // position only.
    if (attachModelPrefab) {
        if (engine::GameObject* copy = engine::Instantiate(attachModelPrefab->gameObject(), me)) {
            engine::Vector3 local = attachModelPrefab->localPosition();
            if (weaponOnHandParam) local = local + weaponOnHandParam->weaponMarkerOffset;
            copy->transform()->SetLocalPosition(local);
            copy->transform()->SetLocalRotation(attachModelPrefab->localRotation());
            copy->transform()->SetLocalScale(attachModelPrefab->localScale());
        }
    }
    return true;
}

// Resets the flags without touching trails or renderers. An animation component that is already
// set is kept, and the children are searched only when there is none.
void WeaponOnHand::OnStart() {
    isSwinging = false;
    isTrailOn = false;
    isHideRenderer = false;
    SetEnabled(false);  // no per-frame work until a swing
    if (!targetAnimationComponent) targetAnimationComponent = gameObject()->GetComponentInChildren<engine::Animation>(true);
}

// The watched animation should already be playing, or the next OnUpdate ends the swing. A call
// during a swing just replaces what is watched. The weapon's own animation plays only if it has a
// state of the same name.
void WeaponOnHand::startSwing(engine::Animation* animationComponent, const std::string& animName) {
    if (!isSwinging) {
        isSwinging = true;
        SetEnabled(true);
    }
    monitorAnimation = animationComponent;
    monitorAnimName = animName;
    if (engine::Animation* own = targetAnimationComponent.Get())
        if (own->GetState(animName)) own->Play(animName);
}

// forceDisable is tested first, so a hand switched off at equip does no swing work. With no
// animation to watch, a swing lasts until stopSwing is called.
void WeaponOnHand::OnUpdate() {
    if (forceDisable) {
        gameObject()->SetActive(false);
        return;
    }
    if (isSwinging)
        if (engine::Animation* watched = monitorAnimation.Get())
            if (!watched->IsPlaying(monitorAnimName)) stopSwing();
}

// Outside a swing this returns at once, so a trail switched on separately stays on. Otherwise it
// ends the trail, drops the watched animation and returns to "Idle" if that state exists.
void WeaponOnHand::stopSwing() {
    if (!isSwinging) return;
    isSwinging = false;
    trailOff(0);
    SetEnabled(false);
    monitorAnimation = nullptr;
    monitorAnimName.clear();
    if (engine::Animation* own = targetAnimationComponent.Get())
        if (own->GetState("Idle")) own->Play("Idle");
}

// Reaches active children only; a trail activated after trailOn is not picked up until the trails
// go off and on again.
void WeaponOnHand::setTrails(bool taking) {
    for (Trail3D* trail : gameObject()->GetComponentsInChildren<Trail3D>(false)) trail->isTakingSample = taking;
}

void WeaponOnHand::trailOn(int handPos) {
    (void)handPos;
    if (isTrailOn) return;
    isTrailOn = true;
    setTrails(true);
}

void WeaponOnHand::trailOff(int handPos) {
    (void)handPos;
    if (!isTrailOn) return;
    isTrailOn = false;
    setTrails(false);
}

void WeaponOnHand::setRenderers(bool enabled) {
    for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(false)) r->SetEnabled(enabled);
}

// isHideRenderer is true while hidden, so the guards here and in rendererOn are mirror images.
void WeaponOnHand::rendererOff(int handPos) {
    (void)handPos;
    if (isHideRenderer) return;
    isHideRenderer = true;
    setRenderers(false);
}

void WeaponOnHand::rendererOn(int handPos) {
    (void)handPos;
    if (!isHideRenderer) return;
    isHideRenderer = false;
    setRenderers(true);
}

std::vector<engine::Transform*> WeaponOnHand::getEnhanceParticleEmitter() {
    if (!enhanceParticleEmitter) return {};
    return {enhanceParticleEmitter.Get()};
}

// Appends without clearing, which lets several weapons fill one list; an unset emitter adds no
// null entry.
void WeaponOnHand::collectEnhanceParticleEmitter(std::vector<engine::Transform*>& points) {
    if (enhanceParticleEmitter) points.push_back(enhanceParticleEmitter.Get());
}

std::vector<engine::Transform*> WeaponOnHand::getSlotsParticleEmitter() {
    if (!slotsParticleEmitter) return {};
    return {slotsParticleEmitter.Get()};
}

void WeaponOnHand::collectSlotsParticleEmitter(std::vector<engine::Transform*>& points) {
    if (slotsParticleEmitter) points.push_back(slotsParticleEmitter.Get());
}
