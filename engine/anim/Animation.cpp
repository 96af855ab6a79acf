/*
 * Plays animation clips on a game object, with one named state per clip holding its time, weight
 * and fade. States are built once from the clip fields; play and cross-fade calls then only switch
 * states on and set weights, and time moves in Advance. Advance steps the fades and clocks, fires
 * clip events, and gathers weighted curve values in a mixer that is written once at the end.
 * Events may change the state list in the middle of a step, so removed states are kept until the
 * outermost step finishes.
 */
#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/anim/AnimationModule.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(engine::Animation)

namespace engine {

// Only these four settings are registered. The states are not, so EnsureStates builds them from
// the clips.
void Animation::Reflect(TypeBuilder<Animation>& type) {
    type.Base<Component>()
        .Field("m_Clip", &Animation::m_Clip)
        .Field("m_Clips", &Animation::m_Clips)
        .Field("m_PlayAutomatically", &Animation::m_PlayAutomatically)
        .Field("m_WrapMode", &Animation::m_WrapMode);
}

Animation::Animation() = default;
Animation::~Animation() = default;

// Runs once. A name that already has a state is skipped, so a state added earlier by hand
// survives. AddClip appends to m_Clips only when the clip is not listed, so the loop over m_Clips
// never grows the vector it walks.
void Animation::EnsureStates() {
    if (m_StatesMade) return;
    m_StatesMade = true;
    for (const Ref<AnimationClip>& c : m_Clips)
        if (AnimationClip* clip = c.Get(); clip && !GetState(clip->GetName())) AddClip(clip, clip->GetName());
    if (AnimationClip* clip = m_Clip.Get(); clip && !GetState(clip->GetName())) AddClip(clip, clip->GetName());
}

void Animation::OnCreated() { EnsureStates(); }

void Animation::OnEnabled() {
    if (AnimationModule* m = Application::GetModule<AnimationModule>()) m->Join(this);
    if (m_PlayAutomatically && m_Clip) Play();
}

void Animation::OnDisabled() {
    if (AnimationModule* m = Application::GetModule<AnimationModule>()) m->Leave(this);
}

AnimationState* Animation::GetState(const std::string& name) const {
    for (const auto& s : m_States)
        if (s->m_Name == name) return s.get();
    return nullptr;
}

std::vector<AnimationState*> Animation::states() const {
    std::vector<AnimationState*> out;
    for (const auto& s : m_States) out.push_back(s.get());
    return out;
}

// Replaces any state of the same name and takes the component's wrap mode as it is at this moment.
void Animation::AddClip(AnimationClip* clip, const std::string& name) {
    if (!clip) {
        Log::Warning("Animation " + gameObject()->GetPath() + ": AddClip without a clip");
        return;
    }
    RemoveClip(name);
    auto state = std::make_unique<AnimationState>(name, clip);
    state->m_WrapMode = m_WrapMode;
    m_States.push_back(std::move(state));
    if (std::none_of(m_Clips.begin(), m_Clips.end(), [&](const Ref<AnimationClip>& c) { return c.Get() == clip; }))
        m_Clips.emplace_back(clip);
}

void Animation::RemoveClip(const std::string& name) {
    for (auto it = m_States.begin(); it != m_States.end(); ++it)
        if ((*it)->m_Name == name) {
            // Advance may still hold a reference to this state while its event runs, so the object
            // is parked instead of destroyed.
            if (m_Advancing) m_Removed.push_back(std::move(*it));
            m_States.erase(it);
            return;
        }
}

bool Animation::RenameState(const std::string& from, const std::string& to) {
    AnimationState* s = GetState(from);
    if (!s) return false;
    // Names stay unique: a state already called `to` is dropped first. With equal names that would
    // remove the state being renamed, hence the test.
    if (from != to) {
        RemoveClip(to);
        s->m_Name = to;
    }
    return true;
}

// Also rewinds, so a stopped state next plays from time 0.
void Animation::StopState(AnimationState& s) {
    s.m_Enabled = false;
    s.m_Fresh = false;
    s.m_Time = 0;
    s.m_Weight = 0;
    s.m_Fading = false;
}

bool Animation::Play() {
    EnsureStates();
    AnimationClip* clip = m_Clip.Get();
    if (!clip) {
        Log::Warning("Animation " + gameObject()->GetPath() + ": no default clip to play");
        return false;
    }
    return Play(clip->GetName());
}

bool Animation::Play(const std::string& name) {
    EnsureStates();
    AnimationState* target = GetState(name);
    if (!target || !target->clip()) {
        Log::Warning("Animation " + gameObject()->GetPath() + ": no state \"" + name + "\" to play");
        return false;
    }
    // Only states on the target's own layer are stopped; other layers play on.
    for (const auto& s : m_States)
        if (s.get() != target && s->m_Layer == target->m_Layer && s->m_Enabled) StopState(*s);
    target->SetEnabled(true);
    target->m_Weight = 1;
    target->m_Fading = false;
    return true;
}

bool Animation::CrossFade(const std::string& name, float fadeLength) {
    EnsureStates();
    AnimationState* target = GetState(name);
    if (!target || !target->clip()) {
        Log::Warning("Animation " + gameObject()->GetPath() + ": no state \"" + name + "\" to cross-fade to");
        return false;
    }
    // Written as a negation so that a NaN length also switches at once.
    if (!(fadeLength > 0)) return Play(name);
    auto fade = [&](AnimationState& s, float to) {
        s.m_Fading = true;
        // Starting from the current weight lets a new fade take over a running one without a jump:
        // a state caught at 0.4 goes on from 0.4.
        s.m_FadeFrom = s.m_Weight;
        s.m_FadeTo = to;
        s.m_FadeLength = fadeLength;
        s.m_FadeElapsed = 0;
    };
    for (const auto& s : m_States)
        if (s.get() != target && s->m_Layer == target->m_Layer && s->m_Enabled) fade(*s, 0);
    // A state that was off fades in from 0; one already playing keeps its time and weight.
    if (!target->m_Enabled) {
        target->SetEnabled(true);
        target->m_Weight = 0;
    }
    fade(*target, 1);
    return true;
}

void Animation::Stop() {
    for (const auto& s : m_States) StopState(*s);
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = GetState(name)) StopState(*s);
}

