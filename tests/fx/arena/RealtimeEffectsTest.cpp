// The arena's real-time effects, scrollers, sheet animation, wiggles and
// particle rotation fix, on real particle systems, animations, raw images
// and materials, with the clock stepped at time scales 0, 0.5 and 1.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationModule.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/content/assets/Texture2D.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/time/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "fx/arena/ZestrunParticleRotationFix.h"
#include "fx/arena/ZestrunRealtime.h"
#include "fx/arena/ZestrunScrollers.h"
#include "fx/arena/ZestrunWiggle.h"

using engine::Application;
using engine::Vector3;

namespace {

// Holds the application and its animation module and steps whole frames. The time scale is static
// and would carry over into the next test, so the destructor puts it back to 1.
class RealtimeEffectsTest : public ::testing::Test {
protected:
    Application app;
    // Initialised from `app`, so it must stay declared after it.
    engine::AnimationModule& animation = app.AddModule<engine::AnimationModule>();
    ~RealtimeEffectsTest() override { engine::Time::SetTimeScale(1); }

    static void Frames(int n, double seconds) {
        for (int i = 0; i < n; ++i) Application::StepFrame(seconds);
    }
    // A playing system with a real-time driver, after one full-speed frame.
    static engine::ParticleSystem* RealtimeSystem(float delay = 0) {
        engine::GameObject* go = engine::GameObject::Create("Glow");
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        // Set before the driver is added, because the driver takes the delay over and leaves the
        // system's own at 0.
        ps->main.startDelay.constant = delay;
        go->AddComponent<Zestrun::RealtimeParticleSystem>();
        return ps;
    }
};

// The driver adds only the part of real time that the engine's scaled step leaves out. At scale
// 0.5 a 0.02 s frame gives 0.01 s from the engine and 0.01 s from the driver; at scale 1 the
// driver adds nothing; at scale 0 it supplies the whole frame, but at most 1 s, so a 3 s stall
// does not make the effect jump.
TEST_F(RealtimeEffectsTest, ARealtimeParticleSystemFollowsRealTimeWhateverTheTimeScale) {
    struct Case {
        const char* name;
        float scale;
        double frame;
        float want;  // system seconds the frame adds
    } cases[] = {
        {"stopped game, a 0.033 s frame", 0, 0.033, 0.033f},
        {"stopped game, a 3 s stall is held at 1 s", 0, 3.0, 1.0f},
        {"full speed: the engine's own step only", 1, 0.02, 0.02f},
        {"half speed at 0.02 s: 0.01 s simulated on top", 0.5f, 0.02, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ParticleSystem* ps = RealtimeSystem();
        engine::Time::SetTimeScale(1);
        // Lets the system and its driver start at full speed, so that the measured frame holds
        // nothing but its own step.
        Frames(2, 0.02);
        engine::Time::SetTimeScale(c.scale);
        const float before = ps->time();
        Frames(1, c.frame);
        EXPECT_NEAR(ps->time() - before, c.want, 1e-4f);
        EXPECT_TRUE(ps->gameObject()->GetComponent<Zestrun::RealtimeParticleSystem>()->enabled())
            << "it never reports done";
        // Removed at once so that the next case runs with a single system in the scene.
        engine::Object::DestroyImmediate(ps->gameObject());
    }
}

TEST_F(RealtimeEffectsTest, TheStartDelayRunsInRealTimeAfterEachEnabling) {
    engine::ParticleSystem* ps = RealtimeSystem(0.5f);
    auto* driver = ps->gameObject()->GetComponent<Zestrun::RealtimeParticleSystem>();
    driver->autoDisable = true;
    // With the game stopped, only real time can run the delay down.
    engine::Time::SetTimeScale(0);
    // The second round shows that switching the driver off and on starts the whole delay again and
    // does not carry on from where it ended.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // 0.125 s is exact in binary, so the fourth frame reaches 0.5 s without a rounding error.
        Frames(3, 0.125);
        EXPECT_FALSE(ps->isPlaying()) << "0.375 s of its 0.5 s delay";
        // The setting keeps its full value while the delay runs, which is what lets the next
        // enabling start from it again.
        EXPECT_FLOAT_EQ(driver->delayRemainSetting, 0.5f);
        Frames(1, 0.125);
        EXPECT_TRUE(ps->isPlaying());
        EXPECT_FLOAT_EQ(ps->main.startDelay.constant, 0) << "the component runs the delay, not the system";
        driver->SetEnabled(false);
        driver->SetEnabled(true);
    }
}

TEST_F(RealtimeEffectsTest, ARealtimeAnimationMovesItsStatesWhileTheGameIsSlowAndHoldsOnceStopped) {
    auto* clip = static_cast<engine::AnimationClip*>(engine::AssetStore::Adopt(std::make_unique<engine::AnimationClip>()));
    // Long enough that the 0.8 s played below never reaches the end, so the clip stops only where
    // the test stops it.
    clip->m_Length = 2;
    clip->m_WrapMode = engine::WrapMode::Once;
    // x equals the time in seconds, so the object's position shows directly which time was
    // sampled.
    clip->m_Curves = {engine::AnimationCurveBinding{"", "Transform", "localPosition.x", engine::AnimationCurve::Linear(0, 0, 2, 2)}};
    engine::GameObject* go = engine::GameObject::Create("Banner");
    auto* anim = go->AddComponent<engine::Animation>();
    anim->m_PlayAutomatically = false;
    anim->AddClip(clip, "Slide");
    auto* driver = go->AddComponent<Zestrun::RealtimeAnimation>();
    driver->autoHold = true;
    ASSERT_TRUE(anim->Play("Slide"));
    engine::Time::SetTimeScale(0);
    Frames(5, 0.1);
    // Five frames of 0.1 s, all supplied by the component since the game adds nothing at scale 0.
    EXPECT_NEAR(anim->GetState("Slide")->time(), 0.5f, 1e-4f);
    EXPECT_NEAR(go->transform()->localPosition().x, 0.5f, 1e-3f) << "sampled while the game stands still";
    engine::Time::SetTimeScale(0.5f);
    Frames(2, 0.1);
    // Two more frames of 0.1 s bring 0.5 to 0.7. Were the component to add the full frame on top
    // of the game's half, this would read 0.8.
    EXPECT_NEAR(anim->GetState("Slide")->time(), 0.7f, 1e-4f) << "half from the game, half from the component";
    engine::Time::SetTimeScale(1);
    Frames(1, 0.1);
    EXPECT_NEAR(anim->GetState("Slide")->time(), 0.8f, 1e-4f) << "full speed: the animation's own step";
    anim->Stop();
    Frames(1, 0.1);
    // autoHold switches off the whole object, not just the component.
    EXPECT_FALSE(go->activeSelf()) << "autoHold: deactivated once the animation does not play";

    engine::GameObject* idle = engine::GameObject::Create("Idle");
    // No clip is added, so this animation never plays and the driver has nothing to move.
    idle->AddComponent<engine::Animation>();
    auto* sleeper = idle->AddComponent<Zestrun::RealtimeAnimation>();
    sleeper->autoDisable = true;
    Frames(1, 0.1);
    EXPECT_FALSE(sleeper->enabled()) << "nothing to do: disabled until woken";
    sleeper->WakeOnPlay();
    EXPECT_TRUE(sleeper->enabled());
    // Acts on the global time scale, so it stops the whole game and not only this animation; the
    // matching call brings back 1.
    sleeper->pauseTimeScale();
    EXPECT_EQ(engine::Time::timeScale(), 0);
    sleeper->unpauseTimeScale();
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

// A raw image on a UI object, its rectangle (x, y, 0.5, 1).
engine::RawImage* Image(const char* name) {
    engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>(name);
    auto* raw = go->AddComponent<engine::RawImage>();
    // A width other than 1 shows when a scroller replaces the size, and the x of 0.1 shows that it
    // reads the image's position.
    raw->SetUVRect(engine::Rect(0.1f, 0, 0.5f, 1));
    return raw;
}

TEST_F(RealtimeEffectsTest, TheRawImageScrollerWritesOnEveryFifthFrameOnRealTime) {
    engine::RawImage* raw = Image("Stripes");
    auto* scroller = raw->gameObject()->AddComponent<Zestrun::UVScrollerRawImage>();
    // The rectangle is taken over as soon as the component is added, before Play().
    EXPECT_EQ(scroller->tmpRect, engine::Rect(0.1f, 0, 1, 1)) << "the image's rectangle at size 1";
    scroller->uscrollSpeed = 0.25f;
    scroller->Play();
    // Stopping the game shows that the scroller reads real time.
    engine::Time::SetTimeScale(0);
    std::vector<int> changed;
    engine::Rect last = raw->uvRect();
    for (int frame = 1; frame <= 15; ++frame) {
        Application::StepFrame(0.1);
        if (raw->uvRect() != last) changed.push_back(frame);
        last = raw->uvRect();
    }
    // The frames between two writes leave the image alone, five being the default interval.
    EXPECT_EQ(changed, (std::vector<int>{5, 10, 15}));
    // The offset is worked out from the clock, not summed frame by frame, so skipped frames cost
    // no distance. Frame 15 is itself a write, which is why the present time matches.
    EXPECT_NEAR(raw->uvRect().x, engine::Mathf::Repeat(engine::Time::realtimeSinceStartup() * 0.25f, 1), 1e-5f);
    EXPECT_FLOAT_EQ(raw->uvRect().width, 1);
    scroller->Reset();
    // Reset puts the offset at zero and gives back the image's original size of 0.5 by 1, not the
    // size of 1 used for scrolling.
    EXPECT_EQ(raw->uvRect(), engine::Rect(0, 0, 0.5f, 1));
}

TEST_F(RealtimeEffectsTest, FrameIntervalsBelowOneCountAsOneWithOneWarning) {
    engine::LogCapture log;
    engine::RawImage* raw = Image("Stripes");
    auto* scroller = raw->gameObject()->AddComponent<Zestrun::UVScrollerRawImage>();
    scroller->uscrollSpeed = 0.25f;
    // Zero and, further down, a negative interval must both act as 1; dividing or counting by such
    // a value would not give a usable rhythm.
    scroller->framesInterval = 0;
    scroller->Play();
    engine::GameObject* bob = engine::GameObject::Create("Bob");
    auto* wiggle = bob->AddComponent<Zestrun::Wiggle>();
    wiggle->frameInterval = 0;
    wiggle->distance = {1, 0, 0};
    wiggle->curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    auto* advance = bob->AddComponent<Zestrun::WiggleAdvance>();
    advance->m_ScaleSetting.m_Enable = true;
    advance->m_ScaleSetting.m_FrameInterval = -2;
    int writes = 0;
    engine::Rect last = raw->uvRect();
    for (int i = 0; i < 4; ++i) {
        Application::StepFrame(0.1);
        // The comparison adds 1 for a frame that moved the image and 0 for one that did not.
        writes += raw->uvRect() != last;
        last = raw->uvRect();
    }
    EXPECT_EQ(writes, 4) << "every frame";
    EXPECT_EQ(wiggle->frameCount, 4);
    // One warning each from the scroller, the wiggle and the advanced wiggle, although all of them
    // ran for four frames.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "frame interval"), 3) << "once per component";
}

// `num` picks the material: -1 is the default use of the object's own first one, other values are
// places in the renderer's list. With two materials the number 2 is out of range, and the scroller
// then holds no material and changes nothing.
TEST_F(RealtimeEffectsTest, MaterialScrollersFollowTheClockAndANumberPastTheMaterialsScrollsNothing) {
    auto* camera = engine::GameObject::Create("Main")->AddComponent<engine::Camera>();
    // The tag is what makes this the main camera, whose depth texture mode is checked near the
    // end.
    camera->gameObject()->SetTag(engine::Camera::kMainCameraTag);
    engine::Shader shader;
    struct Case {
        const char* name;
        int num;
        bool scrolls;
    } cases[] = {{"its own first material", -1, true}, {"the second", 1, true}, {"a third of two", 2, false}};
    std::vector<Zestrun::UVScroller*> scrollers;
    for (const Case& c : cases) {
        engine::GameObject* go = engine::GameObject::Create(c.name);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterials({engine::Material::Create(&shader), engine::Material::Create(&shader)});
        auto* s = go->AddComponent<Zestrun::UVScroller>();
        s->num = c.num;
        s->uscrollSpeed = 0.3f;
        s->Play();
        scrollers.push_back(s);
    }
    engine::Time::SetTimeScale(0);
    Frames(7, 0.5);
    // The offset follows real time at 0.3 a second, wrapped to stay between 0 and 1, so scrollers
    // started at different moments still agree.
    const float want = engine::Mathf::Repeat(engine::Time::realtimeSinceStartup() * 0.3f, 1);
    for (size_t i = 0; i < scrollers.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        engine::Material* m = scrollers[i]->material.Get();
        ASSERT_EQ(m != nullptr, cases[i].scrolls);
        if (m) EXPECT_NEAR(m->GetTextureOffset("_MainTex").x, want, 1e-5f) << "in step with the clock";
        // Materials other than the scrolled one must stay at zero. In the out-of-range case `m` is
        // null, so both of the renderer's materials are checked.
        for (engine::Material* shared : scrollers[i]->meshRenderer->sharedMaterials())
            if (shared != m) EXPECT_EQ(shared->GetTextureOffset("_MainTex"), engine::Vector2::zero);
    }
    EXPECT_TRUE(camera->depthTextureMode & engine::DepthTextureMode::Depth);
    scrollers[0]->OnBecameInvisible();
    EXPECT_FALSE(scrollers[0]->enabled());
    scrollers[0]->OnBecameVisible();
    EXPECT_TRUE(scrollers[0]->enabled());
    // autoEnableFlag decides whether visibility may switch the component; one that has it off
    // keeps running out of sight.
    scrollers[1]->autoEnableFlag = false;
    scrollers[1]->OnBecameInvisible();
    EXPECT_TRUE(scrollers[1]->enabled()) << "without the flag it ignores visibility";
}

// The sheet is 2 by 2 and tiles are counted from the top left, while the rectangle's y runs
// upwards: tile 0 is at (0, 0.5), tile 1 at (0.5, 0.5) and tile 2 at (0, 0). The curve gives one
// tile a second. The steps add up to 1, 2.5 and 4.5 s, which show tiles 1, 2 and, past the fourth,
// 0 again.
TEST_F(RealtimeEffectsTest, TheSheetAnimationShowsTheTileTheCurveNames) {
    engine::RawImage* raw = Image("Sheet");
    // Inactive while the fields are filled, so that the component first wakes with its sheet,
    // tiles and curve in place.
    raw->gameObject()->SetActive(false);
    auto* sheet = raw->gameObject()->AddComponent<Zestrun::TextureSheetAnimation>();
    sheet->m_TextureSheet = static_cast<engine::Texture2D*>(engine::AssetStore::Adopt(std::make_unique<engine::Texture2D>(8, 8)));
    sheet->m_Tiles = {2, 2};
    sheet->m_FrameOverTime = engine::AnimationCurve::Linear(0, 0, 4, 4);
    raw->gameObject()->SetActive(true);
    EXPECT_EQ(raw->texture(), sheet->m_TextureSheet.Get());
    struct Step {
        double seconds;
        engine::Rect want;
    } steps[] = {{1.0, {0.5f, 0.5f, 0.5f, 0.5f}}, {1.5, {0, 0, 0.5f, 0.5f}}, {2.0, {0, 0.5f, 0.5f, 0.5f}}};
    // Steps of 1 to 2 s have to count in full; a lower limit on the frame time would cut them
    // short.
    engine::Time::SetMaximumDeltaTime(10);
    for (const Step& s : steps) {
        Application::StepFrame(s.seconds);
        EXPECT_EQ(raw->uvRect(), s.want) << sheet->m_CurPlayTime;
    }
}

TEST_F(RealtimeEffectsTest, AWiggleSwingsOutToItsTargetAndBackOncePerSwingOnGameTime) {
    engine::GameObject* go = engine::GameObject::Create("Pickup");
    go->transform()->SetLocalPosition({1, 2, 3});
    auto* w = go->AddComponent<Zestrun::Wiggle>();
    // Used as the length of one swing in seconds: 1 s out to the target and 1 s back.
    w->speed = 2;
    w->frameInterval = 1;
    w->distance = {1, 1, 0};
    // A straight curve makes the distance covered proportional to time, so positions in the swing
    // can be worked out by hand.
    w->curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    auto* a = go->AddComponent<Zestrun::WiggleAdvance>();
    a->m_RotationSetting.m_Enable = true;
    a->m_RotationSetting.m_Speed = 2;
    a->m_RotationSetting.m_FrameInterval = 1;
    a->m_RotationSetting.m_Distance = {0, 40, 0};
    a->m_RotationSetting.m_Curve = w->curve;
    Frames(1, 0.1);
    // Read after the first frame, in which the wiggle starts its swing; the times below are
    // measured from here.
    const float start = w->timeStart;
    // Steps of 0.1 s, then one to `at` seconds into the swing.
    auto stepTo = [&](float at) {
        while (engine::Time::time() - start < at - 0.1f) Frames(1, 0.1);
        // The last step is whatever remains, so the swing is observed at the wanted moment and not
        // at the nearest 0.1 s.
        Frames(1, at - (engine::Time::time() - start));
    };
    const Vector3 target = w->toPos;
    EXPECT_EQ(w->startPos, Vector3(1, 2, 3));
    EXPECT_NE(target, w->startPos);
    EXPECT_EQ(target.z, 3) << "no distance on z";
    stepTo(1.0f);
    EXPECT_NEAR((go->transform()->localPosition() - target).magnitude(), 0, 1e-3f) << "at the target half-way";
    // The target may be a negative angle, while localEulerAngles reads between 0 and 360: -30
    // would be read as 330.
    const float yaw = a->m_RotationSetting.m_ToPos.y;
    EXPECT_NEAR(go->transform()->localEulerAngles().y, yaw < 0 ? 360 + yaw : yaw, 1e-2f) << "turned to its target too";
    engine::Time::SetTimeScale(0);
    Frames(5, 0.5);
    EXPECT_NEAR((go->transform()->localPosition() - target).magnitude(), 0, 1e-3f) << "still while the game stands still";
    // Must come before the next stepTo(): at scale 0 game time stands still and its loop would not
    // end.
    engine::Time::SetTimeScale(1);
    stepTo(1.9f);
    EXPECT_EQ(w->toPos, target) << "1.9 s into a 2 s swing";
    // 0.1 s before the end of a 1 s way back, a tenth of the distance is left.
    EXPECT_NEAR((go->transform()->localPosition() - w->startPos).magnitude(), 0.1f * (target - w->startPos).magnitude(), 1e-3f)
        << "on its way back";
    int frames = 0;
    // From 1.9 s, frames of 0.05 s reach 2 s on the second one; rounding may push that to the
    // third. The limit of 4 keeps a wiggle that never picks a new target from looping for good.
    while (w->toPos == target && frames < 4) {
        Frames(1, 0.05);
        ++frames;
    }
    EXPECT_NE(w->toPos, target) << "a new target every 2 s";
    EXPECT_LE(frames, 3);
    // The frame that picks the new target also puts the object back at the start, so there is no
    // jump between swings.
    EXPECT_NEAR((go->transform()->localPosition() - w->startPos).magnitude(), 0, 1e-3f) << "a new swing starts at S";
    w->OnBecameInvisible();
    EXPECT_FALSE(w->enabled());
    w->OnBecameVisible();
    EXPECT_TRUE(w->enabled());
    go->transform()->SetLocalPosition({9, 9, 9});
    w->ResetToStartPos();
    // Goes back to the position recorded when the wiggle started, not to the one just set.
    EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 2, 3));
}

