// The battle camera rig over a real pivot, pitch node and camera: the zoom
// blend and the stored level's bad values, the pinch, the zoom button, the
// smooth return, the zoom curve, the shake clips and the follow.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <unistd.h>

#include "campaign/battle/BattleCameraController.h"
#include "campaign/config/GameConfigManager.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/core/app/Log.h"
#include "engine/core/time/Time.h"
#include "engine/input/InputDriver.h"
#include "engine/io/Folders.h"
#include "engine/io/Preferences.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/StandaloneInputModule.h"
#include "profile/Inventory.h"
#include "profile/defs/StageInfo.h"
#include "tests/engine/ui/UIFixture.h"

namespace campaign_test {
namespace {

using Setting = BattleCameraController::CameraZoomSetting;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr double kDt = 0.02;

class BattleCamera : public ui_test::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "bd-camera-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_Data = pattern;
        engine::Folders::SetPersistentDataPath(m_Data);
        engine::Preferences::Reset();
        m_Min = {{0, 2, -5}, 20, 40};
        m_Max = {{0, 6, -15}, 50, 70};
        engine::Log::SetSink([this](const engine::LogEntry& e) {
            if (e.level != engine::LogLevel::Info) ++m_Problems;
        });
    }
    void TearDown() override {
        UIFixture::TearDown();
        engine::Log::SetSink({});
        engine::Preferences::Reset();
        std::error_code ec;
        std::filesystem::remove_all(m_Data, ec);
    }

    // Rig (the controller, an Animation with both effect clips) / Pitch /
    // Camera (tagged "MainCamera"), started by one frame unless `start` is false.
    BattleCameraController* MakeRig(bool start = true) {
        engine::GameObject* rig = engine::GameObject::Create("Rig");
        m_Anim = rig->AddComponent<engine::Animation>();
        m_Anim->m_PlayAutomatically = false;
        for (const char* name : {BattleCameraController::SHAKE_CLIP, BattleCameraController::VIBRATE_CLIP}) {
            auto clip = std::make_unique<engine::AnimationClip>();
            clip->SetName(name);
            clip->m_Length = 0.5f;
            m_Anim->AddClip(clip.get(), name);
            engine::AssetStore::Adopt(std::move(clip));
        }
        m_Rig = rig->AddComponent<BattleCameraController>();
        m_Pitch = engine::GameObject::Create("Pitch", rig->transform())->transform();
        engine::GameObject* cam = engine::GameObject::Create("Camera", m_Pitch);
        cam->SetTag(engine::Camera::kMainCameraTag);
        m_Camera = cam->AddComponent<engine::Camera>();
        m_Rig->m_EulerX = m_Pitch;
        m_Rig->m_MinZoomSetting = m_Min;
        m_Rig->m_MaxZoomSetting = m_Max;
        if (start) Frames(1);
        return m_Rig;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Application::StepFrame(kDt);
    }
    static GCValue<float>& Stored() { return *GameConfigManager::I()->CameraZoomLevel; }
    Setting Blend(float level) const { return m_Min + (m_Max - m_Min) * level; }
    // What the rig shows now.
    Setting Live() const {
        return {m_Camera->transform()->localPosition(),
                engine::Mathf::DeltaAngle(0, m_Pitch->localRotation().eulerAngles().x), m_Camera->fieldOfView};
    }
    static void ExpectView(const Setting& got, const Setting& want) {
        EXPECT_NEAR(got.m_CameraPosition.x, want.m_CameraPosition.x, 1e-3f);
        EXPECT_NEAR(got.m_CameraPosition.y, want.m_CameraPosition.y, 1e-3f);
        EXPECT_NEAR(got.m_CameraPosition.z, want.m_CameraPosition.z, 1e-3f);
        EXPECT_NEAR(got.m_CameraPivotEulerX, want.m_CameraPivotEulerX, 1e-2f);
        EXPECT_NEAR(got.m_CameraFov, want.m_CameraFov, 1e-3f);
    }
    // Frames until the return ends (bounded); the game seconds it took.
    double FramesUntilReturned() {
        double t = 0;
        while (m_Rig->m_IsCameraReturning && t < 5) {
            Frames(1);
            t += kDt;
        }
        return t;
    }

    std::filesystem::path m_Data;
    Setting m_Min, m_Max;
    BattleCameraController* m_Rig = nullptr;
    engine::Animation* m_Anim = nullptr;
    engine::Transform* m_Pitch = nullptr;
    engine::Camera* m_Camera = nullptr;
    int m_Problems = 0;  // warnings and errors logged
};