// A state fading out still counts until its fade ends.
bool Animation::isPlaying() const {
    return std::any_of(m_States.begin(), m_States.end(), [](const auto& s) { return s->m_Enabled; });
}

bool Animation::IsPlaying(const std::string& name) const {
    const AnimationState* s = GetState(name);
    return s && s->m_Enabled;
}

bool Animation::StillGoing() const {
    return IsAlive() && isActiveAndEnabled() && !Application::isQuitting() && !Application::hasQuit();
}

void Animation::Advance(float seconds) {
    ++m_Advancing;
    // Runs on every way out, early returns included. Only the outermost step frees the parked
    // states, since an event may start a nested one.
    struct Done {
        Animation& a;
        ~Done() {
            if (--a.m_Advancing == 0) a.m_Removed.clear();
        }
    } done{*this};
    m_Mixer.Clear();
    const Ref<Animation> self(this);
    GameObject* object = gameObject();
    // By index: an event may add or remove states.
    for (size_t i = 0; i < m_States.size(); ++i) {
        AnimationState& s = *m_States[i];
        if (!s.m_Enabled) continue;
        AnimationClip* clip = s.m_Clip.Get();
        if (!clip) {  // unloaded while playing
            StopState(s);
            continue;
        }
        if (s.m_Fading) {
            s.m_FadeElapsed += seconds;
            // Fading from 1 to 0 over 0.5 s, 0.125 s in, gives t = 0.25 and weight 0.75. A state
            // that reaches 0 is stopped and adds nothing to this step.
            const float t = s.m_FadeLength > 0 ? std::min(1.0f, s.m_FadeElapsed / s.m_FadeLength) : 1.0f;
            s.m_Weight = s.m_FadeFrom + (s.m_FadeTo - s.m_FadeFrom) * t;
            if (t >= 1.0f) {
                s.m_Fading = false;
                if (s.m_FadeTo <= 0) {
                    StopState(s);
                    continue;
                }
            }
        }
        const WrapMode wrap = s.wrapMode();
        const double from = ClipPlayback::SafeTime(s.m_Time, m_WarnedTime, "Animation", *this);
        double to = ClipPlayback::SafeTime(from + static_cast<double>(seconds) * s.m_Speed, m_WarnedTime, "Animation", *this);
        const double len = clip->length();
        // Decided before the clamp below. With length 2, time 1.9 and a step of 0.2, `to` is 2.1,
        // so the state ends and its time becomes 2. Loop and PingPong times keep growing, and
        // LocalTime maps them into the clip.
        const bool ends = (wrap == WrapMode::Once || wrap == WrapMode::Default) && to >= len;
        if (!(wrap == WrapMode::Loop || wrap == WrapMode::PingPong)) to = std::min(to, len);
        const bool fresh = s.m_Fresh;
        s.m_Fresh = false;
        // Stored before the events fire, so a time set by an event is kept and is the one sampled
        // below.
        s.m_Time = to;
        // `self` is tested first because StillGoing reads this component. On a false result the
        // step is dropped without writing the mixer.
        if (!ClipPlayback::FireEvents(*clip, wrap, from, to, fresh, object, [&] { return self && StillGoing(); }))
            return;
        if (i >= m_States.size() || m_States[i].get() != &s) {
            // At index 0 this wraps around, and the loop's ++i brings it back to 0.
            --i;  // the state was removed; look at the one now here
            continue;
        }
        if (!s.m_Clip) {  // freed by an event
            StopState(s);
            continue;
        }
        if (!s.m_Enabled) continue;  // stopped by an event
        if (!clip->m_Curves.empty()) {
            s.m_Curves.Refresh(*clip, object);
            const float local = ClipPlayback::LocalTime(*clip, wrap, s.m_Time);
            for (size_t c = 0; c < clip->m_Curves.size(); ++c)
                if (s.m_Curves.fields[c].valid())
                    m_Mixer.Add(s.m_Curves.fields[c], clip->m_Curves[c].curve.Evaluate(local), s.m_Weight, &s);
        }
        // Stopped only after its curves were mixed, so the clip's last pose is still written.
        if (ends) StopState(s);
    }
    m_Mixer.Write();
}

// Applies the enabled states at their present times and weights; no time passes, no fade moves and
// no event fires.
void Animation::Sample() {
    EnsureStates();
    CurveMixer mixer;  // its own: a sample from inside a step leaves the step's values alone
    GameObject* object = gameObject();
    for (const std::unique_ptr<AnimationState>& state : m_States) {
        AnimationState& s = *state;
        AnimationClip* clip = s.m_Clip.Get();
        if (!s.m_Enabled || !clip || clip->m_Curves.empty()) continue;
        s.m_Curves.Refresh(*clip, object);
        const float local = ClipPlayback::LocalTime(*clip, s.wrapMode(), s.m_Time);
        for (size_t c = 0; c < clip->m_Curves.size(); ++c)
            if (s.m_Curves.fields[c].valid())
                mixer.Add(s.m_Curves.fields[c], clip->m_Curves[c].curve.Evaluate(local), s.m_Weight, &s);
    }
    mixer.Write();
}

}  // namespace engine
