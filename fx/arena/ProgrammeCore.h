#pragma once
// What the campaign's and the arena's particle programmes share: the action
// enumeration's values, the timeline pass and the actions that both copies
// perform alike (all but EMIT_ON, the animations and the sounds, which each
// copy does its own way). Each copy's action and event types have the same
// fields, so these are templates over them.

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/events/BoundEvent.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/random/Random.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/time/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace programme_core {

// The action names, in value order (NONE 0 to SOUND_OFF 29), the same in both copies.
inline const char* const kActionNames[] = {
    "NONE", "DESTROY", "DESTROY_IF_NOCHILD", "EMIT_ON", "EMIT_OFF", "EMIT_OFF_IF_NOCHILD", "ATTACH_CHILD",
    "DETACH_CHILD", "ACTIVATE", "DEACTIVATE", "ENABLE_BEHAVIOURS", "DISABLE_BEHAVIOURS", "ENABLE_SCRIPTS",
    "DISABLE_SCRIPTS", "ENABLE_COLLIDER", "DISABLE_COLLIDER", "ENABLE_RENDERERS", "DISABLE_RENDERERS",
    "PLAY_ANIMATION", "STOP_ANIMATION", "ACTIVATE_CHILDREN", "DEACTIVATE_CHILDREN", "ACTIVATE_RANDOM_CHILD",
    "INVOKE_KILN_EVENT_0", "INVOKE_KILN_EVENT_1", "INVOKE_KILN_EVENT_2", "INVOKE_KILN_EVENT_3",
    "SOUND_ONESHOT", "SOUND_ON", "SOUND_OFF",
};

// Lists the values into an enumeration's reflection, in order.
template <class Builder, class E>
void ReflectActions(Builder& e) {
    for (int i = 0; i < static_cast<int>(std::size(kActionNames)); ++i) e.Value(kActionNames[i], static_cast<E>(i));
}

// The fields of an action and of an event, reflected alike in both copies.
template <class T>
void ReflectAction(engine::TypeBuilder<T>& type) {
    type.Field("actionType", &T::actionType)
        .Field("targetTransform", &T::targetTransform)
        .Field("targetEmitter", &T::targetEmitter)
        .Field("targetParticleSystem", &T::targetParticleSystem)
        .Field("para1", &T::para1)
        .Field("paraF", &T::paraF)
        .Field("paraRef", &T::paraRef);
}

template <class T>
void ReflectEvent(engine::TypeBuilder<T>& type) {
    type.Field("eventTime", &T::eventTime).Field("actions", &T::actions);
}

inline bool HasChild(const engine::Transform* t) { return t->childCount() > 0; }

// A script is a component of the game's own, not one of the engine's.
inline bool IsScript(const engine::Component* c) {
    const std::string name = c->GetType() ? c->GetType()->FullName() : std::string();
    return name.rfind("engine::", 0) != 0;
}

template <class T>
void EnableAll(engine::GameObject* go, bool on) {
    for (T* c : go->GetComponents<T>()) c->SetEnabled(on);
}

inline void EnableComponents(engine::GameObject* go, bool on, bool scriptsOnly) {
    for (engine::Component* c : go->GetComponents<engine::Component>()) {
        if (dynamic_cast<engine::Transform*>(c)) continue;  // a transform is never switched off
        if (!scriptsOnly || IsScript(c)) c->SetEnabled(on);
    }
}

// Performs the actions both copies share; answers false for the ones the
// copy performs itself (EMIT_ON, the animations, the sounds). Values outside
// the list are handled, by doing nothing.
template <class ActionT>
bool RunShared(const ActionT& a, engine::Transform* self, std::vector<engine::BoundEvent<>>& kiln) {
    engine::Transform* target = a.targetTransform.Get();
    engine::Transform* targetOrSelf = target ? target : self;
    using E = decltype(a.actionType);
    const E type = a.actionType;
    switch (type) {
    case E::EMIT_ON: case E::PLAY_ANIMATION: case E::STOP_ANIMATION: case E::SOUND_ONESHOT: case E::SOUND_ON: case E::SOUND_OFF:
        return false;
    case E::DESTROY: engine::Object::Destroy(targetOrSelf->gameObject(), a.paraF); break;
    case E::DESTROY_IF_NOCHILD:
        if (!HasChild(targetOrSelf)) engine::Object::Destroy(targetOrSelf->gameObject(), a.paraF);
        break;
    case E::EMIT_OFF_IF_NOCHILD:
        if (HasChild(targetOrSelf)) break;
        [[fallthrough]];
    case E::EMIT_OFF:
        if (a.targetEmitter) a.targetEmitter->Stop();
        if (a.targetParticleSystem) a.targetParticleSystem->Stop();
        break;
    case E::ATTACH_CHILD:
        if (target) target->SetParent(self, true);
        break;
    case E::DETACH_CHILD:
        if (target) target->SetParent(nullptr, true);
        break;
    case E::ACTIVATE: case E::DEACTIVATE:
        if (target) target->gameObject()->SetActive(type == E::ACTIVATE);
        break;
    case E::ENABLE_BEHAVIOURS: case E::DISABLE_BEHAVIOURS:
        if (target) EnableComponents(target->gameObject(), type == E::ENABLE_BEHAVIOURS, false);
        break;
    case E::ENABLE_SCRIPTS: case E::DISABLE_SCRIPTS:
        if (target) EnableComponents(target->gameObject(), type == E::ENABLE_SCRIPTS, true);
        break;
    case E::ENABLE_COLLIDER: case E::DISABLE_COLLIDER:
        if (target) EnableAll<engine::Collider>(target->gameObject(), type == E::ENABLE_COLLIDER);
        break;
    case E::ENABLE_RENDERERS: case E::DISABLE_RENDERERS:
        if (target) EnableAll<engine::Renderer>(target->gameObject(), type == E::ENABLE_RENDERERS);
        break;
    case E::ACTIVATE_CHILDREN: case E::DEACTIVATE_CHILDREN:
        for (size_t i = targetOrSelf->childCount(); i-- > 0;)
            targetOrSelf->GetChild(i)->gameObject()->SetActive(type == E::ACTIVATE_CHILDREN);
        break;
    case E::ACTIVATE_RANDOM_CHILD:
        if (HasChild(targetOrSelf)) {
            const int index = engine::Random::Range(0, static_cast<int>(targetOrSelf->childCount()));
            targetOrSelf->GetChild(static_cast<size_t>(index))->gameObject()->SetActive(true);
        }
        break;
    case E::INVOKE_KILN_EVENT_0: case E::INVOKE_KILN_EVENT_1: case E::INVOKE_KILN_EVENT_2: case E::INVOKE_KILN_EVENT_3: {
        const size_t entry = static_cast<size_t>(static_cast<int>(type) - static_cast<int>(E::INVOKE_KILN_EVENT_0));
        if (entry < kiln.size()) kiln[entry].Invoke();
        break;
    }
    default: break;  // E::NONE and values outside the list
    }
    return true;
}

// Told of each action a programme of either copy runs, just before it runs:
// the programme and the action's value. One per Application (none at its
// start); the runner's effect demo reports the actions through it.
using ActionTrace = std::function<void(const engine::Component& programme, int action)>;
void SetActionTrace(ActionTrace trace);
void TraceAction(const engine::Component& programme, int action);

// Runs a list in order; indexed, since an action's callbacks may edit it.
template <class ActionT, class ProgrammeT>
void RunAll(const std::vector<ActionT>& actions, ProgrammeT& programme) {
    for (size_t i = 0; i < actions.size(); ++i) {
        TraceAction(programme, static_cast<int>(actions[i].actionType));
        actions[i].execute(programme);
    }
}

// One timeline pass: runs the events with min <= time <= max in array
// order, answers the earliest time above max (FLT_MAX when none is).
template <class EventT, class ProgrammeT>
float Process(const std::vector<EventT>& events, ProgrammeT& programme, float min, float max) {
    float result = FLT_MAX;
    for (size_t i = 0; i < events.size(); ++i) {
        const float at = events[i].eventTime;
        if (at < min) continue;
        if (at <= max)
            events[i].execute(programme);
        else if (at < result)
            result = at;
    }
    return result;
}

// The timeline's clock. startTime is a float: it is taken as the largest
// float not after the game clock, and the time since it is taken on the
// clock's double and rounded once. Two float times each rounded their own
// way made an event whose timer call came exactly at its time look a hair
// early, and it slipped to the next frame.
inline float Now() {
    const double now = engine::Time::timeAsDouble();
    const float rounded = static_cast<float>(now);
    return rounded > now ? std::nextafter(rounded, -FLT_MAX) : rounded;
}
inline float Since(float startTime) { return static_cast<float>(engine::Time::timeAsDouble() - startTime); }

// The timeline of a programme P (either copy): `lowest` is the copy's
// lower bound at each start of the timeline.
template <class P>
void Start(P& p, float lowest) {
    p.startTime = Now();
    p.nextEventTime = lowest;
    RunAll(p.startAction, p);
    p.startActionDone = true;
    RunAll(p.enableAction, p);
    p.nextEventTime = p.process(p.nextEventTime, Since(p.startTime));
    if (p.nextEventTime < FLT_MAX) p.Invoke("timerHandler", p.nextEventTime);
}

template <class P>
void Tick(P& p, float lowest) {
    const float elapsed = Since(p.startTime);
    const float next = p.process(p.nextEventTime, elapsed);
    p.nextEventTime = next;
    if (next < FLT_MAX) {
        p.Invoke("timerHandler", next - elapsed);
    } else if (p.looping) {
        p.startTime = Now();
        p.nextEventTime = lowest;
        p.Invoke("timerHandler", 0);
    }
}

// Deactivates every object below `root` (the root itself stays).
inline void DeactivateBelow(engine::Transform* root) {
    std::vector<engine::Transform*> below;
    for (size_t i = 0; i < root->childCount(); ++i) below.push_back(root->GetChild(i));
    for (size_t i = 0; i < below.size(); ++i)
        for (size_t c = 0; c < below[i]->childCount(); ++c) below.push_back(below[i]->GetChild(c));
    for (engine::Transform* t : below) t->gameObject()->SetActive(false);
}

}  // namespace programme_core
