/*
 * Carries a fighter through creation, start, physics steps, switching off and on, and destruction.
 * onStartDone orders these: 0 is not started, 1 is starting and 2 is ready, and a physics step
 * does nothing before 2. A step runs the stats first, then the controller, then the expiry timers
 * and last the action, so an action works on what the controller decided in the same step. Target
 * calls are handed to the controller and character data comes from the stats; where one is absent,
 * the call does nothing or returns null or zero.
 */
#include "combat/unit/Unit.h"
#include "engine/core/app/StepProfile.h"

#include <algorithm>

#include "combat/actions/UnitActions.h"
#include "campaign/battle/Chest.h"
#include "campaign/battle/ChestInfo.h"
#include "combat/controller/UnitControllerBase.h"
#include "combat/parts/UnitPartChanger.h"
#include "fx/unit/UnitFootDust.h"
#include "fx/unit/UnitGemFXEffect.h"
#include "fx/unit/TrailMesh.h"
#include "combat/stats/UnitAttribCPN.h"
#include "combat/stats/UnitTeam.h"
#include "combat/data/IAttackedStatic.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/math/LayerMask.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Projector.h"
#include "profile/defs/CharInfo.h"

BD_REGISTER_TYPE(Unit)

engine::Static<std::vector<Unit*>> Unit::livingUnits;
// One bit for each layer on which a unit has started: layer 9 adds 512. onStart sets bits and
// nothing here clears them, so a layer stays accepted after its last unit is gone.
engine::Static<int32_t> Unit::allUnitsLayerMask{0};
// Empty until first asked for. An optional is used because 0 could be a real layer number and so
// cannot mean "not looked up yet".
engine::Static<std::optional<int>> Unit::bulletsLayerId;
engine::Static<std::optional<int>> Unit::npcBulletsLayerId;
engine::Static<std::set<std::string>> Unit::s_WarnedClips;

void Reflect(engine::EnumBuilder<ActionEnum>& e) {
    e.Value("NONE", ActionEnum::NONE)
        .Value("IDLE", ActionEnum::IDLE)
        .Value("DIE", ActionEnum::DIE)
        .Value("BEING_HIT", ActionEnum::BEING_HIT)
        .Value("WALK", ActionEnum::WALK)
        .Value("MELEE_ATTACK", ActionEnum::MELEE_ATTACK)
        .Value("SKILL_ATTACK", ActionEnum::SKILL_ATTACK)
        .Value("DASH_STEP", ActionEnum::DASH_STEP)
        .Value("SKILL_ATTACK_AI", ActionEnum::SKILL_ATTACK_AI)
        .Value("TRANSFORM", ActionEnum::TRANSFORM)
        .Value("ACTION_COUNT", ActionEnum::ACTION_COUNT);
}
BD_REGISTER_TYPE(ActionEnum)

void Reflect(engine::EnumBuilder<BufferedActionWindow>& e) {
    e.Value("CLOSED", BufferedActionWindow::CLOSED)
        .Value("BUFFER", BufferedActionWindow::BUFFER)
        .Value("PEND", BufferedActionWindow::PEND);
}
BD_REGISTER_TYPE(BufferedActionWindow)

void Reflect(engine::EnumBuilder<UnitDisplayModelType>& e) {
    e.Value("Normal", UnitDisplayModelType::Normal)
        .Value("Transform", UnitDisplayModelType::Transform)
        .Value("Count", UnitDisplayModelType::Count);
}
BD_REGISTER_TYPE(UnitDisplayModelType)

void Unit::Reflect(engine::TypeBuilder<Unit>& type) {
    // onDie is registered twice under one name, once without an argument and once taking the
    // killer as a component, which goes through onDieMessage.
    type.Base<engine::Component>()
        .Implements<IAttackedReferer>()
        .Implements<IAttacker>()
        .Implements<IAttacked>()
        .Implements<IPrizeClaimer>()
        .Field("damageTextPrefab", &Unit::damageTextPrefab)
        .Field("hitGroundEffectPrefab", &Unit::hitGroundEffectPrefab)
        .Field("explosionEffectPrefab", &Unit::explosionEffectPrefab)
        .Field("junkEffectPrefabArray", &Unit::junkEffectPrefabArray)
        .Field("readySkillInfo", &Unit::readySkillInfo)
        .Field("trailMeshPrefab", &Unit::trailMeshPrefab)
        .Field("chestPrefab", &Unit::chestPrefab)
        .Field("unitAttribComponent", &Unit::unitAttribComponent)
        .Field("partChangerComponent", &Unit::partChangerComponent)
        .Field("unitControllerComponent", &Unit::unitControllerComponent)
        .Field("unitFootDustComponent", &Unit::unitFootDustComponent)
        .Field("trapVictimComponent", &Unit::trapVictimComponent)
        .Field("unitGemFXEffectComponent", &Unit::unitGemFXEffectComponent)
        .Field("blobShadow", &Unit::blobShadow)
        .Field("faceDirArrow", &Unit::faceDirArrow)
        .Field("targetAnimationComponent", &Unit::targetAnimationComponent)
        .Field("sideId", &Unit::sideId)
        .Field("guestTarget", &Unit::guestTarget)
        .Method("onDie", static_cast<void (Unit::*)()>(&Unit::onDie))
        .Method("onDie", &Unit::onDieMessage);
}

