// The skill-event dispatcher: every SkillEventEnum kind, the action-effect
// slots, the end-of-skill clean-up and skills played outside any action.

#include <algorithm>
#include "engine/core/app/StepProfile.h"
#include <cmath>
#include <limits>

#include "campaign/config/GameConfigManager.h"
#include "combat/actions/UnitActions.h"
#include "combat/bullets/Bomb.h"
#include "combat/bullets/Bullet.h"
#include "combat/unit/ActionParticleSlots.h"
#include "combat/bullets/BulletEmitter.h"
#include "combat/controller/UnitControllerBase.h"
#include "combat/data/IAttackedStatic.h"
#include "combat/stats/CharDependentEffect.h"
#include "combat/stats/NPCAttribCPN.h"
#include "combat/stats/UnitAttribCPN.h"
#include "combat/unit/UnitSearch.h"
#include "combat/weapons/TwoGunOnHand.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/routine/Wait.h"
#include "engine/core/time/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "fx/unit/TrailMesh.h"
#include "foundation/components/AutoDestroy.h"
#include "foundation/config/GameConfig.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/NPCInfo.h"

namespace {
// Runs the timed events of a skill for a unit. executeSkillEvent picks the events due in a time
// window, and startSkillEvent carries out each one by kind, reading the para fields differently
// from case to case. Effects that must be found again are kept by slot in curActionParticles,
// where later events or endSkillEvent clear them. Skills played outside an action enter through
// PlaySkillEventSequence, which runs the first window at once and leaves the later ones to a
// routine.
bool SfxOn() { return GameConfigManager::I()->EnableSFX->Value(); }

void SetLayerRecursive(engine::Transform* t, int layer) {
    t->gameObject()->SetLayer(layer);
    for (size_t i = 0; i < t->childCount(); ++i) SetLayerRecursive(t->GetChild(i), layer);
}
}  // namespace

// Guards the level - 1 index that startSkillEvent uses without a further check. A null skill also
// fails here and is logged with a maximum of 0.
bool Unit::levelInRange(const SkillInfo* skill, int level, const SkillEvent* e) const {
    if (skill && level >= 1 && level <= skill->MaxSkilllevel()) return true;
    engine::Log::Error("unit " + DescribeForLog() + ": " + describeEvent(skill, e) + ": skill level " +
                       std::to_string(level) + " outside 1-" + std::to_string(skill ? skill->MaxSkilllevel() : 0) +
                       "; event skipped");
    return false;
}

// Null is returned only for an index beyond the bone table, and callers take it as a signal to
// skip the event. Index 0 or below means the unit's own transform, which also stands in when the
// named bone isn't found on the current model.
engine::Transform* Unit::attachPoint(const SkillInfo* skill, const SkillEvent& e, int index) const {
    if (index <= 0) return transform();
    if (index >= static_cast<int>(SkillInfo::attachBoneNames.size())) {
        engine::Log::Error("unit " + DescribeForLog() + ": " + describeEvent(skill, &e) + ": bone index " +
                           std::to_string(index) + " outside the bone table; event skipped");
        return nullptr;
    }
    engine::Transform* bone =
        FindTransformRecursive(findRootBone(curUnitDisplayModelType), SkillInfo::attachBoneNames[static_cast<size_t>(index)]);
    return bone ? bone : transform();
}

namespace {
// Position and rotation of an object spawned at an event's pose.
struct Pose {
    engine::Vector3 position;
    engine::Quaternion rotation;
};
Pose EventPose(engine::Transform* parentPoint, const SkillEvent& e, engine::Transform* tmpl, bool withTemplateRotation) {
    // The template's own local position is added to the event's offset before the parent
    // transforms the sum, so an offset stored in the prefab moves the spawn point along the
    // parent's axes.
    const engine::Vector3 local = e.paraPos + (tmpl ? tmpl->localPosition() : engine::Vector3::zero);
    // The order matters: the parent's rotation, then the event's, then the template's, each
    // applied in the frame set by the one before.
    engine::Quaternion rot = parentPoint->rotation() * engine::Quaternion::Euler(e.paraEulerAngles);
    if (withTemplateRotation && tmpl) rot = rot * tmpl->localRotation();
    return {parentPoint->TransformPoint(local), rot};
}

void InitCharDependent(engine::GameObject* go, Unit& unit) {
    if (auto* dep = go->GetComponent<CharDependentEffect>()) {
        CharInfo* ci = unit.charInfo();
        dep->Init(ci ? ci->charUniqueNameId : 0);
    }
}
}  // namespace