TEST_F(RealtimeEffectsTest, TheRotationFixTurnsParticlesAlongTheirMotionAndTheEmitterSetsTheStart) {
    engine::GameObject* go = engine::GameObject::Create("Sparks");
    go->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->Stop();
    // In world space the velocities below are world directions, so the emitter's own 90 degree
    // turn does not enter into the expected angles.
    ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    ps->Emit(10);
    // Pitch and yaw come from the direction of motion and the roll of 7 is kept. Moving along +x
    // gives a yaw of 90. Straight up gives a pitch of -90 but no yaw, so the old 33 stays, and a
    // particle at rest has no direction at all and keeps its whole rotation.
    struct Case {
        const char* name;
        Vector3 velocity;
        Vector3 want;  // rotation3D from (5, 33, 7)
    } cases[] = {
        {"along +z", {0, 0, 4}, {0, 0, 7}},
        {"along +x", {3, 0, 0}, {0, 90, 7}},
        {"straight up keeps its yaw", {0, 1, 0}, {-90, 33, 7}},
        {"at rest keeps its rotation", {0, 0, 0}, {5, 33, 7}},
    };
    std::vector<engine::Particle> set(10);
    ps->GetParticles(set);
    for (size_t i = 0; i < 10; ++i) {
        // The four cases repeat over the ten particles, so the first four cover each of them once.
        set[i].velocity = cases[i % 4].velocity;
        set[i].rotation3D = {5, 33, 7};
        // Long enough that no particle dies before it is read back.
        set[i].remainingLifetime = 100;
    }
    ps->SetParticles(set, 10);
    auto* fix = go->AddComponent<Zestrun::ParticleRotationFix>();
    fix->m_ParticleSystem = ps;
    fix->m_fixEmitterRotation = fix->m_fixParticleRotation = true;
    engine::Time::SetTimeScale(0);  // the particles stay where they are
    Frames(1, 0.1);
    // Larger than the ten live particles, so the buffer's size must not be taken for their number.
    EXPECT_EQ(fix->particleBuffer.size(), 31u);
    std::vector<engine::Particle> got(10);
    ASSERT_EQ(ps->GetParticles(got), 10);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_NEAR(got[i].rotation3D.x, cases[i].want.x, 1e-3f);
        EXPECT_NEAR(got[i].rotation3D.y, cases[i].want.y, 1e-3f);
        EXPECT_NEAR(got[i].rotation3D.z, cases[i].want.z, 1e-3f);
    }
    // The system keeps start rotations in radians: the emitter's 90 degrees become about 1.5708.
    EXPECT_NEAR(ps->main.startRotationY.constant, 90 * 0.017453292f, 1e-4f) << "the emitter's yaw in radians";
    fix->SetEnabled(false);
    EXPECT_EQ(fix->particleBuffer.capacity(), 0u) << "released when disabled";
    fix->SetEnabled(true);
    // The next frame must notice the missing system and switch the component off without touching
    // it.
    fix->m_ParticleSystem = nullptr;
    Frames(1, 0.1);
    EXPECT_FALSE(fix->enabled()) << "without a system it disables itself";
}

