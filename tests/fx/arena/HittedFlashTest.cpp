// The arena hit flash: its colour over time, triggers ignored within the
// restart time, the peak drawn once even in a long frame, and the colour
// written to the renderer's property block only.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "fx/arena/HittedFlashEffect.h"

namespace {

using engine::Color;
using Zestrun::HittedFlashEffect;

// One object with a renderer and the flash. SetUp steps a frame so that the component has started
// and gone to rest before a test triggers it.
class HitFlash : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<engine::Application>();
        engine::GameObject* go = engine::GameObject::Create("Robot");
        renderer = go->AddComponent<engine::MeshRenderer>();
        shared = engine::Material::Create();
        renderer->SetSharedMaterial(shared);
        flash = go->AddComponent<HittedFlashEffect>();
        engine::Application::StepFrame(0.02);  // started: rests and disables itself
    }
    // Reads a new block from the renderer on each call, so it shows what would be drawn now.
    Color Emission(const char* name = "_EmissionColor") const {
        engine::MaterialPropertyBlock block;
        renderer->GetPropertyBlock(block);
        return block.GetColor(name);
    }
    std::unique_ptr<engine::Application> app;
    engine::MeshRenderer* renderer = nullptr;
    engine::Material* shared = nullptr;
    HittedFlashEffect* flash = nullptr;
};

// Black to white in the first 0.02 s, white until 0.05 s, then a fade to black at 0.15 s. Halfway
// through the fade, at 0.1 s, the level is 0.5. Times outside the flash give black with alpha 1.
TEST(HitFlashColour, RisesHoldsAndFadesOverTheFlash) {
    struct Case {
        float t;
        float level;  // grey level of the colour
    } cases[] = {{-1, 0}, {0, 0}, {0.01f, 0.5f}, {0.02f, 1}, {0.05f, 1}, {0.1f, 0.5f}, {0.15f, 0}, {0.3f, 0}};
    for (const Case& c : cases) {
        const Color got = HittedFlashEffect::GetColorOfTime(c.t);
        EXPECT_NEAR(got.r, c.level, 1e-5f) << c.t;
        EXPECT_EQ(got.a, 1) << c.t;
    }
}

TEST_F(HitFlash, AuthoredEnabledItRestsAndATriggerFlashesThePropertyBlockOnly) {
    EXPECT_FALSE(flash->enabled()) << "enabled without a trigger: it rests";
    EXPECT_EQ(Emission(), Color(0, 0, 0, 1));
    flash->Trigger();
    EXPECT_TRUE(flash->enabled());
    // 0.03 s falls in the white stretch between 0.02 and 0.05 s.
    engine::Application::StepFrame(0.03);
    EXPECT_EQ(Emission(), Color::white);
    EXPECT_EQ(Emission("_Emission"), Color::white) << "both default names";
    EXPECT_EQ(shared->color(), Color::white) << "the shared material is not touched";
    // Eight frames add 0.16 s to the 0.03 s already run, 0.19 s in all and past the end at 0.15 s.
    for (int i = 0; i < 8; ++i) engine::Application::StepFrame(0.02);
    EXPECT_FALSE(flash->enabled());
    EXPECT_EQ(Emission(), Color(0, 0, 0, 1));
    // -1 marks that no flash is running.
    EXPECT_EQ(flash->lastTriggerTime, -1);

    flash->propertyName = "_RimColor";
    flash->Trigger();
    engine::Application::StepFrame(0.03);
    EXPECT_EQ(Emission("_RimColor"), Color::white);
    // A name set by hand replaces both defaults, so the usual property stays black.
    EXPECT_EQ(Emission(), Color(0, 0, 0, 1));
}

// The limit lies between the two gaps: 0.05 s after a trigger the next one leaves lastTriggerTime
// alone, 0.12 s after it the flash starts over.
TEST_F(HitFlash, TriggersWithinTheRestartTimeAreIgnored) {
    struct Case {
        double apart;
        bool restarts;
    } cases[] = {{0.05, false}, {0.12, true}};
    for (const Case& c : cases) {
        engine::Application::StepFrame(1);  // well apart from the last case
        flash->Trigger();
        const float first = flash->lastTriggerTime;
        engine::Application::StepFrame(c.apart);
        flash->Trigger();
        EXPECT_EQ(flash->lastTriggerTime != first, c.restarts) << c.apart;
        // Ends the flash so the next case starts from rest.
        flash->Stop();
    }
}

TEST_F(HitFlash, ALongFrameDrawsWhiteOnceThenTheFlashStops) {
    flash->Trigger();
    // By time alone the colour at 0.3 s would be black and the hit would never be seen, so the
    // peak is drawn first and the component stays enabled for one more frame to clear it.
    engine::Application::StepFrame(0.3);
    EXPECT_EQ(Emission(), Color::white);
    EXPECT_TRUE(flash->enabled());
    engine::Application::StepFrame(0.02);
    EXPECT_FALSE(flash->enabled());
    EXPECT_EQ(Emission(), Color(0, 0, 0, 1));
}

TEST_F(HitFlash, WithoutARendererItDisablesItself) {
    // The fixture never sets this; the component took the renderer on its own object, so it has to
    // be cleared by hand.
    flash->targetRenderer = nullptr;
    flash->Trigger();
    EXPECT_FALSE(flash->enabled());
    // Enabling it directly bypasses Trigger(), so the check for a renderer has to hold in the
    // frame update as well.
    flash->SetEnabled(true);
    engine::Application::StepFrame(0.02);
    EXPECT_FALSE(flash->enabled());
}

}  // namespace