// Runs each event with startTime <= eventTime <= endTime and returns the earliest event time
// beyond endTime, or NO_NEXT_EVENT if there is none. For a window of 0.2 to 0.5, events at 0.2 and
// 0.5 run, and one at 0.7 is returned as the next time.
float Unit::executeSkillEvent(SkillInfo* skillInfo, int skilllevel, float startTime, float endTime) {
    engine::StepProfile::Scope profile(engine::StepProfile::Skills);
    float next = NO_NEXT_EVENT;
    if (!skillInfo) return next;
    bool warnedKind = false;
    const auto& events = skillInfo->events;
    // The whole list is scanned instead of stopping at the first late event, so events needn't be
    // sorted by time. Those due in the same window run in list order.
    for (size_t i = 0; i < events.size(); ++i) {
        const SkillEvent& e = events[i];
        if (e.eventTime > endTime) {
            next = std::min(next, e.eventTime);
            continue;
        }
        if (e.eventTime < startTime) continue;
        const int kind = static_cast<int>(e.skillEventType);
        if (kind < 1 || kind > 52) {
            // Kind 0 is passed over silently. Other unknown kinds are logged once per call, so a
            // skill with many of them doesn't flood the log.
            if (kind != 0 && !warnedKind) {
                engine::Log::Warning("unit " + DescribeForLog() + ": skill '" + skillInfo->GetName() +
                                     "' has an event of unknown kind " + std::to_string(kind) + "; skipped");
                warnedKind = true;
            }
            continue;
        }
        if (!levelInRange(skillInfo, skilllevel, &e)) continue;
        startSkillEvent(skillInfo, skilllevel, e, static_cast<int>(i));
        // An event may end this unit's object (a suicide destroying a summon).
        if (!IsAlive()) break;
    }
    return next;
}

