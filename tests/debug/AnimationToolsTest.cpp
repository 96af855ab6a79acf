// The animation tools: the viewer's slider width by clip length, its
// buttons and labels through the real GUI pass, a missing clip, and the
// layered animation test's layers and mixing transforms.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "debug/AnimationViewer.h"
#include "debug/TestAdditiveAnimation.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationModule.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/render/gui/GUIDriver.h"
#include "engine/render/gui/GUIRecorder.h"

using namespace engine;

namespace {

// Runs the animation viewer and the layered animation test in a live application, stepping frames,
// pressing points on the screen and reading the recorded draws and the clip states. Clip hands
// each clip to the asset store, which owns it, and returns a plain pointer for Animated to put on
// an object. Find searches the draws recorded so far, so a frame must be stepped before a control
// can be found. A press is likewise followed by a step before its effect is read.
AnimationClip* Clip(const std::string& name, float length) {
    auto clip = std::make_unique<AnimationClip>();
    clip->SetName(name);
    clip->m_Length = length;
    clip->m_WrapMode = WrapMode::Once;
    AnimationClip* raw = clip.get();
    AssetStore::Adopt(std::move(clip));
    return raw;
}

Animation* Animated(const std::string& name, std::initializer_list<AnimationClip*> clips) {
    GameObject* go = GameObject::Create(name);
    // The object stays inactive while it is filled, so the component wakes with its clips in
    // place. Automatic play is off, so that anything playing was started by the tool under test.
    go->SetActive(false);
    auto* a = go->AddComponent<Animation>();
    a->m_PlayAutomatically = false;
    for (auto* c : clips) a->m_Clips.emplace_back(c);
    go->SetActive(true);
    return a;
}

// Returns the first match, or null. An empty text accepts any draw of the kind. The pointer leads
// into the recorder's list, so use it before the next frame is drawn.
const GUIDraw* Find(GUIDrawKind kind, const std::string& text = {}) {
    for (const GUIDraw& d : GUIRecorder::draws())
        if (d.kind == kind && (text.empty() || d.text == text)) return &d;
    return nullptr;
}

class AnimationToolsTest : public ::testing::Test {
protected:
    // The module is added before a test makes its first Animation.
    AnimationToolsTest() { app.AddModule<AnimationModule>(); }
    Application app;
};

TEST_F(AnimationToolsTest, TheViewersSliderNarrowsForShortClipsAndItsLabelsShowTimeAndZ) {
    struct Row {
        float length;
        float width;
        const char* label;
    };
    // The widths fit 16 plus 242 for each second, held at 500: a clip of 1 s gives 258, while 3 s
    // would give 742 and is capped.
    for (const Row& r : {Row{0, 16, "0.000/0.000"}, Row{1, 258, "0.000/1.000"}, Row{3, 500, "0.000/3.000"}}) {
        SCOPED_TRACE(r.length);
        Animation* a = Animated("Viewed", {Clip("Clip", r.length)});
        a->transform()->SetPosition({0, 0, 1.25f});
        auto* viewer = a->gameObject()->AddComponent<AnimationViewer>();
        viewer->animName = "Clip";
        EXPECT_FLOAT_EQ(viewer->SliderWidth(r.length), r.width);
        Application::StepFrame(0.02);
        const GUIDraw* slider = Find(GUIDrawKind::HorizontalSlider);
        ASSERT_NE(slider, nullptr);
        EXPECT_FLOAT_EQ(slider->rect.width, r.width);
        EXPECT_NE(Find(GUIDrawKind::Label, r.label), nullptr);
        EXPECT_NE(Find(GUIDrawKind::Label, "z:1.250"), nullptr);
        // The viewer goes before the next row, or Find could return the old viewer's slider.
        Object::DestroyImmediate(a->gameObject());
    }
}

TEST_F(AnimationToolsTest, PlayPauseAndLoopDriveTheClipAndAMissingClipLeavesOnlyTheZLabel) {
    Animation* a = Animated("Viewed", {Clip("Clip", 1)});
    auto* viewer = a->gameObject()->AddComponent<AnimationViewer>();
    viewer->animName = "Clip";
    // A speed other than the usual 1 shows that Play hands this value to the clip's state.
    viewer->playSpeed = 2;
    Application::StepFrame(0.02);
    ASSERT_TRUE(GUIDriver::Press({20, 120}));  // Play
    Application::StepFrame(0.02);
    EXPECT_TRUE(a->IsPlaying("Clip"));
    EXPECT_FLOAT_EQ(a->GetState("Clip")->speed(), 2);
    ASSERT_TRUE(GUIDriver::Press({180, 120}));  // Loop
    Application::StepFrame(0.02);
    EXPECT_TRUE(viewer->loopMode);
    EXPECT_EQ(a->GetState("Clip")->wrapMode(), WrapMode::Loop);
    ASSERT_TRUE(GUIDriver::Press({100, 120}));  // Pause
    Application::StepFrame(0.02);
    EXPECT_TRUE(viewer->pauseMode);
    // Pausing works by a speed of 0, so the clip keeps its state and can still be moved by the
    // slider.
    EXPECT_FLOAT_EQ(a->GetState("Clip")->speed(), 0);
    // The slider starts at x 10 and is 258 wide for this clip, so the press lands at x 139, which
    // is 0.5 s. The pause keeps the next step from moving the time on.
    ASSERT_TRUE(GUIDriver::Press({10 + 258 * 0.5f, 185}));  // the slider, halfway: half the clip
    Application::StepFrame(0.02);
    EXPECT_FLOAT_EQ(viewer->animTime, 0.5f);
    EXPECT_FLOAT_EQ(a->GetState("Clip")->time(), 0.5f);

    viewer->animName = "Missing";
    Application::StepFrame(0.02);
    EXPECT_EQ(Find(GUIDrawKind::HorizontalSlider), nullptr);
    EXPECT_NE(Find(GUIDrawKind::Label, "z:0.000"), nullptr) << "the z label always shows";
    ASSERT_TRUE(GUIDriver::Press({20, 120}));  // Play does nothing without the clip
    Application::StepFrame(0.02);
    // The viewer is still paused from before, so the press changed nothing.
    EXPECT_TRUE(viewer->pauseMode);
}

TEST_F(AnimationToolsTest, TheLayeredTestPutsEachClipOnItsLayerWithItsTransforms) {
    Animation* a = Animated("Rig", {Clip("Walk", 1), Clip("L.HitA", 1)});
    Transform* ref = GameObject::Create("Reference", a->transform())->transform();
    Transform* hips = GameObject::Create("Hips", ref)->transform();
    Transform* left = GameObject::Create("LeftUpLeg", hips)->transform();
    Transform* right = GameObject::Create("RightUpLeg", hips)->transform();
    Transform* spine = GameObject::Create("Spine", hips)->transform();
    // The component is added once the bones exist, and the step lets it set up the layers before
    // they are read.
    a->gameObject()->AddComponent<TestAdditiveAnimation>();
    Application::StepFrame(0.02);
    AnimationState* walk = a->GetState("Walk");
    AnimationState* hit = a->GetState("L.HitA");
    EXPECT_EQ(walk->layer(), 1);
    EXPECT_EQ(hit->layer(), 2);
    EXPECT_EQ(walk->wrapMode(), WrapMode::Loop);
    EXPECT_TRUE(a->IsPlaying("Walk"));
    EXPECT_TRUE(a->IsPlaying("L.HitA")) << "on another layer, the second play leaves the first";
    ASSERT_EQ(walk->mixingTransforms().size(), 4u);
    // The list is checked in order. Reference and Hips are taken without their children, the legs
    // with theirs, so Walk does not reach Spine even though it hangs below Hips.
    const Transform* walkOrder[] = {ref, hips, left, right};
    const bool recursive[] = {false, false, true, true};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(walk->mixingTransforms()[i].transform.Get(), walkOrder[i]);
        EXPECT_EQ(walk->mixingTransforms()[i].recursive, recursive[i]);
    }
    // The hit clip has only Spine. The two lists share no transform, which lets the hit play over
    // the walk.
    ASSERT_EQ(hit->mixingTransforms().size(), 1u);
    EXPECT_EQ(hit->mixingTransforms()[0].transform.Get(), spine);
}

}  // namespace
