#pragma once
// engine::AnimationCurve — a value over time given by keys with tangents.
//
// Keys are kept sorted by time, at most one key per time. Between two keys
// the curve is the cubic Hermite spline through both values with the first
// key's out-tangent and the second key's in-tangent (a step to the later key
// when either of those tangents is infinite). Before the first key and after
// the last, preWrapMode and postWrapMode decide: Clamp / Once / Default /
// ClampForever hold the end key's value, Loop repeats the key range,
// PingPong runs it back and forth. An empty curve is 0 everywhere, a curve
// of one key is that key's value everywhere; a NaN time gives the first
// key's value.

#include <initializer_list>
#include <vector>

#include "engine/math/Keyframe.h"
#include "engine/math/WrapMode.h"

namespace engine {

class AnimationCurve {
public:
    WrapMode preWrapMode = WrapMode::Clamp;   // behaviour before the first key
    WrapMode postWrapMode = WrapMode::Clamp;  // behaviour after the last key

    AnimationCurve() = default;
    // A curve of these keys (sorted; of keys at one time the first is kept).
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(const std::vector<Keyframe>& keys);

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // An S-curve from (timeStart, valueStart) to (timeEnd, valueEnd), flat at both ends.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // The value from timeStart to timeEnd.
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return m_keys; }
    // Replaces every key (sorted; of keys at one time the first is kept).
    void SetKeys(const std::vector<Keyframe>& keys);
    int length() const { return static_cast<int>(m_keys.size()); }
    // The key at index; throws std::out_of_range outside 0..length()-1.
    const Keyframe& operator[](int index) const;

    // Inserts a key in time order; returns its index, or -1 (and changes
    // nothing) when a key already lies at that time.
    int AddKey(const Keyframe& key);
    // AddKey with smooth tangents: the slope between the neighbouring keys
    // (or to the only neighbour at an end; 0 for the first key of a curve).
    int AddKey(float time, float value);
    // Replaces the key at index by key, moving it to its place in time order;
    // returns its new index. When another key already lies at key's time the
    // curve is left unchanged and the old index is returned. Throws
    // std::out_of_range for an index outside the keys.
    int MoveKey(int index, const Keyframe& key);
    // Throws std::out_of_range for an index outside the keys.
    void RemoveKey(int index);

private:
    std::vector<Keyframe> m_keys;  // sorted by time, no two at the same time

    // Time folded into the key range by the wrap modes.
    float WrapTime(float time) const;
};

}  // namespace engine