void Unit::startSkillEvent(SkillInfo* skill, int level, const SkillEvent& e, int) {
    // Levels count from 1 and the array from 0. The caller must have passed the level through
    // levelInRange first.
    const SkillLevelInfo& lv = skill->levelInfoArray[static_cast<size_t>(level - 1)];
    const bool player = isPlayer();
    UnitControllerBase* ctrl = unitControllerComponent.Get();
    // Each case that uses a slot calls this first, since the slot number comes from event data and
    // indexes curActionParticles.
    auto slotOk = [&](int slot) {
        if (slot >= 0 && slot < ACTION_PARTICLE_SLOT_COUNT) return true;
        engine::Log::Error("unit " + DescribeForLog() + ": " + describeEvent(skill, &e) + ": effect slot " +
                           std::to_string(slot) + " outside 0-4; event skipped");
        return false;
    };
    // Both helpers search with the area as adjusted for this skill level, not with the event's raw
    // values. This one visits targets while the search is still running; single picks the nearest.
    auto area = [&](auto&& visit) {
        forEachTargetInArea(lv.adjustDamageRect(e), lv.adjustDamageEulerAngles(e), skill->targetDead, skill->targetMask,
                            visit);
    };
    auto single = [&]() {
        return searchSingleTargetInArea(lv.adjustDamageRect(e), lv.adjustDamageEulerAngles(e), skill->targetDead,
                                        skill->targetMask);
    };

    switch (e.skillEventType) {
        case SkillEventEnum::DAMAGE_SINGLE:
        case SkillEventEnum::HP_DAMAGE_SINGLE:
            if (IAttacked* t = single()) damageTarget(t, nullptr, skill, level, e);
            break;
        case SkillEventEnum::DAMAGE_MULTIPLE:
        case SkillEventEnum::HP_DAMAGE_MULTIPLE: {
            // Filled at the first target found, so an event that hits nobody skips the
            // calculation, and the other targets of the same event reuse the same attributes.
            std::optional<UnitBattleAttrib> attrib;
            area([&](IAttacked* t) {
                if (!attrib) attrib = stats()->calcBattleAttrib(e.paraDamageType);
                damageTarget(t, &*attrib, skill, level, e);
            });
            break;
        }
        case SkillEventEnum::WEAPON_TRAIL_ON:
            if (AbstractWeaponOnHand* w = meleeWeapon.Get()) w->trailOn(e.para1);
            break;
        case SkillEventEnum::WEAPON_TRAIL_OFF:
            if (AbstractWeaponOnHand* w = meleeWeapon.Get()) w->trailOff(e.para1);
            break;
        case SkillEventEnum::FIRE_BULLET:
            fireBullet(skill, level, e);
            break;
        case SkillEventEnum::FIRE_PARTICLE: {
            engine::Transform* tmpl = e.paraPrefab.Get();
            if (!tmpl) break;
            const Pose p = EventPose(transform(), e, tmpl, true);
            engine::GameObject* go = engine::Instantiate(tmpl->gameObject(), p.position, p.rotation);
            InitCharDependent(go, *this);
            // para1 is a lifetime in milliseconds: 1500 gives 1.5 seconds. Below 1, no lifetime is
            // set here. An AutoDestroy on the object gets the new delay, so that its own timer and
            // a second one don't compete.
            if (e.para1 >= 1) {
                if (auto* ad = go->GetComponent<AutoDestroy>())
                    ad->delayDestroyTime = static_cast<float>(e.para1) / 1000.f;
                else
                    engine::Object::Destroy(go, static_cast<float>(e.para1) / 1000.f);
            }
            break;
        }
        case SkillEventEnum::ACCEPT_ACTION_ON:
            if (curAction) curAction->setAcceptingActionFlag(true);
            break;
        case SkillEventEnum::ACCEPT_ACTION_OFF:
            if (curAction) curAction->setAcceptingActionFlag(false);
            break;
        case SkillEventEnum::ACCEPT_BUFFER_ACTION:
            acceptingBufferedActionFlag = BufferedActionWindow::BUFFER;
            break;
        case SkillEventEnum::ACCEPT_BUFFER_ACTION_OFF:
            acceptingBufferedActionFlag = BufferedActionWindow::CLOSED;
            break;
        case SkillEventEnum::PEND_BUFFER_ACTION:
        case SkillEventEnum::PEND_BUFFER_ACTION_BUFFER_OFF:
            // The buffered action moves up only if nothing is pending, or if the pending action is
            // itself accepting actions, and only if the window isn't already PEND.
            if ((!pendingAction || pendingAction->isAcceptingAction()) &&
                acceptingBufferedActionFlag != BufferedActionWindow::PEND && bufferedAction)
                setPendingActionFromBufferred();
            // Set after the test above, which needs the old window state. Both kinds promote the
            // buffered action, but only PEND_BUFFER_ACTION leaves the window open for pending.
            acceptingBufferedActionFlag = e.skillEventType == SkillEventEnum::PEND_BUFFER_ACTION
                                              ? BufferedActionWindow::PEND
                                              : BufferedActionWindow::CLOSED;
            break;
        case SkillEventEnum::HEAL_SINGLE:
            if (IAttacked* t = single()) t->receiveHeal(this, skill, level, &e);
            break;
        case SkillEventEnum::HEAL_MULTIPLE:
            area([&](IAttacked* t) { t->receiveHeal(this, skill, level, &e); });
            break;
        case SkillEventEnum::BUFF_SINGLE:
            if (IAttacked* t = single())
                if (BuffInfo* b = lv.adjustBuffInfo(e)) t->UnitAttribComponent()->addBuff(b, true);
            break;
        case SkillEventEnum::BUFF_MULTIPLE:
            // The buff is looked up once, and without one the search is skipped. The attribute
            // component needs no null test because the area search drops targets that have none.
            if (BuffInfo* b = lv.adjustBuffInfo(e)) area([&](IAttacked* t) { t->UnitAttribComponent()->addBuff(b, true); });
            break;
        case SkillEventEnum::CLEAN_BUFF_SINGLE:
            if (IAttacked* t = single()) t->UnitAttribComponent()->cleanBuff(lv.damagePara1, lv.damagePara2, true);
            break;
        case SkillEventEnum::CLEAN_BUFF_MULTIPLE:
            area([&](IAttacked* t) { t->UnitAttribComponent()->cleanBuff(lv.damagePara1, lv.damagePara2, true); });
            break;
        case SkillEventEnum::IGNORE_DAMAGE_PLAYER:
            // para3 is in milliseconds. The same event protects a player from further damage but
            // gives other units only painless time.
            if (player)
                addProtectFurtherDamage(static_cast<float>(e.para3) / 1000.f);
            else
                addPainlessTime(static_cast<float>(e.para3) / 1000.f);
            break;
        case SkillEventEnum::IGNORE_DAMAGE:
            addProtectFurtherDamage(static_cast<float>(e.para3) / 1000.f);
            break;
        case SkillEventEnum::PARTICLE_EMIT_ON: {
            if (!slotOk(e.para1)) break;
            engine::Transform* at = attachPoint(skill, e, e.para2);
            if (!at) break;
            // The slot is emptied after the bone index is known to be good but before the prefab
            // is checked. A bad index therefore leaves the old effect running, while an event
            // without a prefab still clears it.
            clearActionParticle(e.para1, 0, MAX_CLEAR_ACTION_PARTICLES_REMAIN_LIFE, true, true);
            engine::Transform* tmpl = e.paraPrefab.Get();
            if (!tmpl) break;
            const Pose p = EventPose(at, e, tmpl, true);
            engine::GameObject* go = engine::Instantiate(tmpl->gameObject(), p.position, p.rotation);
            // Remembered by slot so that PARTICLE_EMIT_OFF, a new effect in the same slot or
            // endSkillEvent can find the object later.
            curActionParticles[static_cast<size_t>(e.para1)] = go->transform();
            // The object is spawned at its world pose first and parented afterwards. With para3 at
            // 0 it stays where it appeared instead of following the attach point.
            if (e.para3 != 0) go->transform()->SetParent(at, true);
            InitCharDependent(go, *this);
            break;
        }
        case SkillEventEnum::PARTICLE_EMIT_OFF:
            if (slotOk(e.para1)) clearActionParticle(e.para1, 0, MAX_CLEAR_ACTION_PARTICLES_REMAIN_LIFE, e.para3 != 0, true);
            break;
        case SkillEventEnum::ATTACH_BULLET: {
            if (!slotOk(e.para1)) break;
            engine::Transform* at = attachPoint(skill, e, e.para2);
            if (!at) break;
            engine::Transform* tmpl = e.paraPrefab.Get();
            Bullet* bulletTmpl = tmpl ? tmpl->gameObject()->GetComponent<Bullet>() : nullptr;
            // Checked before the slot is cleared, so a bad bullet event leaves the current
            // occupant alone. A prefab without a Bullet doesn't use para3 as an index and skips
            // the test.
            if (bulletTmpl && (e.para3 < 0 || e.para3 >= static_cast<int>(skill->bulletEvents.size()))) {
                engine::Log::Error("unit " + DescribeForLog() + ": " + describeEvent(skill, &e) + ": bullet event " +
                                   std::to_string(e.para3) + " outside the skill's bullet events; event skipped");
                break;
            }
            clearActionParticle(e.para1, 0, MAX_CLEAR_ACTION_PARTICLES_REMAIN_LIFE, true, true);
            if (!tmpl) break;
            const int layer = bulletLayerOfUnit();
            const Pose p = EventPose(at, e, tmpl, true);
            engine::GameObject* go = nullptr;
            // An object without a Bullet is a plain instance and gets only the unit's bullet
            // layer; a Bullet comes from the cache and must also be initialised.
            if (!bulletTmpl) {
                go = engine::Instantiate(tmpl->gameObject(), p.position, p.rotation);
                SetLayerRecursive(go->transform(), layer);
            } else {
                const SkillEvent& be = skill->bulletEvents[static_cast<size_t>(e.para3)];
                Bullet* b = Bullet::InstantiateFromCache(bulletTmpl, p.position, p.rotation);
                if (!b) break;
                go = b->gameObject();
                SetLayerRecursive(go->transform(), layer);
                // Damage data comes from the entry in bulletEvents, but the velocity comes from
                // the attaching event itself.
                b->init(this, skill, level, &be, stats()->calcBattleAttrib(be.paraDamageType), e.paraVelocity, layer);
            }
            curActionParticles[static_cast<size_t>(e.para1)] = go->transform();
            // A kinematic body isn't driven by forces or gravity, so physics can't pull the object
            // away from the attach point it is parented to next.
            if (auto* body = go->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
            go->transform()->SetParent(at, true);
            break;
        }
        case SkillEventEnum::DETACH_BULLET:
            // para3 is the minimum remaining life in milliseconds. Emission isn't switched off
            // here, unlike in PARTICLE_EMIT_OFF, and the object is always detached.
            if (slotOk(e.para1)) clearActionParticle(e.para1, static_cast<float>(e.para3) / 1000.f, 0, true, false);
            break;
        case SkillEventEnum::SOUND_ONESHOT:
            // para1 is an offset from full volume in percent: 0 plays at 1.0 and -50 at 0.5.
            // SOUND_ON uses the same scale.
            if (SfxOn() && e.sound)
                if (engine::AudioSource* src = audioSource())
                    src->PlayOneShot(e.sound.Get(), static_cast<float>(e.para1 + 100) * 0.01f);
            break;
        case SkillEventEnum::SOUND_ON:
            if (engine::AudioSource* src = audioSource()) {
                src->Stop();
                src->SetClip(e.sound.Get());
                src->SetVolume(static_cast<float>(e.para1 + 100) * 0.01f);
                src->m_Loop = e.para2 > 0;
                // With effects switched off the clip, volume and loop flag are still set, and
                // audioPlaying is still recorded; only the playback is left out.
                if (SfxOn()) src->Play();
                // para3 states who owns the sound. endSkillEvent stops it only if the owner is
                // SKILL_EVENT, so a sound under another owner outlives the skill.
                audioPlaying = static_cast<SoundSource>(e.para3);
            }
            break;
        case SkillEventEnum::SOUND_OFF:
            if (engine::AudioSource* src = audioSource()) {
                src->Stop();
                audioPlaying = SoundSource::NONE;
            }
            break;
        case SkillEventEnum::WARN_DAMAGE_LINE:
            warnDamageLine(e);
            break;
        case SkillEventEnum::CAMERA_VIBRATE:
            if (player && ctrl) ctrl->cameraVibrate();
            break;
        case SkillEventEnum::CAMERA_ZOOM_IN:
            if (player && ctrl) ctrl->cameraZoomIn();
            break;
        case SkillEventEnum::CAMERA_ZOOM_OUT:
            if (player && ctrl) ctrl->cameraZoomOut();
            break;
        case SkillEventEnum::TRANSFORM_STATE: {
            if (!player) break;
            // Resolved before any state changes, so a bad bone index leaves the unit as it was.
            engine::Transform* at = attachPoint(skill, e, e.para2);
            if (!at) break;
            setTransformState(true);
            CharInfo* ci = charInfo();
            transformStateUseDefaultAnim = ci && ci->noTransformState;
            if (engine::Transform* old = transformStateParticle.Get()) engine::Object::Destroy(old->gameObject(), 0.1f);
            // Cleared before the prefab is looked up, so that an event without one doesn't leave a
            // reference to the particle that is about to be destroyed.
            transformStateParticle = nullptr;
            if (engine::Transform* tmpl = e.paraPrefab.Get()) {
                const Pose p = EventPose(at, e, tmpl, true);
                engine::GameObject* go = engine::Instantiate(tmpl->gameObject(), p.position, p.rotation);
                transformStateParticle = go->transform();
                if (e.para3 != 0) go->transform()->SetParent(at, true);
            }
            break;
        }
        case SkillEventEnum::WEAPON_DISPLAY:
            setWeaponDisplay(e.para1 > 0);
            break;
        case SkillEventEnum::SUICIDE:
            if (!player) stats()->setDead(nullptr);
            break;
        case SkillEventEnum::EMIT_BOMB: {
            engine::Transform* tmpl = e.paraPrefab.Get();
            if (!tmpl) break;
            const Pose p = EventPose(transform(), e, tmpl, true);
            engine::GameObject* go = engine::Instantiate(tmpl->gameObject(), p.position, p.rotation);
            const float delay = static_cast<float>(e.para1) / 1000.f;
            // Bomb is looked for first, and BombEmitter is tried only when there is none. Either
            // way para1 is a delay in milliseconds.
            if (auto* bomb = go->GetComponent<Bomb>())
                bomb->init(this, skill, level, delay);
            else if (auto* emitter = go->GetComponent<BombEmitter>())
                emitter->init(this, skill, level, delay);
            break;
        }
        case SkillEventEnum::HIDE_RENDERER:
            setRendererDisplay(false);
            break;
        case SkillEventEnum::SHOW_RENDERER:
            setRendererDisplay(true);
            break;
        case SkillEventEnum::SWITCH_MODEL_TYPE:
            // The value is tested before the cast, so any para1 other than 0 or 1 leaves the model
            // unchanged.
            if (player && (e.para1 == 0 || e.para1 == 1)) switchDisplayModel(static_cast<UnitDisplayModelType>(e.para1));
            break;
        case SkillEventEnum::CAMERA_ZOOM_LEVEL:
            if (player && ctrl) ctrl->cameraZoomLevel(static_cast<float>(e.para1) * 0.01f);
            break;
        case SkillEventEnum::CAMERA_RETURN:
            if (player && ctrl) ctrl->cameraZoomReturn();
            break;
        case SkillEventEnum::CAMERA_CURVE_ON:
            if (player && ctrl) ctrl->cameraZoomCurveOn(skill->cameraZoomLevel, e.eventTime);
            break;
        case SkillEventEnum::CAMERA_CURVE_OFF:
            if (player && ctrl) ctrl->cameraZoomCurveOff();
            break;
        case SkillEventEnum::IGNORE_PAIN:
            addPainlessTime(static_cast<float>(e.para3) / 1000.f);
            break;
        case SkillEventEnum::IGNORE_PAIN_PLAYER:
            if (player) addPainlessTime(static_cast<float>(e.para3) / 1000.f);
            break;
        case SkillEventEnum::SUMMON_NPC:
            summonNpc(skill, e);
            break;
        case SkillEventEnum::BODY_TRAIL_ON:
            for (auto& tr : bodyTrailMeshes)
                if (TrailMesh* t = tr.Get()) {
                    // Keeps the sample size at 1 or more when the event holds zero or a negative
                    // number.
                    t->sampleSize = std::max(e.para1, 1);
                    t->sampleIntervalTime = static_cast<float>(e.para3) / 1000.f;
                    t->isTakingSample = true;
                }
            break;
        case SkillEventEnum::BODY_TRAIL_OFF:
            for (auto& tr : bodyTrailMeshes)
                if (TrailMesh* t = tr.Get()) t->isTakingSample = false;
            break;
        default:  // DAMAGE_SHAPE_3, LOCK_CONTROL, UNLOCK_CONTROL do nothing
            break;
    }
}

// Looks for a bullet template in order: the emitter of the gun chosen by para2 (1 left, 0 right),
// then a Bullet on the event's prefab. If neither exists, the prefab is thrown as a plain object.
void Unit::fireBullet(SkillInfo* skill, int level, const SkillEvent& e) {
    const int layer = bulletLayerOfUnit();
    Bullet* tmpl = nullptr;
    if (auto* guns = dynamic_cast<TwoGunOnHand*>(meleeWeapon.Get())) {
        BulletEmitter* emitter =
            e.para2 == 1 ? guns->BulletEmitterLeft() : (e.para2 == 0 ? guns->BulletEmitterRight() : nullptr);
        if (emitter) {
            tmpl = emitter->bulletPrefab.Get();
            // The special bullet replaces the normal one only when the game-wide switch is on and
            // this emitter has one.
            if (GameConfig::EnableSpecialBullet && emitter->specialBulletPrefab) tmpl = emitter->specialBulletPrefab.Get();
        }
    }
    engine::Transform* prefab = e.paraPrefab.Get();
    if (!tmpl && prefab) tmpl = prefab->gameObject()->GetComponent<Bullet>();
    if (tmpl) {
        if (e.para1 < 0 || e.para1 >= static_cast<int>(skill->bulletEvents.size())) {
            engine::Log::Error("unit " + DescribeForLog() + ": " + describeEvent(skill, &e) + ": bullet event " +
                               std::to_string(e.para1) + " outside the skill's bullet events; event skipped");
            return;
        }
        // The event's prefab still supplies the offset when the template came from a gun, so its
        // local position matters even if it is never instantiated.
        const engine::Vector3 offset = prefab ? prefab->localPosition() : engine::Vector3::zero;
        const engine::Vector3 pos = transform()->TransformPoint(e.paraPos + offset);
        // The prefab's own rotation is left out for bullets, while the plain object further down
        // includes it through EventPose.
        const engine::Quaternion rot = transform()->rotation() * engine::Quaternion::Euler(e.paraEulerAngles);
        Bullet* b = Bullet::InstantiateFromCache(tmpl, pos, rot);
        if (!b) return;
        SetLayerRecursive(b->transform(), layer);
        const SkillEvent& be = skill->bulletEvents[static_cast<size_t>(e.para1)];
        b->init(this, skill, level, &be, stats()->calcBattleAttrib(be.paraDamageType), e.paraVelocity, layer);
        return;
    }
    if (!prefab) return;
    const Pose p = EventPose(transform(), e, prefab, true);
    engine::GameObject* go = engine::Instantiate(prefab->gameObject(), p.position, p.rotation);
    SetLayerRecursive(go->transform(), layer);
    // The velocity is given along the object's own axes, and VelocityChange ignores mass, so heavy
    // and light objects leave at the same speed.
    if (auto* body = go->GetComponent<engine::Rigidbody>())
        body->AddRelativeForce(e.paraVelocity, engine::ForceMode::VelocityChange);
}

void Unit::warnDamageLine(const SkillEvent& e) {
    const engine::Vector3 start = transform()->TransformPoint(e.paraPos);
    // paraVelocity serves as a line here, not as a speed: its direction is where the attack goes
    // and its length is the reach. (0, 0, 8) warns 8 units ahead, turned by the event's angles.
    const engine::Vector3 line = (transform()->rotation() * engine::Quaternion::Euler(e.paraEulerAngles)) * e.paraVelocity;
    const float length = line.magnitude();
    // A line without length has no direction, and the division below would fail on it.
    if (length <= 0) return;
    const engine::Vector3 dir = line / length;
    Unit* nearest = nullptr;
    float nearestDist = 0;
    auto warn = [&](Unit* u, bool isNearest) {
        if (UnitControllerBase* c = u->unitControllerComponent.Get()) c->warnDamageLine(this, start, dir, length, isNearest);
    };
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(start, dir, length, *IAttackedStatic::allAttackedLayerMask)) {
        engine::Collider* c = hit.collider;
        if (!c || !c->enabled()) continue;
        Unit* u = getUnit(c);
        if (!u || !isHostileSide(sideId, u->sideId)) continue;
        // The nearest unit so far is held back, and it is warned as not nearest once a closer one
        // displaces it. This needs no sorted hits: at distances 6, 3 and 5, the units at 6 and 5
        // are warned with false, and the one at 3 last with true.
        if (!nearest || hit.distance < nearestDist) {
            if (nearest) warn(nearest, false);
            nearest = u;
            nearestDist = hit.distance;
        } else {
            warn(u, false);
        }
    }
    if (nearest) warn(nearest, true);
}

