/*
 * Shows a soldier's animations either as pictures on billboard quads or as clips on a model copy;
 * startAnim picks the form and update steps the pictures. For the model, loadRes must finish
 * before onLoadResStateFinish, which builds the copy, equips the default weapon and collects the
 * renderers. loadResFlag links these steps: it is set only by a successful load, and gatherFreeRes
 * or OnDestroyed clears it when the reference is given up. The weapon's motion category in turn
 * decides the model's idle and attack clips.
 */
#include "combat/soldiers/Soldier.h"

#include <algorithm>
#include <cmath>

#include "assets/campaign/DynLoadedAnimation.h"
#include "combat/anim/ActionEnumInfo.h"
#include "combat/data/WeaponOnHand.h"
#include "combat/soldiers/SoldierGroup.h"
#include "combat/unit/Unit.h"
#include "engine/anim/Animation.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/render/Renderer.h"
#include "profile/defs/CharInfo.h"
#include "profile/records/CharAttrib.h"

BD_REGISTER_TYPE(Soldier)

void Reflect(engine::EnumBuilder<Soldier::AnimEnum>& e) {
    using A = Soldier::AnimEnum;
    e.Value("NONE", A::NONE)
        .Value("IDLE", A::IDLE)
        .Value("DIE", A::DIE)
        .Value("WALK", A::WALK)
        .Value("ATTACK", A::ATTACK)
        .Value("HITTED", A::HITTED)
        .Value("GROUP_REFILL", A::GROUP_REFILL);
}

void Soldier::Reflect(engine::TypeBuilder<Soldier>& type) {
    type.Base<engine::Component>()
        .Field("leftBillboard", &Soldier::leftBillboard)
        .Field("rightBillboard", &Soldier::rightBillboard)
        .Field("leftSoldierFrameSet", &Soldier::leftSoldierFrameSet)
        .Field("rightSoldierFrameSet", &Soldier::rightSoldierFrameSet);
}

// --- accessors ---------------------------------------------------------------------

bool Soldier::active() const { return gameObject()->activeSelf(); }
void Soldier::SetActive(bool value) { gameObject()->SetActive(value); }

// Null without a character or a definition, so callers test the result before using it.
CharInfo* Soldier::getCharInfo() const { return charAttrib ? charAttrib->charInfo.Get() : nullptr; }

Soldier* Soldier::CreateInstance(Soldier* soldierPrefab) {
    return soldierPrefab ? engine::Instantiate(soldierPrefab) : nullptr;
}

void Soldier::init(SoldierGroup* group, SoldierFrameset* leftFrameSet, SoldierFrameset* rightFrameSet, bool onRight,
                   int soldierIndex) {
    (void)onRight, (void)soldierIndex;
    leftSoldierFrameSet = leftFrameSet;
    rightSoldierFrameSet = rightFrameSet;
    faceReverse = false;
    if (group) transform()->SetParent(group->transform(), true);
}

// --- animations -----------------------------------------------------------------------

SoldierFrameset::Anim* Soldier::frameSetAnim(SoldierFrameset* frameSet, AnimEnum anim) {
    // NONE and GROUP_REFILL have no pictures and give null, as does a missing frame set; startAnim
    // then falls back to the model.
    if (!frameSet) return nullptr;
    switch (anim) {
        case AnimEnum::IDLE: return &frameSet->idleAnim;
        case AnimEnum::DIE: return &frameSet->dieAnim;
        case AnimEnum::WALK: return &frameSet->walkAnim;
        case AnimEnum::ATTACK: return &frameSet->attackAnim;
        case AnimEnum::HITTED: return &frameSet->hittedAnim;
        default: return nullptr;
    }
}

// Durations belong to the animation, not to a frame set, so both sides keep the same pace however
// many pictures each has. Animations without a time of their own use the idle time.
float Soldier::getAnimDuration(AnimEnum anim) {
    switch (anim) {
        case AnimEnum::DIE: return SoldierFrameset::dieAnimTime;
        case AnimEnum::WALK: return SoldierFrameset::walkAnimTime;
        case AnimEnum::ATTACK: return SoldierFrameset::attackAnimTime;
        case AnimEnum::HITTED: return SoldierFrameset::hittedAnimTime;
        default: return SoldierFrameset::idleAnimTime;
    }
}

// Animations not listed here run once and then hold their last picture.
bool Soldier::getAnimLooped(AnimEnum anim) { return anim == AnimEnum::IDLE || anim == AnimEnum::WALK; }

// Idle and attack clips depend on the weapon's motion category, and attack uses the first entry of
// its normal sequence. Without a category, or with an empty sequence for attack, the name is
// empty.
std::string Soldier::getAnimName() const {
    WeaponOnHandCategory* motion = meleeWeaponMotion.Get();
    switch (curAnim) {
        case AnimEnum::IDLE: return motion ? motion->idleAnimName : std::string();
        case AnimEnum::DIE: return "die";
        case AnimEnum::WALK: return "run";
        case AnimEnum::ATTACK:
            if (motion && !motion->normalAttackSeq.empty() && motion->normalAttackSeq[0])
                return motion->normalAttackSeq[0]->animationName;
            return std::string();
        case AnimEnum::HITTED: return "hitted";
        default: return "Take 001";
    }
}

