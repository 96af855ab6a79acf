/*
 * Drives a stationary gun through two alternating states on the physics step. Idle advances a
 * curve clock that yaws turnBase; when its time is up, the fire state feeds elapsed time to
 * executeSkillEvent, which plays the due events through playEvent and returns when the next one is
 * due. Once no event is left, the cannon idles again. Bullets and effects spawn relative to
 * turnBase or the cannon itself, and those that must be stopped later are kept in
 * curActionParticles by slot. OnStarted has to accept the setup first, since the fire code relies
 * on fireSkillInfo being set.
 */
#include "combat/stage/Cannon.h"

#include <algorithm>
#include <limits>

#include "campaign/config/GameConfigManager.h"
#include "combat/bullets/Bullet.h"
#include "combat/unit/ActionParticleSlots.h"
#include "combat/controller/UnitControllerBase.h"
#include "combat/data/IAttackedStatic.h"
#include "combat/data/SkillEvent.h"
#include "combat/unit/Unit.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/random/Random.h"
#include "engine/core/time/Time.h"
#include "engine/physics/Collider.h"
#include "engine/math/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/components/AutoDestroy.h"

// Only authored settings are listed; the running state (state, curve clock, next event time,
// slots) is not.
void Cannon::Reflect(engine::TypeBuilder<Cannon>& type) {
    type.Base<engine::Component>()
        .Implements<IAttackedReferer>()
        .Implements<IAttacker>()
        .Implements<IUnitAttribCPN>()
        .Field("fireSkillInfo", &Cannon::fireSkillInfo)
        .Field("turnBase", &Cannon::turnBase)
        .Field("fireAnimationComponent", &Cannon::fireAnimationComponent)
        .Field("sideId", &Cannon::sideId)
        .Field("initialIdleStateTime", &Cannon::initialIdleStateTime)
        .Field("idleStateDuration", &Cannon::idleStateDuration)
        .Field("eulerYCurve", &Cannon::eulerYCurve)
        .Field("curveSpeedMin", &Cannon::curveSpeedMin)
        .Field("curveSpeedMax", &Cannon::curveSpeedMax);
}
BD_REGISTER_TYPE(Cannon)

namespace {
// Children are included so that colliders on nested objects also end up on the given layer.
void SetLayerRecursive(engine::Transform* t, int layer) {
    t->gameObject()->SetLayer(layer);
    for (size_t i = 0; i < t->childCount(); ++i) SetLayerRecursive(t->GetChild(i), layer);
}
std::string Describe(const SkillInfo* skill, const SkillEvent& e, int index) {
    return "skill '" + (skill ? skill->GetName() : std::string("?")) + "' event #" + std::to_string(index) + " (" +
           std::to_string(static_cast<int>(e.skillEventType)) + ")";
}
}  // namespace

bool Cannon::isPlayer() const { return gameObject() && gameObject()->CompareTag("Player"); }

// The damage type is ignored: each bullet is given the same 1 to 2 attack, whatever its event
// says.
UnitBattleAttrib Cannon::calcBattleAttrib(DamageType) {
    UnitBattleAttrib a;
    a.phyAtkLow = 1;
    a.phyAtkHigh = 2;
    return a;
}

// The cannon's own layer picks the bullet layer, not sideId: only a cannon on "UnitsPlayer" fires
// on the player bullet layer.
int Cannon::bulletLayer() const {
    return engine::LayerMask::LayerToName(gameObject()->layer()) == "UnitsPlayer" ? Unit::BulletsLayerId()
                                                                                  : Unit::NpcBulletsLayerId();
}

// Call before any use of curActionParticles: slot comes from authored data and would otherwise
// index past the three entries.
bool Cannon::slotOk(const SkillInfo* skill, const SkillEvent& e, int index, int slot) const {
    if (slot >= 0 && slot < ACTION_PARTICLE_SLOT_COUNT) return true;
    engine::Log::Error("cannon '" + gameObject()->GetName() + "': " + Describe(skill, e, index) + ": effect slot " +
                       std::to_string(slot) + " outside 0-2; event skipped");
    return false;
}

// skill must not be null here; executeSkillEvent returns early for a null skill before any event
// is played.
bool Cannon::bulletEventOk(const SkillInfo* skill, const SkillEvent& e, int index, int bulletEvent) const {
    if (bulletEvent >= 0 && bulletEvent < static_cast<int>(skill->bulletEvents.size())) return true;
    engine::Log::Error("cannon '" + gameObject()->GetName() + "': " + Describe(skill, e, index) + ": bullet event " +
                       std::to_string(bulletEvent) + " outside the skill's bullet events; event skipped");
    return false;
}

