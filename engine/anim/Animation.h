#pragma once
// engine::Animation — the legacy clip player: named states over clips,
// played, cross-faded and stopped by game code, advanced in the frame's
// animation phase (AnimationModule).
//
// Rules it keeps:
// - Play(name) stops the other states of that state's layer at once and
//   gives it weight 1; a state already playing goes on from its time, a
//   stopped one starts at 0. Play() plays the default clip. An unknown name
//   warns and returns false.
// - CrossFade(name, length) fades the state in and every other playing
//   state of its layer out, linearly in weight over `length` seconds
//   (kDefaultCrossFade when not given); a state faded out to 0 stops.
// - Each step: time += game delta × speed; events passed fire in time order
//   (ClipPlayback); curves are written, blended by weight; a Once (or
//   Default/Clamp) clip that reaches its end fires its last events, writes
//   its end values and stops (time back to 0); ClampForever holds the end
//   and keeps playing; Loop and PingPong go round. A NaN or infinite time
//   or speed counts as 0 and a huge one is held at ±ClipPlayback::kMaxTime,
//   with one warning per Animation.
// - A disabled Animation, or one on an inactive object, does not advance.
// - An event may destroy, disable or deactivate the animation, quit, or
//   play and stop states: the step ends at once when the animation is no
//   longer active and enabled; a clip unloaded while playing stops its
//   state. States removed during a step are freed after it.
// - On enabling, with playAutomatically set, the default clip plays.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

namespace engine {

class Animation : public Component {
    BD_REFLECT_OBJECT(Animation)
public:
    // Seconds of a cross-fade that names no length.
    static constexpr float kDefaultCrossFade = 0.3f;

    Animation();
    ~Animation() override;

    bool Play();
    bool Play(const std::string& name);
    bool CrossFade(const std::string& name, float fadeLength = kDefaultCrossFade);
    // Stops every state (time back to 0), or one.
    void Stop();
    void Stop(const std::string& name);
    bool isPlaying() const;
    bool IsPlaying(const std::string& name) const;

    // The state of that name, or null.
    AnimationState* GetState(const std::string& name) const;
    AnimationState* operator[](const std::string& name) const { return GetState(name); }
    // States in the order they were added.
    std::vector<AnimationState*> states() const;
    int GetClipCount() const { return static_cast<int>(m_States.size()); }

    // Adds a state for `clip` under `name` (replacing a state of that name).
    void AddClip(AnimationClip* clip, const std::string& name);
    void RemoveClip(const std::string& name);
    // Gives the state `from` the name `to`, keeping its clip, time and
    // settings; a state already named `to` goes first. False (nothing
    // changed) when there is no state `from`.
    bool RenameState(const std::string& from, const std::string& to);

    AnimationClip* clip() const { return m_Clip.Get(); }
    void SetClip(AnimationClip* clip) { m_Clip = clip; }

    // The animation phase's step; `seconds` of game time.
    void Advance(float seconds);
    // Writes the curves of every enabled state at its current time, blended
    // by weight, now: no time passes, no event fires, nothing stops.
    void Sample();

    Ref<AnimationClip> m_Clip;                // the default clip
    std::vector<Ref<AnimationClip>> m_Clips;  // a state per clip, named after it
    bool m_PlayAutomatically = true;          // play the default clip when enabled
    WrapMode m_WrapMode = WrapMode::Default;  // states' wrap mode unless a state sets its own

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void EnsureStates();
    bool StillGoing() const;
    void StopState(AnimationState& s);
    std::vector<std::unique_ptr<AnimationState>> m_States;   // by insertion order
    std::vector<std::unique_ptr<AnimationState>> m_Removed;  // removed during a step, freed after it
    bool m_StatesMade = false;                               // states built from the clip fields
    int m_Advancing = 0;                                     // inside Advance (events may re-enter)
    CurveMixer m_Mixer;                                      // this step's curve values
    bool m_WarnedTime = false;                               // a time or speed out of bounds was reported
};

}  // namespace engine
