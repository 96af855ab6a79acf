// Ribbon trails and after-images: ribbon samples kept and trimmed, the
// ribbon mesh rebuilt before each camera draws it, after-images sampled at
// most every interval from a visible source, faded through property
// blocks, retired to spares and reused, their meshes and materials, and the
// frozen clock.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/content/Instantiate.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/content/assets/Texture2D.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/time/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "fx/unit/Trail3D.h"
#include "fx/unit/TrailMesh.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// Steps whole frames through a small scene with a camera and reads back what Trail3D and TrailMesh
// leave behind. For ribbons that is the sample queue and the mesh built from it; for after-images
// it is the live objects, the spares and the property block that carries the fade. Trails are
// configured on an inactive template and then instantiated, so that the copy's creation already
// sees the settings. Expected ages and counts follow from 60 frames a second: 0.08 s is passed
// with the fifth frame, 0.5 s takes 30.
constexpr double kFrame = 1.0 / 60;

class TrailFixture : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<engine::Application>();
        engine::Screen::SetResolution(800, 600);
        // The after-images need a source that is visible to a camera, so bodies are placed at z =
        // 10 and moved to z = -10 to leave the view.
        camera = GameObject::Create("Camera")->AddComponent<engine::Camera>();  // at the origin, along +Z
    }
    // Ends the application explicitly, before the members of derived fixtures go.
    void TearDown() override { app.reset(); }
    static void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) engine::Application::StepFrame(dt);
    }
    std::unique_ptr<engine::Application> app;
    engine::Camera* camera = nullptr;
};

// --- ribbons ---------------------------------------------------------------

class Ribbon : public TrailFixture {
protected:
    // A blade in front of the camera: tip 1 m above its base. The template
    // is built inactive and copied, as content makes it.
    Trail3D* Blade(int sampleSize, float fadeOutTime = 0.5f) {
        GameObject* tmpl = GameObject::Create("BladeTemplate");
        tmpl->SetActive(false);
        tmpl->AddComponent<engine::MeshFilter>();
        tmpl->AddComponent<engine::MeshRenderer>();
        auto* t = tmpl->AddComponent<Trail3D>();
        // The two local points are the ribbon's edges: each sample yields one outward and one
        // inward vertex. Just the alpha differs between start and end colours, so fading can be
        // read from it alone.
        t->outwardLocalPos = {0, 1, 0};
        t->inwardLocalPos = {0, 0, 0};
        t->outwardStartColor = Color::white;
        t->outwardEndColor = Color(1, 1, 1, 0);
        t->inwardStartColor = Color::red;
        t->inwardEndColor = Color(1, 0, 0, 0);
        t->fadeOutTime = fadeOutTime;
        t->sampleSize = sampleSize;
        // The build at creation happens on the copy, after all fields are set; this is what lets a
        // test see sampleSize and fadeOutTime already corrected.
        GameObject* copy = engine::Instantiate(tmpl, Vector3(0, 0, 10), engine::Quaternion::identity);
        copy->SetActive(true);
        return copy->GetComponent<Trail3D>();
    }
    static engine::Mesh* MeshOf(Trail3D* t) { return t->gameObject()->GetComponent<engine::MeshFilter>()->sharedMesh(); }
};

TEST_F(Ribbon, AtLeastTwoSamplesAreKeptAndOneLiveSampleDrawsNothing) {
    for (int size : {0, 1}) {
        Trail3D* t = Blade(size);
        // The minimum is written back into the field itself, so later readers see 2 and not the
        // configured 0 or 1.
        EXPECT_EQ(t->sampleSize, 2) << size;
        ASSERT_NE(MeshOf(t), nullptr) << "built once at creation";
        t->isTakingSample = true;
        Frames(1);
        EXPECT_EQ(t->liveSamples(), 1u);
        // A strip needs two samples to span a quad. With one, the mesh is emptied and its bounds
        // are reset too, so no old extent remains.
        EXPECT_EQ(MeshOf(t)->vertexCount(), 0);
        EXPECT_EQ(MeshOf(t)->bounds().center, Vector3::zero);
        EXPECT_EQ(MeshOf(t)->bounds().size(), Vector3::zero);
        Frames(5);
        EXPECT_EQ(t->liveSamples(), 2u) << "the queue never holds more than sampleSize";
        EXPECT_EQ(t->spareSamples(), 0u) << "a full queue reuses its oldest";
        // Removes this round's ribbon, so that the next size is tried without it in the scene.
        engine::Object::Destroy(t->gameObject());
    }
}

