/*
 * Maps unwrapped playback time to clip time, fires the events a step passed, and blends curve
 * values before writing them. ResolvedCurves caches a clip's targets, CurveMixer::Add gathers
 * values with their weights, and Write empties the mixer onto the targets. Event calls and curve
 * writes can run game code that destroys objects, so both loops work on local copies and test
 * their Refs before use.
 */
#include "engine/anim/ClipPlayback.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app/Log.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/CallByName.h"

namespace engine {

namespace {

constexpr int kMaxLoopsPerStep = 64;  // a tiny looping clip fires at most this many loops of events per step

bool Loops(const AnimationClip& clip, WrapMode wrap) {
    (void)clip;
    return wrap == WrapMode::Loop || wrap == WrapMode::PingPong;
}

MethodArg ArgumentOf(const AnimationEvent& e) {
    switch (e.argument) {
        case AnimationEventArgument::Int: return e.intParameter;
        case AnimationEventArgument::Float: return e.floatParameter;
        case AnimationEventArgument::String: return e.stringParameter;
        default: return {};
    }
}

// A loop count that fits a long long whatever the clip's length.
long long LoopIndex(double time, double len) {
    // Converting a double beyond long long's range is undefined, and a bounded time over a tiny
    // length gets there: 1e9 s over 1e-12 s is 1e21 loops.
    constexpr double kMaxLoops = 1e15;
    return static_cast<long long>(std::clamp(std::floor(time / len), -kMaxLoops, kMaxLoops));
}

double Bounded(double time) {
    return std::isfinite(time) ? std::clamp(time, -ClipPlayback::kMaxTime, ClipPlayback::kMaxTime) : 0.0;
}

}  // namespace

double ClipPlayback::SafeTime(double time, bool& warned, const char* kind, const Component& owner) {
    const double safe = Bounded(time);
    // NaN differs from everything, itself included, so this test catches it as well as a clamped
    // value.
    if (safe != time && !warned) {
        warned = true;
        Log::Warning(std::string(kind) + " " + owner.gameObject()->GetPath() +
                     ": a playback time or speed that is not finite or goes beyond " + std::to_string(kMaxTime) +
                     " s is held (non-finite counts as 0)");
    }
    return safe;
}

float ClipPlayback::LocalTime(const AnimationClip& clip, WrapMode wrap, double time) {
    const double len = clip.length();
    time = Bounded(time);
    if (len <= 0) return 0;
    if (!Loops(clip, wrap)) return static_cast<float>(std::clamp(time, 0.0, len));
    // With a length of 2, time 5 is loop 2, local 1. Under PingPong, time 3.5 is loop 1, local
    // 1.5, mirrored to 0.5.
    const long long loops = LoopIndex(time, len);
    double local = std::clamp(time - static_cast<double>(loops) * len, 0.0, len);
    // Compared with 0 rather than 1, because % gives -1 for negative odd loops.
    if (wrap == WrapMode::PingPong && loops % 2 != 0) local = len - local;
    return static_cast<float>(local);
}

bool ClipPlayback::FireEvents(const AnimationClip& clip, WrapMode wrap, double from, double to, bool includeFrom,
                              GameObject* target, const std::function<bool()>& goOn) {
    const auto& events = clip.m_Events;
    from = Bounded(from);
    to = Bounded(to);
    if (events.empty() || to < from) return true;
    const double len = clip.length();
    struct Due {
        double at;
        size_t index;
        AnimationEvent event;  // a copy: a call may free the clip or change its events
    };
    std::vector<Due> due;
    // Leaving out `from` keeps an event on the border of two steps from firing in both.
    auto passed = [&](double at) { return (at > from || (includeFrom && at == from)) && at <= to; };
    if (!Loops(clip, wrap) || len <= 0) {
        for (size_t i = 0; i < events.size(); ++i)
            if (passed(events[i].time)) due.push_back({events[i].time, i, events[i]});
    } else {
        const long long first = LoopIndex(from, len);
        const long long last = std::min(LoopIndex(to, len), first + kMaxLoopsPerStep);
        for (long long k = first; k <= last; ++k) {
            const bool backwards = wrap == WrapMode::PingPong && k % 2 != 0;
            for (size_t i = 0; i < events.size(); ++i) {
                // With a length of 2, an event at 0.5 falls at 2.5 in loop 1, or at 3.5 when that
                // loop runs backwards.
                const double at = static_cast<double>(k) * len + (backwards ? len - events[i].time : events[i].time);
                if (passed(at)) due.push_back({at, i, events[i]});
            }
        }
        // Backward loops mirror the event times, hence the sort. It is stable, so at equal times
        // the earlier loop goes first, then the clip's own order.
        std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
    }
    const Ref<AnimationClip> alive(const_cast<AnimationClip*>(&clip));
    for (const Due& d : due) {
        // A clip freed by an earlier call fires nothing more.
        if (!alive) return true;
        const AnimationEvent& e = d.event;
        const Ref<GameObject> object(target);
        // `object` is tested first and the count read anew each round, since a call may destroy
        // the target or change its components.
        for (size_t c = 0; object && c < target->ComponentCount(); ++c) {
            Component* component = target->GetComponentAt(c);
            if (!component || !component->IsAlive()) continue;
            CallByName(component, e.functionName, ArgumentOf(e));
            if (!goOn()) return false;
        }
        if (!object || !goOn()) return false;
    }
    return true;
}

void CurveMixer::Add(const CurveField& field, float value, float weight, const void* source) {
    if (field.isRotation()) {
        Transform* t = field.transformTarget();
        if (!t) return;
        auto it = std::find_if(m_Rotations.begin(), m_Rotations.end(),
                               [&](const Rotation& r) { return r.source == source && r.transform.Get() == t; });
        // NaN marks parts that no curve has set. The weight comes from the first part added; later
        // parts bring only their value.
        if (it == m_Rotations.end())
            it = m_Rotations.insert(m_Rotations.end(),
                                    Rotation{source, Ref<Transform>(t), {NAN, NAN, NAN}, {NAN, NAN, NAN, NAN}, weight});
        if (field.transformPart() == CurveField::TransformPart::Euler) it->euler[field.axis()] = value;
        else it->parts[field.axis()] = value;
        return;
    }
    for (Entry& e : m_Entries)
        if (e.field.SameTarget(field)) {
            // Value 2 at weight 0.25 and 6 at 0.75 give sum 5 and weight 1, so Write sets 5.
            e.sum += value * weight;
            e.weight += weight;
            if (weight > e.bestWeight) {
                e.best = value;
                e.bestWeight = weight;
            }
            return;
        }
    m_Entries.push_back({field, value * weight, weight, value, weight});
}

void CurveMixer::Write() {
    // Taken out first: an active flag written runs game code (OnDisabled,
    // OnEnabled) that may restart or destroy the animation owning this mixer.
    std::vector<Entry> entries;
    entries.swap(m_Entries);
    std::vector<Rotation> rotations;
    rotations.swap(m_Rotations);
    for (const Entry& e : entries) {
        // With every weight 0 the mean would divide by zero, so the first value added is written
        // instead.
        if (e.field.isBool()) e.field.Set(e.best);
        else e.field.Set(e.weight > 0 ? e.sum / e.weight : e.best);
    }
    // Each transform once: its clips' rotations, weighted, on the arc of the first.
    std::vector<bool> taken(rotations.size(), false);
    for (size_t i = 0; i < rotations.size(); ++i) {
        Transform* t = rotations[i].transform.Get();
        if (t == nullptr || taken[i]) continue;
        Quaternion first, sum(0, 0, 0, 0);
        float total = 0;
        for (size_t j = i; j < rotations.size(); ++j) {
            const Rotation& r = rotations[j];
            if (taken[j] || r.transform.Get() != t) continue;
            taken[j] = true;
            // Composed before this transform is written, so each clip's parts go over the same
            // current rotation.
            const Quaternion q = CurveField::ComposeRotation(*t, r.euler, r.parts);
            if (j == i) first = q;
            // q and -q are the same rotation; flipping the sign on a negative dot product keeps
            // the blend on the shorter arc.
            const float w = Quaternion::Dot(first, q) < 0 ? -r.weight : r.weight;
            sum = Quaternion(sum.x + q.x * w, sum.y + q.y * w, sum.z + q.z * w, sum.w + q.w * w);
            total += r.weight;
        }
        CurveField::WriteRotation(*t, total > 0 ? sum.normalized() : first);
    }
}

// Keeps the cache unless the clip, its number of curves or a field's validity has changed. One
// invalid field makes each call resolve them all again until every field is valid.
void ResolvedCurves::Refresh(const AnimationClip& forClip, GameObject* root) {
    bool stale = clip != &forClip || fields.size() != forClip.m_Curves.size();
    for (size_t i = 0; !stale && i < fields.size(); ++i) stale = !fields[i].valid();
    if (!stale) return;
    clip = &forClip;
    fields.clear();
    for (const AnimationCurveBinding& b : forClip.m_Curves) fields.push_back(CurveField::Resolve(root, b));
}

}  // namespace engine
