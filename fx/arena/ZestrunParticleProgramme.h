#pragma once
// Zestrun::ParticleProgramme — the arena's particle programme: the same
// action lists and timeline as the campaign's ParticleProgramme, with these
// differences:
// - the timeline's lower bound starts (and restarts on a loop) at the lowest
//   finite float, so every event time counts;
// - restartOnEnable replays the whole timeline from 0 whenever the component
//   is enabled again (before its first start, enabling runs nothing);
// - disabling cancels the pending timer call;
// - EMIT_ON plays the emitter even when it already plays;
// - PLAY_ANIMATION with a name also plays the animator state of that name
//   (the target's animator, else the programme's own); STOP_ANIMATION needs
//   no animation on the programme's own object;
// - the sound actions ignore the campaign's settings: SOUND_ONESHOT needs a
//   source on the target (no fallback), SOUND_ON plays, SOUND_OFF stops.

#include <cstdint>
#include <vector>

#include "engine/content/assets/Asset.h"
#include "engine/core/events/BoundEvent.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/render/ParticleSystem.h"

namespace Zestrun {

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
        engine::Ref<engine::Transform> targetTransform;
        engine::Ref<engine::ParticleSystem> targetEmitter;
        engine::Ref<engine::ParticleSystem> targetParticleSystem;
        int32_t para1 = 0;
        float paraF = 0;
        engine::Ref<engine::Asset> paraRef;

        void execute(ParticleProgramme& programme) const;
    };

    struct ProgrammeEvent {
        BD_REFLECT_RECORD(ProgrammeEvent)
        float eventTime = 0;
        std::vector<ProgrammeAction> actions;

        void execute(ParticleProgramme& programme) const;
    };

    bool deactiveChildrenAtAwake = false;
    std::vector<ProgrammeAction> startAction;
    std::vector<ProgrammeEvent> timedEvents;
    std::vector<ProgrammeAction> destroyAction;
    std::vector<ProgrammeAction> enableAction;
    std::vector<ProgrammeAction> disableAction;
    bool looping = false;
    bool restartOnEnable = false;
    std::vector<engine::BoundEvent<>> kilnEventsNonParam;
    float startTime = 0;
    float nextEventTime = 0;
    bool startActionDone = false;

    void timerHandler();
    void TimeWarp(float incTime);
    void Destroy();
    float CurEventTime() const;
    float process(float min, float max);

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;
};

void Reflect(engine::EnumBuilder<ParticleProgramme::ActionEnum>& e);

}  // namespace Zestrun
