#pragma once
// ParticleProgramme — an effect object's authored programme: action lists
// run before the first frame (start, then enable), whenever the component is
// enabled or disabled again, by Destroy(), and a timeline of timed events
// counted in game time from startTime, optionally looping.
//
// The timeline: each pass runs, in array order, every event whose time lies
// between nextEventTime (inclusive) and the time elapsed now (inclusive), and
// keeps the earliest time still ahead as the next pass's lower bound; the
// timer is the engine's delayed self-call of "timerHandler". Events of equal
// time run together in array order; an unsorted list still runs each event
// at its own time; an event below −1 s never runs. A looping timeline whose
// last event has run restarts at once (a delay of 0) and counts from then.
//
// TimeWarp(s) moves startTime back by s and runs timerHandler at once: every
// event of the skipped span runs now and the timeline goes on from the new
// position. A call pending before the warp is not cancelled; it finds no
// event due twice. Disabling leaves the pending call armed.
//
// Actions that miss a target, an emitter, a clip or a callback entry do
// nothing (the rest of the list still runs); action values outside the
// enumeration do nothing. Destroy() is the authored destroy list: the
// engine's own destruction does not run it.

#include <cstdint>
#include <vector>

#include "engine/core/events/BoundEvent.h"
#include "engine/content/assets/Asset.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/render/ParticleSystem.h"

class ParticleProgramme : public engine::Component {
    BD_REFLECT_OBJECT(ParticleProgramme)
public:
    enum class ActionEnum : int32_t {
        NONE = 0, DESTROY = 1, DESTROY_IF_NOCHILD = 2, EMIT_ON = 3, EMIT_OFF = 4, EMIT_OFF_IF_NOCHILD = 5,
        ATTACH_CHILD = 6, DETACH_CHILD = 7, ACTIVATE = 8, DEACTIVATE = 9, ENABLE_BEHAVIOURS = 10,
        DISABLE_BEHAVIOURS = 11, ENABLE_SCRIPTS = 12, DISABLE_SCRIPTS = 13, ENABLE_COLLIDER = 14,
        DISABLE_COLLIDER = 15, ENABLE_RENDERERS = 16, DISABLE_RENDERERS = 17, PLAY_ANIMATION = 18,
        STOP_ANIMATION = 19, ACTIVATE_CHILDREN = 20, DEACTIVATE_CHILDREN = 21, ACTIVATE_RANDOM_CHILD = 22,
        INVOKE_KILN_EVENT_0 = 23, INVOKE_KILN_EVENT_1 = 24, INVOKE_KILN_EVENT_2 = 25, INVOKE_KILN_EVENT_3 = 26,
        SOUND_ONESHOT = 27, SOUND_ON = 28, SOUND_OFF = 29,
    };

    struct ProgrammeAction {
        BD_REFLECT_RECORD(ProgrammeAction)
        ActionEnum actionType = ActionEnum::NONE;
        engine::Ref<engine::Transform> targetTransform;          // acted on (several fall back to self)
        engine::Ref<engine::ParticleSystem> targetEmitter;       // first system of the emission actions
        engine::Ref<engine::ParticleSystem> targetParticleSystem;// second system of the emission actions
        int32_t para1 = 0;                                       // one-shot volume offset, percent
        float paraF = 0;                                         // delay of the destroy actions, seconds
        engine::Ref<engine::Asset> paraRef;                      // a clip, or (by name) an animation clip

        void execute(ParticleProgramme& programme) const;
    };

    struct ProgrammeEvent {
        BD_REFLECT_RECORD(ProgrammeEvent)
        float eventTime = 0;                  // seconds after startTime
        std::vector<ProgrammeAction> actions; // run in order

        void execute(ParticleProgramme& programme) const;
    };

    bool deactiveChildrenAtAwake = false;
    std::vector<ProgrammeAction> startAction;
    std::vector<ProgrammeEvent> timedEvents;  // need not be sorted
    std::vector<ProgrammeAction> destroyAction;
    std::vector<ProgrammeAction> enableAction;
    std::vector<ProgrammeAction> disableAction;
    bool looping = false;
    std::vector<engine::BoundEvent<>> kilnEventsNonParam;  // run by INVOKE_KILN_EVENT_0..3
    float startTime = 0;       // game time the timeline counts from
    float nextEventTime = -1;  // lower bound of the next pass
    bool startActionDone = false;

    void timerHandler();
    void TimeWarp(float incTime);
    void Destroy();
    float CurEventTime() const;

    // One timeline pass: runs the events with min <= time <= max, returns
    // the earliest time above max (the largest finite float when none).
    float process(float min, float max);

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;
};

void Reflect(engine::EnumBuilder<ParticleProgramme::ActionEnum>& e);