void Unit::summonNpc(const SkillInfo* skill, const SkillEvent& e) {
    // The attackHitInfo reference is used only to reach the game object that carries the NPCInfo.
    AttackHitInfo* holder = e.attackHitInfo.Get();
    NPCInfo* npc = holder ? holder->gameObject()->GetComponent<NPCInfo>() : nullptr;
    if (!npc) {
        engine::Log::Error("unit " + DescribeForLog() + ": " + describeEvent(skill, &e) +
                           ": SUMMON_NPC names no NPC definition; event skipped");
        return;
    }
    CharInfo* own = charInfo();
    // Bit 1 of para1 forbids summoning a character with the unit's own name id, which keeps a
    // summoned copy from summoning itself again.
    if ((e.para1 & 1) && own && npc->charUniqueNameId == own->charUniqueNameId) return;
    engine::Transform* tmpl = e.paraPrefab.Get();
    if (!tmpl) return;
    const engine::Vector3 pos = transform()->TransformPoint(e.paraPos);
    const engine::Quaternion rot = transform()->rotation() * engine::Quaternion::Euler(e.paraEulerAngles);
    engine::GameObject* go = engine::Instantiate(tmpl->gameObject(), pos, rot);
    if (auto* s = go->GetComponent<NPCAttribCPN>()) s->npcInfo = npc;
    // The summoned unit takes the summoner's side, since target relations are worked out from side
    // numbers.
    if (auto* u = go->GetComponent<Unit>()) u->sideId = sideId;
    // para3 is in seconds here, not milliseconds. The computer controller is disabled after para3
    // seconds and the object goes 5 seconds later: 20 means disabled at 20 and destroyed at 25.
    engine::Object::Destroy(go, static_cast<float>(e.para3) + 5.f);
    // The computer controller is reached by its registered name, so combat
    // needs no link to the AI's library.
    if (const engine::Type* aiType = engine::Reflection::FindType("UnitAI"))
        if (engine::Component* ai = go->GetComponent(*aiType)) ai->Invoke("disable", static_cast<float>(e.para3));
    // The billboard likewise, by its registered name: the HUD sits above combat.
    if (e.para1 & 2)
        if (const engine::Type* boardType = engine::Reflection::FindType("BattleUnitBillboard"))
            for (engine::Transform* t : go->GetComponentsInChildren<engine::Transform>(true))
                if (engine::Component* board = t->gameObject()->GetComponent(*boardType)) {
                    // Hides the whole object that holds the billboard, and stops at the first one
                    // found.
                    board->gameObject()->SetActive(false);
                    break;
                }
}

