// The raycaster's cached list of graphics and rects: every change that can
// move, hide or reorder what a point hits shows in the very next raycast
// (no frame in between), the list is kept while nothing changed, and the
// input module casts again for a still pointer once the UI under it changed.

#include <functional>
#include <string>
#include <vector>

#include "ModuleFixture.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"

namespace ui_test {
namespace {

using engine::GameObject;
using engine::Vector2;

// Names of the hit objects at a screen point, in hit order.
std::vector<std::string> HitsAt(engine::UIModule* ui, Vector2 point) {
    std::vector<engine::RaycastResult> results;
    // The order of the results is kept, so comparing the names also checks which object lies on
    // top.
    ui->RaycastAll(point, results);
    std::vector<std::string> names;
    for (const engine::RaycastResult& r : results) names.push_back(r.gameObject.Get()->GetName());
    return names;
}

// A canvas with a plain panel over the screen centre (screen (640, 360) is
// canvas (0, 0)), image A at (-100, 0) covering screen x 490-590, y 310-410,
// image B at (100, 0), and an empty panel "Other" higher up.
struct Scene {
    GameObject* canvas;
    GameObject* panel;
    GameObject* a;
    GameObject* b;
    // Normally a child of the canvas. The sorting order case points it at a second root canvas
    // instead, which the loop tells apart by its missing parent.
    GameObject* other;
};

// Each case warms the cache, makes one change and raycasts again at once, so a change that fails
// to invalidate the cache shows up as a stale hit.
TEST_F(UIFixture, EveryChangeShowsInTheNextRaycast) {
    struct Probe {
        Vector2 point;
        std::vector<std::string> hits;
    };
    struct Case {
        const char* name;
        std::function<void(Scene&)> prepare;  // before the cache is warm
        std::function<void(Scene&)> change;   // after it, with no frame in between
        // Where the target moves, probes cover both the old and the new place. With the panel
        // scaled by 2, A is centred at screen x 440 and covers 340-540, so 580 stops hitting and
        // 400 starts. With the panel turned by 90 degrees, A's (-100, 0) becomes (0, -100), which
        // is screen (640, 260).
        std::vector<Probe> before, after;
    };
    // The centre of A: 640 - 100 = 540, at the height of the screen centre.
    const Vector2 atA{540, 360};
    const auto nothing = [](Scene&) {};
    // Screen y grows upwards, so A moved to (-100, 200) is found at (540, 560). In the stretched
    // case A fills the left half of the panel: x 440-640 at width 400, 540-640 at width 200, so
    // 500 stops hitting while 620 still does. Re-parenting with false keeps A's local (-100, 0),
    // which under Other at (0, 250) lands on screen (540, 610).
    const Case cases[] = {
        {"moved", nothing, [](Scene& s) { Rect(s.a)->SetAnchoredPosition({-100, 200}); },
         {{atA, {"A"}}}, {{atA, {}}, {{540, 560}, {"A"}}}},
        {"parent resized under a stretched child",
         [](Scene& s) { Rect(s.a)->SetPlacement({0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}); },
         [](Scene& s) { Rect(s.panel)->SetSizeDelta({200, 400}); },
         {{{500, 360}, {"A"}}, {{620, 360}, {"A"}}}, {{{500, 360}, {}}, {{620, 360}, {"A"}}}},
        {"graphic disabled", nothing, [](Scene& s) { s.a->GetComponent<engine::Image>()->SetEnabled(false); },
         {{atA, {"A"}}}, {{atA, {}}}},
        {"object deactivated", nothing, [](Scene& s) { s.a->SetActive(false); }, {{atA, {"A"}}}, {{atA, {}}}},
        {"parent deactivated", nothing, [](Scene& s) { s.panel->SetActive(false); }, {{atA, {"A"}}}, {{atA, {}}}},
        {"re-parented", nothing, [](Scene& s) { s.a->transform()->SetParent(s.other->transform(), false); },
         {{atA, {"A"}}, {{540, 610}, {}}}, {{atA, {}}, {{540, 610}, {"A"}}}},
        {"sibling order", [](Scene& s) { Rect(s.b)->SetAnchoredPosition({-100, 0}); },
         [](Scene& s) { s.a->transform()->SetAsLastSibling(); }, {{atA, {"B", "A"}}}, {{atA, {"A", "B"}}}},
        {"group stops raycasts (field set directly)", [](Scene& s) { s.panel->AddComponent<engine::CanvasGroup>(); },
         [](Scene& s) { s.panel->GetComponent<engine::CanvasGroup>()->m_BlocksRaycasts = false; }, {{atA, {"A"}}},
         {{atA, {}}}},
        {"group below ignores its parents",
         [](Scene& s) {
             // The panel's group shuts A out at first. A gets a group of its own that still obeys
             // its parents, so the change is a single flag, written straight to the field with no
             // setter to announce it.
             s.panel->AddComponent<engine::CanvasGroup>()->m_BlocksRaycasts = false;
             s.a->AddComponent<engine::CanvasGroup>();
         },
         [](Scene& s) { s.a->GetComponent<engine::CanvasGroup>()->m_IgnoreParentGroups = true; }, {{atA, {}}},
         {{atA, {"A"}}}},
        {"group added", nothing, [](Scene& s) { s.panel->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false); },
         {{atA, {"A"}}}, {{atA, {}}}},
        {"mask narrowed",
         [](Scene& s) {
             // Clip shares the panel's centre, so A keeps its place when it moves under it. The
             // mask spans x 440-840 and lets 540 through; at width 100 it spans 590-690 and cuts
             // 540 off, though A itself never moved.
             GameObject* clip = MakeRect("Clip", s.panel, {0, 0}, {400, 400});
             clip->AddComponent<engine::Mask>();
             s.a->transform()->SetParent(clip->transform(), false);
         },
         [](Scene& s) { Rect(s.a->transform()->parent()->gameObject())->SetSizeDelta({100, 400}); }, {{atA, {"A"}}},
         {{atA, {}}}},
        {"mask enabled",
         [](Scene& s) {
             // The mask is already too narrow (x 590-690) for a hit at 540, but it is disabled, so
             // A is hit until the change enables it. No rect changes here, only the component's
             // state.
             GameObject* clip = MakeRect("Clip", s.panel, {0, 0}, {100, 400});
             clip->AddComponent<engine::Mask>()->SetEnabled(false);
             s.a->transform()->SetParent(clip->transform(), false);
         },
         [](Scene& s) { s.a->transform()->parent()->gameObject()->GetComponent<engine::Mask>()->SetEnabled(true); },
         {{atA, {"A"}}}, {{atA, {}}}},
        {"raycast target off", nothing, [](Scene& s) { s.a->GetComponent<engine::Image>()->SetRaycastTarget(false); },
         {{atA, {"A"}}}, {{atA, {}}}},
        {"parent scaled", nothing, [](Scene& s) { Rect(s.panel)->SetLocalScale({2, 2, 1}); },
         {{{580, 360}, {"A"}}, {{400, 360}, {}}}, {{{580, 360}, {}}, {{400, 360}, {"A"}}}},
        {"parent rotated", nothing,
         [](Scene& s) { Rect(s.panel)->SetLocalRotation(engine::Quaternion::Euler({0, 0, 90})); },
         {{atA, {"A"}}, {{640, 260}, {}}}, {{atA, {}}, {{640, 260}, {"A"}}}},
        {"destroyed at once", nothing, [](Scene& s) { engine::Object::DestroyImmediate(s.a); }, {{atA, {"A"}}},
         {{atA, {}}}},
        {"graphic added on top", nothing,
         [](Scene& s) { MakeImage("New", s.panel, {-100, 0}, {50, 50}); }, {{atA, {"A"}}}, {{atA, {"New", "A"}}}},
        {"canvas sorting order (field set directly)",
         [](Scene& s) {
             // A second root canvas with its own raycaster puts T exactly over A. Going from order
             // 1 to -1 takes it from above the scene's canvas to below it, so the same two hits
             // swap places.
             GameObject* top = engine::GameObject::Create<engine::RectTransform>("Top");
             top->AddComponent<engine::Canvas>()->SetSortingOrder(1);
             top->AddComponent<engine::GraphicRaycaster>();
             top->GetComponent<engine::Canvas>()->UpdateRootRect();
             MakeImage("T", top, {-100, 0}, {100, 100});
             s.other = top;  // deactivated with the case
         },
         [](Scene& s) { s.other->GetComponent<engine::Canvas>()->m_SortingOrder = -1; }, {{atA, {"T", "A"}}},
         {{atA, {"A", "T"}}}},
    };
    for (const Case& c : cases) {
        Scene s{};
        s.canvas = MakeCanvas(c.name);
        s.panel = MakeRect("Panel", s.canvas, {0, 0}, {400, 400});
        s.a = MakeImage("A", s.panel, {-100, 0}, {100, 100});
        s.b = MakeImage("B", s.panel, {100, 0}, {100, 100});
        s.other = MakeRect("Other", s.canvas, {0, 250}, {400, 100});
        c.prepare(s);
        // Lets the layout made by the case settle before the first raycast.
        engine::Application::StepFrame(1.0 / 60.0);
        // These raycasts also fill the cache. Without them the first raycast after the change
        // would build a new list anyway, and a missed invalidation would pass unnoticed.
        for (const Probe& p : c.before) EXPECT_EQ(HitsAt(m_UI, p.point), p.hits) << c.name << " (before)";
        c.change(s);
        for (const Probe& p : c.after) EXPECT_EQ(HitsAt(m_UI, p.point), p.hits) << c.name;
        // A frame (the canvas update) changes nothing about it.
        engine::Application::StepFrame(1.0 / 60.0);
        for (const Probe& p : c.after) EXPECT_EQ(HitsAt(m_UI, p.point), p.hits) << c.name << " (next frame)";
        // The scenes stay alive until the test ends, all around the same screen centre, so each is
        // switched off before the next case builds its own.
        s.canvas->SetActive(false);
        // Only the extra canvas of the sorting order case has no parent; the ordinary Other went
        // inactive along with the scene's canvas.
        if (s.other && s.other->transform()->parent() == nullptr) s.other->SetActive(false);
    }
}

// Tells two kinds of cache work apart by their counters: building the list again, and only placing
// the rects of a kept list again.
TEST_F(UIFixture, TheListIsKeptWhileNothingChangesAndRectsAreRefreshedAfterAMove) {
    GameObject* canvas = MakeCanvas();
    GameObject* a = MakeImage("A", canvas, {-100, 0}, {100, 100});
    engine::Application::StepFrame(1.0 / 60.0);
    auto* raycaster = canvas->GetComponent<engine::GraphicRaycaster>();
    // Only warms the cache. The counters read next are the baseline, so what the setup cost does
    // not matter.
    HitsAt(m_UI, {540, 360});
    const uint64_t builds = raycaster->cacheBuilds(), refreshes = raycaster->cacheRefreshes();
    engine::Application::StepFrame(1.0 / 60.0);
    EXPECT_EQ(HitsAt(m_UI, {540, 360}), std::vector<std::string>{"A"});
    EXPECT_EQ(raycaster->cacheBuilds(), builds) << "an idle frame keeps the list";
    EXPECT_EQ(raycaster->cacheRefreshes(), refreshes) << "and its rects";
    // A now covers x 500-600 instead of 490-590, so the probe at 595 hits only if the rects were
    // really placed again.
    Rect(a)->SetAnchoredPosition({-90, 0});
    EXPECT_EQ(HitsAt(m_UI, {595, 360}), std::vector<std::string>{"A"});
    EXPECT_EQ(raycaster->cacheBuilds(), builds) << "a move keeps the list";
    EXPECT_EQ(raycaster->cacheRefreshes(), refreshes + 1) << "and places its rects again";
    // B covers x 935-945, far from the probe. The list must be built again even though the answer
    // at 595 stays the same, and that happens in the raycast, not when B is made.
    MakeImage("B", canvas, {300, 0}, {10, 10});
    HitsAt(m_UI, {595, 360});
    EXPECT_EQ(raycaster->cacheBuilds(), builds + 1) << "a new graphic builds the list again";
}

// A canvas or graphic shown or hidden, or a graphic made a raycast target,
// changes only what rays into its own root canvas's tree can hit: a head
// bar appearing on a canvas of its own leaves the battle screen's list alone.
TEST_F(UIFixture, ACanvasOrGraphicShownOrHiddenBuildsOnlyTheListOfItsOwnRootCanvas) {
    GameObject* hud = MakeCanvas("Hud");
    GameObject* a = MakeImage("A", hud, {-100, 0}, {100, 100});
    // The nested canvas gets no raycaster of its own; what lies on it belongs to the list of the
    // HUD, its root canvas.
    GameObject* nested = MakeRect("Nested", hud, {200, 0}, {100, 100});
    nested->AddComponent<engine::Canvas>();
    GameObject* n = MakeImage("N", nested, {0, 0}, {50, 50});
    GameObject* other = MakeCanvas("Other", 1);
    GameObject* x = MakeImage("X", other, {100, 0}, {100, 100});
    // Its parent is a bare rect with no canvas above it, so no raycaster's list can depend on it.
    GameObject* loose = MakeImage("Loose", GameObject::Create<engine::RectTransform>("NoCanvas"), {0, 0}, {10, 10});
    GameObject* headBar = GameObject::Create<engine::RectTransform>("HeadBar");
    // A root canvas without a raycaster: hiding it must cost neither of the two casters a build.
    headBar->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::WorldSpace);
    MakeImage("Bar", headBar, {0, 0}, {100, 20});
    engine::Application::StepFrame(1.0 / 60.0);
    auto* hudCaster = hud->GetComponent<engine::GraphicRaycaster>();
    auto* otherCaster = other->GetComponent<engine::GraphicRaycaster>();
    struct Case {
        const char* name;
        std::function<void()> change;
        // Whether the raycast after the change had to build that caster's list again.
        bool hudBuilt, otherBuilt;
    };
    // The cases run in order on the same objects and build on each other: "and shown" undoes the
    // case before it, while X and A keep their raycast targets off once these are turned off.
    const Case cases[] = {
        {"an image of another root canvas hidden", [&] { x->SetActive(false); }, false, true},
        {"and shown", [&] { x->SetActive(true); }, false, true},
        {"its raycast target turned off", [&] { x->GetComponent<engine::Image>()->SetRaycastTarget(false); }, false,
         true},
        {"an image under no canvas hidden", [&] { loose->SetActive(false); }, false, false},
        {"a head bar's canvas hidden", [&] { headBar->SetActive(false); }, false, false},
        {"and shown", [&] { headBar->SetActive(true); }, false, false},
        {"an image of the HUD hidden", [&] { a->SetActive(false); }, true, false},
        {"its raycast target turned off while hidden, then shown", [&] {
             // A is still hidden from the case before. Showing it again must build the HUD's list
             // even though A is no longer a target.
             a->GetComponent<engine::Image>()->SetRaycastTarget(false);
             a->SetActive(true);
         }, true, false},
        {"an image in a canvas nested in the HUD disabled", [&] { n->GetComponent<engine::Image>()->SetEnabled(false); },
         true, false},
        {"the nested canvas disabled", [&] { nested->GetComponent<engine::Canvas>()->SetEnabled(false); }, true, false},
    };
    for (const Case& c : cases) {
        // Takes in whatever the previous case left to do, so that the counts read next move only
        // for this case's change.
        HitsAt(m_UI, {540, 360});
        const uint64_t hudBuilds = hudCaster->cacheBuilds(), otherBuilds = otherCaster->cacheBuilds();
        c.change();
        HitsAt(m_UI, {540, 360});
        // Asks whether the list was built at all, not how often: a case with two changes may not
        // depend on the exact number.
        EXPECT_EQ(hudCaster->cacheBuilds() > hudBuilds, c.hudBuilt) << c.name;
        EXPECT_EQ(otherCaster->cacheBuilds() > otherBuilds, c.otherBuilt) << c.name;
    }
    EXPECT_EQ(HitsAt(m_UI, {540, 360}), std::vector<std::string>{}) << "A is no raycast target any more";
    // The loop left A visible but no target. Turning the target on must bring it back in the very
    // next raycast.
    a->GetComponent<engine::Image>()->SetRaycastTarget(true);
    EXPECT_EQ(HitsAt(m_UI, {540, 360}), std::vector<std::string>{"A"});
}

