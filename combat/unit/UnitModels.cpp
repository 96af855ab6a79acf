// Display models, the transform state, bones, renderers, the held weapon
// and equipment models.

#include "campaign/battle/EnemyArrow.h"
#include "combat/actions/UnitActions.h"
#include "combat/parts/BoneNameDefine.h"
#include "combat/stats/UnitAttribCPN.h"
#include "combat/weapons/TwoWeaponOnHand.h"
#include "engine/core/app/Log.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Instantiate.h"
#include "engine/core/object/GameObject.h"
#include "engine/render/Renderer.h"
#include "fx/unit/TrailMesh.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"

namespace {
// Looks at direct children only; deeper searches use FindTransformRecursive.
engine::Transform* FirstChildNamed(engine::Transform* t, const std::string& name) {
    for (size_t i = 0; i < t->childCount(); ++i)
        if (engine::Transform* c = t->GetChild(i); c && c->GetName() == name) return c;
    return nullptr;
}
// Serves skeletons whose root bone has another name: a BoneNameDefine on the object points to it.
// Gives null if the component or its reference is absent.
engine::Transform* DefinedRoot(engine::Transform* t) {
    auto* def = t->gameObject()->GetComponent<BoneNameDefine>();
    return def && def->rootBoneTransform ? def->rootBoneTransform.Get() : nullptr;
}
void SetLoop(engine::Animation* anim, const char* name) {
    if (engine::AnimationState* st = anim->GetState(name)) st->SetWrapMode(engine::WrapMode::Loop);
}
}  // namespace

// Fills slot 0 with the normal model and slot 1 with the transformed one. A slot is skipped if it
// is already filled or if its resource is not loaded yet. The rest of the set-up works on slot 0.
void Unit::prepareModel(CharInfo* ci) {
    if (!ci) return;
    engine::Transform* me = transform();
    if (!displayModelAnimationComponents[1] && !ci->noTransformState && ci->transformModelPrefabRef)
        if (engine::Animation* tmpl = ci->transformModelPrefabRef->getResLoaded()) {
            auto* copy = engine::Instantiate(tmpl, me->position(), me->rotation());
            engine::Transform* t = copy->transform();
            // bodyRadius multiplies the template's own scale, so a template at 1.5 with a
            // bodyRadius of 2 ends up at 3.
            t->SetLocalScale(t->localScale() * ci->bodyRadius);
            t->SetParent(me, true);
            // The transformed model waits hidden until switchDisplayModel selects its slot.
            copy->gameObject()->SetActive(false);
            // The idle clip becomes the component's main clip, which is the one switchDisplayModel
            // rewinds when it shows the model.
            if (engine::AnimationState* st = copy->GetState(ci->transformIdleAnimName)) copy->SetClip(st->clip());
            displayModelAnimationComponents[1] = copy;
        }
    if (!displayModelAnimationComponents[0] && ci->modelPrefabRef)
        if (engine::Animation* tmpl = ci->modelPrefabRef->getResLoaded()) {
            auto* copy = engine::Instantiate(tmpl, me->position(), me->rotation());
            copy->gameObject()->SetName(tmpl->gameObject()->GetName());
            engine::Transform* t = copy->transform();
            t->SetLocalScale(t->localScale() * ci->bodyRadius);
            t->SetParent(me, true);
            Inventory* inv = Inventory::mainInstance();
            // The light needs both the character's permission and the unlocked effect in the
            // player's inventory; with no inventory it is left out.
            if (ci->canUnlockEffect && ci->effectLightPrefab && inv && inv->isUnlockedEffect(ci->charInfoId)) {
                // The light takes the pose of the animation component the
                // template names; without one, the unit's own pose.
                engine::Transform* posed = targetAnimationComponent ? targetAnimationComponent->transform() : me;
                engine::Transform* at = t->Find(ci->effectLightAttachPath);
                engine::GameObject* light = engine::Instantiate(ci->effectLightPrefab->gameObject(), posed->position(),
                                                                posed->rotation());
                // If the attach path is not found in the model, the light hangs from the model's
                // root instead.
                light->transform()->SetParent(at ? at : t, true);
            }
            displayModelAnimationComponents[0] = copy;
            if (blobShadow) {
                auto renderers = copy->gameObject()->GetComponentsInChildren<engine::Renderer>(true);
                // Once the model casts a real shadow, the blob shadow is redundant. The first
                // renderer alone decides, and inactive ones are included in the list. Clearing the
                // reference afterwards keeps later code off the destroyed object.
                if (!renderers.empty() && renderers[0]->shadowCastingMode() != engine::ShadowCastingMode::Off) {
                    engine::Object::Destroy(blobShadow->gameObject());
                    blobShadow = nullptr;
                }
            }
        }
    // Must follow the light set-up above, which still reads the component named by the template.
    // It becomes null when slot 0 is empty.
    targetAnimationComponent = displayModelAnimationComponents[0];
    if (engine::Animation* anim = targetAnimationComponent.Get()) {
        SetLoop(anim, "Idle");
        SetLoop(anim, "Walk");
    }
    if (trailMeshPrefab && displayModelAnimationComponents[0]) {
        // One trail is made for each renderer found. The trails are children of the unit, not of
        // the model, and follow the shape through sourceRenderer.
        for (engine::Renderer* r : displayModelAnimationComponents[0]->gameObject()->GetComponentsInChildren<engine::Renderer>()) {
            TrailMesh* trail = engine::Instantiate(trailMeshPrefab.Get(), me->position(), me->rotation());
            trail->transform()->SetParent(me, true);
            trail->sourceRenderer = r;
            bodyTrailMeshes.push_back(trail);
        }
    }
    prepareModelDoneState = 2;
}

