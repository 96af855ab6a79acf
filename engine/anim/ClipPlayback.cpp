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
    constexpr double kMaxLoops = 1e15;
    return static_cast<long long>(std::clamp(std::floor(time / len), -kMaxLoops, kMaxLoops));
}

double Bounded(double time) {
    return std::isfinite(time) ? std::clamp(time, -ClipPlayback::kMaxTime, ClipPlayback::kMaxTime) : 0.0;
}

}  // namespace

double ClipPlayback::SafeTime(double time, bool& warned, const char* kind, const Component& owner) {
    const double safe = Bounded(time);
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
    const long long loops = LoopIndex(time, len);
    double local = std::clamp(time - static_cast<double>(loops) * len, 0.0, len);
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
                const double at = static_cast<double>(k) * len + (backwards ? len - events[i].time : events[i].time);
                if (passed(at)) due.push_back({at, i, events[i]});
            }
        }
        std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
    }
    const Ref<AnimationClip> alive(const_cast<AnimationClip*>(&clip));
    for (const Due& d : due) {
        // A clip freed by an earlier call fires nothing more.
        if (!alive) return true;
        const AnimationEvent& e = d.event;
        const Ref<GameObject> object(target);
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

void CurveMixer::Add(const CurveField& field, float value, float weight) {
    for (Entry& e : m_Entries)
        if (e.field->SameTarget(field)) {
            e.sum += value * weight;
            e.weight += weight;
            if (weight > e.bestWeight) {
                e.best = value;
                e.bestWeight = weight;
            }
            return;
        }
    m_Entries.push_back({&field, value * weight, weight, value, weight});
}

void CurveMixer::Write() {
    // Rotation parts are gathered per transform and kind, then written at
    // once: Euler angles set one by one would be read back between parts.
    struct Rotation {
        Transform* transform;
        bool euler;
        float parts[4];
    };
    std::vector<Rotation> rotations;
    for (const Entry& e : m_Entries) {
        const float value = e.field->isBool() ? e.best : (e.weight > 0 ? e.sum / e.weight : e.best);
        if (!e.field->isRotation()) {
            e.field->Set(value);
            continue;
        }
        Transform* t = e.field->transformTarget();
        if (!t) continue;
        const bool euler = e.field->transformPart() == CurveField::TransformPart::Euler;
        auto it = std::find_if(rotations.begin(), rotations.end(),
                               [&](const Rotation& r) { return r.transform == t && r.euler == euler; });
        if (it == rotations.end()) it = rotations.insert(rotations.end(), Rotation{t, euler, {NAN, NAN, NAN, NAN}});
        it->parts[e.field->axis()] = value;
    }
    m_Entries.clear();
    for (const Rotation& r : rotations) CurveField::SetRotation(*r.transform, r.euler, r.parts);
}

void ResolvedCurves::Refresh(const AnimationClip& forClip, GameObject* root) {
    bool stale = clip != &forClip || fields.size() != forClip.m_Curves.size();
    for (size_t i = 0; !stale && i < fields.size(); ++i) stale = !fields[i].valid();
    if (!stale) return;
    clip = &forClip;
    fields.clear();
    for (const AnimationCurveBinding& b : forClip.m_Curves) fields.push_back(CurveField::Resolve(root, b));
}

}  // namespace engine