// --- states -----------------------------------------------------------------

void Cannon::OnStarted() {
    if (!fireSkillInfo || !turnBase) {
        engine::Log::Error("cannon '" + gameObject()->GetName() + "' has no " +
                           (!fireSkillInfo ? "fireSkillInfo" : "turnBase") + "; it stays inactive");
        // OnPhysicsStep checks this flag first, so neither state code runs without a skill and a
        // base.
        m_Inert = true;
        return;
    }
    state = ActionState::IDLE;
    stateStartTime = engine::Time::time();
    curCurveSpeed = engine::Random::Range(curveSpeedMin, curveSpeedMax);
    // Makes the first idle last initialIdleStateTime; startIdleState clears the flag, so later
    // ones use idleStateDuration.
    firstIdle = true;
}

// prevCurveX is kept on purpose of continuity: the base resumes its turn from the yaw it held
// while firing, at a newly drawn speed.
void Cannon::startIdleState() {
    state = ActionState::IDLE;
    stateStartTime = engine::Time::time();
    curCurveSpeed = engine::Random::Range(curveSpeedMin, curveSpeedMax);
    firstIdle = false;
}

void Cannon::startFireState() {
    state = ActionState::FIRE;
    stateStartTime = engine::Time::time();
    // -1 lies below any elapsed time, so the next physics step runs the dispatcher at once and
    // events at time 0 fall inside its first window.
    nextSkillEventTime = -1;
    if (engine::Animation* anim = fireAnimationComponent.Get()) anim->Play(fireSkillInfo->animationName);
}

void Cannon::OnPhysicsStep() {
    if (m_Inert) return;
    const float now = engine::Time::time();
    switch (state) {
        case ActionState::IDLE: {
            prevCurveX += curCurveSpeed * engine::Time::deltaTime();
            if (engine::Transform* base = turnBase.Get()) {
                // Only the yaw is replaced; the base's pitch and roll stay as they are.
                engine::Vector3 e = base->localEulerAngles();
                e.y = eulerYCurve.Evaluate(prevCurveX);
                base->SetLocalEulerAngles(e);
            }
            const auto& keys = eulerYCurve.keys();
            // Subtracting the last key's time instead of resetting to 0 keeps the overshoot: with
            // the last key at 10, a clock of 10.3 becomes 0.3. Each round draws a new speed. A
            // curve with fewer than two keys is not wrapped.
            if (keys.size() > 1 && prevCurveX > keys.back().time) {
                prevCurveX -= keys.back().time;
                curCurveSpeed = engine::Random::Range(curveSpeedMin, curveSpeedMax);
            }
            if (now >= stateStartTime + (firstIdle ? initialIdleStateTime : idleStateDuration)) startFireState();
            break;
        }
        case ActionState::FIRE: {
            const float elapsed = now - stateStartTime;
            // Events are dispatched only when one is due. With events at 0, 0.5 and 1.2 s, the
            // first step plays 0 and returns 0.5, the step that reaches 0.5 returns 1.2, and the
            // step that reaches 1.2 returns NO_NEXT_EVENT and ends the state.
            if (nextSkillEventTime <= elapsed) {
                nextSkillEventTime = executeSkillEvent(fireSkillInfo.Get(), 1, nextSkillEventTime, elapsed);
                if (nextSkillEventTime == NO_NEXT_EVENT) startIdleState();
            }
            break;
        }
        case ActionState::NONE:
            break;
    }
}

// --- events -----------------------------------------------------------------

float Cannon::executeSkillEvent(SkillInfo* skillInfo, int skilllevel, float startTime, float endTime) {
    // Tracks the earliest event after endTime. The whole list is scanned, so events need not be
    // sorted by time; those due in the same window play in list order.
    float next = NO_NEXT_EVENT;
    if (!skillInfo) return next;
    const auto& events = skillInfo->events;
    for (size_t i = 0; i < events.size(); ++i) {
        const SkillEvent& e = events[i];
        // The returned time is later than the previous endTime and becomes the next startTime, so
        // an event already played falls before the window and does not repeat.
        if (e.eventTime < startTime) continue;
        if (e.eventTime > endTime) {
            next = std::min(next, e.eventTime);
            continue;
        }
        playEvent(skillInfo, skilllevel, e, static_cast<int>(i));
        // An event can end the cannon's own life, so the rest of the list is dropped.
        if (!IsAlive()) break;
    }
    return next;
}