TEST_F(Ribbon, NSamplesMakeAStripOf2NVerticesAnd6NMinus1IndicesWhereTheyWereTaken) {
    Trail3D* t = Blade(8);
    t->isTakingSample = true;
    for (int i = 0; i < 4; ++i) {
        // The blade moves before the frame that samples it, so the four samples lie at x = 0, 1, 2
        // and 3.
        t->transform()->SetPosition({float(i), 0, 10});
        Frames(1);
    }
    t->isTakingSample = false;
    t->transform()->SetPosition({10, 0, 10});  // the carrier moves on; the ribbon stays in the world
    Frames(1);
    engine::Mesh* mesh = MeshOf(t);
    // Four samples give 2 * 4 = 8 vertices and, with two triangles for each of the three gaps, 6 *
    // 3 = 18 indices.
    ASSERT_EQ(mesh->vertexCount(), 8);
    ASSERT_EQ(mesh->triangles().size(), 18u);
    EXPECT_EQ(std::vector<int32_t>(mesh->triangles().begin(), mesh->triangles().begin() + 6),
              (std::vector<int32_t>{0, 1, 2, 2, 1, 3}));
    EXPECT_EQ(mesh->triangles()[17], 7);
    // Vertices are stored relative to the carrier, now at (10, 0, 10): the oldest tip at (0, 1,
    // 10) becomes (-10, 1, 0) and the newest base at (3, 0, 10) becomes (-7, 0, 0).
    EXPECT_LT((mesh->vertices()[0] - Vector3(-10, 1, 0)).magnitude(), 1e-4f) << "oldest outward point, local";
    EXPECT_LT((mesh->vertices()[7] - Vector3(-7, 0, 0)).magnitude(), 1e-4f) << "newest inward point";
    // Ages: the newest was taken one frame ago, the oldest four.
    const float newest = float(kFrame) / 0.5f, oldest = 4 * float(kFrame) / 0.5f;
    // The x coordinate is age divided by fadeOutTime: 1/60 over 0.5 is about 0.033 for the newest
    // sample and 4/60 over 0.5 about 0.133 for the oldest. The y coordinate tells the edges apart,
    // 1 outward and 0 inward.
    EXPECT_NEAR(mesh->uv()[6].x, newest, 1e-3f);
    EXPECT_EQ(mesh->uv()[6].y, 1);
    EXPECT_EQ(mesh->uv()[7].y, 0);
    EXPECT_NEAR(mesh->uv()[0].x, oldest, 1e-3f);
    // Colours run from start to end by the same fraction, so the oldest tip has an alpha of about
    // 0.867. The inward edge keeps a red of 1 because both its colours have it.
    EXPECT_NEAR(mesh->colors()[0].a, 1 - oldest, 1e-3f);
    EXPECT_NEAR(mesh->colors()[1].r, 1, 1e-6f);
    EXPECT_LT((mesh->bounds().min() - Vector3(-10, 0, 0)).magnitude(), 1e-4f);
    EXPECT_GE(t->ribbonsBuilt(), 5) << "rebuilt before each drawing";

    // Switched off, the samples fade out over fadeOutTime and are trimmed, not cleared at once.
    Frames(20);
    EXPECT_EQ(t->liveSamples(), 4u);
    Frames(15);
    EXPECT_EQ(t->liveSamples(), 0u);
    // Trimmed samples are kept for reuse, not freed.
    EXPECT_EQ(t->spareSamples(), 4u);
    EXPECT_EQ(MeshOf(t)->vertexCount(), 0);
}

