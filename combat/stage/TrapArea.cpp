/*
 * Decides when an area may trigger, keeps the list of victims inside it and runs the authored
 * events around them. A victim first asks TrapCanBeTriggered, then calls onVictimEnter, which
 * lists it, spends one trigger and has it build its own record of the trap. onVictimExit undoes
 * both sides, the list entry first and the record after. The trigger limit and the waiting time
 * belong to the area, so all victims share them.
 */
#include "combat/stage/TrapArea.h"

#include <algorithm>

#include "combat/stage/TrapVictim.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/Instantiate.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "fx/unit/ParticleProgramme.h"

void Reflect(engine::EnumBuilder<TrapTypeEnum>& e) {
    e.Value("NONE", TrapTypeEnum::NONE)
        .Value("HP_DAMAGE", TrapTypeEnum::HP_DAMAGE)
        .Value("MODIFY_UNIT_ATTRIB", TrapTypeEnum::MODIFY_UNIT_ATTRIB)
        .Value("BUFF_UNIT", TrapTypeEnum::BUFF_UNIT)
        .Value("TELEPORT_ALL", TrapTypeEnum::TELEPORT_ALL)
        .Value("TELEPORT_ONE", TrapTypeEnum::TELEPORT_ONE)
        .Value("PRISON", TrapTypeEnum::PRISON)
        .Value("DAMAGE_ONCE", TrapTypeEnum::DAMAGE_ONCE);
}
BD_REGISTER_TYPE(TrapTypeEnum)

void TrapArea::Reflect(engine::TypeBuilder<TrapArea>& type) {
    // victimList, nextTriggerableTime and everTriggered are not registered here, as they are state
    // that builds up while the trap runs.
    type.Base<engine::Component>()
        .Field("victimLayerMask", &TrapArea::victimLayerMask)
        .Field("accmulateEffect", &TrapArea::accmulateEffect)
        .Field("triggerLimit", &TrapArea::triggerLimit)
        .Field("triggerInterval", &TrapArea::triggerInterval)
        .Field("affectSideId", &TrapArea::affectSideId)
        .Field("affectOtherSideId", &TrapArea::affectOtherSideId)
        .Field("affectPlayerOnly", &TrapArea::affectPlayerOnly)
        .Field("trapType", &TrapArea::trapType)
        .Field("para1", &TrapArea::para1)
        .Field("para2", &TrapArea::para2)
        .Field("para3", &TrapArea::para3)
        .Field("paraUnitAttribModifers", &TrapArea::paraUnitAttribModifers)
        .Field("posMarker", &TrapArea::posMarker)
        .Field("paraPrefab", &TrapArea::paraPrefab)
        .Field("paraVector", &TrapArea::paraVector)
        .Field("triggerSound", &TrapArea::triggerSound)
        .Field("playerOnlySound", &TrapArea::playerOnlySound)
        .Field("triggerInstantiatePrefab", &TrapArea::triggerInstantiatePrefab)
        .Field("triggerFirstEnterEvent", &TrapArea::triggerFirstEnterEvent)
        .Field("triggerLastExitEvent", &TrapArea::triggerLastExitEvent)
        .Field("triggerVictimEnterEvent", &TrapArea::triggerVictimEnterEvent)
        .Field("triggerVictimExitEvent", &TrapArea::triggerVictimExitEvent)
        .Field("delayedTriggerTime", &TrapArea::delayedTriggerTime)
        .Field("delayedTriggerEvent", &TrapArea::delayedTriggerEvent)
        .Field("triggerLimitZeroEvent", &TrapArea::triggerLimitZeroEvent)
        .Method("DestroyTrap", &TrapArea::DestroyTrap)
        .Method("WakeUpRigidbody", &TrapArea::WakeUpRigidbody)
        .Method("setEverTriggered", static_cast<void (TrapArea::*)()>(&TrapArea::setEverTriggered))
        .Method("invokeDelayedTriggerEvent", &TrapArea::invokeDelayedTriggerEvent)
        .Method("unfreezePrison", &TrapArea::unfreezePrison);
}
BD_REGISTER_TYPE(TrapArea)