// An image that counts the raycasts that reach it.
class CountingImage : public engine::Image {
public:
    // Shared by all instances and never reset, so a test compares it with a value it noted
    // earlier.
    static inline int s_Tests = 0;
    // Accepts the location after counting it, so the image is hit like an ordinary one and the
    // events stay the same.
    bool IsRaycastLocationValid(const engine::Vector3&) const override {
        ++s_Tests;
        return true;
    }
};

// Watches two things per step: the events journalled, and whether A's own hit test ran. A still
// pointer over unchanged UI must live on its kept hit, without another test of A.
TEST_F(ModuleFixture, AStillPointerCastsNoRayUntilTheUIUnderItChanges) {
    GameObject* panel = MakeRect("Panel", m_Canvas, {0, 0}, {400, 400});
    GameObject* a = MakeRect("A", panel, {-100, 0}, {100, 100});
    // Built by hand because MakeTarget would put an ordinary image on the object, which could not
    // count its tests.
    a->AddComponent<CountingImage>();
    a->AddComponent<Recorder>();
    // Starts at x 690-790, clear of the pointer, and comes after A in sibling order, so it lies on
    // top once it is moved over A.
    Recorder* b = MakeTarget("B", {100, 0}, {100, 100}, panel);
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    // A unit of the 3D world, outside every canvas, and a world canvas of
    // its own (a head bar) with no raycaster: they move in every battle frame.
    GameObject* unit = GameObject::Create("Unit");
    // As a child of the unit the bar moves along with it, so moving the unit also changes a UI
    // rect in the world.
    GameObject* headBar = GameObject::Create<engine::RectTransform>("HeadBar", unit->transform());
    headBar->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::WorldSpace);
    GameObject* bar = MakeImage("Bar", headBar, {0, 0}, {100, 20});
    MouseTo(540, 360);
    Run();
    ASSERT_EQ(Of("A"), Strings{"Enter"});
    struct Case {
        const char* name;
        std::function<void()> change;
        Strings events;  // the journal of the frame after the change
        // False does not always mean that no ray was cast. When the group stops raycasts or the
        // target is turned off, A hears Exit, so the hit was looked up again, but the raycaster
        // dropped A before asking the image itself.
        bool reachesA;   // whether a ray reached A's own test that frame
    };
    // Each case starts from the state the last one left. Moving the pointer to 541 stays inside A
    // (x 490-590), so a ray is cast but nothing is entered or left. With B on top A is still
    // tested, since the raycast gathers all hits, not just the first. B, once deactivated,
    // journals no Exit.
    const Case cases[] = {
        {"idle", [] {}, {}, false},
        {"a unit and its head bar moved", [&] { unit->transform()->SetPosition({1, 2, 3}); }, {}, false},
        {"the head bar's own rect moved", [&] { UIFixture::Rect(headBar)->SetAnchoredPosition({5, 0}); }, {}, false},
        {"the head bar's image hidden", [&] { bar->SetActive(false); }, {}, false},
        {"and shown again", [&] { bar->SetActive(true); }, {}, false},
        {"a button pressed and released in place", [] { Press(); Release(); }, {"A:Down", "A:Up", "A:Click"}, false},
        {"the pointer moved", [] { MouseTo(541, 360); }, {}, true},
        {"a sibling moved over the pointer", [&] { UIFixture::Rect(b->gameObject())->SetAnchoredPosition({-100, 0}); },
         {"A:Exit", "B:Enter"}, true},
        {"it went away again", [&] { b->gameObject()->SetActive(false); }, {"A:Enter"}, true},
        {"a group stopped raycasts (field set directly)", [&] { group->m_BlocksRaycasts = false; }, {"A:Exit"}, false},
        {"and let them through again", [&] { group->m_BlocksRaycasts = true; }, {"A:Enter"}, true},
        {"the target turned off", [&] { a->GetComponent<CountingImage>()->SetRaycastTarget(false); }, {"A:Exit"},
         false},
        {"and on", [&] { a->GetComponent<CountingImage>()->SetRaycastTarget(true); }, {"A:Enter"}, true},
        {"idle again", [] {}, {}, false},
    };
    for (const Case& c : cases) {
        Events().clear();
        // Noted before the change, so tests of A made while the change itself runs count as well.
        const int tests = CountingImage::s_Tests;
        c.change();
        Run();
        EXPECT_EQ(Events(), c.events) << c.name;
        EXPECT_EQ(CountingImage::s_Tests > tests, c.reachesA) << c.name;
    }
}