TEST_F(Ribbon, AFadeOutTimeOf0CountsAs0Point01FromTheNextBuild) {
    Trail3D* t = Blade(8, 0);
    EXPECT_FLOAT_EQ(t->fadeOutTime, 0.01f) << "the build at creation";
    // Set to 0 again after creation, to show that each build repeats the correction and not just
    // the first.
    t->fadeOutTime = 0;
    t->isTakingSample = true;
    // Frames of 4 ms keep the three samples at ages 0, 0.004 and 0.008 s; ordinary 1/60 s frames
    // would already exceed the 0.01 s limit.
    Frames(3, 0.004);
    EXPECT_FLOAT_EQ(t->fadeOutTime, 0.01f);
    EXPECT_EQ(t->liveSamples(), 3u) << "0.008 s old: within 0.01";
    // A division by an uncorrected 0 would show up here as an infinite or undefined coordinate.
    for (const engine::Vector2& uv : MeshOf(t)->uv()) EXPECT_TRUE(std::isfinite(uv.x));
}

TEST_F(Ribbon, AFrozenClockTakesNoSamplesButStillTrims) {
    Trail3D* t = Blade(8, 0.05f);
    t->isTakingSample = true;
    Frames(2);
    engine::Time::SetTimeScale(0);
    // Ten real frames would be well over the 0.05 s fade, but ages follow the scaled clock, so
    // both samples stay as young as they were.
    Frames(10);
    EXPECT_EQ(t->liveSamples(), 2u);
    EXPECT_EQ(t->samplesTaken(), 2);
    engine::Time::SetTimeScale(1);
    t->isTakingSample = false;
    // With the clock running again, four frames make the newest sample about 0.067 s old, beyond
    // 0.05.
    Frames(4);
    EXPECT_EQ(t->liveSamples(), 0u);
}

// --- after-images ----------------------------------------------------------

class AfterImages : public TrailFixture {
protected:
    // An after-image template with `materials` material slots and one fading colour.
    TrailMeshSample* SampleTemplate(int materials) {
        GameObject* go = GameObject::Create("AfterImage");
        // Inactive, so the template itself neither ages nor draws; the copies are what the tests
        // look at.
        go->SetActive(false);
        auto* s = go->AddComponent<TrailMeshSample>();
        s->meshFilter = go->AddComponent<engine::MeshFilter>();
        s->targetRenderer = go->AddComponent<engine::MeshRenderer>();
        std::vector<engine::Material*> list;
        for (int i = 0; i < materials; ++i) list.push_back(ghost);
        s->targetRenderer->SetSharedMaterials(list);
        // The entry holds a shader property, its colour at age 0 and its colour at the end of the
        // fade: white going to the same white with an alpha of 0.
        s->materialColorEndProperty.push_back({"_TintColor", Color::white, Color(1, 1, 1, 0)});
        return s;
    }
    // A skinned body in front of the camera with two material slots.
    engine::SkinnedMeshRenderer* Body() {
        GameObject* go = GameObject::Create("Body");
        go->transform()->SetPosition({0, 0, 10});
        // A scale other than 1 tells a baked mesh, which already contains it, from a copied one,
        // which does not.
        go->transform()->SetLocalScale({2, 2, 2});
        auto* skin = go->AddComponent<engine::SkinnedMeshRenderer>();
        engine::Mesh* mesh = engine::Mesh::Create();
        mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
        mesh->SetTriangles({0, 1, 2});
        skin->SetSharedMesh(mesh);
        // Two slots with different materials: skinA has a texture and skinB has none, so a
        // mixed-up slot shows.
        skin->SetSharedMaterials({skinA, skinB});
        return skin;
    }
    TrailMesh* Trail(engine::Renderer* source, TrailMeshSample* tmpl, int sampleSize = 3) {
        GameObject* tmplGo = GameObject::Create("TrailTemplate");
        tmplGo->SetActive(false);
        auto* t = tmplGo->AddComponent<TrailMesh>();
        t->trailSampleTemplate = tmpl;
        t->sampleSize = sampleSize;
        GameObject* copy = engine::Instantiate(tmplGo, nullptr);
        copy->SetActive(true);
        auto* trail = copy->GetComponent<TrailMesh>();
        // The source is set on the copy and not on the template, as it belongs to one trail.
        trail->sourceRenderer = source;
        return trail;
    }
    void SetUp() override {
        // The base comes first, since it creates the application the materials and the texture are
        // made under.
        TrailFixture::SetUp();
        ghost = engine::Material::Create();
        ghost->SetName("Ghost");
        skinA = engine::Material::Create();
        // The store takes over ownership of the texture, so the material can keep a plain pointer
        // to it.
        skinA->SetMainTexture(static_cast<engine::Texture2D*>(
            engine::AssetStore::Adopt(std::make_unique<engine::Texture2D>(4, 4))));
        skinB = engine::Material::Create();
    }
    engine::Material* ghost = nullptr;
    engine::Material* skinA = nullptr;
    engine::Material* skinB = nullptr;
};

