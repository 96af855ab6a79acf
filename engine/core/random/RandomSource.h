#pragma once
// engine::RandomSource — where engine::Random's numbers come from.
//
// The engine's own generator (RandomGenerator) is one; a test installs a
// RandomScript to make the game draw chosen values. Every derived draw
// (unit circle, sphere) is built by Random from these three, so a script
// controls those too.

namespace engine {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A float in [0, 1], both ends possible.
    virtual float Value() = 0;
    // A float in [min, max], both ends possible (either order of the bounds).
    virtual float Range(float min, float max) = 0;
    // An int in [min, max); min when max <= min.
    virtual int Range(int min, int max) = 0;
};

}  // namespace engine