Unit::Unit() = default;

// The unit owns its actions. An action object may sit in only one of these places at a time (the
// array, current, pending or buffered), otherwise it would be deleted twice here.
Unit::~Unit() {
    for (Action*& a : allocActionArray) delete a;
    delete curAction;
    delete pendingAction;
    delete bufferedAction;
}

int Unit::BulletsLayerId() {
    if (!bulletsLayerId->has_value()) *bulletsLayerId = engine::LayerMask::NameToLayer("Bullets");
    return **bulletsLayerId;
}

int Unit::NpcBulletsLayerId() {
    if (!npcBulletsLayerId->has_value()) *npcBulletsLayerId = engine::LayerMask::NameToLayer("NpcBullets");
    return **npcBulletsLayerId;
}

// Decided by the name of the unit's own layer, not by its tag or side: a unit on a layer not
// called UnitsPlayer gets the NPC bullet layer.
int Unit::bulletLayerOfUnit() const {
    return engine::LayerMask::LayerToName(gameObject()->layer()) == "UnitsPlayer" ? BulletsLayerId()
                                                                                  : NpcBulletsLayerId();
}

ChestInfo* Unit::DropList() const { return dropList.Get(); }
void Unit::SetDropList(ChestInfo* value) { dropList = value; }

void Unit::SetTargetable(bool value) {
    // The loss is announced before the flag changes, so code reached by the notice still reads the
    // old value. Passing false again announces again; passing true announces nothing.
    if (!value) IAttackedStatic::notifyTargetLost(this);
    targetable = value;
}

IUnitAttribCPN* Unit::UnitAttribComponent() const { return unitAttribComponent.Get(); }

CharInfo* Unit::charInfo() const {
    UnitAttribCPN* s = unitAttribComponent.Get();
    return s ? s->getCharInfo() : nullptr;
}

// Finds the unit behind a collider, trying the cheapest test first. Null, dead or unrelated
// colliders give null.
Unit* Unit::getUnit(engine::Collider* collider) {
    if (!collider || !collider->IsAlive()) return nullptr;
    engine::GameObject* go = collider->gameObject();
    // It is the collider's own layer that counts, so a collider on a child object is found only if
    // that child sits on a layer some unit has started on.
    if ((*allUnitsLayerMask & (1 << go->layer())) == 0) return nullptr;
    // Exact type first: dispersal and the crowded searches ask this for every
    // collider they overlap, and a type comparison is much cheaper than a
    // cast walking each component's hierarchy.
    if (Unit* u = go->GetComponentExact<Unit>()) return u;
    // Catches classes derived from Unit, which the exact lookup passes over.
    if (Unit* u = go->GetComponent<Unit>()) return u;
    // A collider on a child object carries no Unit itself; its rigidbody leads to the object that
    // does.
    if (engine::Rigidbody* body = collider->attachedRigidbody())
        if (Unit* u = body->gameObject()->GetComponent<Unit>()) return u;
    return nullptr;
}

// Compares instance ids rather than addresses, since an IAttacked pointer and a Unit pointer to
// the same object need not be equal under multiple inheritance.
bool Unit::Equals(const IAttacked* target) const { return target && target->GetInstanceID() == GetInstanceID(); }

bool Unit::isPlayer() const { return gameObject() && gameObject()->CompareTag("Player"); }

void Unit::setTarget(IAttacked* newTarget) {
    if (UnitControllerBase* c = unitControllerComponent.Get()) c->setTarget(newTarget);
}
IAttacked* Unit::getTarget() const {
    UnitControllerBase* c = unitControllerComponent.Get();
    return c ? c->getTarget() : nullptr;
}
void Unit::replaceTarget(IAttacked* oldTarget, IAttacked* newTarget) {
    if (UnitControllerBase* c = unitControllerComponent.Get()) c->replaceTarget(oldTarget, newTarget);
}
void Unit::onTargetLost(IAttacked* lostTarget) {
    if (UnitControllerBase* c = unitControllerComponent.Get()) c->onTargetLost(lostTarget);
}
// A killer that is null or not an IAttacker is passed on as a null attacker, so the death is still
// handled.
void Unit::onDieMessage(engine::Component* killer) { onDie(dynamic_cast<IAttacker*>(killer)); }