TEST_F(AfterImages, SamplesComeAtMostEveryIntervalAndNeverAboveSampleSize) {
    TrailMesh* trail = Trail(Body(), SampleTemplate(1), 0);
    EXPECT_EQ(trail->sampleSize, 1) << "raised to 1 at creation";
    // Raised after creation, to show that the field can be changed on a trail that is already
    // running.
    trail->sampleSize = 3;
    trail->isTakingSample = true;
    Frames(1);  // the first render phase makes the body visible
    int lastTaken = trail->samplesTaken();
    double lastAt = 0, now = kFrame;
    // Starts far above the interval, so it would pass untouched if no gap were ever measured; the
    // check for more than 10 samples rules that out.
    double shortest = 1;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        now += kFrame;
        ASSERT_LE(trail->liveCount(), 3u);
        ASSERT_LE(trail->samplesTaken() - lastTaken, 1) << "at most one a frame";
        if (trail->samplesTaken() != lastTaken) {
            // The first sample seen has no predecessor, so lastAt of 0 skips it and gaps are taken
            // between samples only.
            if (lastAt > 0) shortest = std::min(shortest, now - lastAt);
            lastAt = now;
            lastTaken = trail->samplesTaken();
        }
    }
    // At 60 frames a second the gap is 5 frames, 0.083 s, the first multiple that reaches 0.08;
    // the small tolerance covers rounding in the summed times.
    EXPECT_GE(shortest, 0.08 - 1e-4);
    EXPECT_GT(trail->samplesTaken(), 10);
    EXPECT_LE(trail->spareCount(), 3u);
    // Three live ones plus three spares are the most that can exist at a time, so a seventh would
    // mean that a spare was passed over.
    EXPECT_LE(trail->samplesMade(), 6) << "steady sampling reuses its spares";
}