// The stored level picks the point of the blend; a bad one (stored before the
// battle, or written during it) is read clamped, NaN as 0.
TEST_F(BattleCamera, TheStoredLevelPicksThePointOfTheBlendAndBadValuesAreClamped) {
    struct Case {
        const char* name;
        float stored;
        bool writtenInBattle;  // written through the setting after the rig started
        float shown;           // the level the rig shows
    };
    const Case cases[] = {
        {"closest", 0, false, 0},          {"midpoint", 0.5f, false, 0.5f},  {"farthest", 1, true, 1},
        {"below", -0.5f, false, 0},        {"above", 1.7f, false, 1},        {"NaN", kNaN, false, 0},
        {"NaN written", kNaN, true, 0},    {"infinite", kInf, false, 1},     {"minus infinite", -kInf, true, 0},
        {"above written", 3, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (!c.writtenInBattle) engine::Preferences::SetFloat(GameConfigManager::CAMERA_ZOOM_LEVEL, c.stored);
        MakeRig();
        if (c.writtenInBattle) Stored().Value(c.stored);
        EXPECT_FLOAT_EQ(BattleCameraController::StoredZoomLevel(), c.shown);
        ExpectView(m_Rig->m_CurrentZoomSetting(), Blend(c.shown));
        ExpectView(Live(), Blend(c.shown));
    }
    EXPECT_EQ(m_Problems, 0);
}

// Two fingers zoom by 0.01 a pixel of distance change; one finger on the HUD,
// or another count of fingers, leaves the level alone.
TEST_F(BattleCamera, ATwoFingerPinchMovesTheStoredLevelUnlessAFingerIsOnTheHud) {
    struct Case {
        const char* name;
        float before;
        float spread;    // pixels the fingers move apart (negative: together), shared by the two
        int fingers;
        bool onButton;   // the first finger is on a HUD image
        float after;
    };
    const Case cases[] = {
        {"spread 100 from the far end", 1, 100, 2, false, 0},
        {"spread 100 clamps at 0", 0.5f, 100, 2, false, 0},
        {"pinch 30", 0.2f, -30, 2, false, 0.5f},
        {"pinch past the far end", 0.8f, -60, 2, false, 1},
        {"one finger on a button", 1, 100, 2, true, 1},
        {"three fingers", 1, 100, 3, false, 1},
        {"one finger", 1, 100, 1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        engine::GameObject* events = engine::GameObject::Create("EventSystem");
        events->AddComponent<engine::EventSystem>();
        events->AddComponent<engine::StandaloneInputModule>();
        engine::GameObject* canvas = MakeCanvas();
        MakeImage("Button", canvas, {-340, 0}, {200, 200});  // screen x 200..400 around (300, 360)
        engine::Preferences::SetFloat(GameConfigManager::CAMERA_ZOOM_LEVEL, c.before);
        MakeRig();
        const float y = 360;
        const float xs[] = {c.onButton ? 300.f : 500.f, 700, 900};
        for (int f = 0; f < c.fingers; ++f) ASSERT_TRUE(engine::InputDriver::BeginTouch(f, {xs[f], y}));
        Frames(1);  // the touches begin: no movement yet
        EXPECT_FLOAT_EQ(Stored().Value(), c.before);
        ASSERT_TRUE(engine::InputDriver::MoveTouch(0, {xs[0] - c.spread / 2, y}));
        if (c.fingers > 1) ASSERT_TRUE(engine::InputDriver::MoveTouch(1, {xs[1] + c.spread / 2, y}));
        Frames(1);
        EXPECT_NEAR(Stored().Value(), c.after, 1e-4f);
        ExpectView(Live(), Blend(Stored().Value()));  // the camera followed the setting at once
        Frames(1);  // the fingers rest: nothing more changes
        EXPECT_NEAR(Stored().Value(), c.after, 1e-4f);
    }
}

// The zoom button toggles between the close-up and 0.7, comparing the
// camera's z with the minimum's, both truncated.
TEST_F(BattleCamera, TheZoomButtonTogglesBetweenTheCloseUpAndTheFarLevel) {
    struct Case {
        const char* name;
        float cameraZ;  // the camera's local z when the button is pressed
        float stored;   // the level after
    };
    const Case cases[] = {
        {"at the minimum", -5, BattleCameraController::FORCE_ZOOM_LEVEL},
        {"within the minimum's integer", -5.9f, BattleCameraController::FORCE_ZOOM_LEVEL},
        {"at the far level", -12, 0},
        {"past the minimum's integer", -6.01f, 0},
        {"huge", -1e30f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        engine::Preferences::SetFloat(GameConfigManager::CAMERA_ZOOM_LEVEL, 0.3f);
        MakeRig();
        engine::Vector3 p = m_Camera->transform()->localPosition();
        p.z = c.cameraZ;
        m_Camera->transform()->SetLocalPosition(p);
        m_Rig->ForceZoomCamera();
        EXPECT_FLOAT_EQ(Stored().Value(), c.stored);
        ExpectView(Live(), Blend(c.stored));
    }
    // Pressed twice from the close-up: 0.7, then back to 0.
    TearDown();
    SetUp();
    MakeRig();
    m_Rig->ForceZoomCamera();
    EXPECT_FLOAT_EQ(Stored().Value(), BattleCameraController::FORCE_ZOOM_LEVEL);
    m_Rig->ForceZoomCamera();
    EXPECT_FLOAT_EQ(Stored().Value(), 0);
    ExpectView(Live(), m_Min);
}

// The return moves linearly to the resting view in about 0.3 s; a second
// request while returning does not start it again; an override stops it.
TEST_F(BattleCamera, TheReturnMovesLinearlyToTheRestingViewOnceAndAnOverrideStopsIt) {
    engine::Preferences::SetFloat(GameConfigManager::CAMERA_ZOOM_LEVEL, 1);
    MakeRig();
    m_Rig->CameraZoomIn();
    ExpectView(Live(), m_Min);
    m_Rig->ReturnToDefaultZoomLevel();  // its first step runs at once
    EXPECT_TRUE(m_Rig->m_IsCameraReturning);
    const float perSecond = (m_Max.m_CameraPosition.z - m_Min.m_CameraPosition.z) / 0.3f;
    Frames(4);  // five steps of 0.02 s
    EXPECT_NEAR(Live().m_CameraPosition.z, m_Min.m_CameraPosition.z + perSecond * 0.1f, 1e-3f);
    EXPECT_NEAR(Live().m_CameraFov, m_Min.m_CameraFov + (m_Max.m_CameraFov - m_Min.m_CameraFov) / 3, 1e-3f);
    m_Rig->ReturnToDefaultZoomLevel();  // already returning: the same move goes on
    m_Rig->CameraZoomOut();
    const double rest = FramesUntilReturned();
    EXPECT_NEAR(rest, 0.2, kDt + 1e-6) << "a restart would take 0.3 s from here";
    ExpectView(Live(), m_Max);

    // An override ends a return at once.
    m_Rig->CameraZoomIn();
    m_Rig->ReturnToDefaultZoomLevel();
    m_Rig->CameraZoomLevel(0.5f);
    EXPECT_FALSE(m_Rig->m_IsCameraReturning);
    Frames(5);
    ExpectView(Live(), Blend(0.5f));
    m_Rig->ReturnToDefaultZoomLevel();
    m_Rig->ForceResetCamera();
    EXPECT_FALSE(m_Rig->m_IsCameraReturning);
    ExpectView(Live(), m_Max);
    EXPECT_EQ(m_Problems, 0);
}

// A return whose target lies at the live z never sees z pass it: it ends by
// the 1 s bound and snaps to the target.
TEST_F(BattleCamera, AReturnWithNoDistanceInZEndsAfterOneSecondAndSnaps) {
    m_Max.m_CameraPosition.z = m_Min.m_CameraPosition.z;
    engine::Preferences::SetFloat(GameConfigManager::CAMERA_ZOOM_LEVEL, 1);
    MakeRig();
    m_Rig->CameraZoomIn();
    m_Rig->ReturnToDefaultZoomLevel();
    Frames(45);
    EXPECT_TRUE(m_Rig->m_IsCameraReturning) << "0.92 s in";
    const double rest = FramesUntilReturned();
    EXPECT_LE(rest, 0.12 + 1e-6);
    EXPECT_FALSE(m_Rig->m_IsCameraReturning);
    ExpectView(Live(), m_Max);
}

// The pitch reads back in [0, 360): a return to a negative pitch turns the
// short way, through the angles between the two.
TEST_F(BattleCamera, AReturnToANegativePitchTurnsTheShortWay) {
    m_Min.m_CameraPivotEulerX = -10;  // reads back as 350
    m_Max.m_CameraPivotEulerX = 30;
    engine::Preferences::SetFloat(GameConfigManager::CAMERA_ZOOM_LEVEL, 1);
    MakeRig();
    m_Rig->CameraZoomIn();
    m_Rig->ReturnToDefaultZoomLevel();
    while (m_Rig->m_IsCameraReturning && engine::Time::time() < 5) {
        const float pitch = Live().m_CameraPivotEulerX;
        EXPECT_GE(pitch, -10 - 1e-3f);
        EXPECT_LE(pitch, 30 + 1e-3f);
        Frames(1);
    }
    ExpectView(Live(), m_Max);
}

// The curve's level (clamped) from the start time each frame, then its end
// value; no curve returns to the resting view; a curve runs beside a return.
TEST_F(BattleCamera, AZoomCurveFollowsItsLevelFromTheStartTimeAndEndsAtItsLastKey) {
    struct Case {
        const char* name;
        engine::AnimationCurve curve;
        float startTime;
        float first;  // the level shown at once
        float last;   // the level shown once the curve has ended
    };
    const Case cases[] = {
        {"from the start", engine::AnimationCurve::Linear(0, 0, 1, 1), 0, 0, 1},
        {"from halfway", engine::AnimationCurve::Linear(0, 0, 1, 1), 0.5f, 0.5f, 1},
        {"past the end", engine::AnimationCurve::Linear(0, 1, 1, 0.25f), 3, 0.25f, 0.25f},
        {"outside 0..1", engine::AnimationCurve::Linear(0, -1, 1, 2), 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        MakeRig();
        m_Rig->CameraZoomLevel(0.8f);
        m_Rig->SetCameraZoomCurve(&c.curve, c.startTime);
        ExpectView(Live(), Blend(c.first));
        Frames(5);  // 0.1 s later
        if (c.startTime < 0.9f) {
            const float t = c.startTime + 5 * kDt;
            ExpectView(Live(), Blend(std::clamp(c.curve.Evaluate(t), 0.f, 1.f)));
        }
        Frames(60);
        ExpectView(Live(), Blend(c.last));
    }

    // A curve without keys changes nothing; no curve returns.
    m_Rig->CameraZoomLevel(0.8f);
    const engine::AnimationCurve empty;
    m_Rig->SetCameraZoomCurve(&empty, 0);
    Frames(2);
    ExpectView(Live(), Blend(0.8f));
    m_Rig->SetCameraZoomCurve(nullptr, 0);
    EXPECT_TRUE(m_Rig->m_IsCameraReturning);
    FramesUntilReturned();
    ExpectView(Live(), m_Min);

    // A curve started during a return leaves the return running.
    m_Rig->CameraZoomIn();
    Stored().Value(1);
    m_Rig->CameraZoomIn();
    m_Rig->ReturnToDefaultZoomLevel();
    const engine::AnimationCurve hold = engine::AnimationCurve::Linear(0, 0, 0.1f, 0);
    m_Rig->SetCameraZoomCurve(&hold, 0);
    EXPECT_TRUE(m_Rig->m_IsCameraReturning);
    FramesUntilReturned();
    ExpectView(Live(), m_Max);
}

// The shakes play on the pivot; without a pivot, or without an Animation on
// it, follows and shakes do nothing and report nothing.
TEST_F(BattleCamera, ShakesPlayThePivotsClipsAndAMissingPivotDropsShakesAndFollows) {
    MakeRig();
    m_Rig->CameraShake();
    EXPECT_TRUE(m_Anim->IsPlaying(BattleCameraController::SHAKE_CLIP));
    m_Rig->CameraVibrate();
    EXPECT_TRUE(m_Anim->IsPlaying(BattleCameraController::VIBRATE_CLIP));
    EXPECT_FALSE(m_Anim->IsPlaying(BattleCameraController::SHAKE_CLIP));
    m_Rig->CameraPivotUpdate({3, 0, 4});
    EXPECT_EQ(m_Rig->transform()->position(), engine::Vector3(3, 0, 4));
    // The pivot found by the tag is the camera's root.
    EXPECT_EQ(m_Rig->m_CameraPivot.Get(), m_Rig->transform());
    EXPECT_EQ(m_Rig->m_MainCamera.Get(), m_Camera->transform());
    m_Anim->Stop();

    engine::Object::Destroy(m_Anim);
    Frames(1);
    m_Rig->CameraShake();
    m_Rig->CameraVibrate();

    m_Rig->m_CameraPivot = nullptr;
    m_Rig->CameraPivotUpdate({9, 9, 9});
    m_Rig->CameraShake();
    EXPECT_EQ(m_Rig->transform()->position(), engine::Vector3(3, 0, 4));
    EXPECT_EQ(m_Problems, 0);
}

// Overrides that apply at once: the close-up, a zoom level clamped (the
// stored level unchanged); and the rig found by the camera's tag.
TEST_F(BattleCamera, ZoomOverridesApplyAtOnceAndLeaveTheStoredLevel) {
    EXPECT_EQ(BattleCameraController::findInstance(), nullptr);
    engine::Preferences::SetFloat(GameConfigManager::CAMERA_ZOOM_LEVEL, 0.4f);
    MakeRig();
    EXPECT_EQ(BattleCameraController::findInstance(), m_Rig);
    const struct {
        float level;
        float shown;
    } levels[] = {{0.25f, 0.25f}, {1.5f, 1}, {-2, 0}, {kNaN, 0}};
    for (const auto& l : levels) {
        SCOPED_TRACE(l.level);
        m_Rig->CameraZoomLevel(l.level);
        ExpectView(Live(), Blend(l.shown));
        EXPECT_FLOAT_EQ(Stored().Value(), 0.4f);
    }
    m_Rig->ReturnToDefaultZoomLevel();
    m_Rig->CameraZoomIn();
    EXPECT_FALSE(m_Rig->m_IsCameraReturning);
    ExpectView(Live(), m_Min);
    m_Rig->ApplyCameraByZoomSetting(m_Max);
    ExpectView(Live(), m_Max);

    // An inactive rig runs no routines: a return shows its target at once, a curve nothing.
    m_Rig->gameObject()->SetActive(false);
    m_Rig->ReturnToDefaultZoomLevel();
    EXPECT_FALSE(m_Rig->m_IsCameraReturning);
    ExpectView(Live(), Blend(0.4f));
    const engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, 1, 1, 1);
    m_Rig->SetCameraZoomCurve(&curve, 0);
    ExpectView(Live(), Blend(0.4f));
    EXPECT_EQ(m_Problems, 0);
}

// The rig stops listening when it goes; the settings may go first.
TEST_F(BattleCamera, TheRigAndTheSettingsMayEachBeDestroyedFirst) {
    MakeRig();
    engine::Object::Destroy(m_Rig->gameObject());
    Frames(1);
    Stored().Value(0.6f);  // a rig still listening would run freed
    Frames(1);

    MakeRig();
    engine::Object::Destroy(GameConfigManager::I()->gameObject());
    Frames(1);
    engine::Object::Destroy(m_Rig->gameObject());
    Frames(1);
    EXPECT_EQ(m_Problems, 0);
}

// The battle stage's camera effect is copied under the camera as authored;
// a stage without one, or no stage, adds nothing.
TEST_F(BattleCamera, TheStagesCameraEffectIsCopiedUnderTheCamera) {
    for (bool withEffect : {true, false}) {
        SCOPED_TRACE(withEffect);
        TearDown();
        SetUp();
        engine::GameObject* defs = engine::GameObject::Create("Definitions");
        defs->SetActive(false);
        auto* stage = engine::GameObject::Create("Stage", defs->transform())->AddComponent<StageInfo>();
        engine::GameObject* rain = engine::GameObject::Create("Rain", defs->transform());
        rain->transform()->SetLocalPosition({0, 1, 2});
        rain->transform()->SetLocalRotation(engine::Quaternion::Euler(10, 0, 0));
        if (withEffect) stage->cameraParticleEffectPrefab = rain->transform();
        engine::GameObject::Create("Profile")->AddComponent<Inventory>()->battleStageInfo = stage;
        MakeRig();
        ASSERT_EQ(m_Camera->transform()->childCount(), withEffect ? 1 : 0);
        if (!withEffect) continue;
        engine::Transform* copy = m_Camera->transform()->GetChild(0);
        EXPECT_NE(copy->gameObject(), rain);
        EXPECT_EQ(copy->localPosition(), engine::Vector3(0, 1, 2));
        EXPECT_LT(engine::Quaternion::Angle(copy->localRotation(), engine::Quaternion::Euler(10, 0, 0)), 1e-2f);
        EXPECT_TRUE(copy->gameObject()->activeInHierarchy());
    }
    // Without a profile the rig starts as before.
    TearDown();
    SetUp();
    MakeRig();
    EXPECT_EQ(m_Camera->transform()->childCount(), 0);
}

}  // namespace
}  // namespace campaign_test