void Soldier::startAnim(AnimEnum anim) {
    curAnim = anim;
    // Restarting the clock makes update begin at the first picture, even when the same animation
    // is started again.
    lastAnimTime = 0;
    bool billboard = false;
    const std::pair<SoldierFrameset*, engine::Renderer*> sides[] = {{leftSoldierFrameSet.Get(), leftBillboard.Get()},
                                                                    {rightSoldierFrameSet.Get(), rightBillboard.Get()}};
    for (const auto& [frames, quad] : sides) {
        // A side needs both a frame set and a quad to count. One side with pictures is enough to
        // choose billboards for the whole soldier.
        if (!frames || !quad) continue;
        SoldierFrameset::Anim* a = frameSetAnim(frames, anim);
        if (a && !a->frameMaterials.empty()) {
            quad->SetSharedMaterial(a->frameMaterials.front().Get());
            billboard = true;
        }
    }
    // Both quads are switched together, including one whose side had no picture, and they are
    // turned off when the model is to be shown.
    for (engine::Renderer* quad : {leftBillboard.Get(), rightBillboard.Get()})
        if (quad) quad->SetEnabled(billboard);
    engine::Animation* model = targetAnimationComponent.Get();
    // A soldier without a model copy ends here, with its quads already set and
    // forceAcceptActionAfterDisable untouched.
    if (!model) return;
    curActionAnimationName.clear();
    // The model and its renderers get the opposite of the quads' state, so the two forms are not
    // drawn on top of each other.
    model->SetEnabled(!billboard);
    for (const auto& r : modelRenderers)
        if (r) r->SetEnabled(!billboard);
    if (!billboard) {
        curActionAnimationName = getAnimName();
        if (model->IsPlaying(curActionAnimationName)) {
            // Stopping first makes a clip that is already running start over, for instance when a
            // second attack begins during the first.
            model->Stop(curActionAnimationName);
            model->Play(curActionAnimationName);
        } else if (forceAcceptActionAfterDisable) {
            // After billboards or a fresh load there is no shown pose to blend from, so the clip
            // starts at once instead of fading in.
            model->Play(curActionAnimationName);
        } else {
            model->CrossFade(curActionAnimationName, MODEL_CROSS_FADE);
        }
    }
    // Remembers that the model was hidden, so the next model clip starts hard; after a model clip
    // it is cleared and the following one can cross-fade.
    forceAcceptActionAfterDisable = billboard;
}

void Soldier::update() {
    // The animation's clock runs with the game's frames, so billboards play
    // through their pictures instead of holding the first one.
    lastAnimTime += engine::Time::deltaTime();
    const float duration = getAnimDuration(curAnim);
    const bool looped = getAnimLooped(curAnim);
    float t = lastAnimTime / duration;
    // Turns elapsed time into a position from 0 to 1. At 2.25 durations a looped animation is at
    // 0.25, while any other stays at 1.
    t = looped ? t - std::floor(t) : std::clamp(t, 0.f, 1.f);
    const std::pair<SoldierFrameset*, engine::Renderer*> sides[] = {{leftSoldierFrameSet.Get(), leftBillboard.Get()},
                                                                    {rightSoldierFrameSet.Get(), rightBillboard.Get()}};
    for (const auto& [frames, quad] : sides) {
        SoldierFrameset::Anim* a = frameSetAnim(frames, curAnim);
        if (!a || !quad || a->frameMaterials.empty()) continue;
        const int n = static_cast<int>(a->frameMaterials.size());
        // With 4 pictures, t = 0.6 gives floor(2.4) = 2. A finished animation has t = 1, which
        // would give 4, one past the end, so the clamp holds it at 3.
        const int index = std::clamp(static_cast<int>(std::floor(t * static_cast<float>(n))), 0, n - 1);
        quad->SetSharedMaterial(a->frameMaterials[static_cast<size_t>(index)].Get());
    }
}

// --- assets ------------------------------------------------------------------------------

engine::Routine Soldier::loadRes() {
    if (loadResFlag) co_return;
    // Kept as a Ref across the yield below and tested again afterwards, because the definition may
    // be gone by the time the routine resumes.
    engine::Ref<CharInfo> info = getCharInfo();
    if (!info) co_return;
    // A load already under way is not waited for: the routine ends without a reference, and
    // onLoadResStateFinish will then do nothing.
    if (info->isLoadResInProgress()) {
        engine::Log::Error("dynload charAttrib of charInfo " + info->gameObject()->GetName() + " but in progress");
        co_return;
    }
    if (info->isLoadResFinish()) {
        // Assets already loaded only need one more reference; a finished load that failed gets
        // none and ends in the error below.
        if (info->isLoadResSuccess()) info->addLoadResRefCount();
    } else {
        co_yield info->loadRes();
    }
    if (!info) co_return;
    // The flag is set only on success, so a failed load leaves nothing for gatherFreeRes or
    // OnDestroyed to free.
    if (info->isLoadResSuccess())
        loadResFlag = true;
    else
        engine::Log::Error("dynload charAttrib of charInfo " + info->gameObject()->GetName() + " but failed");
}

