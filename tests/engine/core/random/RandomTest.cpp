#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/random/Random.h"
#include "engine/core/random/RandomGenerator.h"
#include "engine/core/random/RandomScript.h"

namespace {

using engine::Random;
using engine::RandomGenerator;
using engine::RandomScript;

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { Random::Reset(); }
    void TearDown() override { Random::Reset(); }
};

std::vector<float> Draw(int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) out.push_back(Random::value());
    return out;
}

TEST_F(RandomTest, SeedsGiveReproducibleSequences) {
    Random::InitState(42);
    const std::vector<float> first = Draw(50);
    Random::InitState(42);
    EXPECT_EQ(Draw(50), first);
    Random::InitState(43);
    EXPECT_NE(Draw(50), first);

    // Reset is the start-up state: the same as seeding with the start seed.
    Random::Reset();
    const std::vector<float> fromReset = Draw(20);
    Random::InitState(Random::kStartSeed);
    EXPECT_EQ(Draw(20), fromReset);

    // Values of one sequence are not all the same.
    EXPECT_GT(std::set<float>(first.begin(), first.end()).size(), 45u);
}

TEST(RandomGenerator, MappingsReachBothEnds) {
    EXPECT_EQ(RandomGenerator::BitsToValue(0), 0.0f);
    EXPECT_EQ(RandomGenerator::BitsToValue(0xFFFFFFFFu), 1.0f);
    EXPECT_EQ(RandomGenerator::BitsToValue(0xFF800000u), 0.0f);  // only the low 23 bits count

    struct Case {
        float min, max;
    };
    for (const Case& c : std::vector<Case>{{0.1f, 0.7f}, {-1e6f, 3.3f}, {5.0f, 1.0f}, {2.0f, 2.0f}}) {
        EXPECT_EQ(RandomGenerator::Interpolate(c.min, c.max, 0.0f), c.min);
        EXPECT_EQ(RandomGenerator::Interpolate(c.min, c.max, 1.0f), c.max);
        const float mid = RandomGenerator::Interpolate(c.min, c.max, 0.5f);
        EXPECT_GE(mid, std::fmin(c.min, c.max));
        EXPECT_LE(mid, std::fmax(c.min, c.max));
    }

    EXPECT_EQ(RandomGenerator::BitsToRange(0xFFFFFFFEu, INT_MIN, INT_MAX), INT_MAX - 1);  // the widest span
    EXPECT_EQ(RandomGenerator::BitsToRange(0, INT_MIN, INT_MAX), INT_MIN);
    EXPECT_EQ(RandomGenerator::BitsToRange(7, 3, 3), 3);
}

TEST_F(RandomTest, RangesStayInsideTheirBounds) {
    struct Case {
        int min, max;
        int lowest, highest;  // the values that must all appear
    };
    const std::vector<Case> cases = {
        {0, 1, 0, 0}, {-3, 3, -3, 2}, {10, 14, 10, 13}, {5, 5, 5, 5}, {7, 3, 7, 7},
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.lowest) << c.min << ".." << c.max;
            ASSERT_LE(v, c.highest) << c.min << ".." << c.max;
            seen.insert(v);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), c.highest - c.lowest + 1) << c.min << ".." << c.max;
    }
    for (int i = 0; i < 1000; ++i) {
        const int wide = Random::Range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
        const float f = Random::Range(-2.5f, 4.0f);
        ASSERT_GE(f, -2.5f);
        ASSERT_LE(f, 4.0f);
        const float backwards = Random::Range(4.0f, -2.5f);
        ASSERT_GE(backwards, -2.5f);
        ASSERT_LE(backwards, 4.0f);
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST_F(RandomTest, EmptyIntRangeDrawsNothing) {
    Random::InitState(9);
    const float expected = Draw(1)[0];
    Random::InitState(9);
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(4, -1), 4);
    EXPECT_EQ(Random::value(), expected);
}