// Shows the slot whose index equals the type and hides the other models. Animation code then works
// through targetAnimationComponent, and bone lookups for weapons and equipment go through
// curUnitDisplayModelType.
void Unit::switchDisplayModel(UnitDisplayModelType type) {
    for (size_t i = 0; i < displayModelAnimationComponents.size(); ++i) {
        engine::Animation* anim = displayModelAnimationComponents[i].Get();
        if (!anim) continue;
        if (static_cast<int>(i) == static_cast<int>(type)) {
            anim->gameObject()->SetActive(true);
            if (engine::AnimationClip* clip = anim->clip())
                if (engine::AnimationState* st = anim->GetState(clip->GetName())) st->SetTime(0);
            targetAnimationComponent = anim;
        } else {
            anim->gameObject()->SetActive(false);
        }
    }
    curUnitDisplayModelType = type;
}

void Unit::setTransformState(bool state) {
    // Repeated calls with the same state end here, so listeners of transformEvent hear real
    // changes only.
    if (state == transformState) return;
    transformState = state;
    // The held weapon is hidden while transformed and shown again afterwards.
    setWeaponDisplay(!state);
    if (state) {
        CharInfo* ci = charInfo();
        // A gain of 0.5 gives 1.5 times MOVE_SPEED_RATIO, and a transformMoveSpeedAdd of 2 gives
        // an addition of 6 times that ratio. Without character info the normal speed applies.
        moveSpeedRatio = ci ? (ci->transformMoveSpeedGain + 1) * MOVE_SPEED_RATIO : MOVE_SPEED_RATIO;
        moveSpeedAdd = ci ? ci->transformMoveSpeedAdd * 3 * MOVE_SPEED_RATIO : 0;
    } else {
        moveSpeedRatio = MOVE_SPEED_RATIO;
        moveSpeedAdd = 0;
        if (engine::Transform* p = transformStateParticle.Get()) engine::Object::Destroy(p->gameObject(), 0.1f);
        // The source is stopped only while it plays the transform sound, so other sounds on it are
        // not cut off.
        if (audioPlaying == SoundSource::TRANSFORM) {
            if (engine::AudioSource* src = audioSource()) src->Stop();
            audioPlaying = SoundSource::NONE;
        }
    }
    // Done in both directions, so a background skill routine from the previous state cannot run on
    // into the new one. The handle is reset to avoid stopping it twice.
    if (transformBackgroundSkillCoroutine) {
        StopRoutine(transformBackgroundSkillCoroutine);
        transformBackgroundSkillCoroutine = engine::RoutineHandle{};
    }
    transformEvent.Invoke(state);
}

