#pragma once
// engine::RandomGenerator — the engine's deterministic generator.
//
// Marsaglia's xorshift128: four 32-bit words of state, a period of 2^128 - 1,
// fast and good enough for gameplay. The same seed always gives the same
// sequence on every machine, which is what makes runs reproducible. Seeding
// spreads the seed over the four words with the multiplier of Knuth's linear
// congruential step, so that nearby seeds start far apart and no seed gives
// the all-zero state.

#include <cstdint>

#include "engine/core/random/RandomSource.h"

namespace engine {

class RandomGenerator : public RandomSource {
public:
    explicit RandomGenerator(int32_t seed = 0) { Seed(seed); }

    void Seed(int32_t seed);
    // The next 32 raw bits.
    uint32_t NextBits();

    float Value() override;
    float Range(float min, float max) override;
    int Range(int min, int max) override;

    // The mappings from raw bits, public so their ends can be checked:
    // 23 bits over [0, 1] with 0 and 1 both reachable.
    static float BitsToValue(uint32_t bits);
    // t in [0, 1] to [min, max] with t = 0 giving min and t = 1 giving max exactly.
    static float Interpolate(float min, float max, float t);
    // Raw bits to [min, max); min when max <= min.
    static int BitsToRange(uint32_t bits, int min, int max);

private:
    uint32_t m_X = 0, m_Y = 0, m_Z = 0, m_W = 0;  // the four state words
};

}  // namespace engine