void Unit::clearActionParticle(int fxSlot, float minRemainLife, float maxRemainLife, bool detachParent, bool emitOff) {
    action_particles::Clear(curActionParticles, fxSlot, minRemainLife, maxRemainLife, detachParent, emitOff);
}

// Undoes what skill events may have left running, whether or not their matching off events were
// reached: weapon swing and trail, body trails, slot effects, sound and camera zoom.
void Unit::endSkillEvent() {
    if (AbstractWeaponOnHand* w = meleeWeapon.Get()) {
        w->stopSwing();
        w->trailOff(0);
    }
    for (auto& tr : bodyTrailMeshes)
        if (TrailMesh* t = tr.Get()) t->isTakingSample = false;
    clearActionParticle(-1, 0, MAX_CLEAR_ACTION_PARTICLES_REMAIN_LIFE, true, true);
    // A sound started under another owner is left playing.
    if (audioPlaying == SoundSource::SKILL_EVENT) {
        if (engine::AudioSource* src = audioSource()) src->Stop();
        audioPlaying = SoundSource::NONE;
    }
    if (isPlayer())
        if (UnitControllerBase* c = unitControllerComponent.Get()) c->cameraZoomReturn();
}

engine::RoutineHandle Unit::PlaySkillEventSequence(SkillInfo* skillInfo, int skillLevel, float repeatingPlayTime,
                                                   std::function<void()> endEvent) {
    // Starting at -1 makes sure that events at time 0 run immediately, before this call returns.
    const float next = executeSkillEvent(skillInfo, skillLevel, -1, 0);
    // With no repeat time and no later event there is nothing to wait for, so no routine starts
    // and the handle is empty. endEvent is called only from the routine.
    if (repeatingPlayTime <= 0 && next >= NO_NEXT_EVENT) return {};
    return StartRoutine(skillSequenceRoutine(skillInfo, skillLevel, repeatingPlayTime, std::move(endEvent), next));
}

