#include "engine/core/random/RandomGenerator.h"

#include <algorithm>

namespace engine {

void RandomGenerator::Seed(int32_t seed) {
    constexpr uint32_t kMultiplier = 1'812'433'253u;
    m_X = static_cast<uint32_t>(seed);
    m_Y = m_X * kMultiplier + 1;
    m_Z = m_Y * kMultiplier + 1;
    m_W = m_Z * kMultiplier + 1;
}

uint32_t RandomGenerator::NextBits() {
    const uint32_t t = m_X ^ (m_X << 11);
    m_X = m_Y;
    m_Y = m_Z;
    m_Z = m_W;
    m_W = m_W ^ (m_W >> 19) ^ t ^ (t >> 8);
    return m_W;
}

float RandomGenerator::BitsToValue(uint32_t bits) {
    constexpr uint32_t kMask = 0x7FFFFFu;  // 23 bits: every step is exact in a float
    return static_cast<float>(bits & kMask) / static_cast<float>(kMask);
}

float RandomGenerator::Interpolate(float min, float max, float t) {
    if (t <= 0.0f) return min;
    if (t >= 1.0f) return max;
    const float value = min + (max - min) * t;
    // Rounding may step just past an end; keep the result inside the bounds.
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

int RandomGenerator::BitsToRange(uint32_t bits, int min, int max) {
    if (max <= min) return min;
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(static_cast<int64_t>(min) + bits % span);
}

float RandomGenerator::Value() { return BitsToValue(NextBits()); }

float RandomGenerator::Range(float min, float max) { return Interpolate(min, max, Value()); }

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;  // draws nothing, so the sequence does not move
    return BitsToRange(NextBits(), min, max);
}

}  // namespace engine