void Unit::onMakeDamage(IAttacked*, int damage) { damageHitEvent.Invoke(damage); }
void Unit::onKill(IAttacked* target) { killEvent.Invoke(target); }

engine::AudioSource* Unit::audioSource() const { return gameObject()->GetComponent<engine::AudioSource>(); }
engine::Rigidbody* Unit::rigidbody() const { return gameObject()->GetComponent<engine::Rigidbody>(); }

float Unit::bodyRadius() const {
    CharInfo* ci = charInfo();
    return ci ? ci->bodyRadius : 0.f;
}
float Unit::bodyHeight() const {
    CharInfo* ci = charInfo();
    return ci ? ci->bodyHeight : 0.f;
}
engine::Vector3 Unit::bodyCenter() const {
    // The point is local, so a body height of 3 gives (0, 1.5, 0) before the transform's rotation
    // and scale apply. Without a character definition the height is 0 and the result is the
    // object's origin.
    return transform()->TransformPoint(engine::Vector3(0, bodyHeight() * 0.5f, 0));
}

void Unit::OnCreated() {
    engine::GameObject* go = gameObject();
    characterController = go->GetComponent<engine::CharacterController>();
    // From here on a component is looked up only when its field is still empty, so a reference
    // already filled through the reflected fields is kept.
    if (!unitAttribComponent) unitAttribComponent = go->GetComponent<UnitAttribCPN>();
    if (!partChangerComponent) partChangerComponent = go->GetComponent<UnitPartChanger>();
    if (!unitControllerComponent) unitControllerComponent = go->GetComponent<UnitControllerBase>();
    if (!unitFootDustComponent) unitFootDustComponent = go->GetComponent<UnitFootDust>();
    // The trap-victim bookkeeping belongs to the traps, found by its
    // registered name so that units need no link to them.
    if (!trapVictimComponent)
        if (const engine::Type* t = engine::Reflection::FindType("UnitTrapVictim")) trapVictimComponent = go->GetComponent(*t);
    if (!unitGemFXEffectComponent) unitGemFXEffectComponent = go->GetComponent<UnitGemFXEffect>();
    // The pointers are overwritten without being deleted, so this has to run before the first
    // action is allocated.
    allocActionArray.fill(nullptr);
    targetByList.clear();
    refererList.clear();
    moveSpeedRatio = MOVE_SPEED_RATIO;
    moveSpeedAdd = 0;
    curUnitDisplayModelType = UnitDisplayModelType::Normal;
    prepareModelDoneState = 1;
    // Without stats or a character controller the unit cannot fight: it
    // stays inert (no start, no steps) and says which object is wrong.
    if (!unitAttribComponent || !characterController) {
        engine::Log::Error("Unit on " + DescribeForLog() + " has no " +
                           (!unitAttribComponent ? "stats component" : "character controller") +
                           "; the unit stays inert");
        // Start, enable, disable and physics steps all return early on this flag. OnDestroyed does
        // not check it, and its removals from the lists still run.
        m_Inert = true;
    }
}

void Unit::OnStarted() {
    if (m_Inert) return;
    // onStart may already have been called directly; the test keeps the unit from being registered
    // twice.
    if (onStartDone == 0) onStart();
}

void Unit::onStart() {
    // Set before anything else, so a call to OnStarted made while the start is under way does not
    // begin a second one.
    onStartDone = 1;
    engine::GameObject* go = gameObject();
    if (UnitAttribCPN* s = unitAttribComponent.Get()) {
        s->onStart();
        if (engine::Animation* anim = targetAnimationComponent.Get()) {
            // Walks the model's whole hierarchy with an explicit stack and gives every node the
            // unit's layer, so that a collider on the model passes the layer test in getUnit.
            std::vector<engine::Transform*> stack{anim->transform()};
            while (!stack.empty()) {
                engine::Transform* t = stack.back();
                stack.pop_back();
                t->gameObject()->SetLayer(go->layer());
                for (size_t i = 0; i < t->childCount(); ++i) stack.push_back(t->GetChild(i));
            }
        }
        CharInfo* ci = s->getCharInfo();
        if (ci && characterController) characterController->SetRadius(1);
        if (ci)
            if (auto* projector = go->GetComponentInChildren<engine::Projector>())
                projector->SetOrthographicSize(ci->bodyRadius);
    }
    *allUnitsLayerMask |= 1 << go->layer();
    // The unit becomes visible to others only after its stats have started. OnDestroyed undoes
    // both this entry and the target registration below.
    livingUnits->push_back(this);
    IAttackedStatic::registerLivingTarget(this, go->layer());
    targetable = true;
    // The controller starts after the registration, so it can already find its own unit among the
    // living ones.
    if (UnitControllerBase* c = unitControllerComponent.Get()) c->onStart();
    impactVelocity = engine::Vector3::zero;
    // Gives the unit an action to begin with before state 2 lets physics steps reach updateAction.
    setPendingAction(ActionEnum::IDLE);
    onStartDone = 2;
    // Switching off comes last, with the state already 2, so an OnDisabled that follows passes its
    // guard and makes the unit untargetable.
    if (inactiveOnStartDone) go->SetActive(false);
}

