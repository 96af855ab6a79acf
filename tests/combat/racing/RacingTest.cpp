// The racing controllers: the unit runs along +z and is steered sideways
// toward a screen point by touch or by the input axes; the camera rig
// follows; the computer's runner only logs its contacts.
#include <cmath>

#include "../unit/UnitFixture.h"
#include "combat/racing/UnitAIRacing.h"
#include "combat/racing/UnitPlayerRacing.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "engine/input/InputModule.h"
#include "engine/math/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace unittest {
namespace {

// Each test builds its own runner on a rig made by SetUp. MakePlayer covers the player's
// controller, and the computer's runner goes through MakeRunner directly. Positions are world
// units and aims are screen pixels, tied together by the overhead camera.
class RacingTest : public UnitFixture {
protected:
    void SetUp() override {
        m_App->AddModule<engine::InputModule>();
        // The rig's pivot keeps 6 ahead of the runner; the camera sits 6 behind
        // it, straight above the runner, looking down with the screen's up
        // along world -x.
        pivot = engine::GameObject::Create("Rig");
        camera = engine::GameObject::Create("Camera", pivot->transform());
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        // The local z of -6 cancels the pivot's lead of 6 over the runner, which leaves the camera
        // 20 units straight above it.
        camera->transform()->SetLocalPosition({0, 20, -6});
        camera->transform()->SetLocalRotation(engine::Quaternion::Euler(90, -90, 0));
    }
    template <class Controller>
    Unit* MakeRunner(const std::string& name, const engine::Vector3& at) {
        engine::GameObject* go = engine::GameObject::Create(name);
        // The object stays inactive while its components are added and filled in, and goes active
        // as the last step. Whatever runs on activation then finds the stats, the controller and
        // the side id already in place.
        go->SetActive(false);
        go->transform()->SetPosition(at);
        go->SetLayer(engine::LayerMask::NameToLayer("UnitsPlayer"));
        auto* cc = go->AddComponent<engine::CharacterController>();
        cc->SetCenter({0, 1.08f, 0});
        cc->SetHeight(2);
        cc->SetRadius(0.5f);
        go->AddComponent<engine::Rigidbody>()->SetMass(1);
        go->AddComponent<engine::AudioSource>()->m_PlayOnAwake = false;
        auto* stats = go->AddComponent<TestStats>();
        stats->info = m_DefaultInfo;
        stats->base.hpMax = 1000;
        stats->base.mpMax = 100;
        stats->base.moveSpeed = 25;  // 5 units a second
        go->AddComponent<Controller>();
        auto* unit = go->AddComponent<Unit>();
        unit->sideId = 1;
        go->SetActive(true);
        return unit;
    }
    void MakePlayer() {
        // The type argument decides which controller is added, and the unchecked static_cast below
        // relies on it. The two steps come before the controller is read back from the unit.
        runner = MakeRunner<UnitPlayerRacing>("Runner", {0, 0, -20});
        Steps(2);
        racing = static_cast<UnitPlayerRacing*>(runner->unitControllerComponent.Get());
    }
    // Projects the runner's present position into pixels, so the value goes stale once the runner
    // moves. Tests that need a fixed reference store it first.
    engine::Vector3 OnScreen() const {
        return camera->GetComponent<engine::Camera>()->WorldToScreenPoint(runner->transform()->position());
    }
    // Steps until the axis reads the value (the axes move at their sensitivity).
    void AxisTo(const char* axis, float value) {
        engine::InputDriver::SetAxisRaw(axis, value);
        // The axis is tested before each step, so one that already reads the value costs no step.
        // After 200 steps the loop gives up and the assert reports it, though a failed ASSERT
        // leaves just this helper and the calling test runs on.
        for (int i = 0; i < 200 && engine::Input::GetAxis(axis) != value; ++i) Steps(1);
        ASSERT_EQ(engine::Input::GetAxis(axis), value);
    }