// Unlike the tests above, this one calls no visibility method itself: moving the object behind and
// in front of the camera has to bring the notices about.
TEST_F(RealtimeEffectsTest, TheRenderPhasesVisibilityNoticesSwitchScrollersAndWigglesOffAndOn) {
    auto* camera = engine::GameObject::Create("Eye")->AddComponent<engine::Camera>();
    camera->transform()->SetPosition({0, 0, -10});
    engine::GameObject* go = engine::GameObject::Create("Decoration");
    // The camera stands at z = -10 and looks along +z, so -20 is behind it and 0 is in view.
    go->transform()->SetPosition({0, 0, -20});  // behind the camera
    // The renderer is what the render phase judges visible or not; the three components depend on
    // its notices.
    go->AddComponent<engine::MeshRenderer>();
    auto* scroller = go->AddComponent<Zestrun::UVScroller>();
    auto* wiggle = go->AddComponent<Zestrun::Wiggle>();
    auto* advance = go->AddComponent<Zestrun::WiggleAdvance>();
    Frames(1, 0.1);
    EXPECT_FALSE(scroller->enabled());
    EXPECT_FALSE(wiggle->enabled());
    EXPECT_FALSE(advance->enabled());
    go->transform()->SetPosition({0, 0, 0});
    Frames(1, 0.1);
    // The notice has to reach components that are disabled, or nothing would ever switch them on
    // again.
    EXPECT_TRUE(scroller->enabled());
    EXPECT_TRUE(wiggle->enabled());
    EXPECT_TRUE(advance->enabled());
}

}  // namespace
