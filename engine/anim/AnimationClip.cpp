/*
 * Registers the clip types for reflection and keeps a clip's events in time order, which playback
 * relies on. Events arrive in two ways: AddEvent puts a single one at its sorted place, and
 * SettleContent takes the whole list, reports bad entries and then sorts it. The checks run before
 * the sort, so the index in a reported pointer is the event's position before sorting.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/CurveField.h"

BD_REGISTER_TYPE(engine::AnimationEventArgument)
BD_REGISTER_TYPE(engine::AnimationEvent)
BD_REGISTER_TYPE(engine::AnimationCurveBinding)
BD_REGISTER_TYPE(engine::AnimationClip)

namespace engine {

void Reflect(EnumBuilder<AnimationEventArgument>& e) {
    e.Value("None", AnimationEventArgument::None)
        .Value("Int", AnimationEventArgument::Int)
        .Value("Float", AnimationEventArgument::Float)
        .Value("String", AnimationEventArgument::String);
}

void AnimationEvent::Reflect(TypeBuilder<AnimationEvent>& type) {
    type.Field("time", &AnimationEvent::time)
        .Field("functionName", &AnimationEvent::functionName)
        .Field("argument", &AnimationEvent::argument)
        .Field("intParameter", &AnimationEvent::intParameter)
        .Field("floatParameter", &AnimationEvent::floatParameter)
        .Field("stringParameter", &AnimationEvent::stringParameter);
}

void AnimationCurveBinding::Reflect(TypeBuilder<AnimationCurveBinding>& type) {
    type.Field("path", &AnimationCurveBinding::path)
        .Field("type", &AnimationCurveBinding::type)
        .Field("field", &AnimationCurveBinding::field)
        .Field("curve", &AnimationCurveBinding::curve);
}

void AnimationClip::Reflect(TypeBuilder<AnimationClip>& type) {
    type.Base<Asset>()
        .Field("m_Length", &AnimationClip::m_Length)
        .Field("m_WrapMode", &AnimationClip::m_WrapMode)
        .Field("m_Events", &AnimationClip::m_Events)
        .Field("m_Curves", &AnimationClip::m_Curves);
}

void AnimationClip::AddEvent(const AnimationEvent& event) {
    // The binary search needs m_Events sorted already. With events at 0.5, 1 and 1, a new one at 1
    // goes in at index 3, behind its equals.
    auto at = std::upper_bound(m_Events.begin(), m_Events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    m_Events.insert(at, event);
}

namespace {

// Whether any registered class answers `name` for calls by name.
bool IsRegisteredMethod(const std::string& name) {
    // Only the name is compared, not the method's parameters, and one class that registers it is
    // enough.
    for (const Type* t : Reflection::NamedTypes())
        for (const Method& m : t->Methods())
            if (m.Name() == name) return true;
    return false;
}

}  // namespace

void AnimationClip::SettleContent(std::vector<AssetProblem>& problems) {
    // Checked first and on its own, because the event times below are measured against the length;
    // no range test means anything against a NaN.
    if (!std::isfinite(m_Length) || m_Length < 0) {
        problems.push_back({"/m_Length", "a clip's length is a finite number of seconds, zero or more"});
        return;
    }
    for (size_t i = 0; i < m_Events.size(); ++i) {
        const AnimationEvent& e = m_Events[i];
        const std::string at = "/m_Events/" + std::to_string(i);
        // Each event reports one problem at most: its method is looked up only when its time is in
        // range.
        if (!std::isfinite(e.time) || e.time < 0 || e.time > m_Length)
            problems.push_back({at + "/time", "an event's time lies within the clip (0 to " +
                                                  std::to_string(m_Length) + " s)"});
        else if (!IsRegisteredMethod(e.functionName))
            problems.push_back({at + "/functionName", "no class registers a method \"" + e.functionName + "\""});
    }
    for (size_t i = 0; i < m_Curves.size(); ++i) {
        std::string error;
        if (!CurveField::Check(m_Curves[i], error)) problems.push_back({"/m_Curves/" + std::to_string(i), error});
    }
    // The sort has to be stable, or events of equal time could fire in another order than they
    // were listed in.
    std::stable_sort(m_Events.begin(), m_Events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

}  // namespace engine