    engine::GameObject* pivot = nullptr;
    engine::GameObject* camera = nullptr;
    Unit* runner = nullptr;
    UnitPlayerRacing* racing = nullptr;
};

TEST_F(RacingTest, TheRunnerRunsForwardAndTheCameraFollowsItFacingStraightOn) {
    MakePlayer();
    EXPECT_EQ(racing->cameraPivot.Get(), pivot);
    const float full = runner->CurMoveSpeedW();
    EXPECT_NEAR(runner->moveVelocity.x, 0, 1e-6f);
    EXPECT_NEAR(runner->moveVelocity.z, full, 1e-4f);
    EXPECT_EQ(runner->LatestActionEnum(), ActionEnum::WALK);
    // The runner is turned 40 degrees off course on purpose, so the final check shows the
    // controller bringing its facing back to 0.
    runner->transform()->SetRotation(engine::Quaternion::Euler(0, 40, 0));
    Steps(25);
    // 25 steps are half a second, so at 5 units a second the runner goes from z -20 to about
    // -17.5. The tolerance leaves room for the steps MakePlayer has already run.
    EXPECT_NEAR(runner->transform()->position().z, -20 + 0.5f * full, 0.25f);
    EXPECT_NEAR(pivot->transform()->position().z, runner->transform()->position().z + 6, 1e-4f);
    EXPECT_NEAR(runner->transform()->eulerAngles().y, 0, 1e-3f);
}

TEST_F(RacingTest, AReleasedTouchKeepsSteeringUntilTheAimedHeightIsReached) {
    MakePlayer();
    // Stored before the touch, because the aimed height is measured from here. The camera does not
    // follow sideways, so the runner's drift along x shows as a change in screen height.
    const engine::Vector3 start = OnScreen();
    // Aim 100 pixels below the runner: the screen's down is world +x.
    engine::InputDriver::BeginTouch(4, {start.x, start.y - 100});
    Steps(1);
    EXPECT_EQ(racing->lastFingerId, 4);
    const float full = runner->CurMoveSpeedW();
    // Steering adds half the full speed sideways and takes nothing from the forward speed.
    EXPECT_NEAR(runner->moveVelocity.x, 0.5f * full, 1e-4f);
    EXPECT_NEAR(runner->moveVelocity.z, full, 1e-4f);
    engine::InputDriver::EndTouch(4);
    Steps(2);
    EXPECT_EQ(racing->lastFingerId, UnitPlayerRacing::FINGERID_NONE);
    EXPECT_GT(runner->moveVelocity.x, 0);  // the aim stays
    int steps = 0;
    // Waits for the sideways speed to become exactly 0. The cap of 500 turns an aim that is missed
    // for good into a failed check instead of an endless loop.
    while (runner->moveVelocity.x != 0 && steps < 500) {
        Steps(1);
        ++steps;
    }
    EXPECT_LT(steps, 500);
    EXPECT_NEAR(OnScreen().y, start.y - 100, 10);
    EXPECT_GT(runner->transform()->position().x, 2);
    // The aim is cleared on arrival: a zero axisValue means there is nothing left to steer toward.
    EXPECT_EQ(racing->axisValue.sqrMagnitude(), 0);
    EXPECT_NEAR(runner->moveVelocity.z, full, 1e-4f);  // running straight on
}

TEST_F(RacingTest, WhileTheAxesSteerTouchesAreIgnoredAndANewTouchTakesOverAfterThem) {
    MakePlayer();
    AxisTo("Vertical", 1);
    EXPECT_EQ(racing->lastFingerId, UnitPlayerRacing::FINGERID_INPUTAXIS);
    const engine::Vector3 s = OnScreen();
    // Full up: aimed at the screen's top edge, which is world -x.
    EXPECT_NEAR(racing->axisValue.y, static_cast<float>(engine::Screen::height()), 8);
    // With the horizontal axis untouched, the aim keeps the runner's own screen column.
    EXPECT_NEAR(racing->axisValue.x, s.x, 8);
    EXPECT_LT(runner->moveVelocity.x, 0);
    // This touch lies below the runner and would push it toward +x, so a speed that stays negative
    // shows that the axes still hold control.
    engine::InputDriver::BeginTouch(1, {s.x, s.y - 200});
    Steps(2);
    EXPECT_EQ(racing->lastFingerId, UnitPlayerRacing::FINGERID_INPUTAXIS);
    EXPECT_LT(runner->moveVelocity.x, 0);
    AxisTo("Vertical", 0);
    Steps(1);
    EXPECT_EQ(racing->lastFingerId, UnitPlayerRacing::FINGERID_NONE);  // the held finger is not new
    EXPECT_EQ(racing->axisValue.sqrMagnitude(), 0);
    // Finger 1 is lifted and a step is run before finger 2 goes down, so the next contact counts
    // as a new touch.
    engine::InputDriver::EndTouch(1);
    Steps(1);
    engine::InputDriver::BeginTouch(2, {s.x, 10});
    Steps(1);
    EXPECT_EQ(racing->lastFingerId, 2);
    EXPECT_GT(runner->moveVelocity.x, 0);
    // With control off the input is not read and the aim stays.
    racing->setControlEnable(false);
    // The finger is lifted while control is off. The release goes unnoticed, so lastFingerId still
    // reads 2 two steps later.
    engine::InputDriver::EndTouch(2);
    Steps(2);
    EXPECT_EQ(racing->lastFingerId, 2);
}

TEST_F(RacingTest, AfterStopMoveTheRunnerKeepsGoingForTheDelayThenStands) {
    MakePlayer();
    racing->stopMove(0.5f);
    // 20 steps are 0.4 s, inside the delay of 0.5 s. The 8 after them bring the total to 0.56 s,
    // just past it.
    Steps(20);
    EXPECT_GT(runner->moveVelocity.z, 0);
    Steps(8);
    EXPECT_TRUE(racing->disableMove);
    EXPECT_EQ(runner->moveVelocity.sqrMagnitude(), 0);
    // The action is checked one step after the velocity has reached zero.
    Steps(1);
    EXPECT_EQ(runner->LatestActionEnum(), ActionEnum::IDLE);
    const float z = runner->transform()->position().z;
    // Input is still read.
    engine::InputDriver::BeginTouch(3, {100, 100});
    Steps(5);
    EXPECT_EQ(racing->lastFingerId, 3);
    EXPECT_EQ(runner->moveVelocity.sqrMagnitude(), 0);
    EXPECT_NEAR(runner->transform()->position().z, z, 1e-3f);
}

TEST_F(RacingTest, TheComputersRunnerLogsItsZonesAndDecidesNothing) {
    engine::LogCapture log;
    Unit* ai = MakeRunner<UnitAIRacing>("Bot", {5, 0, 5});
    Steps(2);
    engine::GameObject* zone = engine::GameObject::Create("Zone");
    // The box is 4 units wide around z 5 and so spans z 3 to 7, which puts it over the standing
    // bot. Moving it to z 25 later takes it clear of the bot.
    zone->transform()->SetPosition({5, 1, 5});
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({4, 4, 4});
    Steps(3);
    // Three steps in contact give one log line: entering is reported once and not again for each
    // step inside.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "OnZoneEntered"), 1);
    zone->transform()->SetPosition({5, 1, 25});
    Steps(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "OnZoneLeft"), 1);
    EXPECT_EQ(ai->moveVelocity.sqrMagnitude(), 0);
    EXPECT_NE(ai->LatestActionEnum(), ActionEnum::WALK);
}

}  // namespace
}  // namespace unittest