void Soldier::onLoadResStateFinish() {
    if (!loadResFlag) return;
    CharInfo* info = getCharInfo();
    if (!info) return;
    engine::Animation* tmpl = info->modelPrefabRef ? info->modelPrefabRef->getResLoaded() : nullptr;
    if (tmpl) {
        // The copy is created at the soldier's pose before being parented, so it stands where the
        // soldier does. Without a loaded model the weapon step below still runs.
        auto* copy = engine::Instantiate(tmpl, transform()->position(), transform()->rotation());
        copy->transform()->SetParent(transform(), true);
        targetAnimationComponent = copy;
    }
    const std::string idle = ActionEnumInfo::of(ActionEnum::IDLE).animationName;
    auto loopIdle = [this, &idle] {
        if (engine::Animation* a = targetAnimationComponent.Get())
            if (engine::AnimationState* st = a->GetState(idle)) st->SetWrapMode(engine::WrapMode::Loop);
    };
    loopIdle();
    if (info->defaultWeaponPrefab) changeMeleeWeapon(info->defaultWeaponPrefab.Get(), nullptr);
    // Repeated after the weapon change so that idle is set to loop whatever equipping did to the
    // animation; a missing model or clip is skipped.
    loopIdle();
    forceAcceptActionAfterDisable = true;
    // Gathered after equipping, so renderers placed under the model by then are included and
    // startAnim can hide them with it. Clearing first keeps a repeated call from listing old ones.
    modelRenderers.clear();
    if (engine::Animation* a = targetAnimationComponent.Get())
        for (engine::Renderer* r : a->gameObject()->GetComponentsInChildren<engine::Renderer>(true))
            modelRenderers.emplace_back(r);
}

std::vector<IStoreAssetPath*> Soldier::gatherFreeRes() {
    std::vector<IStoreAssetPath*> out;
    if (!loadResFlag) return out;
    // Clearing the flag passes the duty to free on to the caller: a second call returns an empty
    // list, and OnDestroyed will not free the same reference again.
    loadResFlag = false;
    if (CharInfo* info = getCharInfo()) out.push_back(info);
    return out;
}

void Soldier::changeMeleeWeapon(AbstractWeaponOnHand* weaponModelPrefab, engine::Transform* attachModelPrefab) {
    // The old weapon goes before the new prefab is checked, so passing null simply disarms the
    // soldier.
    if (AbstractWeaponOnHand* old = meleeWeapon.Get()) {
        old->trailOff(0);
        engine::Object::Destroy(old->gameObject());
        meleeWeapon = nullptr;
    }
    if (!weaponModelPrefab) return;
    CharInfo* info = getCharInfo();
    // Looked up by the weapon's type, so the clips getAnimName returns change with the weapon from
    // the next startAnim on.
    meleeWeaponMotion = info ? info->findWeaponOnHandCategory(weaponModelPrefab->weaponType) : nullptr;
    AbstractWeaponOnHand* copy = engine::Instantiate(weaponModelPrefab);
    // The copy stays the soldier's whatever equipping reports.
    (void)copy->equip(transform(), attachModelPrefab, 0, nullptr, nullptr);
    meleeWeapon = copy;
}

void Soldier::changeEquipmentAttachment(int equipSlot, engine::Transform* attachModelPrefab,
                                        const std::string& boneName) {
    // Valid slots are 0 to 4. The test must precede the cast to size_t, which would turn -1 into a
    // huge index.
    if (equipSlot < 0 || equipSlot >= EQUIP_SLOT_COUNT) {
        engine::Log::Error("soldier equipment slot " + std::to_string(equipSlot) + " out of range");
        return;
    }
    engine::Ref<engine::Transform>& slot = equipmentAttachment[static_cast<size_t>(equipSlot)];
    // The old attachment is removed first, so a null prefab empties the slot, and so does a bone
    // that cannot be found.
    if (slot) engine::Object::Destroy(slot->gameObject());
    slot = nullptr;
    if (!attachModelPrefab) return;
    engine::Transform* root = Unit::FindRootBone(transform());
    engine::Transform* bone = root ? Unit::FindTransformRecursive(root, boneName) : nullptr;
    if (!bone) return;
    engine::Transform* copy = engine::Instantiate(attachModelPrefab);
    copy->SetLocalPosition(attachModelPrefab->localPosition());
    copy->SetLocalRotation(attachModelPrefab->localRotation());
    copy->SetLocalScale(attachModelPrefab->localScale());
    slot = copy;
    copy->SetParent(bone, true);
}

// --- lifecycle ----------------------------------------------------------------------------

void Soldier::OnCreated() { equipEnhanceEffectData = {}; }

void Soldier::OnDestroyed() {
    // If gatherFreeRes has already handed the reference over, the flag is false and nothing is
    // freed here, which prevents a double release.
    if (!loadResFlag) return;
    loadResFlag = false;
    if (CharInfo* info = getCharInfo()) info->freeRes();
}
