#pragma once
// engine::AnimationClip — a clip as an asset: its length, how it wraps,
// timed events that call methods by name, and curves that drive reflected
// fields.
//
// Rules a clip keeps (checked when its document is read, each failure
// naming the file and the JSON pointer):
// - the length is a finite number, zero or more;
// - every event's time lies in [0, length] and its method is registered
//   for calls by name by some class (which component answers is only
//   known when the clip plays);
// - every curve names a component type by name (or "GameObject" for the
//   active flag, field "m_IsActive") and a field of it that holds a bool,
//   an integer, a float or a double, or a float part of an engine value
//   ("m_Color.a"); or "Transform" and a part of the local transform
//   ("localPosition.x", "localEulerAngles.y", "localRotation.w",
//   "localScale.z"; see CurveField.h).
// Events are kept sorted by time (equal times in their authored order).

#include <string>
#include <vector>

#include "engine/content/assets/Asset.h"
#include "engine/core/reflect/Text.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/WrapMode.h"

namespace engine {

// What an event passes to its method.
enum class AnimationEventArgument : int32_t { None = 0, Int = 1, Float = 2, String = 3 };
void Reflect(EnumBuilder<AnimationEventArgument>& e);

struct AnimationEvent {
    BD_REFLECT_RECORD(AnimationEvent)
    float time = 0;                                                 // seconds into the clip
    std::string functionName;                                       // method called by name
    AnimationEventArgument argument = AnimationEventArgument::None;  // which parameter is passed
    int32_t intParameter = 0;                                       // passed when argument is Int
    float floatParameter = 0;                                       // passed when argument is Float
    std::string stringParameter;                                    // passed when argument is String
};

struct AnimationCurveBinding {
    BD_REFLECT_RECORD(AnimationCurveBinding)
    std::string path;      // child path below the animated object ("" for the object itself)
    std::string type;      // component type by name, "GameObject" or "Transform"
    std::string field;     // reflected field ("m_Alpha", "m_Color.a"), "m_IsActive", or a transform part
    AnimationCurve curve;  // value over clip time; bools are true where it is above 0.5
};

class AnimationClip : public Asset {
    BD_REFLECT_OBJECT(AnimationClip)
public:
    float length() const { return m_Length; }
    WrapMode wrapMode() const { return m_WrapMode; }
    // Whether playback starts again at the end (Loop and PingPong).
    bool isLooping() const { return m_WrapMode == WrapMode::Loop || m_WrapMode == WrapMode::PingPong; }

    // Adds an event at its place in time order (after events of equal time).
    void AddEvent(const AnimationEvent& event);
    void SettleContent(std::vector<AssetProblem>& problems) override;

    float m_Length = 1.0f;                          // seconds
    WrapMode m_WrapMode = WrapMode::Once;           // what happens past the end
    std::vector<AnimationEvent> m_Events;           // timed method calls, in time order once read
    std::vector<AnimationCurveBinding> m_Curves;    // field curves
};

}  // namespace engine