// The skill is held as a Ref because it may be gone after a wait. It is therefore tested again
// after each pause, before it is used, and the routine ends without calling endEvent if it has
// vanished.
engine::Routine Unit::skillSequenceRoutine(engine::Ref<SkillInfo> skill, int level, float repeatingPlayTime,
                                           std::function<void()> endEvent, float firstNext) {
    float cycleStart = engine::Time::time();
    float processed = 0;
    float next = firstNext;
    for (;;) {
        while (next < NO_NEXT_EVENT) {
            // Both times count from the start of the cycle, so the difference is the wait still
            // left. With processed at 0.5 and the next event at 1.2, it waits 0.7 seconds.
            co_yield engine::WaitForSeconds{next - processed};
            co_yield engine::WaitForPhysicsStep{};
            if (!skill) co_return;
            // Uses the time that really passed, not the planned event time. If the wait ran long,
            // the window up to cur also takes in events that fell due meanwhile.
            const float cur = engine::Time::time() - cycleStart;
            next = executeSkillEvent(skill.Get(), level, processed, cur);
            processed = cur;
        }
        // Each cycle costs the time up to its last processed window. With 3 seconds of repeat time
        // and cycles of about 1.02 seconds, the remainder goes 1.98, 0.96, -0.06, so the skill
        // plays three times.
        repeatingPlayTime -= processed;
        if (repeatingPlayTime <= 0) {
            if (endEvent) endEvent();
            co_return;
        }
        cycleStart = engine::Time::time();
        co_yield engine::WaitForPhysicsStep{};
        if (!skill) co_return;
        const float cur = engine::Time::time() - cycleStart;
        // A new cycle starts from -1 again, so that its events at time 0 aren't missed.
        next = executeSkillEvent(skill.Get(), level, -1, cur);
        cycleStart = engine::Time::time() - cur;
        processed = cur;
    }
}

const SkillEvent* Unit::getNextAttackEvent() const {
    // actionEnum serves as the type tag for the unchecked cast below, so an action marked
    // MELEE_ATTACK must really be an ActionSkill.
    if (curAction && curAction->actionEnum == ActionEnum::MELEE_ATTACK)
        return static_cast<ActionSkill*>(curAction)->nextAttackEvent;
    return nullptr;
}

float Unit::getEventTimeFromNow(float eventTime) const {
    // curActionPlayedTime is only as fresh as the last action update, so the time since then is
    // added. An event at 1.0 with 0.4 played and an update 0.1 seconds ago is 0.5 seconds away.
    // The result is negative for an event already past.
    return eventTime - (curActionPlayedTime + engine::Time::time() - lastUpdateCurActionTime);
}
