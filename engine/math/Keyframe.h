#pragma once
// engine::Keyframe — one key of an AnimationCurve: a value at a time, with
// the slopes of the curve arriving at and leaving the key. An infinite
// tangent makes the curve hold the earlier key's value up to the next key.

namespace engine {

class Keyframe {
public:
    float time = 0.0f;        // when the key lies on the curve
    float value = 0.0f;       // the curve's value at that time
    float inTangent = 0.0f;   // slope (value per time) arriving at the key
    float outTangent = 0.0f;  // slope (value per time) leaving the key

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
};

constexpr bool operator==(const Keyframe& a, const Keyframe& b) {
    return a.time == b.time && a.value == b.value && a.inTangent == b.inTangent && a.outTangent == b.outTangent;
}
constexpr bool operator!=(const Keyframe& a, const Keyframe& b) { return !(a == b); }

}  // namespace engine