TEST_F(AfterImages, AnAfterImageShowsTheSourceBakedWithTheTemplatesMaterialAndTheSourcesTextures) {
    engine::SkinnedMeshRenderer* body = Body();
    TrailMesh* trail = Trail(body, SampleTemplate(3));  // one slot more than the body's two
    trail->isTakingSample = true;
    Frames(6);  // the first sample comes 0.08 s after the start
    ASSERT_EQ(trail->liveCount(), 1u);
    AfterImage* image = trail->liveSamples().front().Get();
    EXPECT_EQ(image->transform()->parent(), nullptr) << "at the scene root";
    EXPECT_EQ(image->transform()->position(), Vector3(0, 0, 10));
    EXPECT_EQ(image->transform()->localScale(), Vector3::one) << "a baked mesh is in world size already";
    engine::Mesh* mesh = image->meshFilter->sharedMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertexCount(), 3);
    // The after-image must hold a mesh of its own: sharing the body's would make it follow later
    // changes of the source.
    EXPECT_NE(mesh, body->sharedMesh());
    const std::vector<engine::Material*> own = image->targetRenderer->sharedMaterials();
    ASSERT_EQ(own.size(), 2u) << "the surplus slot's copy is destroyed";
    // The slots hold copies, one each, so the source's texture can be set on them without altering
    // the template's material or the neighbouring slot.
    EXPECT_NE(own[0], ghost);
    EXPECT_EQ(own[0]->mainTexture(), skinA->mainTexture());
    EXPECT_EQ(own[1]->mainTexture(), nullptr);
    EXPECT_NE(own[0], own[1]);

    // Fading goes through the property block; the copies keep their colour.
    Frames(10);
    engine::MaterialPropertyBlock block;
    image->targetRenderer->GetPropertyBlock(block);
    // Alpha falls linearly from 1 to 0 over the fade of 0.5 s: at an age of 0.2 s it is 1 - 0.4 =
    // 0.6.
    EXPECT_NEAR(block.GetColor("_TintColor").a, 1 - image->age() / 0.5f, 1e-4f);
    EXPECT_EQ(own[0]->color(), Color::white);

    // A fading name edited between steps: the new name fades from then on,
    // the old one keeps its last value, a second entry joins.
    const float before = block.GetColor("_TintColor").a;
    image->materialColorEndProperty[0].propertyName = "_Color";
    image->materialColorEndProperty.push_back({"_RimColor", Color::black, Color::black});
    Frames(1);
    image->targetRenderer->GetPropertyBlock(block);
    // Values are written into the block by the names currently listed. A name that has left the
    // list is not cleared, so its last alpha is compared exactly.
    EXPECT_EQ(block.GetColor("_TintColor").a, before);
    EXPECT_NEAR(block.GetColor("_Color").a, 1 - image->age() / 0.5f, 1e-4f);
    EXPECT_TRUE(block.HasColor("_RimColor"));
    image->materialColorEndProperty.resize(1);
    image->materialColorEndProperty[0].propertyName = "_TintColor";
    Frames(1);
    image->targetRenderer->GetPropertyBlock(block);
    EXPECT_NEAR(block.GetColor("_TintColor").a, 1 - image->age() / 0.5f, 1e-4f);

    // A mesh renderer's mesh is copied and the after-image takes its world scale.
    GameObject* prop = GameObject::Create("Prop");
    prop->transform()->SetPosition({1, 0, 10});
    prop->transform()->SetLocalScale({3, 3, 3});
    engine::Mesh* propMesh = engine::Mesh::Create();
    propMesh->SetVertices({{0, 0, 0}});
    prop->AddComponent<engine::MeshFilter>()->SetSharedMesh(propMesh);
    auto* propRenderer = prop->AddComponent<engine::MeshRenderer>();
    propRenderer->SetSharedMaterials({skinA, skinB, skinB, skinB});
    TrailMesh* propTrail = Trail(propRenderer, SampleTemplate(1));
    propTrail->isTakingSample = true;
    // Two frames are enough at this point: the first one's rendering makes the prop visible and
    // the second can sample it.
    Frames(2);
    ASSERT_EQ(propTrail->liveCount(), 1u);
    AfterImage* propImage = propTrail->liveSamples().front().Get();
    // The copied mesh keeps its local size, so the object carries the scale of 3; for the baked
    // body above the scale had to be 1.
    EXPECT_EQ(propImage->transform()->localScale(), Vector3(3, 3, 3));
    EXPECT_EQ(propImage->meshFilter->sharedMesh()->vertexCount(), 1);
    EXPECT_NE(propImage->meshFilter->sharedMesh(), propMesh);
    EXPECT_EQ(propImage->targetRenderer->sharedMaterials().size(), 4u) << "grown to the source's count";
}