// Finds the root bone of one display model, by name first and then through BoneNameDefine. A type
// out of range or an empty slot gives null, which callers must expect.
engine::Transform* Unit::findRootBone(UnitDisplayModelType type) const {
    const int i = static_cast<int>(type);
    if (i < 0 || i >= MaxDisplaymodelTypeCount) return nullptr;
    engine::Animation* anim = displayModelAnimationComponents[static_cast<size_t>(i)].Get();
    if (!anim) return nullptr;
    if (engine::Transform* r = FirstChildNamed(anim->transform(), ROOT_BONE_NAME)) return r;
    return DefinedRoot(anim->transform());
}

// Starts one level higher than findRootBone: tr is the parent of the models, so each child is
// searched as a possible model. Grandchildren are also tried, but only through BoneNameDefine.
engine::Transform* Unit::FindRootBone(engine::Transform* tr) {
    if (!tr) return nullptr;
    for (size_t i = 0; i < tr->childCount(); ++i) {
        engine::Transform* c = tr->GetChild(i);
        if (!c) continue;
        if (engine::Transform* r = FirstChildNamed(c, ROOT_BONE_NAME)) return r;
        if (engine::Transform* r = DefinedRoot(c)) return r;
        for (size_t j = 0; j < c->childCount(); ++j) {
            engine::Transform* g = c->GetChild(j);
            if (g && g->gameObject()->GetComponent<BoneNameDefine>()) {
                if (engine::Transform* r = DefinedRoot(g)) return r;
                // Only the first grandchild carrying the component counts; if it names no root,
                // the search moves on to the next child of tr.
                break;
            }
        }
    }
    return nullptr;
}

// Searches depth first and tests tr itself before its children, so with duplicate names the first
// in child order wins. A null tr gives null, which lets callers pass on the result of a failed
// lookup.
engine::Transform* Unit::FindTransformRecursive(engine::Transform* tr, const std::string& boneName) {
    if (!tr) return nullptr;
    if (tr->GetName() == boneName) return tr;
    for (size_t i = 0; i < tr->childCount(); ++i)
        if (engine::Transform* f = FindTransformRecursive(tr->GetChild(i), boneName)) return f;
    return nullptr;
}

// The result has the same length and order as srcBones, so index i refers to the same bone in
// both. Null sources and bones not found stay null: Hips, null, Tail on a skeleton without Tail
// gives Hips, null, null.
std::vector<engine::Transform*> Unit::FindMatchBones(const std::vector<engine::Transform*>& srcBones,
                                                     engine::Transform* rootBone) {
    std::vector<engine::Transform*> out(srcBones.size(), nullptr);
    for (size_t i = 0; i < srcBones.size(); ++i)
        if (srcBones[i]) out[i] = FindTransformRecursive(rootBone, srcBones[i]->GetName());
    return out;
}

engine::Transform* Unit::FindSpineBone(engine::Transform* rootBone) {
    if (!rootBone) return nullptr;
    // Tries the usual path first and searches the whole skeleton only when Spine sits elsewhere.
    if (engine::Transform* t = rootBone->Find("Hips/Spine")) return t;
    return FindTransformRecursive(rootBone, "Spine");
}

void Unit::setWeaponDisplay(bool state) {
    AbstractWeaponOnHand* w = meleeWeapon.Get();
    if (!w) return;
    if (state)
        w->rendererOn(0);
    else
        w->rendererOff(0);
}

void Unit::setRendererDisplay(bool state) {
    EnemyArrow* arrow = gameObject()->GetComponent<EnemyArrow>();
    if (!state) {
        hideRendererListMade = true;
        if (engine::Animation* anim = targetAnimationComponent.Get())
            for (engine::Renderer* r : anim->gameObject()->GetComponentsInChildren<engine::Renderer>())
                if (r->enabled()) {
                    r->SetEnabled(false);
                    hideRendererList.emplace_back(r);
                }
        if (arrow) arrow->SetArrowShown(false);
        return;
    }
    // Showing before any hide does nothing, for the arrow as well.
    if (!hideRendererListMade) return;
    for (auto& r : hideRendererList)
        if (engine::Renderer* rr = r.Get()) rr->SetEnabled(true);
    if (arrow) arrow->SetArrowShown(true);
    hideRendererList.clear();
}