// A world canvas is seen through its event camera: the camera moving is a
// change of the UI under a still pointer, though no rect moved.
TEST_F(ModuleFixture, AStillPointerOverAWorldCanvasCastsAgainWhenItsCameraMoves) {
    // The camera looks along +z from ten units in front of the canvas, so the screen centre looks
    // straight at the canvas's middle.
    GameObject* eye = GameObject::Create("Eye");
    eye->transform()->SetPosition({0, 0, -10});
    auto* cam = eye->AddComponent<engine::Camera>();
    auto* canvas = m_Canvas->GetComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::WorldSpace);
    canvas->SetWorldCamera(cam);
    // In world space the rect is measured in world units, not pixels: the canvas becomes 10 by 10
    // and A covers -2 to 2.
    UIFixture::Rect(m_Canvas)->SetPlacement({0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    MakeTarget("A", {0, 0}, {4, 4});
    MouseTo(640, 360);
    Run();
    // A second frame with nothing changed must add nothing: the journal below still holds a single
    // Enter.
    Run();
    ASSERT_EQ(Of("A"), Strings{"Enter"});
    Events().clear();
    // The ray now meets the canvas plane at x = 50, while A ends at x = 2.
    eye->transform()->SetPosition({50, 0, -10});  // the ray through the still pointer passes beside A
    Run();
    EXPECT_EQ(Events(), Strings{"A:Exit"});
}

}  // namespace
}  // namespace ui_test
