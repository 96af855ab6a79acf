#pragma once
// engine::Random — the one shared random number generator of the game.
//
// Every random choice of game code goes through here, so that a run is
// reproducible: after Reset (start-up) or InitState(seed) the same calls give
// the same numbers. Numbers come from the engine's xorshift128 generator
// unless a test has installed another source (a RandomScript) with
// SetSource; InitState always seeds the engine generator, so a game that
// seeds itself does not throw a test's script away.
//
//   value()                    a float in [0, 1], both ends possible
//   Range(float a, float b)    a float between a and b, both ends possible
//   Range(int a, int b)        an int in [a, b); a when b <= a (draws nothing)
//   insideUnitCircle()         a point uniformly inside the unit disc
//   insideUnitSphere()         a point uniformly inside the unit ball
//   onUnitSphere()             a point uniformly on the unit sphere
//
// The vector draws take a fixed number of draws from the source (two or
// three), never a rejection loop, so a script of a few values controls them.
//
// Creating or destroying an Application resets it (as Reset does), so every
// run starts from the same sequence. Main-thread only, like every engine
// object; debug builds check the calling thread.

#include <cstdint>
#include <memory>

#include "engine/core/random/RandomSource.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Random {
public:
    static constexpr int32_t kStartSeed = 0;  // seed at start-up, so a fresh run is reproducible

    static float value();
    static float Range(float a, float b);
    static int Range(int a, int b);
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();

    // Seeds the engine generator.
    static void InitState(int32_t seed);

    // Draws from this source instead of the engine generator; null goes back
    // to the generator (which has not moved in the meantime).
    static void SetSource(std::shared_ptr<RandomSource> source);
    static std::shared_ptr<RandomSource> Source();  // the installed source, null when none

    // Back to start-up: the generator seeded with kStartSeed, no installed
    // source. The Application calls it; tests without one may too.
    static void Reset();
};

}  // namespace engine