// Gives null for a weapon that is not a pair, so the caller keeps the original template.
AbstractWeaponOnHand* Unit::rightHandTemplateOf(AbstractWeaponOnHand* weapon) {
    auto* two = dynamic_cast<TwoWeaponOnHand*>(weapon);
    return two ? two->weaponOnHandRightPrfab.Get() : nullptr;
}

// The old weapon is removed before anything else, so a null prefab simply leaves the hand empty.
void Unit::changeMeleeWeapon(AbstractWeaponOnHand* weaponModelPrefab, engine::Transform* attachModelPrefab,
                             int weaponRare, engine::Transform* attachModelPrefab2,
                             const WeaponOnHandParam& weaponOnHandParam) {
    if (AbstractWeaponOnHand* w = meleeWeapon.Get()) {
        w->trailOff(0);
        engine::Object::Destroy(w->gameObject());
        meleeWeapon = nullptr;
    }
    if (!weaponModelPrefab) return;
    CharInfo* ci = charInfo();
    // A character with no motion for weapon pairs carries just the right-hand weapon of a
    // NSHOOT_2H pair. The second attachment, if given, takes the place of the first. Replacing
    // weaponModelPrefab here makes the motion lookup and type test below use the single weapon.
    if (weaponModelPrefab->weaponType == WeaponType::NSHOOT_2H && ci && !ci->findFirstTwoWeaponOnHandCategory())
        if (AbstractWeaponOnHand* right = rightHandTemplateOf(weaponModelPrefab)) {
            weaponModelPrefab = right;
            if (attachModelPrefab2) attachModelPrefab = attachModelPrefab2;
            attachModelPrefab2 = nullptr;
        }
    // Chosen before the exits below, so a NONE weapon, which has no model to hold, still sets its
    // motion.
    meleeWeaponMotion = ci ? ci->findWeaponOnHandCategory(weaponModelPrefab->weaponType) : nullptr;
    if (weaponModelPrefab->weaponType == WeaponType::NONE) return;
    engine::Transform* root = findRootBone(curUnitDisplayModelType);
    if (!root) return;
    AbstractWeaponOnHand* copy = engine::Instantiate(weaponModelPrefab);
    meleeWeapon = copy;
    // If equipping fails, the copy is destroyed and the reference cleared, so meleeWeapon never
    // keeps a weapon that was not attached.
    if (!copy->equip(root, attachModelPrefab, weaponRare, attachModelPrefab2, &weaponOnHandParam)) {
        engine::Object::Destroy(copy->gameObject());
        meleeWeapon = nullptr;
    }
}

void Unit::changeEquipmentAttachment(int equipSlot, engine::Transform* attachModelPrefab,
                                     const std::string& attachBoneName) {
    if (equipSlot < 0 || equipSlot >= static_cast<int>(equipmentAttachment.size())) {
        engine::Log::Error("unit " + DescribeForLog() + ": equipment slot " + std::to_string(equipSlot) +
                           " outside 0-4; ignored");
        return;
    }
    auto& slot = equipmentAttachment[static_cast<size_t>(equipSlot)];
    // The slot is emptied before the new model is considered. A null prefab therefore removes the
    // equipment, and a bone that is not found leaves the slot empty instead of keeping the old
    // model.
    if (engine::Transform* old = slot.Get()) engine::Object::Destroy(old->gameObject());
    slot = nullptr;
    if (!attachModelPrefab) return;
    // Looks in the model now displayed. A missing root bone passes through as null and ends at the
    // check below.
    engine::Transform* bone = FindTransformRecursive(findRootBone(curUnitDisplayModelType), attachBoneName);
    if (!bone) return;
    engine::GameObject* copy = engine::Instantiate(attachModelPrefab->gameObject(), bone);
    engine::Transform* t = copy->transform();
    // The template's local position, rotation and scale are applied under the bone, so they act as
    // the offset that fits the model to it.
    t->SetLocalPosition(attachModelPrefab->localPosition());
    t->SetLocalRotation(attachModelPrefab->localRotation());
    t->SetLocalScale(attachModelPrefab->localScale());
    slot = t;
}
