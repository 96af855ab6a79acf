/*
 * Tests how the battle camera's controller zooms, glides back to its far setting, cuts and
 * restores the far clip, and plays its two effect clips. The fixture builds a small rig in a fresh
 * application, wires the controller by hand and steps one frame, so a test begins with the far
 * setting applied. Tests then call the controller, step frames of 1/50 s where a routine or clip
 * needs time, and read the result off the transforms and components.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "arena/hud/BattleCameraController.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationModule.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/Camera.h"
#include "engine/render/Outline.h"

namespace {

using Zestrun::BattleCameraController;
using Setting = BattleCameraController::CameraZoomSetting;

// The battle scene's rig: pivot > pitch node > main and interface cameras.
class BattleCameraTest : public ::testing::Test {
protected:
    // The references and both zoom settings are filled in before the first frame, because the
    // first test expects that frame alone to have applied them. In a Setting the third number is
    // the camera's z, the fourth the pitch angle and the fifth the field of view: the far one
    // gives z -12, pitch 50 and field of view 60.
    void SetUp() override {
        m_App = std::make_unique<engine::Application>();
        engine::GameObject* pivot = engine::GameObject::Create("CameraPivot");
        engine::GameObject* pitch = engine::GameObject::Create("EulerX", pivot->transform());
        engine::GameObject* main = engine::GameObject::Create("Main Camera", pitch->transform());
        main->SetTag("MainCamera");
        m_Main = main->AddComponent<engine::Camera>();
        m_Outline = main->AddComponent<engine::OutlineEffect>();
        engine::GameObject* ui = engine::GameObject::Create("BattleUICam", pitch->transform());
        m_Ui = ui->AddComponent<engine::Camera>();
        rig = pivot->AddComponent<BattleCameraController>();
        rig->m_CameraPivot = engine::Ref<engine::Transform>(pivot->transform());
        rig->m_MainCamera = engine::Ref<engine::Transform>(main->transform());
        rig->m_EulerX = engine::Ref<engine::Transform>(pitch->transform());
        rig->m_BattleUICam = engine::Ref<engine::Transform>(ui->transform());
        rig->m_TeamOutlineCamera = engine::Ref<engine::OutlineEffect>(m_Outline);
        rig->m_MinZoomSetting = Setting(0, 6, -6, 40, 40);
        rig->m_MaxZoomSetting = Setting(0, 12, -12, 50, 60);
        engine::Application::StepFrame(1.0 / 50);
    }
    void TearDown() override { m_App.reset(); }

    // Zooming out makes this more negative: -6 at the near setting, -12 at the far one.
    float Z() const { return rig->m_MainCamera->localPosition().z; }
    static void Frame() { engine::Application::StepFrame(1.0 / 50); }

    std::unique_ptr<engine::Application> m_App;
    BattleCameraController* rig = nullptr;
    engine::Camera* m_Main = nullptr;
    engine::Camera* m_Ui = nullptr;
    engine::OutlineEffect* m_Outline = nullptr;
};

TEST_F(BattleCameraTest, StartAppliesTheFarSettingAndTheFrameRateOfThePhysicsStep) {
    EXPECT_EQ(BattleCameraController::I(), rig);
    // Rounding to the nearest whole number keeps a quotient that float division leaves just under
    // it from being cut to the number below.
    EXPECT_EQ(engine::Application::targetFrameRate(), static_cast<int>(std::lround(1.0f / engine::Time::fixedDeltaTime())));
    EXPECT_FLOAT_EQ(Z(), -12.0f);
    EXPECT_FLOAT_EQ(m_Main->fieldOfView, 60.0f);
    EXPECT_FLOAT_EQ(m_Ui->fieldOfView, 60.0f);
    EXPECT_NEAR(rig->m_EulerX->localEulerAngles().x, 50.0f, 1e-3f);
    rig->SetEnableTeamOutline(false);
    EXPECT_FALSE(m_Outline->enabled());
}

TEST_F(BattleCameraTest, ZoomLevelsOutsideTheRangeApplyTheNearOrFarSetting) {
    // Level 0 is the near setting and 1 the far one, with a straight blend between: 0.5 gives z -6
    // + 0.5 * -6 = -9 and field of view 40 + 0.5 * 20 = 50. Without clamping, 1.7 would give z
    // -16.2 and field of view 74.
    const struct {
        float level;
        float z;
        float fov;
    } cases[] = {{-0.5f, -6, 40}, {0, -6, 40}, {0.5f, -9, 50}, {1, -12, 60}, {1.7f, -12, 60}};
    for (const auto& c : cases) {
        rig->CameraZoomLevel(c.level);
        EXPECT_FLOAT_EQ(Z(), c.z) << c.level;
        EXPECT_FLOAT_EQ(m_Main->fieldOfView, c.fov) << c.level;
        // The interface camera has to follow the main one, or the two views would drift apart
        // while zooming.
        EXPECT_FLOAT_EQ(rig->m_BattleUICam->localPosition().z, c.z) << c.level;
    }
}

TEST_F(BattleCameraTest, ReturnReachesTheFarSettingInAboutAThirdOfASecondAndIgnoresASecondRequest) {
    rig->CameraZoomIn();
    EXPECT_FLOAT_EQ(Z(), -6.0f);
    rig->ReturnToDefaultZoomLevel();
    EXPECT_TRUE(rig->m_IsCameraReturning);
    Frame();
    const float early = Z();
    rig->ReturnToDefaultZoomLevel();  // changes nothing: the glide goes on
    EXPECT_TRUE(rig->m_IsCameraReturning);
    // Counting starts after the one frame already stepped. The limit of 2 s ends the loop if the
    // flag is not cleared, so a stuck return fails the check below instead of hanging the test.
    float seconds = 0;
    while (rig->m_IsCameraReturning && seconds < 2) {
        Frame();
        seconds += 1.0f / 50;
    }
    EXPECT_LT(early, -6.0f);
    // The tolerance admits 13 to 17 counted frames of 0.02 s, that is 0.26 to 0.34 s.
    EXPECT_NEAR(seconds, 0.3f, 0.05f);
    EXPECT_FLOAT_EQ(Z(), -12.0f) << "snapped exactly onto the far setting";
    EXPECT_FLOAT_EQ(m_Main->fieldOfView, 60.0f);
}

TEST_F(BattleCameraTest, DirectZoomStopsAReturnAndACurvePastItsLastKeyAppliesItOnce) {
    rig->CameraZoomIn();
    rig->ReturnToDefaultZoomLevel();
    Frame();
    rig->CameraZoomLevel(0.0f);
    EXPECT_FALSE(rig->m_IsCameraReturning);
    // Two more frames would show any step of the return that is still pending after the direct
    // zoom.
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(Z(), -6.0f) << "the return was stopped";

    const engine::AnimationCurve curve{{0.0f, 0.0f}, {1.0f, 0.5f}};
    // Starting at 3 s lies past the last key at 1 s, so that key's level 0.5 applies: z -9,
    // halfway between -6 and -12.
    rig->SetCameraZoomCurve(&curve, 3.0f);
    EXPECT_FLOAT_EQ(Z(), -9.0f) << "the last key's level, at once";
    // A curve routine still running would write level 0.5 again on the next frame and pull z back
    // to -9.
    rig->CameraZoomLevel(1.0f);
    Frame();
    EXPECT_FLOAT_EQ(Z(), -12.0f) << "and the routine ended";

    const engine::AnimationCurve empty;
    // A curve without keys has no level to apply, so the view stays at the far setting.
    rig->SetCameraZoomCurve(&empty, 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(Z(), -12.0f);
    rig->CameraZoomIn();
    rig->SetCameraZoomCurve(nullptr, 0.0f);
    EXPECT_TRUE(rig->m_IsCameraReturning) << "no curve: a return";
}

TEST_F(BattleCameraTest, CuttingTheViewTwiceKeepsTheFirstSavedFarClip) {
    m_Main->farClipPlane = 300.0f;
    rig->SetSafeDisabled(true);
    // The cut puts the far plane just beyond the near one, and the added 0.1 keeps a gap even for
    // a tiny near distance. A near plane of 0.3, for example, gives 0.303 + 0.1 = 0.403.
    const float cut = m_Main->nearClipPlane * 1.01f + 0.1f;
    EXPECT_FLOAT_EQ(m_Main->farClipPlane, cut);
    // Saving again here would store the cut distance over the 300, and the view could not be
    // restored.
    rig->SetSafeDisabled(true);
    EXPECT_FLOAT_EQ(rig->m_backupFarClip, 300.0f);
    rig->SetSafeDisabled(false);
    EXPECT_FLOAT_EQ(m_Main->farClipPlane, 300.0f);
    EXPECT_FALSE(rig->safeDisabled());

    // A saved value of 0 (no far clip then) leaves the far clip as the cut left it.
    m_Main->farClipPlane = 0.0f;
    rig->SetSafeDisabled(true);
    // 5 differs from both the saved 0 and the cut distance, so the check can tell an untouched far
    // clip from a rewritten one.
    m_Main->farClipPlane = 5.0f;
    rig->SetSafeDisabled(false);
    EXPECT_FLOAT_EQ(m_Main->farClipPlane, 5.0f);
}

// The pivot's two effect clips: the shake moves the pitch node sideways, the
// vibration moves it up, for a fifth of a second each.
TEST_F(BattleCameraTest, ShakeAndVibratePlayTheirOwnClipOnThePivotAndNothingWithoutOne) {
    m_App->AddModule<engine::AnimationModule>();
    auto* animation = rig->m_CameraPivot->gameObject()->AddComponent<engine::Animation>();
    // With automatic play off, a clip found playing was started by the controller's call.
    animation->m_PlayAutomatically = false;
    const struct {
        const char* name;
        const char* field;
        void (BattleCameraController::*play)();
    } cases[] = {{"CameraEffectShake", "localPosition.x", &BattleCameraController::CameraShake},
                 {"CameraEffectSkillLastHit", "localPosition.y", &BattleCameraController::CameraVibrate}};
    // AddClip gets raw pointers; this array owns the clips and must outlive the frames that play
    // them.
    std::unique_ptr<engine::AnimationClip> clips[std::size(cases)];
    for (size_t i = 0; i < std::size(cases); ++i) {
        clips[i] = std::make_unique<engine::AnimationClip>();
        clips[i]->m_Length = 0.2f;
        clips[i]->m_Curves.push_back(
            {"EulerX", "Transform", cases[i].field, engine::AnimationCurve{{0.0f, 0.0f}, {0.1f, 0.4f}, {0.2f, 0.0f}}});
        animation->AddClip(clips[i].get(), cases[i].name);
    }
    const engine::Transform* pitch = rig->m_EulerX.Get();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        (rig->*cases[i].play)();
        EXPECT_TRUE(animation->IsPlaying(cases[i].name));
        // 1 - i picks the other effect, which works because there are exactly two cases.
        EXPECT_FALSE(animation->IsPlaying(cases[1 - i].name));
        for (int f = 0; f < 5; ++f) Frame();  // 0.1 s: the clip's peak
        const engine::Vector3 moved = pitch->localPosition();
        EXPECT_NEAR(i == 0 ? moved.x : moved.y, 0.4f, 1e-3f);
        EXPECT_FLOAT_EQ(i == 0 ? moved.y : moved.x, 0.0f) << "only its own clip plays";
        // Ten more frames bring the time to 0.3 s, past the clip's 0.2 s, so a looping clip would
        // still be playing.
        for (int f = 0; f < 10; ++f) Frame();
        EXPECT_FALSE(animation->IsPlaying(cases[i].name)) << "a one-off effect";
    }

    // Without a pivot neither plays anything.
    rig->m_CameraPivot = engine::Ref<engine::Transform>();
    // Just the controller's reference is cleared; the animation component is still on its object
    // and can be asked.
    for (const auto& c : cases) {
        (rig->*c.play)();
        EXPECT_FALSE(animation->IsPlaying(c.name)) << c.name;
    }
}

TEST_F(BattleCameraTest, LookupFindsTheRigOfTheTaggedCameraOnceAfterDestroy) {
    rig->Destroy();
    EXPECT_EQ(BattleCameraController::I(), rig) << "found again on the tagged camera's root";
    // With the rig gone there is no tagged camera left to lead the lookup to a controller, so it
    // gives null.
    engine::Object::Destroy(rig->gameObject());
    Frame();
    EXPECT_EQ(BattleCameraController::I(), nullptr);
}

}  // namespace
