/*
 * Stores keyframes in time order and interpolates between them. The constructors and SetKeys pass
 * their input through SortedUnique, while AddKey and MoveKey look for a key at the same time
 * before inserting, so times stay strictly increasing. Evaluate depends on that order: it folds
 * the time into the key range with WrapTime, finds the surrounding pair by binary search and
 * blends the two keys.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

bool EarlierThan(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// Keys sorted by time; of several keys at one time, the first given stays.
std::vector<Keyframe> SortedUnique(const std::vector<Keyframe>& keys) {
    std::vector<Keyframe> sorted = keys;
    // Stability leaves keys of equal time in the order given, and unique keeps the first of each
    // run. Times 2, 1, 2 become 1, 2, with the 2 that was given first.
    std::stable_sort(sorted.begin(), sorted.end(), EarlierThan);
    sorted.erase(std::unique(sorted.begin(), sorted.end(),
                             [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
                 sorted.end());
    return sorted;
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : m_keys(SortedUnique(keys)) {}
AnimationCurve::AnimationCurve(const std::vector<Keyframe>& keys) : m_keys(SortedUnique(keys)) {}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero in the slope below.
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    // With both inner tangents equal to the slope, the cubic reduces to a line. From (0, 1) to (2,
    // 5) the slope is 2, and halfway the tangent terms cancel, leaving 0.5 * 1 + 0.5 * 5 = 3.
    return AnimationCurve{Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
    return AnimationCurve{Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, value)};
    return AnimationCurve{Keyframe(timeStart, value), Keyframe(timeEnd, value)};
}

// Needs at least two keys, which Evaluate checks first; as their times differ, range is above
// zero. With keys from 1 to 3 and time 4.5, Loop gives 1 + 1.5 = 2.5 and PingPong, on its way
// back, 1 + 0.5 = 1.5.
float AnimationCurve::WrapTime(float time) const {
    const float first = m_keys.front().time;
    const float last = m_keys.back().time;
    const float range = last - first;
    if (time >= first && time <= last) return time;
    const WrapMode mode = time < first ? preWrapMode : postWrapMode;
    switch (mode) {
        case WrapMode::Loop: return first + Mathf::Repeat(time - first, range);
        case WrapMode::PingPong: return first + Mathf::PingPong(time - first, range);
        default: return time < first ? first : last;
    }
}

// Cubic Hermite on the segment [k0, k1] with s = (t - t0) / dt in [0, 1]:
//   h(s) = (2s^3 - 3s^2 + 1) v0 + (s^3 - 2s^2 + s) m0 + (-2s^3 + 3s^2) v1 + (s^3 - s^2) m1
// where the tangents are scaled to the segment: m0 = out0 * dt, m1 = in1 * dt.
float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty()) return 0.0f;
    // NaN compares false with everything, so it must be caught before the wrapping and the search.
    if (m_keys.size() == 1 || std::isnan(time)) return m_keys.front().value;
    const float t = WrapTime(time);
    // Finds the first key strictly later than t. A time exactly on a key therefore makes that key
    // k0, with s = 0, and the result is its value.
    const auto next = std::upper_bound(m_keys.begin(), m_keys.end(), Keyframe(t, 0.0f), EarlierThan);
    // No key is later when t is the last key's time, as it is after clamping at the end.
    if (next == m_keys.end()) return m_keys.back().value;
    if (next == m_keys.begin()) return m_keys.front().value;
    const Keyframe& k0 = *(next - 1);
    const Keyframe& k1 = *next;
    // An infinite tangent would turn the polynomial into infinity or NaN, so the segment holds
    // k0's value until k1's time is reached.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    const float dt = k1.time - k0.time;
    const float s = (t - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float m0 = k0.outTangent * dt;
    const float m1 = k1.inTangent * dt;
    // With flat tangents, values 0 and 10 and s = 0.25, the weight of k1 is -2 * 0.015625 + 3 *
    // 0.0625 = 0.15625, which gives 1.5625.
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * k0.value + (s3 - 2.0f * s2 + s) * m0 +
           (-2.0f * s3 + 3.0f * s2) * k1.value + (s3 - s2) * m1;
}

void AnimationCurve::SetKeys(const std::vector<Keyframe>& keys) { m_keys = SortedUnique(keys); }

const Keyframe& AnimationCurve::operator[](int index) const {
    if (index < 0 || index >= length()) throw std::out_of_range("curve key index out of range");
    return m_keys[static_cast<size_t>(index)];
}

int AnimationCurve::AddKey(const Keyframe& key) {
    const auto at = std::lower_bound(m_keys.begin(), m_keys.end(), key, EarlierThan);
    if (at != m_keys.end() && at->time == key.time) return -1;
    // Taken before the insert, which invalidates iterators.
    const auto offset = at - m_keys.begin();
    m_keys.insert(at, key);
    return static_cast<int>(offset);
}

int AnimationCurve::AddKey(float time, float value) {
    const int index = AddKey(Keyframe(time, value));
    if (index < 0) return index;
    const size_t i = static_cast<size_t>(index);
    // The key stands in for a neighbour it lacks. Adding (1, 3) between (0, 0) and (2, 4) gives
    // the slope 4 / 2 = 2, whatever the new value; adding (3, 10) after (2, 4) gives 6 / 1 = 6.
    // The neighbours' own tangents are not touched.
    const Keyframe& before = i > 0 ? m_keys[i - 1] : m_keys[i];
    const Keyframe& after = i + 1 < m_keys.size() ? m_keys[i + 1] : m_keys[i];
    float slope = 0.0f;
    if (after.time != before.time) slope = (after.value - before.value) / (after.time - before.time);
    m_keys[i].inTangent = slope;
    m_keys[i].outTangent = slope;
    return index;
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) throw std::out_of_range("curve key index out of range");
    // Must come before the erase: otherwise a clash would make AddKey return -1 with the old key
    // already gone. The key's own index is skipped, so its value or tangents can be replaced at
    // the same time.
    for (int i = 0; i < length(); ++i) {
        if (i != index && m_keys[static_cast<size_t>(i)].time == key.time) return index;
    }
    m_keys.erase(m_keys.begin() + index);
    // The index is counted after the removal: with times 0, 1, 2, moving key 0 to 1.5 returns 1.
    return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) throw std::out_of_range("curve key index out of range");
    m_keys.erase(m_keys.begin() + index);
}

}  // namespace engine