TEST_F(RandomTest, VectorDrawsAreUniformOverTheirShapes) {
    constexpr int kDraws = 20'000;
    int circleInner = 0, ballInner = 0, sphereCap = 0;
    double circleX = 0, sphereZ = 0;
    for (int i = 0; i < kDraws; ++i) {
        const engine::Vector2 c = Random::insideUnitCircle();
        ASSERT_LE(c.sqrMagnitude(), 1.0f);
        circleX += c.x;
        if (c.magnitude() < 0.5f) ++circleInner;

        const engine::Vector3 b = Random::insideUnitSphere();
        ASSERT_LE(b.sqrMagnitude(), 1.0f);
        if (b.magnitude() < 0.5f) ++ballInner;

        const engine::Vector3 s = Random::onUnitSphere();
        ASSERT_NEAR(s.magnitude(), 1.0f, 1e-5f);
        sphereZ += s.z;
        if (s.y > 0.5f) ++sphereCap;
    }
    // Area / volume fractions: a disc of half the radius holds a quarter of the
    // points, a ball of half the radius an eighth, a cap above height 0.5 a quarter.
    EXPECT_NEAR(circleInner / double(kDraws), 0.25, 0.02);
    EXPECT_NEAR(ballInner / double(kDraws), 0.125, 0.015);
    EXPECT_NEAR(sphereCap / double(kDraws), 0.25, 0.02);
    EXPECT_NEAR(circleX / kDraws, 0.0, 0.02);
    EXPECT_NEAR(sphereZ / kDraws, 0.0, 0.02);
}

TEST_F(RandomTest, ScriptGivesItsValuesAndCountsMisses) {
    auto script = std::make_shared<RandomScript>();
    script->Then(0.25f).Then(7).Then(3.5f).Then(0.9f);
    Random::SetSource(script);
    EXPECT_EQ(Random::value(), 0.25f);
    EXPECT_EQ(Random::Range(0, 100), 7);
    EXPECT_EQ(Random::Range(0, 10), 3);        // a float entry at an int draw: its floor
    EXPECT_EQ(Random::Range(1.0f, 2.0f), 0.9f);  // given as it stands, not fitted
    EXPECT_EQ(script->Remaining(), 0u);
    EXPECT_EQ(script->Misses(), 0);

    EXPECT_EQ(Random::Range(5, 9), 5);  // out of script: the lower end
    EXPECT_EQ(Random::value(), 0.0f);
    EXPECT_EQ(script->Misses(), 2);
    EXPECT_EQ(script->Draws(), 6);
}

TEST_F(RandomTest, ScriptControlsVectorDrawsAndSurvivesSeeding) {
    // Circle: angle from the first value, radius from the square root of the second.
    Random::SetSource(std::make_shared<RandomScript>(RandomScript{0.25f, 0.25f}));
    Random::InitState(1234);  // seeds the generator, keeps the script
    const engine::Vector2 c = Random::insideUnitCircle();
    EXPECT_NEAR(c.x, 0.0f, 1e-6f);
    EXPECT_NEAR(c.y, 0.5f, 1e-6f);

    // Sphere: height from a range draw, then the angle.
    Random::SetSource(std::make_shared<RandomScript>(RandomScript{-1.0f, 0.3f}));
    const engine::Vector3 s = Random::onUnitSphere();
    EXPECT_NEAR(s.z, -1.0f, 1e-6f);
    EXPECT_NEAR(s.x, 0.0f, 1e-6f);

    // Removing the script goes back to the generator where it was.
    Random::SetSource(nullptr);
    Random::InitState(77);
    const float expected = Random::value();
    Random::InitState(77);
    Random::SetSource(std::make_shared<RandomScript>(RandomScript{0.5f}));
    EXPECT_EQ(Random::value(), 0.5f);
    Random::SetSource(nullptr);
    EXPECT_EQ(Random::value(), expected);
}

TEST_F(RandomTest, ResetRemovesAnInstalledScript) {
    Random::SetSource(std::make_shared<RandomScript>(RandomScript{0.5f}));
    Random::Reset();
    EXPECT_EQ(Random::Source(), nullptr);
    const float first = Random::value();
    Random::Reset();
    EXPECT_EQ(Random::value(), first);
}

TEST_F(RandomTest, EveryApplicationStartsTheSameSequence) {
    std::vector<float> first;
    {
        engine::Application app;
        first = Draw(10);
        Random::SetSource(std::make_shared<RandomScript>(RandomScript{0.5f}));
    }
    Random::InitState(99);  // changes between runs do not carry over
    engine::Application app;
    EXPECT_EQ(Random::Source(), nullptr);
    EXPECT_EQ(Draw(10), first);
}

}  // namespace