TEST_F(AfterImages, ATemplateWithoutAMaterialLeavesTheNewSlotsEmpty) {
    TrailMesh* trail = Trail(Body(), SampleTemplate(0));
    trail->isTakingSample = true;
    Frames(6);  // the first sample comes 0.08 s after the start
    ASSERT_EQ(trail->liveCount(), 1u);
    // The slots are still made to match the body's two, but with no template material to copy they
    // hold null.
    EXPECT_EQ(trail->liveSamples().front()->targetRenderer->sharedMaterials(),
              (std::vector<engine::Material*>{nullptr, nullptr}));
}

TEST_F(AfterImages, FadedOnesAreReusedWithAgeZeroAndThoseBeyondTheSparesAreDestroyed) {
    TrailMesh* trail = Trail(Body(), SampleTemplate(1), 2);
    trail->fadeOutTime = 0.2f;
    trail->isTakingSample = true;
    Frames(14);  // two samples, the first now faded
    trail->isTakingSample = false;
    // Long enough for the youngest sample to pass 0.2 s. Both then wait as spares, which is as
    // many as sampleSize allows here.
    Frames(20);
    EXPECT_EQ(trail->liveCount(), 0u);
    EXPECT_EQ(trail->spareCount(), 2u);
    EXPECT_EQ(trail->samplesMade(), 2);
    trail->isTakingSample = true;
    // The interval ran out long ago, so one frame is enough for a new sample.
    Frames(1);
    ASSERT_EQ(trail->liveCount(), 1u);
    AfterImage* reused = trail->liveSamples().front().Get();
    EXPECT_LT(reused->age(), 0.02f) << "starts again at 0";
    EXPECT_TRUE(reused->gameObject()->activeSelf());
    // Reuse has to undo both things done on retiring: the object is active again and its hide flag
    // is cleared.
    EXPECT_EQ(reused->gameObject()->hideFlags & engine::HideFlags::HideInHierarchy, engine::HideFlags::None);
    EXPECT_EQ(trail->samplesMade(), 2);
    trail->isTakingSample = false;
    Frames(20);
    ASSERT_EQ(trail->spareCount(), 2u);
    EXPECT_NE(trail->liveSamples().size(), 1u);
    // A spare is inactive and hidden from the scene listing.
    EXPECT_FALSE(reused->gameObject()->activeSelf());
    EXPECT_NE(reused->gameObject()->hideFlags & engine::HideFlags::HideInHierarchy, engine::HideFlags::None);

    // clearSamples retires everything at once; a smaller sampleSize then destroys the surplus.
    trail->isTakingSample = true;
    Frames(6);
    trail->clearSamples();
    EXPECT_EQ(trail->liveCount(), 0u);
    trail->sampleSize = 1;
    // A Ref is taken before the cache is cleared, as the plain pointer could not tell that the
    // object is gone.
    engine::Ref<AfterImage> spare = reused;
    // clearCache empties the spares altogether: none is left, although a sampleSize of 1 would
    // leave room for one.
    trail->clearCache();
    EXPECT_EQ(trail->spareCount(), 0u);
    EXPECT_FALSE(spare);
}

TEST_F(AfterImages, AFadeOutTimeOf0RetiresTheAfterImageInTheFrameItWasTaken) {
    TrailMesh* trail = Trail(Body(), SampleTemplate(1));
    trail->fadeOutTime = 0;
    trail->isTakingSample = true;
    Frames(6);  // the first sample comes 0.08 s after the start
    EXPECT_EQ(trail->samplesTaken(), 1);
    // The image is taken and retired within the same frame, so it was counted as taken but shows
    // up as a spare.
    EXPECT_EQ(trail->liveCount(), 0u);
    EXPECT_EQ(trail->spareCount(), 1u);

    // An after-image of fadeOutTime 0 on its own is at its end colour, not divided by 0.
    TrailMeshSample* loose = engine::Instantiate(SampleTemplate(1), nullptr);
    loose->gameObject()->SetActive(true);
    loose->fadeOutTime = 0;
    Frames(1);
    engine::MaterialPropertyBlock block;
    loose->targetRenderer->GetPropertyBlock(block);
    EXPECT_EQ(block.GetColor("_TintColor"), Color(1, 1, 1, 0));
}

