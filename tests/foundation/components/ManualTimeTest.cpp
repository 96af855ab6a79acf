#include <gtest/gtest.h>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/scene/SceneManager.h"
#include "foundation/components/ManualTime.h"

namespace {

class ManualTimeTest : public ::testing::Test {
protected:
    engine::Application m_App;
};

TEST_F(ManualTimeTest, EachStepMeasuresFromItsOwnPreviousStep) {
    const engine::DateTime start = ManualTime::time();  // the wall clock at first use
    EXPECT_EQ(ManualTime::deltaTime(), 0.0f);
    EXPECT_EQ(ManualTime::latestFixedFrameTime(), start);
    engine::Application::StepFrame(0.25);  // moves the clock; nothing marks it
    ManualTime::markFixedFrame();
    EXPECT_NEAR(ManualTime::deltaTime(), 0.25f, 1e-6);
    engine::Application::StepFrame(0.5);
    ManualTime::markFrame();
    EXPECT_NEAR(ManualTime::deltaTime(), 0.75f, 1e-6);  // since the last frame mark (the start)
    engine::Application::StepFrame(0.125);
    ManualTime::markFixedFrame();
    EXPECT_NEAR(ManualTime::deltaTime(), 0.625f, 1e-6);  // since the last physics mark, not the frame's
    EXPECT_NEAR(ManualTime::timespan().TotalSeconds(), 0.625, 1e-6);
    EXPECT_EQ(ManualTime::time(), ManualTime::latestFixedFrameTime());
    const engine::DateTime set = start.AddDays(3);
    ManualTime::setTime(set);
    EXPECT_EQ(ManualTime::time(), set);
    ManualTime::markFrame();
    EXPECT_NE(ManualTime::time(), set);  // the next step overwrites it
}

TEST_F(ManualTimeTest, TheFirstComponentDrivesTheClockAndASecondLeaves) {
    engine::GameObject* first = engine::GameObject::Create("Clock");
    ManualTime* mt = first->AddComponent<ManualTime>();
    EXPECT_EQ(ManualTime::Instance(), mt);
    EXPECT_EQ(first->scene(), engine::SceneManager::GetPersistentScene());
    engine::Ref<engine::GameObject> second(engine::GameObject::Create("Clock2"));
    second->AddComponent<ManualTime>();
    engine::Application::StepFrame(0.1);
    EXPECT_FALSE(second);
    EXPECT_EQ(ManualTime::Instance(), mt);
    // Frame 2: five physics steps, then the frame; the frame's mark wins.
    engine::Application::StepFrame(0.1);
    EXPECT_EQ(ManualTime::time(), ManualTime::latestUpdateFrameTime());
    EXPECT_NEAR(ManualTime::deltaTime(), 0.1f, 1e-6);
    engine::Object::Destroy(first);
    engine::Application::StepFrame(0.1);
    EXPECT_EQ(ManualTime::Instance(), nullptr);
}

}  // namespace
