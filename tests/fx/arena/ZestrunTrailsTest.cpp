// The arena's trails: the colour override written into the first fading
// colour of each after-image only, and the arena ribbon keeping its
// template's sampling switch.

#include <gtest/gtest.h>

#include <memory>

#include "engine/content/Instantiate.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "fx/arena/ZestrunTrails.h"

namespace {

using engine::Color;
using engine::GameObject;

// Every test starts from a fresh Application with a fixed 800 by 600 screen and one camera, and
// time moves only through Frames, so what a trail has sampled depends on the number of steps and
// not on the wall clock. Both tests set up an inactive template object, then look at what a live
// trail or an instance makes of it after a few frames.
class ArenaTrails : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<engine::Application>();
        engine::Screen::SetResolution(800, 600);
        GameObject::Create("Camera")->AddComponent<engine::Camera>();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Application::StepFrame(1.0 / 60);
    }
    std::unique_ptr<engine::Application> app;
};

TEST_F(ArenaTrails, TheOverrideReplacesOnlyTheFirstColourEntryWhenAsked) {
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetPosition({0, 0, 10});
    body->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::Create());
    auto* source = body->AddComponent<engine::MeshRenderer>();
    GameObject* tmpl = GameObject::Create("AfterImage");
    // Switched off before its components are added, so the template only serves as a source for
    // copies and does not act in the scene itself.
    tmpl->SetActive(false);
    auto* sample = tmpl->AddComponent<Zestrun::TrailMeshSample>();
    sample->meshFilter = tmpl->AddComponent<engine::MeshFilter>();
    sample->targetRenderer = tmpl->AddComponent<engine::MeshRenderer>();
    // Two entries are needed: the second one shows that the override stops after index 0.
    sample->materialColorEndProperty = {{"_TintColor", Color::white, Color::clear}, {"_RimColor", Color::blue, Color::clear}};

    struct Case {
        bool customize;
        Color firstStart, firstEnd;
    } cases[] = {{true, Color::red, Color::green}, {false, Color::white, Color::clear}};
    for (const Case& c : cases) {
        auto* trail = GameObject::Create("Trail")->AddComponent<Zestrun::TrailMesh>();
        trail->trailSampleTemplate = sample;
        trail->sourceRenderer = source;
        // Red and green are passed in both rows, so white and clear in the second row show that
        // the flag decides, not the colours.
        trail->sampleCustomization = {c.customize, Color::red, Color::green};
        trail->isTakingSample = true;
        // Six steps of 1/60 s come to 0.1 s, which passes that delay by little; a shorter run
        // could leave no image to look at.
        Frames(6);  // the first sample comes 0.08 s after the start
        // Without this the loop below would pass on an empty list with nothing compared.
        ASSERT_GE(trail->liveCount(), 1u);
        for (const auto& image : trail->liveSamples()) {
            const auto& entries = image->materialColorEndProperty;
            EXPECT_EQ(entries[0].startValue, c.firstStart) << c.customize;
            EXPECT_EQ(entries[0].endValue, c.firstEnd) << c.customize;
            EXPECT_EQ(entries[1].startValue, Color::blue) << "the other entries stay";
        }
        EXPECT_EQ(sample->materialColorEndProperty[0].startValue, Color::white) << "the template is not changed";
        // Destroy takes effect with the frame that follows, so one is run to have this trail gone
        // before the next case makes its own.
        engine::Object::Destroy(trail->gameObject());
        Frames(1);
    }
}

TEST_F(ArenaTrails, TheArenaRibbonSamplesAsItsTemplateSays) {
    GameObject* tmpl = GameObject::Create("Blade");
    tmpl->SetActive(false);
    tmpl->AddComponent<engine::MeshFilter>();
    tmpl->AddComponent<engine::MeshRenderer>();
    auto* ribbon = tmpl->AddComponent<Zestrun::Trail3D>();
    ribbon->outwardLocalPos = {0, 1, 0};
    // One sample cannot span a strip, so the copy is expected to raise this to 2.
    ribbon->sampleSize = 1;
    ribbon->isTakingSample = true;
    GameObject* copy = engine::Instantiate(tmpl, engine::Vector3(0, 0, 10), engine::Quaternion::identity);
    copy->SetActive(true);
    auto* trail = copy->GetComponent<Zestrun::Trail3D>();
    Frames(3);
    EXPECT_EQ(trail->sampleSize, 2);
    EXPECT_EQ(trail->liveSamples(), 2u);
    // Two samples with two edge vertices each give the 4 vertices.
    EXPECT_EQ(copy->GetComponent<engine::MeshFilter>()->sharedMesh()->vertexCount(), 4);
}

}  // namespace