TEST_F(AfterImages, ADisabledInactiveOrOffScreenSourceMakesNoneWhileTheOldOnesFade) {
    engine::SkinnedMeshRenderer* body = Body();
    TrailMesh* trail = Trail(body, SampleTemplate(1), 8);
    // The long fade and the 8 slots keep the first image alive through all three cases, which take
    // well under a second, so ageing can be watched while no sampling happens.
    trail->fadeOutTime = 5;
    trail->isTakingSample = true;
    Frames(6);  // the first sample comes 0.08 s after the start
    ASSERT_EQ(trail->liveCount(), 1u);
    struct Case {
        const char* what;
        std::function<void()> hide, show;
    } cases[] = {
        {"disabled", [&] { body->SetEnabled(false); }, [&] { body->SetEnabled(true); }},
        {"inactive", [&] { body->gameObject()->SetActive(false); }, [&] { body->gameObject()->SetActive(true); }},
        {"off screen", [&] { body->transform()->SetPosition({0, 0, -10}); },
         [&] { body->transform()->SetPosition({0, 0, 10}); }},
    };
    for (const Case& c : cases) {
        c.hide();
        // Visibility comes from the render phase, so one sample may still be taken in the frame of
        // the change; the count is read after it.
        Frames(1);  // the phase that sees the change
        const int taken = trail->samplesTaken();
        AfterImage* newest = trail->liveSamples().back().Get();
        const float age = newest->age();
        // Twelve frames are 0.2 s, more than two intervals, so a source wrongly taken as visible
        // would have been sampled.
        Frames(12);
        EXPECT_EQ(trail->samplesTaken(), taken) << c.what;
        EXPECT_GT(newest->age(), age) << c.what;
        c.show();
        // One frame lets the renderer be seen again, the next one samples it.
        Frames(2);
        EXPECT_GT(trail->samplesTaken(), taken) << c.what << ": shown again, it samples";
    }
}

TEST_F(AfterImages, AFrozenClockTakesNoneAndAgesNone) {
    TrailMesh* trail = Trail(Body(), SampleTemplate(1));
    trail->isTakingSample = true;
    Frames(6);  // the first sample comes 0.08 s after the start
    ASSERT_EQ(trail->liveCount(), 1u);
    AfterImage* image = trail->liveSamples().front().Get();
    const float age = image->age();
    engine::Time::SetTimeScale(0);
    // Thirty frames are 0.5 s of real time, enough for several samples and a whole fade if either
    // followed the unscaled clock.
    Frames(30);
    EXPECT_EQ(trail->samplesTaken(), 1);
    EXPECT_EQ(image->age(), age);
    // The scale is set through a static call, so it is put back before the test ends.
    engine::Time::SetTimeScale(1);
}

TEST_F(AfterImages, DestroyingTheTrailTakesEveryAfterImageWithIt) {
    TrailMesh* trail = Trail(Body(), SampleTemplate(1), 4);
    trail->fadeOutTime = 0.1f;
    trail->isTakingSample = true;
    Frames(30);
    // Thirty frames with a fade of 0.1 s give images time to retire, so live ones and spares are
    // counted together here.
    ASSERT_GT(trail->liveCount() + trail->spareCount(), 1u);
    std::vector<engine::Ref<AfterImage>> all(trail->liveSamples().begin(), trail->liveSamples().end());
    engine::Object::Destroy(trail->gameObject());
    // The after-images sit at the scene root and not under the trail, so the trail has to destroy
    // them itself; the frame lets the destruction take effect.
    Frames(1);
    for (const auto& s : all) EXPECT_FALSE(s);
    // The references above cover the live images; the search by name looks for others left in the
    // scene.
    EXPECT_EQ(GameObject::Find("AfterImage (Clone)"), nullptr);
}

}  // namespace
