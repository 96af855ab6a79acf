// CachedEffect: a one-shot effect stops its systems at creation, wakes its
// children and plays its systems when enabled, stops emission after its
// duration and destroys itself on the first frame with no live particle;
// and the campaign's raw-image scroller on real time while the game stands
// still.

#include <gtest/gtest.h>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/time/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "fx/battle/UVScrollerRawImage.h"
#include "fx/unit/CachedEffect.h"

namespace {

// Runs effects frame by frame on a small application and watches their particle systems and, for
// the scroller, the image's texture rectangle. Components act as soon as they are added to an
// active object, so systems and children are set up before the effect. The time scale is global
// and outlives a test, so the destructor puts it back to 1 even when an assertion ends the test
// early.
class CachedEffectTest : public ::testing::Test {
protected:
    engine::Application app;
    ~CachedEffectTest() override { engine::Time::SetTimeScale(1); }
};

TEST_F(CachedEffectTest, ItPlaysOnEnablingStopsAfterItsDurationAndGoesOnceTheLastParticleDied) {
    engine::GameObject* root = engine::GameObject::Create("Hit");
    auto* burst = root->AddComponent<engine::ParticleSystem>();
    burst->emission.rateOverTime.constant = 40;
    burst->m_StartLifetime.constant = 1;
    engine::GameObject* sparks = engine::GameObject::Create("Sparks", root->transform());
    auto* spark = sparks->AddComponent<engine::ParticleSystem>();
    // Neither awake nor active, so only the effect can start this system.
    spark->m_PlayOnAwake = false;
    spark->m_StartLifetime.constant = 0.5f;
    sparks->SetActive(false);
    auto* effect = root->AddComponent<CachedEffect>();
    ASSERT_EQ(effect->childs.size(), 1u);
    EXPECT_EQ(effect->cEmitters.size(), 2u) << "inactive ones too";
    EXPECT_TRUE(sparks->activeSelf()) << "children woken on enabling";
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_TRUE(spark->isPlaying());
    // The effect destroys its own object, so the loop asks this reference and touches the raw
    // pointers only while it holds.
    const engine::Ref<engine::GameObject> alive(root);
    const float started = engine::Time::time();
    float gone = -1;
    // At most 100 frames of 0.05 s, or 5 s; if the object never goes, gone stays -1 and the lower
    // bound fails.
    for (int frame = 0; frame < 100 && gone < 0; ++frame) {
        engine::Application::StepFrame(0.05);
        if (!alive) gone = engine::Time::time() - started;
        else if (engine::Time::time() - started > 0.25f) EXPECT_FALSE(burst->isEmitting()) << "stopped after 0.2 s";
    }
    // Emission ends at about 0.2 s and the last particle lives 1 s, so 1.2 s is the earliest end;
    // the upper bound leaves two frames for rounding to whole frames.
    EXPECT_GE(gone, 1.2f) << "its last particle, emitted by 0.2 s, lives 1 s";
    EXPECT_LE(gone, 1.3f);
}

TEST_F(CachedEffectTest, DisablingStopsTheSystemsThatStillExist) {
    engine::GameObject* root = engine::GameObject::Create("Hit");
    auto* a = root->AddComponent<engine::ParticleSystem>();
    auto* b = engine::GameObject::Create("Child", root->transform())->AddComponent<engine::ParticleSystem>();
    auto* effect = root->AddComponent<CachedEffect>();
    // The effect has already collected this system, so disabling and enabling must pass over an
    // entry that is gone.
    engine::Object::DestroyImmediate(b->gameObject());
    effect->SetEnabled(false);
    EXPECT_FALSE(a->isPlaying());
    effect->SetEnabled(true);
    EXPECT_TRUE(a->isPlaying());
}

TEST_F(CachedEffectTest, TheBannerScrollerFollowsRealTimeWithinItsOwnWidthWhileTheGameStandsStill) {
    engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>("Banner");
    auto* raw = go->AddComponent<engine::RawImage>();
    raw->SetUVRect(engine::Rect(0.3f, 0, 0.5f, 1));
    auto* banner = go->AddComponent<UVScrollerRawImage>();
    EXPECT_EQ(banner->image.Get(), raw);
    banner->uscrollSpeed = 0.25f;
    engine::Application::StepFrame(0.1);  // started: playOnAwake (off) holds it
    EXPECT_EQ(raw->uvRect().x, 0.3f);
    // Game time stands still from here on, so any movement must come from real time.
    engine::Time::SetTimeScale(0);
    banner->Reset();
    EXPECT_EQ(raw->uvRect(), engine::Rect(0, 0, 0.5f, 1)) << "back at (0, 0), its size kept";
    banner->Play();
    // At 0.25 a second the offset is 0.25, 0.5 and 0.75, wrapped at the width of 0.5 to 0.25, 0
    // and 0.25. It follows the time since startup, not since Play.
    struct Case {
        double realTime;
        float wantX;
    } cases[] = {{1, 0.25f}, {2, 0}, {3, 0.25f}};
    for (const Case& c : cases) {
        while (engine::Time::realtimeSinceStartup() < c.realTime - 0.05) engine::Application::StepFrame(0.1);
        // The last step is just the remainder, which brings the clock onto the whole second.
        engine::Application::StepFrame(c.realTime - engine::Time::realtimeSinceStartup());
        EXPECT_NEAR(raw->uvRect().x, c.wantX, 1e-4f) << "at " << c.realTime << " s";
        EXPECT_FLOAT_EQ(raw->uvRect().width, 0.5f);
    }
    banner->Stop();
    const engine::Rect held = raw->uvRect();
    // Still scrolling, the image would move by 0.3 x 0.25 = 0.075.
    engine::Application::StepFrame(0.3);
    EXPECT_EQ(raw->uvRect(), held);
}

}  // namespace
