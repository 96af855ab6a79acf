/*
 * Runs an animator's state graph. Each Advance steps the current state, and during a transition
 * the next one too, then looks for a new transition if none is running, and last writes the
 * blended curves. m_Started is the graph that the slots and m_Values were built for; when it
 * differs from m_Controller, which can also be set directly, Restart has to rebuild them before
 * they are used. Events fired during a step can call back into this class, so Advance checks after
 * each slot whether it may go on.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationModule.h"
#include "engine/anim/AnimatorHash.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(engine::AnimatorUpdateMode)
BD_REGISTER_TYPE(engine::AnimatorCullingMode)
BD_REGISTER_TYPE(engine::Animator)

namespace engine {

void Reflect(EnumBuilder<AnimatorUpdateMode>& e) {
    e.Value("Normal", AnimatorUpdateMode::Normal).Value("UnscaledTime", AnimatorUpdateMode::UnscaledTime);
}

void Reflect(EnumBuilder<AnimatorCullingMode>& e) {
    e.Value("AlwaysAnimate", AnimatorCullingMode::AlwaysAnimate)
        .Value("CullUpdateTransforms", AnimatorCullingMode::CullUpdateTransforms)
        .Value("CullCompletely", AnimatorCullingMode::CullCompletely);
}

void Animator::Reflect(TypeBuilder<Animator>& type) {
    type.Base<Component>()
        .Field("m_Controller", &Animator::m_Controller)
        .Field("m_Speed", &Animator::m_Speed)
        .Field("m_UpdateMode", &Animator::m_UpdateMode)
        .Field("m_CullingMode", &Animator::m_CullingMode);
}

int32_t Animator::HashOf(std::string_view name) { return AnimatorHashOf(name); }

bool AnimatorStateInfo::IsName(std::string_view name) const { return shortNameHash == AnimatorHashOf(name); }
bool AnimatorStateInfo::IsTag(std::string_view tag) const { return tagHash == AnimatorHashOf(tag); }

void Animator::OnEnabled() {
    if (AnimationModule* m = Application::GetModule<AnimationModule>()) m->Join(this);
    // Every enabling begins anew: default state, default parameter values, no transition.
    Restart();
}

void Animator::OnDisabled() {
    if (AnimationModule* m = Application::GetModule<AnimationModule>()) m->Leave(this);
}

void Animator::SetController(AnimatorController* controller) {
    // Restarting now would replace the slots and values that the running step still uses. The
    // graph is kept until the outermost Advance ends; if several are set, the last one counts.
    if (m_Advancing > 0) {
        m_ControllerPending = true;
        m_PendingController = controller;
        return;
    }
    m_Controller = controller;
    Restart();
}

void Animator::Restart() {
    const AnimatorController* g = m_Controller.Get();
    // Set before the early return, so that a null or empty graph also counts as started and
    // Advance does not restart on each frame.
    m_Started = g;
    m_Values.clear();
    m_Current = Slot{};
    m_Next = Slot{};
    m_TransitionElapsed = m_TransitionDuration = 0;
    if (!g || g->m_States.empty()) return;
    // m_Values runs parallel to m_Parameters, so an index from FindParameter serves both.
    for (const AnimatorParameter& p : g->m_Parameters) m_Values.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    m_Current.state = g->defaultStateIndex();
    m_Current.fresh = true;
}

int Animator::ParameterIndex(int32_t hash) const {
    const AnimatorController* g = m_Controller.Get();
    // After a direct change of m_Controller, an index into the new graph would not fit the old
    // m_Values. Until the restart, getters give 0 or false and setters do nothing.
    if (!g || g != m_Started) return -1;
    const int i = g->FindParameter(hash);
    if (i < 0) Warn(hash, "parameter");
    return i;
}

void Animator::Warn(int32_t hash, const char* what) const {
    // One warning per hash and animator. Parameters and states share the set, so a hash reported
    // as one is not reported again as the other.
    if (!m_Warned.insert(hash).second) return;
    Log::Warning("Animator " + gameObject()->GetPath() + ": no " + what + " with hash " + std::to_string(hash));
}

float Animator::GetFloat(int32_t hash) const {
    const int i = ParameterIndex(hash);
    return i < 0 ? 0.0f : m_Values[static_cast<size_t>(i)].f;
}
void Animator::SetFloat(int32_t hash, float v) {
    if (const int i = ParameterIndex(hash); i >= 0) m_Values[static_cast<size_t>(i)].f = v;
}
int32_t Animator::GetInteger(int32_t hash) const {
    const int i = ParameterIndex(hash);
    return i < 0 ? 0 : m_Values[static_cast<size_t>(i)].i;
}
void Animator::SetInteger(int32_t hash, int32_t v) {
    if (const int i = ParameterIndex(hash); i >= 0) m_Values[static_cast<size_t>(i)].i = v;
}
bool Animator::GetBool(int32_t hash) const {
    const int i = ParameterIndex(hash);
    return i >= 0 && m_Values[static_cast<size_t>(i)].b;
}
void Animator::SetBool(int32_t hash, bool v) {
    if (const int i = ParameterIndex(hash); i >= 0) m_Values[static_cast<size_t>(i)].b = v;
}
// A trigger is a bool that stays set until a transition with a condition on it is taken, or until
// it is reset.
void Animator::SetTrigger(int32_t hash) { SetBool(hash, true); }
void Animator::ResetTrigger(int32_t hash) { SetBool(hash, false); }

AnimatorStateInfo Animator::InfoOf(const Slot& slot) const {
    AnimatorStateInfo info;
    const AnimatorController* g = m_Controller.Get();
    if (!g || slot.state < 0 || static_cast<size_t>(slot.state) >= g->m_States.size()) return info;
    const AnimatorState& s = g->m_States[static_cast<size_t>(slot.state)];
    info.shortNameHash = g->stateHash(slot.state);
    info.tagHash = AnimatorHashOf(s.tag);
    info.speed = s.speed;
    if (const AnimationClip* clip = s.clip.Get()) {
        info.length = clip->length();
        info.loop = clip->isLooping();
        // Counts loops as well: 5 s into a 2 s clip gives 2.5.
        info.normalizedTime = info.length > 0 ? static_cast<float>(slot.time / info.length) : 0.0f;
    }
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const { return InfoOf(m_Current); }
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int) const { return InfoOf(m_Next); }
bool Animator::IsInTransition(int) const { return m_Next.state >= 0; }

bool Animator::Play(int32_t stateHash, int, float normalizedTime) {
    const AnimatorController* g = m_Controller.Get();
    // Brings slots and values in line with the graph first; otherwise the next Advance would
    // restart and lose the state chosen here.
    if (g != m_Started) Restart();
    const int i = g ? g->FindState(stateHash) : -1;
    // An unknown state leaves the current state and a running transition as they are.
    if (i < 0) {
        Warn(stateHash, "state");
        return false;
    }
    m_Current = Slot{};
    m_Current.state = i;
    const AnimationClip* clip = g->m_States[static_cast<size_t>(i)].clip.Get();
    // The start is a fraction of the clip: 0.5 of a 4 s clip starts at 2 s.
    m_Current.time = clip ? static_cast<double>(normalizedTime) * clip->length() : 0.0;
    m_Current.fresh = true;
    m_Next = Slot{};
    m_TransitionElapsed = m_TransitionDuration = 0;
    return true;
}

bool Animator::Holds(const AnimatorTransition& t, const Slot& source) const {
    const AnimatorController* g = m_Started;
    // Compared with the unwrapped time, so an exit time of 0.75 is still met in later loops, and
    // one of 2.5 waits for two and a half rounds.
    if (t.hasExitTime && InfoOf(source).normalizedTime < t.exitTime) return false;
    // All conditions must hold; with none, the exit time decides alone. A condition on an unknown
    // parameter blocks the transition.
    for (const AnimatorCondition& c : t.conditions) {
        const int p = g->FindParameter(AnimatorHashOf(c.parameter));
        if (p < 0) return false;
        const Value& v = m_Values[static_cast<size_t>(p)];
        const bool isInt = g->m_Parameters[static_cast<size_t>(p)].type == AnimatorControllerParameterType::Int;
        const float number = isInt ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = v.b; break;
            case AnimatorConditionMode::IfNot: ok = !v.b; break;
            case AnimatorConditionMode::Greater: ok = number > c.threshold; break;
            case AnimatorConditionMode::Less: ok = number < c.threshold; break;
            // The threshold loses its fraction: 2.7 tests for 2.
            case AnimatorConditionMode::Equals: ok = v.i == static_cast<int32_t>(c.threshold); break;
            case AnimatorConditionMode::NotEqual: ok = v.i != static_cast<int32_t>(c.threshold); break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Take(const AnimatorTransition& t) {
    const AnimatorController* g = m_Started;
    // Uses up the triggers this transition names, so that one SetTrigger does not drive a second
    // transition. Other triggers stay set.
    for (const AnimatorCondition& c : t.conditions) {
        const int p = g->FindParameter(AnimatorHashOf(c.parameter));
        if (p >= 0 && g->m_Parameters[static_cast<size_t>(p)].type == AnimatorControllerParameterType::Trigger)
            m_Values[static_cast<size_t>(p)].b = false;
    }
    Slot next;
    next.state = g->FindState(AnimatorHashOf(t.destination));
    next.fresh = true;
    // Without a duration the switch is immediate. Otherwise both slots play on until Advance sees
    // the time used up.
    if (t.duration <= 0) {
        m_Current = std::move(next);
        m_Next = Slot{};
        m_TransitionElapsed = m_TransitionDuration = 0;
        return;
    }
    m_Next = std::move(next);
    m_TransitionElapsed = 0;
    m_TransitionDuration = t.duration;
}

bool Animator::StillGoing() const {
    return IsAlive() && isActiveAndEnabled() && !Application::isQuitting() && !Application::hasQuit();
}

bool Animator::StepSlot(Slot& slot, double seconds) {
    const AnimatorController* g = m_Started;
    const AnimatorState& s = g->m_States[static_cast<size_t>(slot.state)];
    const double from = ClipPlayback::SafeTime(slot.time, m_WarnedTime, "Animator", *this);
    slot.time = ClipPlayback::SafeTime(from + seconds * s.speed, m_WarnedTime, "Animator", *this);
    const bool fresh = slot.fresh;
    // Cleared before the events fire: an event may call Play, which marks the slot fresh for its
    // new start, and clearing it afterwards would lose that mark.
    slot.fresh = false;
    AnimationClip* clip = s.clip.Get();
    if (!clip) return true;
    const WrapMode wrap = clip->isLooping() ? clip->wrapMode() : WrapMode::Once;
    const double len = clip->length();
    // A clip that does not loop fires events only up to its end, while slot.time runs on so that
    // exit times above 1 can be reached. With a length of 2, a step from 1.9 to 2.3 covers 1.9 to
    // 2, and the next one covers 2 to 2.
    const double a = clip->isLooping() ? from : std::min(from, len);
    const double b = clip->isLooping() ? slot.time : std::min(slot.time, len);
    // An event may destroy this animator, so the reference is tested before StillGoing reads any
    // member.
    const Ref<Animator> self(this);
    return ClipPlayback::FireEvents(*clip, wrap, a, b, fresh, gameObject(), [&] { return self && StillGoing(); });
}

void Animator::Advance(float seconds) {
    // A graph set by an event of this step is put in place once it is over
    // (unless the animator went with it).
    ++m_Advancing;
    struct Done {
        Animator& a;
        Ref<Animator> self;
        ~Done() {
            // Runs on every way out of Advance. self is tested first because a may be gone by
            // then, and only the outermost step applies the graph; with the counter at 0,
            // SetController no longer defers it.
            if (!self || --a.m_Advancing > 0 || !a.m_ControllerPending) return;
            a.m_ControllerPending = false;
            a.SetController(a.m_PendingController.Get());
            a.m_PendingController = nullptr;
        }
    } done{*this, Ref<Animator>(this)};
    const AnimatorController* g = m_Controller.Get();
    if (g != m_Started) Restart();
    if (!g || m_Current.state < 0) return;
    const Ref<AnimatorController> graph(const_cast<AnimatorController*>(g));
    double dt = static_cast<double>(seconds) * m_Speed;
    if (!std::isfinite(dt)) dt = ClipPlayback::SafeTime(dt, m_WarnedTime, "Animator", *this);
    // An event that restarted the animator on another graph (its field set
    // directly, then Play) ends the step.
    const auto goOn = [&] { return graph && m_Started == g; };
    if (!StepSlot(m_Current, dt) || !goOn()) return;
    // Read after the current slot's events, so a Play from one of them, which clears m_Next, also
    // ends the transition here.
    if (m_Next.state >= 0) {
        if (!StepSlot(m_Next, dt) || !goOn()) return;
        // The absolute value lets a transition go forward even when a negative speed plays the
        // clips backwards.
        m_TransitionElapsed += static_cast<float>(std::fabs(dt));
        if (m_TransitionElapsed >= m_TransitionDuration) {
            // The next slot moves over with its time and resolved curves, so its clip goes on
            // without a jump.
            m_Current = std::move(m_Next);
            m_Next = Slot{};
            m_TransitionElapsed = m_TransitionDuration = 0;
        }
    }
    // A running transition is not interrupted, but one that has just ended can be followed by
    // another in the same step.
    if (m_Next.state < 0) {
        const AnimatorTransition* chosen = nullptr;
        // Any-state transitions come before the state's own, and the first that holds wins. Those
        // leading to the current state are skipped, or a bool left on would restart it again and
        // again.
        for (const AnimatorTransition& t : g->m_AnyStateTransitions)
            if (g->FindState(AnimatorHashOf(t.destination)) != m_Current.state && Holds(t, m_Current)) {
                chosen = &t;
                break;
            }
        if (!chosen)
            for (const AnimatorTransition& t : g->m_States[static_cast<size_t>(m_Current.state)].transitions)
                if (Holds(t, m_Current)) {
                    chosen = &t;
                    break;
                }
        if (chosen) Take(*chosen);
    }
    // Curves: the current state, and the next one by the transition's progress.
    m_Mixer.Clear();
    // For example, 0.1 s into a 0.25 s transition w is 0.4, so the current state weighs 0.6. A
    // transition taken in this step starts at 0.
    const float w = m_Next.state >= 0 && m_TransitionDuration > 0
                        ? std::min(1.0f, m_TransitionElapsed / m_TransitionDuration)
                        : 0.0f;
    auto addCurves = [&](Slot& slot, float weight) {
        if (slot.state < 0) return;
        AnimationClip* clip = g->m_States[static_cast<size_t>(slot.state)].clip.Get();
        if (!clip || clip->m_Curves.empty()) return;
        slot.curves.Refresh(*clip, gameObject());
        const WrapMode wrap = clip->isLooping() ? clip->wrapMode() : WrapMode::Once;
        const float local = ClipPlayback::LocalTime(*clip, wrap, slot.time);
        // fields runs parallel to m_Curves; a curve whose target was not found is left out.
        for (size_t c = 0; c < clip->m_Curves.size(); ++c)
            if (slot.curves.fields[c].valid()) m_Mixer.Add(slot.curves.fields[c], clip->m_Curves[c].curve.Evaluate(local), weight, &slot);
    };
    addCurves(m_Current, 1.0f - w);
    addCurves(m_Next, w);
    // Written only after both slots have been added, so a field driven by both gets the blend and
    // not just the later value.
    m_Mixer.Write();
}

}  // namespace engine
