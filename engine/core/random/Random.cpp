#include "engine/core/random/Random.h"

#include <cmath>

#include "engine/core/app/MainThread.h"
#include "engine/core/random/RandomGenerator.h"
#include "engine/core/app/Static.h"

namespace engine {
namespace {

struct RandomState {
    RandomGenerator generator{Random::kStartSeed};  // the engine's own generator
    std::shared_ptr<RandomSource> installed;        // a test's source, drawn from first
};

// Every Application starts the generator afresh (registered on first use;
// until then there is nothing to reset).
RandomState& State() {
    MainThread::Check("engine::Random");
    static RandomState s;
    static const int resetId = StaticResets::Register([] { Random::Reset(); });
    (void)resetId;
    return s;
}

RandomSource& Current() {
    RandomState& s = State();
    if (s.installed) return *s.installed;
    return s.generator;
}

constexpr float kTwoPi = 6.28318530717958647692f;

}  // namespace

float Random::value() { return Current().Value(); }
float Random::Range(float a, float b) { return Current().Range(a, b); }
int Random::Range(int a, int b) { return b <= a ? a : Current().Range(a, b); }

Vector2 Random::insideUnitCircle() {
    // Angle and area-uniform radius: the square root makes equal areas equally likely.
    RandomSource& source = Current();
    const float angle = source.Value() * kTwoPi;
    const float radius = std::sqrt(std::fmax(source.Value(), 0.0f));
    Vector2 point(std::cos(angle) * radius, std::sin(angle) * radius);
    if (point.sqrMagnitude() > 1.0f) point = point.normalized();
    return point;
}

Vector3 Random::onUnitSphere() {
    // Height uniform in [-1, 1] and angle uniform: equal areas of the sphere
    // are equally likely (Archimedes' hat-box theorem).
    RandomSource& source = Current();
    const float z = std::fmin(std::fmax(source.Range(-1.0f, 1.0f), -1.0f), 1.0f);
    const float angle = source.Value() * kTwoPi;
    const float ring = std::sqrt(std::fmax(1.0f - z * z, 0.0f));
    return Vector3(ring * std::cos(angle), ring * std::sin(angle), z).normalized();
}

Vector3 Random::insideUnitSphere() {
    // A direction and a volume-uniform radius (cube root).
    const Vector3 direction = onUnitSphere();
    const float radius = std::cbrt(std::fmin(std::fmax(Current().Value(), 0.0f), 1.0f));
    return direction * radius;
}

void Random::InitState(int32_t seed) { State().generator.Seed(seed); }

void Random::SetSource(std::shared_ptr<RandomSource> source) { State().installed = std::move(source); }

std::shared_ptr<RandomSource> Random::Source() { return State().installed; }

void Random::Reset() {
    RandomState& s = State();
    s.generator.Seed(kStartSeed);
    s.installed.reset();
}

}  // namespace engine
