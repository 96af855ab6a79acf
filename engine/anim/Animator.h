#pragma once
// engine::Animator — plays an AnimatorController graph on its object:
// parameters set by game code drive transitions between states, each
// playing a clip; advanced in the frame's animation phase (AnimationModule).
//
// Rules it keeps:
// - Parameters are found by name or by HashOf(name) (zlib CRC-32 of the
//   UTF-8 name). An unknown parameter warns once per animator and name;
//   reading it gives 0 / false.
// - Each step: the current state's time (and the next state's, during a
//   transition) advances by delta × animator speed × state speed, where
//   delta is game time, or real time in UnscaledTime mode; events the step
//   passed fire in time order (ClipPlayback); a transition in progress
//   completes when its duration has passed; then the first transition that
//   holds (any-state ones first, never back into the current state) is
//   taken, consuming the triggers it tested; curves are written, blended by
//   the transition's progress. A non-looping clip holds its end while its
//   normalized time goes on counting past 1 (exit times read it).
// - Play(state, normalizedTime) jumps there at once, ending any transition.
// - Enabling (re-activation included) starts again from the default state
//   with the parameters at their defaults.
// - A disabled Animator, or one on an inactive object, does not advance.
// - An unknown state name in Play warns and returns false.
// - Update(seconds) runs one step at once, outside the animation phase, as
//   the phase's step would (Update(0) writes the current pose again).
// - A NaN or infinite speed or time counts as 0 and a huge one is held at
//   ±ClipPlayback::kMaxTime, with one warning per animator.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipPlayback.h"
#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

namespace engine {

enum class AnimatorUpdateMode : int32_t { Normal = 0, UnscaledTime = 2 };
void Reflect(EnumBuilder<AnimatorUpdateMode>& e);

// What an animator does while its renderers are out of view. Kept for game
// code: nothing is drawn headless, so the animation phase advances every
// animator alike.
enum class AnimatorCullingMode : int32_t { AlwaysAnimate = 0, CullUpdateTransforms = 1, CullCompletely = 2 };
void Reflect(EnumBuilder<AnimatorCullingMode>& e);

struct AnimatorStateInfo {
    int32_t shortNameHash = 0;  // HashOf the state's name
    int32_t tagHash = 0;        // HashOf its tag
    float normalizedTime = 0;   // time / clip length: loops count in the whole part
    float length = 0;           // the clip's length, seconds
    float speed = 1;            // the state's speed
    bool loop = false;          // its clip loops
    bool IsName(std::string_view name) const;
    bool IsTag(std::string_view tag) const;
};

class Animator : public Component {
    BD_REFLECT_OBJECT(Animator)
public:
    static int32_t HashOf(std::string_view name);
    static int32_t StringToHash(std::string_view name) { return HashOf(name); }

    AnimatorController* controller() const { return m_Controller.Get(); }
    // Sets the graph and starts at its default state. Called during the
    // animator's own step (by an animation event), it takes effect once
    // that step is over: the step ends on the graph it began with.
    void SetController(AnimatorController* controller);

    float GetFloat(std::string_view name) const { return GetFloat(HashOf(name)); }
    float GetFloat(int32_t hash) const;
    void SetFloat(std::string_view name, float v) { SetFloat(HashOf(name), v); }
    void SetFloat(int32_t hash, float v);
    int32_t GetInteger(std::string_view name) const { return GetInteger(HashOf(name)); }
    int32_t GetInteger(int32_t hash) const;
    void SetInteger(std::string_view name, int32_t v) { SetInteger(HashOf(name), v); }
    void SetInteger(int32_t hash, int32_t v);
    bool GetBool(std::string_view name) const { return GetBool(HashOf(name)); }
    bool GetBool(int32_t hash) const;
    void SetBool(std::string_view name, bool v) { SetBool(HashOf(name), v); }
    void SetBool(int32_t hash, bool v);
    void SetTrigger(std::string_view name) { SetTrigger(HashOf(name)); }
    void SetTrigger(int32_t hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(HashOf(name)); }
    void ResetTrigger(int32_t hash);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    // The destination during a transition; an empty info otherwise.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;

    bool Play(std::string_view state, int layer = -1, float normalizedTime = 0) {
        return Play(HashOf(state), layer, normalizedTime);
    }
    bool Play(int32_t stateHash, int layer = -1, float normalizedTime = 0);

    float speed() const { return m_Speed; }
    void SetSpeed(float s) { m_Speed = s; }

    AnimatorCullingMode cullingMode() const { return m_CullingMode; }
    void SetCullingMode(AnimatorCullingMode m) { m_CullingMode = m; }

    // The animation phase's step; `seconds` of game time (real time when unscaled).
    void Advance(float seconds);
    // Evaluates once now: one step of `deltaTime` seconds.
    void Update(float deltaTime) { Advance(deltaTime); }

    Ref<AnimatorController> m_Controller;                     // the graph
    float m_Speed = 1;                                        // time factor of the whole animator
    AnimatorUpdateMode m_UpdateMode = AnimatorUpdateMode::Normal;  // game time or real time
    AnimatorCullingMode m_CullingMode = AnimatorCullingMode::AlwaysAnimate;  // out-of-view behaviour (kept)

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    struct Slot {
        int state = -1;      // index in the graph; -1 none
        double time = 0;     // seconds, unwrapped
        bool fresh = false;  // first step: an event at the start fires
        ResolvedCurves curves;
    };
    struct Value {
        float f = 0;
        int32_t i = 0;
        bool b = false;
    };
    void Restart();
    int ParameterIndex(int32_t hash) const;
    void Warn(int32_t hash, const char* what) const;
    bool Holds(const AnimatorTransition& t, const Slot& source) const;
    void Take(const AnimatorTransition& t);
    bool StepSlot(Slot& slot, double seconds);
    AnimatorStateInfo InfoOf(const Slot& slot) const;
    bool StillGoing() const;

    std::vector<Value> m_Values;            // parameter values, graph order
    Slot m_Current;                         // the state playing
    Slot m_Next;                            // the destination while in transition
    float m_TransitionElapsed = 0;          // seconds of the transition gone
    float m_TransitionDuration = 0;         // seconds it lasts
    const AnimatorController* m_Started = nullptr;  // the graph the values belong to
    mutable std::set<int32_t> m_Warned;     // unknown names already warned about
    CurveMixer m_Mixer;                     // this step's curve values
    int m_Advancing = 0;                    // inside Advance (events may re-enter)
    bool m_ControllerPending = false;       // SetController during Advance, applied after it
    Ref<AnimatorController> m_PendingController;  // what it set
    bool m_WarnedTime = false;              // a time or speed out of bounds was reported
};

}  // namespace engine
