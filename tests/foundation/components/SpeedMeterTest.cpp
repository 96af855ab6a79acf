/*
 * Moves and turns an object by known amounts between frames of fixed length and checks the speeds
 * a meter derives from its stored samples. The first set of values comes from the newest pair of
 * samples, the second from the newest and the oldest one kept. The history holds at most four
 * samples here, and a frame without game time adds none.
 */
#include <gtest/gtest.h>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/time/Time.h"
#include "engine/math/Quaternion.h"
#include "foundation/components/SpeedMeter.h"

namespace {

class SpeedMeterTest : public ::testing::Test {
protected:
    SpeedMeterTest() {
        engine::GameObject* go = engine::GameObject::Create("Runner");
        m_Meter = go->AddComponent<SpeedMeter>();
        m_Transform = go->transform();
    }
    engine::Application m_App;
    SpeedMeter* m_Meter = nullptr;
    engine::Transform* m_Transform = nullptr;
};

TEST_F(SpeedMeterTest, MeasuresFromTheNewestAndOldestSamples) {
    engine::Application::StepFrame(0.25);
    ASSERT_EQ(m_Meter->posHists.size(), 1u);
    EXPECT_EQ(m_Meter->speed1, 0.0f);
    EXPECT_TRUE(m_Meter->velocity1.Equals(engine::Vector3()));
    // One unit in 0.25 s gives speed 4, and 45 degrees in 0.25 s gives 180 degrees per second.
    m_Transform->SetLocalPosition({1, 0, 0});
    m_Transform->SetLocalRotation(engine::Quaternion::Euler(0, 45, 0));
    engine::Application::StepFrame(0.25);
    EXPECT_NEAR(m_Meter->speed1, 4.0f, 1e-5);
    EXPECT_NEAR(m_Meter->angularSpeed1, 180.0f, 1e-3);
    EXPECT_TRUE(m_Meter->velocity1.Equals(m_Meter->velocity2));  // two samples: both pairs alike
    EXPECT_EQ(m_Meter->speed1, m_Meter->speed2);
    // Squared positions make the speed grow, so the two measures come apart. Six samples have been
    // taken by the end, and those at x = 0 and x = 1 have dropped out.
    for (int i = 2; i <= 5; ++i) {
        m_Transform->SetLocalPosition({static_cast<float>(i * i), 0, 0});
        engine::Application::StepFrame(0.25);
    }
    ASSERT_EQ(m_Meter->posHists.size(), 4u);
    // Samples at x = 4, 9, 16, 25, a quarter second apart.
    EXPECT_NEAR(m_Meter->velocity1.x, 36.0f, 1e-3);
    // Newest pair: (25 - 16) / 0.25 = 36. Whole history: (25 - 4) / 0.75 = 28.
    EXPECT_NEAR(m_Meter->velocity2.x, 28.0f, 1e-3);
    // The 45 degree turn happened between the two dropped samples, so the kept ones share one
    // rotation.
    EXPECT_NEAR(m_Meter->angularSpeed2, 0.0f, 1e-4);
}

TEST_F(SpeedMeterTest, TakesNoSampleWhileGameTimeStandsStill) {
    engine::Application::StepFrame(0.25);
    engine::Time::SetTimeScale(0);
    // The move must go unnoticed: with no game time passed there is no interval to divide the 5
    // units by.
    m_Transform->SetLocalPosition({5, 0, 0});
    engine::Application::StepFrame(0.25);
    EXPECT_EQ(m_Meter->posHists.size(), 1u);
    EXPECT_EQ(m_Meter->speed1, 0.0f);
}

}  // namespace