TrapArea* TrapArea::getTrapArea(const engine::Collider* collider) {
    return collider ? collider->gameObject()->GetComponent<TrapArea>() : nullptr;
}

bool TrapArea::hasVictim(const TrapVictim* victim) const {
    return std::find(victimList.begin(), victimList.end(), victim) != victimList.end();
}

// The area's own limits come first, then the victim has its say. With an interval of 2, a trigger
// at time 10 turns away every victim until time 12. A negative limit passes the zero test and is
// not counted down.
bool TrapArea::TrapCanBeTriggered(TrapVictim* victim) {
    if (triggerLimit == 0 || engine::Time::time() < nextTriggerableTime) return false;
    return victim->internal_trapCanBeTriggered(this);
}

void TrapArea::onVictimEnter(TrapVictim* victim) {
    // Kept from before the countdown so that the last line can tell a step from 1 to 0 from a
    // limit that was already 0.
    const int32_t oldLimit = triggerLimit;
    if (!hasVictim(victim)) victimList.push_back(victim);
    if (triggerLimit > 0) --triggerLimit;
    everTriggered = true;
    nextTriggerableTime = engine::Time::time() + triggerInterval;
    // The size is tested after the victim joined, so 1 means that the area was empty before or
    // that its sole victim triggered it again.
    if (victimList.size() == 1) triggerFirstEnterEvent.Invoke();
    // The string is the name under which Reflect registers the method, so the two must change
    // together. Each trigger schedules its own call.
    if (!delayedTriggerEvent.BoundListeners().empty()) Invoke("invokeDelayedTriggerEvent", delayedTriggerTime);
    // The template's local pose is read as an offset from the trap. With an unrotated, unscaled
    // trap at (5, 0, 0) and a template at local (0, 1, 0), the copy appears at (5, 1, 0).
    if (engine::Transform* tmpl = triggerInstantiatePrefab.Get())
        engine::Instantiate(tmpl->gameObject(), transform()->TransformPoint(tmpl->localPosition()),
                            transform()->rotation() * tmpl->localRotation());
    // A victim that already holds a record of this trap is not entered twice, which would start
    // the effect again and leave a second record behind.
    if (!victim->record(this)) {
        victim->onTrapEnter(this);
        triggerVictimEnterEvent.Invoke(victim);
    }
    if (oldLimit == 1 && triggerLimit == 0) triggerLimitZeroEvent.Invoke();
}

void TrapArea::onVictimExit(TrapVictim* victim) {
    // The victim leaves the list before its callbacks run, so an exit event that looks at the list
    // no longer finds it.
    victimList.erase(std::remove(victimList.begin(), victimList.end(), victim), victimList.end());
    if (victim->record(this)) {
        victim->onTrapExit(this);
        triggerVictimExitEvent.Invoke(victim);
    }
    if (victimList.empty()) triggerLastExitEvent.Invoke();
}

void TrapArea::unfreezePrison() {
    // The clip starts only when nothing is playing, so quick repeated attempts do not restart it,
    // while the programme moves on at each attempt: a para2 of 1500 advances it by 1.5 s.
    if (auto* anim = gameObject()->GetComponent<engine::Animation>())
        if (!anim->isPlaying()) anim->Play("Hit");
    if (auto* programme = gameObject()->GetComponent<ParticleProgramme>())
        programme->TimeWarp(static_cast<float>(para2) / 1000.0f);
}

void TrapArea::DestroyTrap() { engine::Object::Destroy(gameObject()); }

void TrapArea::WakeUpRigidbody() {
    if (auto* body = gameObject()->GetComponent<engine::Rigidbody>()) body->WakeUp();
}

void TrapArea::setEverTriggered() { everTriggered = true; }

void TrapArea::invokeDelayedTriggerEvent() { delayedTriggerEvent.Invoke(); }

void TrapArea::OnCreated() { nextTriggerableTime = 0; }

void TrapArea::OnDestroyed() {
    // onVictimExit erases from victimList, so the loop walks a copy to keep its iterators valid.
    const std::vector<TrapVictim*> victims = victimList;
    for (TrapVictim* v : victims)
        if (v->IsAlive()) onVictimExit(v);
    victimList.clear();
}