void Unit::OnEnabled() {
    // Being enabled before the start must do nothing, because onStart sets up the targeting and
    // the first action itself.
    if (onStartDone == 0 || m_Inert) return;
    switchDisplayModel(curUnitDisplayModelType);
    UnitAttribCPN* s = unitAttribComponent.Get();
    // Enabling does not simply restore targeting: a unit that died stays untargetable when its
    // object is switched back on.
    SetTargetable(s && !s->IsDead() && !s->IsInvisible());
    // A pending action is about to replace the current one, so its animation is the one to resume.
    Action* a = pendingAction ? pendingAction : curAction;
    if (a && targetAnimationComponent) {
        const std::string name = a->getAnimationName();
        if (!name.empty()) targetAnimationComponent->Play(name);
    }
    forceAcceptActionAfterDisable = true;
}

void Unit::OnDisabled() {
    if (onStartDone == 0 || m_Inert) return;
    SetTargetable(false);
}

static void EraseFrom(std::vector<Unit*>& list, Unit* u) { list.erase(std::remove(list.begin(), list.end(), u), list.end()); }

void Unit::OnDestroyed() {
    // Runs while the unit is still registered, so those who target it are told before it
    // disappears from the lists.
    SetTargetable(false);
    EraseFrom(*livingUnits, this);
    IAttackedStatic::unregisterLivingTarget(this);
    if (team) {
        team->Remove(this);
        // Dropping the pointer keeps a second call from removing the unit from the team again.
        team = nullptr;
    }
}

void Unit::OnPhysicsStep() {
    if (m_Inert || onStartDone != 2) return;
    const float now = engine::Time::time();
    // Cleared ahead of the calls below, so a value from the previous step does not carry over into
    // this one.
    walkGiven = false;
    if (UnitAttribCPN* s = unitAttribComponent.Get()) s->onUpdate();
    // A disabled controller skips only its own update; timers and actions go on.
    if (UnitControllerBase* c = unitControllerComponent.Get(); c && c->enabled()) {
        engine::StepProfile::Scope profile(engine::StepProfile::AI);
        c->onUpdate();
    }
    // Both times must have passed, because one flag and one attacker id serve both. With expiries
    // at 5.0 and 5.5, the protection is still kept at 5.2 and dropped on the first step after 5.5.
    if (protectAttackerFlag && now > protectSameAttackerExpireTime && now > protectOtherAttackExpireTime) {
        protectAttackerFlag = false;
        protectAttackerUnitInstId = 0;
    }
    if (painlessFlag && now > painlessExpireTime) painlessFlag = false;
    // A time of 0 means that no timed disabling is running. This comes before the test below, so a
    // unit whose control returns now acts in this same step.
    if (controlDisabledExpireTime > 0 && now >= controlDisabledExpireTime) updateControlDisabled();
    if (!controlDisabled) {
        engine::StepProfile::Scope profile(engine::StepProfile::Actions);
        updateAction();
    }
}

// Builds a log label such as "skill 'X' event #2 (...)" for the third entry of a list. A null
// skill is shown as '?', and without a skill or an event the event part is left out.
std::string Unit::describeEvent(const SkillInfo* skill, const SkillEvent* e) {
    std::string s = "skill '" + (skill ? skill->GetName() : std::string("?")) + "'";
    if (skill && e) {
        const auto& evs = skill->events;
        long idx = -1;
        // The event is matched by address, so it must be an element of the skill's own lists; a
        // copy gives #-1.
        for (size_t i = 0; i < evs.size(); ++i)
            if (&evs[i] == e) idx = static_cast<long>(i);
        // Bullet events are searched only when the main list has no match. Each list counts from
        // 0, so the number alone does not tell which list it came from.
        if (idx < 0)
            for (size_t i = 0; i < skill->bulletEvents.size(); ++i)
                if (&skill->bulletEvents[i] == e) idx = static_cast<long>(i);
        s += " event #" + std::to_string(idx) + " (" + engine::TypeOf<SkillEventEnum>()->EnumName(static_cast<int64_t>(e->skillEventType)) + ")";
    }
    return s;
}
