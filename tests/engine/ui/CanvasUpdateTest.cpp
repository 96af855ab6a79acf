// When the canvas update places the canvas trees again: after a clip wrote
// a rect field, after a re-parent, and never in an idle frame (which hands
// out no change stamp, so cached rects stay valid).

#include <limits>
#include <memory>

#include "UIFixture.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationModule.h"
#include "engine/content/assets/AssetStore.h"

namespace ui_test {
namespace {

using engine::GameObject;
using engine::Vector2;

GameObject* HitAt(engine::UIModule* ui, Vector2 point) {
    std::vector<engine::RaycastResult> results;
    ui->RaycastAll(point, results);
    return results.empty() ? nullptr : results.front().gameObject.Get();
}

TEST_F(UIFixture, AClipMovingARectIsPlacedAndHitWhereItWent) {
    m_App->AddModule<engine::AnimationModule>();
    GameObject* canvas = MakeCanvas();
    GameObject* a = MakeImage("A", canvas, {0, 0}, {100, 100});
    auto clip = std::make_unique<engine::AnimationClip>();
    clip->SetName("Slide");
    clip->m_Length = 1;
    clip->m_WrapMode = engine::WrapMode::Once;
    clip->m_Curves = {engine::AnimationCurveBinding{"", "RectTransform", "anchoredPosition.x",
                                                    engine::AnimationCurve::Linear(0, 0, 1, 300)}};
    engine::AnimationClip* slide = clip.get();
    engine::AssetStore::Adopt(std::move(clip));
    auto* animation = a->AddComponent<engine::Animation>();
    animation->m_PlayAutomatically = false;
    animation->AddClip(slide, "Slide");
    engine::Application::StepFrame(0.1);
    EXPECT_EQ(HitAt(m_UI, {640, 360}), a);
    animation->Play("Slide");
    engine::Application::StepFrame(0.25);
    engine::Application::StepFrame(0.25);
    EXPECT_NEAR(Rect(a)->anchoredPosition().x, 150, 1e-3f);
    EXPECT_NEAR(Rect(a)->localPosition().x, 150, 1e-3f) << "the canvas update placed the written value";
    EXPECT_EQ(HitAt(m_UI, {640, 360}), nullptr);
    EXPECT_EQ(HitAt(m_UI, {790, 360}), a);
}

// A clip that plays but writes the value a field already holds changes no
// rect: the trees are not placed again until it writes another value.
TEST_F(UIFixture, AClipHoldingItsValuePlacesNoTreeAgain) {
    m_App->AddModule<engine::AnimationModule>();
    GameObject* canvas = MakeCanvas();
    GameObject* a = MakeImage("A", canvas, {0, 0}, {100, 100});
    auto clip = std::make_unique<engine::AnimationClip>();
    clip->SetName("Hold");
    clip->m_Length = 1;
    clip->m_WrapMode = engine::WrapMode::Once;
    // 40 for the first half second (a step key), then on to 100.
    const float step = std::numeric_limits<float>::infinity();
    const engine::AnimationCurve curve{engine::Keyframe(0, 40, 0, step), engine::Keyframe(0.5f, 40, 0, 120),
                                       engine::Keyframe(1, 100, 120, 0)};
    clip->m_Curves = {engine::AnimationCurveBinding{"", "RectTransform", "anchoredPosition.x", curve}};
    engine::AnimationClip* hold = clip.get();
    engine::AssetStore::Adopt(std::move(clip));
    auto* animation = a->AddComponent<engine::Animation>();
    animation->m_PlayAutomatically = false;
    animation->AddClip(hold, "Hold");
    animation->Play("Hold");
    engine::Application::StepFrame(0.1);
    EXPECT_NEAR(Rect(a)->localPosition().x, 40, 1e-3f) << "the first written value is placed";
    const uint64_t applies = m_UI->treeApplies();
    engine::Application::StepFrame(0.1);
    engine::Application::StepFrame(0.1);
    EXPECT_EQ(m_UI->treeApplies(), applies) << "the clip plays on but holds 40";
    engine::Application::StepFrame(0.5);
    EXPECT_GT(m_UI->treeApplies(), applies);
    EXPECT_NEAR(Rect(a)->localPosition().x, Rect(a)->anchoredPosition().x, 1e-3f);
    EXPECT_GT(Rect(a)->localPosition().x, 40.0f);
}

TEST_F(UIFixture, ARectMovedUnderAnotherParentTakesItsAnchorsThere) {
    GameObject* canvas = MakeCanvas();
    GameObject* left = MakeRect("Left", canvas, {-300, 0}, {200, 200});
    GameObject* right = MakeRect("Right", canvas, {300, 0}, {400, 100});
    // Anchored at its parent's lower left corner.
    GameObject* a = MakeRect("A", left, {10, 10}, {20, 20}, {0, 0}, {0, 0}, {0, 0});
    a->AddComponent<engine::Image>();
    engine::Application::StepFrame(1.0 / 60.0);
    a->transform()->SetParent(right->transform(), false);
    engine::Application::StepFrame(1.0 / 60.0);
    EXPECT_NEAR(Rect(a)->localPosition().x, -200 + 10, 1e-3f);
    EXPECT_NEAR(Rect(a)->localPosition().y, -50 + 10, 1e-3f);
    // Screen: Right's lower left is (640 + 300 - 200, 360 - 50).
    EXPECT_EQ(HitAt(m_UI, {740 + 15, 310 + 15}), a);
}

TEST_F(UIFixture, AnIdleFrameHandsOutNoChangeStamp) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeRect("Panel", canvas, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    MakeImage("A", panel, {10, 0}, {100, 100});
    engine::Application::StepFrame(1.0 / 60.0);
    engine::Application::StepFrame(1.0 / 60.0);
    const uint64_t stamp = engine::Transform::LastStamp();
    engine::Application::StepFrame(1.0 / 60.0);
    EXPECT_EQ(engine::Transform::LastStamp(), stamp);
    // A real change still lands, in the frame it is made.
    engine::Screen::SetResolution(1000, 500);
    engine::Application::StepFrame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(Rect(panel)->rect().width, 1000);
    EXPECT_NE(engine::Transform::LastStamp(), stamp);
}

// A canvas's trees and raycast cache are redone only for changes that can
// reach them: a 3D object moving every frame (a unit in a battle) redoes
// nothing, while a change under the canvas (or above it) redoes them.
TEST_F(UIFixture, OnlyChangesUnderACanvasPlaceItsTreeOrRefreshItsRaycastCache) {
    struct Scene {
        GameObject* holder;  // a plain object the canvas sits under
        GameObject* canvas;
        GameObject* a;
        GameObject* hidden;  // an inactive panel under the canvas
        GameObject* unit;    // a 3D object outside every canvas
    };
    struct Case {
        const char* name;
        void (*change)(Scene&);
    };
    const Case cases[] = {
        {"a rect under the canvas moves", [](Scene& s) { Rect(s.a)->SetAnchoredPosition({-90, 0}); }},
        {"the 3D object is re-parented under the canvas",
         [](Scene& s) { s.unit->transform()->SetParent(s.canvas->transform(), false); }},
        {"an inactive panel under the canvas is activated", [](Scene& s) { s.hidden->SetActive(true); }},
        {"a rect under the inactive panel moves", [](Scene& s) { Rect(s.hidden)->SetSizeDelta({50, 50}); }},
        {"the object above the canvas moves",
         [](Scene& s) { s.holder->transform()->SetLocalPosition({1, 0, 0}); }},
    };
    for (const Case& c : cases) {
        Scene s{};
        s.holder = GameObject::Create<engine::Transform>("Holder");
        s.canvas = MakeCanvas(c.name);
        s.canvas->transform()->SetParent(s.holder->transform(), false);
        s.a = MakeImage("A", s.canvas, {-100, 0}, {100, 100});
        s.hidden = MakeImage("Hidden", s.canvas, {300, 0}, {40, 40});
        s.hidden->SetActive(false);
        s.unit = GameObject::Create<engine::Transform>("Unit");
        engine::Application::StepFrame(1.0 / 60.0);
        auto* raycaster = s.canvas->GetComponent<engine::GraphicRaycaster>();
        EXPECT_EQ(HitAt(m_UI, {540, 360}), s.a) << c.name;
        const uint64_t applies = m_UI->treeApplies(), refreshes = raycaster->cacheRefreshes(),
                       builds = raycaster->cacheBuilds();
        for (int frame = 1; frame <= 3; ++frame) {
            s.unit->transform()->SetLocalPosition({static_cast<float>(frame), 0, 0});
            engine::Application::StepFrame(1.0 / 60.0);
            EXPECT_EQ(HitAt(m_UI, {540, 360}), s.a) << c.name;
        }
        EXPECT_EQ(m_UI->treeApplies(), applies) << c.name << ": a 3D object's moves place no canvas tree";
        EXPECT_EQ(raycaster->cacheRefreshes() + raycaster->cacheBuilds(), refreshes + builds)
            << c.name << ": nor refresh the raycast cache";
        c.change(s);
        engine::Application::StepFrame(1.0 / 60.0);
        HitAt(m_UI, {540, 360});
        EXPECT_GT(m_UI->treeApplies(), applies) << c.name;
        EXPECT_GT(raycaster->cacheRefreshes() + raycaster->cacheBuilds(), refreshes + builds) << c.name;
        s.holder->SetActive(false);
        s.unit->SetActive(false);
    }
}

// Changes that cross canvases or land while a canvas is inactive or dying,
// while a 3D object moves every frame: each canvas is hit as its tree is.
TEST_F(UIFixture, CanvasesFollowMovesAcrossThemWhileInactiveAndWhileDying) {
    GameObject* unit = GameObject::Create<engine::Transform>("Unit");
    const auto frame = [unit] {
        unit->transform()->Translate({1, 0, 0});
        engine::Application::StepFrame(1.0 / 60.0);
    };
    GameObject* left = MakeCanvas("Left", 1);
    GameObject* right = MakeCanvas("Right", 0);
    GameObject* leftPanel = MakeRect("LeftPanel", left, {-300, 0}, {200, 200});
    GameObject* rightPanel = MakeRect("RightPanel", right, {300, 0}, {200, 200});
    // Anchored at its parent's lower left corner.
    GameObject* a = MakeRect("A", leftPanel, {10, 10}, {20, 20}, {0, 0}, {0, 0}, {0, 0});
    a->AddComponent<engine::Image>();
    frame();
    // Left's panel spans x 240..440, Right's 840..1040 (y 260..460).
    EXPECT_EQ(HitAt(m_UI, {265, 285}), a);
    a->transform()->SetParent(rightPanel->transform(), false);
    frame();
    EXPECT_EQ(HitAt(m_UI, {265, 285}), nullptr) << "moved out of Left";
    EXPECT_EQ(HitAt(m_UI, {865, 285}), a) << "placed under Right's panel";

    right->SetActive(false);
    frame();
    Rect(rightPanel)->SetAnchoredPosition({0, 0});
    frame();
    EXPECT_EQ(HitAt(m_UI, {865, 285}), nullptr) << "an inactive canvas is not hit";
    right->SetActive(true);
    frame();
    EXPECT_EQ(HitAt(m_UI, {565, 285}), a) << "activated where it was moved while inactive";

    engine::Object::Destroy(right);
    Rect(rightPanel)->SetAnchoredPosition({300, 0});
    HitAt(m_UI, {865, 285});
    frame();
    frame();
    EXPECT_EQ(HitAt(m_UI, {865, 285}), nullptr) << "a destroyed canvas is not hit";
    EXPECT_EQ(HitAt(m_UI, {340, 360}), nullptr) << "Left has no graphic";
}

// The canvas update keeps a list of each tree's transforms between walks:
// one made inside the tree (here under an inactive panel) is watched from
// the update after it came, and one destroyed is never read again.
TEST_F(UIFixture, ATransformMadeOrDestroyedInACanvasTreeIsWatchedFromTheNextUpdate) {
    GameObject* canvas = MakeCanvas();
    GameObject* hidden = MakeRect("Hidden", canvas, {0, 0}, {100, 100});
    hidden->SetActive(false);
    GameObject* unit = GameObject::Create<engine::Transform>("Unit");
    float x = 0;
    const auto frame = [&] {
        unit->transform()->SetLocalPosition({x += 1, 0, 0});  // some stamp is handed out every frame
        engine::Application::StepFrame(1.0 / 60.0);
        return m_UI->treeApplies();
    };
    frame();
    GameObject* late = MakeRect("Late", hidden, {0, 0}, {10, 10});
    uint64_t applies = frame();
    EXPECT_EQ(frame(), applies) << "idle";
    Rect(late)->SetAnchoredPosition({5, 0});
    const uint64_t before = applies;
    applies = frame();
    EXPECT_GT(applies, before) << "the new transform moved";
    engine::Object::Destroy(late);
    EXPECT_GT(frame(), applies) << "it was destroyed";
    applies = frame();
    EXPECT_EQ(frame(), applies) << "idle after";
    Rect(hidden)->SetSizeDelta({50, 50});
    EXPECT_GT(frame(), applies) << "its parent still watched";
}

// The kept list of a canvas tree must not outlive a transform it holds: a
// child marked destroyed in the frame the list is taken again leaves its
// parent's list at the end of that frame. Later updates, while a transform
// listed ahead of that parent changes every frame, must not place subtrees
// from the old list (it holds the freed transform).
TEST_F(UIFixture, AChildDestroyedWhileTheTreeIsTakenAgainLeavesTheKeptList) {
    GameObject* canvas = MakeCanvas();
    GameObject* ahead = MakeRect("Ahead", canvas, {-200, 0}, {100, 100});
    GameObject* parent = MakeRect("Parent", canvas, {200, 0}, {300, 300});
    GameObject* dying = MakeRect("Dying", parent, {0, 0}, {10, 10});
    GameObject* kept = MakeRect("Kept", parent, {20, 30}, {10, 10});
    GameObject* toggled = MakeRect("Toggled", canvas, {0, 200}, {10, 10});
    float x = 0;
    const auto frame = [&] {
        Rect(ahead)->SetAnchoredPosition({-200 + (x += 1), 0});
        engine::Application::StepFrame(1.0 / 60.0);
    };
    frame();
    toggled->SetActive(false);  // a children list changed: the list is taken again next time
    frame();
    engine::Object::Destroy(dying);
    frame();  // taken again with the dying child still listed; it leaves at the end of the frame
    frame();
    kept->transform()->SetLocalPosition(engine::Vector3(999, 999, 0));
    frame();
    frame();
    EXPECT_EQ(Rect(kept)->anchoredPosition().x, 20);
    EXPECT_EQ(parent->transform()->childCount(), 1u);
}

}  // namespace
}  // namespace ui_test