void Cannon::playEvent(SkillInfo* skill, int level, const SkillEvent& e, int index) {
    engine::Transform* base = turnBase.Get();
    if (!base) return;
    const bool bulletKind =
        e.skillEventType == SkillEventEnum::FIRE_BULLET || e.skillEventType == SkillEventEnum::FIRE_PARTICLE;
    // Shots and fired particles use the turning base; other events use it only when para2 is 1,
    // and otherwise the cannon's own transform, which does not follow the yaw.
    engine::Transform* frame = bulletKind || e.para2 == 1 ? base : transform();
    engine::Transform* tmpl = e.paraPrefab.Get();
    // The template's local position is added to the authored offset before the frame transforms
    // it, so both turn with the frame.
    const engine::Vector3 spawn = frame->TransformPoint(e.paraPos + (tmpl ? tmpl->localPosition() : engine::Vector3::zero));
    const engine::Quaternion aim = frame->rotation() * engine::Quaternion::Euler(e.paraEulerAngles);
    // aim leaves out the template's own rotation and full includes it. Fired Bullets get aim;
    // plain objects, particles and attached bullets get full.
    const engine::Quaternion full = tmpl ? aim * tmpl->localRotation() : aim;
    Bullet* bulletTmpl = tmpl ? tmpl->gameObject()->GetComponent<Bullet>() : nullptr;
    // bulletIndex must have passed bulletEventOk. The hit data comes from that bullet event, but
    // the velocity comes from the firing event e.
    auto launch = [&](Bullet* b, int bulletIndex) {
        const int layer = bulletLayer();
        SetLayerRecursive(b->transform(), layer);
        const SkillEvent& be = skill->bulletEvents[static_cast<size_t>(bulletIndex)];
        b->init(this, skill, level, &be, calcBattleAttrib(be.paraDamageType), e.paraVelocity, layer);
    };

    switch (e.skillEventType) {
        case SkillEventEnum::FIRE_BULLET: {
            if (!tmpl) break;
            if (bulletTmpl) {
                // For this event para1 is the index of the bullet event.
                if (!bulletEventOk(skill, e, index, e.para1)) break;
                if (Bullet* b = Bullet::InstantiateFromCache(bulletTmpl, spawn, aim)) launch(b, e.para1);
                break;
            }
            // A template without a Bullet component is a plain object: it gets the bullet layer
            // and, if it has a Rigidbody, a push, but no skill data.
            engine::GameObject* go = engine::Instantiate(tmpl->gameObject(), spawn, full);
            SetLayerRecursive(go->transform(), bulletLayer());
            if (auto* body = go->GetComponent<engine::Rigidbody>())
                body->AddRelativeForce(go->transform()->TransformDirection(e.paraVelocity), engine::ForceMode::VelocityChange);
            break;
        }
        case SkillEventEnum::FIRE_PARTICLE: {
            if (!tmpl) break;
            engine::GameObject* go = engine::Instantiate(tmpl->gameObject(), spawn, full);
            // para1 is a lifetime in milliseconds: 1500 gives 1.5 s. An AutoDestroy has its own
            // delay changed instead of getting a second timer beside it. Below 1, no lifetime is
            // set here.
            if (e.para1 >= 1) {
                if (auto* ad = go->GetComponent<AutoDestroy>())
                    ad->delayDestroyTime = static_cast<float>(e.para1) / 1000.f;
                else
                    engine::Object::Destroy(go, static_cast<float>(e.para1) / 1000.f);
            }
            break;
        }
        case SkillEventEnum::PARTICLE_EMIT_ON: {
            if (!slotOk(skill, e, index, e.para1)) break;
            // The slot is emptied before the template check, so an event without a prefab just
            // stops the slot's old effect.
            clearActionParticle(e.para1, 0, Unit::MAX_CLEAR_ACTION_PARTICLES_REMAIN_LIFE, true, true);
            if (!tmpl) break;
            engine::GameObject* go = engine::Instantiate(tmpl->gameObject(), spawn, full);
            curActionParticles[static_cast<size_t>(e.para1)] = go->transform();
            // Without a parent the effect stays where it was spawned; with one it follows the
            // frame.
            if (e.para3 != 0) go->transform()->SetParent(frame, true);
            break;
        }
        // Here para3 decides whether the effect is detached from its parent.
        case SkillEventEnum::PARTICLE_EMIT_OFF:
            if (slotOk(skill, e, index, e.para1))
                clearActionParticle(e.para1, 0, Unit::MAX_CLEAR_ACTION_PARTICLES_REMAIN_LIFE, e.para3 != 0, true);
            break;
        case SkillEventEnum::ATTACH_BULLET: {
            if (!slotOk(skill, e, index, e.para1)) break;
            // Both indexes are checked before the slot is cleared, so a rejected event leaves the
            // slot's occupant alone. para1 is the slot and para3 the bullet event.
            if (bulletTmpl && !bulletEventOk(skill, e, index, e.para3)) break;
            clearActionParticle(e.para1, 0, Unit::MAX_CLEAR_ACTION_PARTICLES_REMAIN_LIFE, true, true);
            if (!tmpl) break;
            engine::GameObject* go = nullptr;
            if (bulletTmpl) {
                Bullet* b = Bullet::InstantiateFromCache(bulletTmpl, spawn, full);
                // The slot was cleared above and stays empty when no bullet is handed out.
                if (!b) break;
                launch(b, e.para3);
                go = b->gameObject();
            } else {
                go = engine::Instantiate(tmpl->gameObject(), spawn, full);
            }
            curActionParticles[static_cast<size_t>(e.para1)] = go->transform();
            // Kinematic, so that physics does not pull the object away from the frame it is
            // parented to.
            if (auto* body = go->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
            go->transform()->SetParent(frame, true);
            break;
        }
        // para3 is the minimum remaining life in milliseconds, so 1500 passes 1.5 s. Unlike the
        // other calls, this one leaves emission on.
        case SkillEventEnum::DETACH_BULLET:
            if (slotOk(skill, e, index, e.para1))
                clearActionParticle(e.para1, static_cast<float>(e.para3) * 0.001f, 0, true, false);
            break;
        // para1 is an offset in percent from full volume: 0 plays at 1.0 and -40 at 0.6.
        case SkillEventEnum::SOUND_ONESHOT:
            if (GameConfigManager::I()->EnableSFX->Value() && e.sound)
                if (auto* src = gameObject()->GetComponent<engine::AudioSource>())
                    src->PlayOneShot(e.sound.Get(), static_cast<float>(e.para1 + 100) * 0.01f);
            break;
        // Clip, volume and loop flag are set even while sound effects are off; only Play depends
        // on the setting.
        case SkillEventEnum::SOUND_ON:
            if (auto* src = gameObject()->GetComponent<engine::AudioSource>()) {
                src->Stop();
                src->SetClip(e.sound.Get());
                src->SetVolume(static_cast<float>(e.para1 + 100) * 0.01f);
                src->m_Loop = e.para2 > 0;
                if (GameConfigManager::I()->EnableSFX->Value()) src->Play();
            }
            break;
        case SkillEventEnum::SOUND_OFF:
            if (auto* src = gameObject()->GetComponent<engine::AudioSource>()) src->Stop();
            break;
        case SkillEventEnum::WARN_DAMAGE_LINE:
            warnDamageLine(e, frame);
            break;
        // Other event types are ignored without an error, so a skill written for units can still
        // be used here.
        default:
            break;
    }
}

void Cannon::warnDamageLine(const SkillEvent& e, engine::Transform* frame) {
    const engine::Vector3 start = frame->TransformPoint(e.paraPos);
    // paraVelocity serves as the line itself: its direction is turned by the frame and the event's
    // angles, and its magnitude is the reach, so (0, 0, 20) warns up to 20 units away.
    const engine::Vector3 line = (frame->rotation() * engine::Quaternion::Euler(e.paraEulerAngles)) * e.paraVelocity;
    const float length = line.magnitude();
    // A zero vector has no direction, and the division below would fail on it.
    if (length <= 0) return;
    const engine::Vector3 dir = line / length;
    Unit* nearest = nullptr;
    float nearestDist = std::numeric_limits<float>::max();
    auto warn = [&](Unit* u, bool isNearest) {
        if (UnitControllerBase* c = u->unitControllerComponent.Get()) c->warnDamageLine(this, start, dir, length, isNearest);
    };
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(start, dir, length, *IAttackedStatic::allAttackedLayerMask)) {
        engine::Collider* c = hit.collider;
        if (!c || !c->enabled()) continue;
        Unit* u = Unit::getUnit(c);
        if (!u || !Unit::isHostileSide(sideId, u->sideId)) continue;
        // Hits may come in any order, so the nearest is held back until a closer one replaces it.
        // For distances 8, 5 and 9, the unit at 8 is warned as not nearest when 5 arrives, then
        // the one at 9.
        if (hit.distance < nearestDist) {
            if (nearest) warn(nearest, false);
            nearest = u;
            nearestDist = hit.distance;
        } else {
            warn(u, false);
        }
    }
    // Only now is the nearest known for certain; it is the one warned with true.
    if (nearest) warn(nearest, true);
}

// Does not check fxSlot itself; playEvent passes it through slotOk before each call.
void Cannon::clearActionParticle(int fxSlot, float minRemainLife, float maxRemainLife, bool detachParent, bool emitOff) {
    action_particles::Clear(curActionParticles, fxSlot, minRemainLife, maxRemainLife, detachParent, emitOff);
}
