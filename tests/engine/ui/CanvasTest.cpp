// Root canvases over the screen, scaler modes, group values and mesh
// rebuilds in the canvas update.

#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/core/app/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"

namespace ui_test {
namespace {

using engine::Vector2;

// Rows of the table run one after another, each on a fresh canvas: set the screen, fill in the
// scaler, step one frame, then compare. A factor of 2 on a 2560 by 720 screen gives a root rect of
// 1280 by 360, while the world corners still span 2560 by 720.
TEST_F(UIFixture, ScalerModesSetTheFactorAndTheRootRectIsTheScreenOverIt) {
    struct Case {
        const char* name;
        engine::ScaleMode mode;
        engine::ScreenMatchMode match;
        float matchWidthOrHeight;
        int w, h;
        float dpi;
        engine::PhysicalUnit unit;
        float expected;
    };
    using SM = engine::ScaleMode;
    using MM = engine::ScreenMatchMode;
    using PU = engine::PhysicalUnit;
    // Against the 1280 by 720 reference, a 2560 by 720 screen is 2x in width and 1x in height, so
    // match 0 gives 2, match 1 gives 1, and 0.5 gives 2^0.5 * 1^0.5 = 1.414. At 1920 by 1080 both
    // axes are 1.5x, so the match value makes no difference. In the physical rows 144 dpi is 144 /
    // 72 = 2 pixels per point and 144 per inch; a dpi of 0 is expected to count as 96.
    const Case cases[] = {
        {"constant pixel size", SM::ConstantPixelSize, MM::MatchWidthOrHeight, 0, 1280, 720, 320, PU::Points, 1.5f},
        {"width only", SM::ScaleWithScreenSize, MM::MatchWidthOrHeight, 0, 2560, 720, 320, PU::Points, 2.0f},
        {"height only", SM::ScaleWithScreenSize, MM::MatchWidthOrHeight, 1, 2560, 720, 320, PU::Points, 1.0f},
        // Halfway between 2x and 1x in log space is sqrt(2), not 1.5.
        {"halfway, log space", SM::ScaleWithScreenSize, MM::MatchWidthOrHeight, 0.5f, 2560, 720, 320, PU::Points,
         std::sqrt(2.0f)},
        {"same aspect", SM::ScaleWithScreenSize, MM::MatchWidthOrHeight, 0.5f, 1920, 1080, 320, PU::Points, 1.5f},
        {"expand takes the smaller", SM::ScaleWithScreenSize, MM::Expand, 0, 2560, 720, 320, PU::Points, 1.0f},
        {"shrink takes the larger", SM::ScaleWithScreenSize, MM::Shrink, 0, 2560, 720, 320, PU::Points, 2.0f},
        {"physical points", SM::ConstantPhysicalSize, MM::Expand, 0, 1280, 720, 144, PU::Points, 2.0f},
        {"physical inches", SM::ConstantPhysicalSize, MM::Expand, 0, 1280, 720, 144, PU::Inches, 144.0f},
        {"dpi 0 uses the fallback", SM::ConstantPhysicalSize, MM::Expand, 0, 1280, 720, 0, PU::Points,
         96.0f / 72.0f},
    };
    for (const Case& c : cases) {
        engine::Screen::SetResolution(c.w, c.h);
        engine::Screen::SetDpi(c.dpi);
        engine::GameObject* go = MakeCanvas(c.name);
        auto* scaler = go->AddComponent<engine::CanvasScaler>();
        scaler->m_UiScaleMode = c.mode;
        // The fixed factor is set in every row, though the constant pixel size row is the one that
        // takes its answer from it. If it leaked into the other modes, "width only" would not come
        // out at 2. The 1.5 of "same aspect" comes from 1920 / 1280 instead.
        scaler->m_ScaleFactor = 1.5f;
        scaler->m_ReferenceResolution = {1280, 720};
        scaler->m_ScreenMatchMode = c.match;
        scaler->m_MatchWidthOrHeight = c.matchWidthOrHeight;
        scaler->m_PhysicalUnit = c.unit;
        engine::Application::StepFrame(1.0 / 60.0);  // the canvas update runs the scaler
        auto* canvas = go->GetComponent<engine::Canvas>();
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f) << c.name;
        const engine::Rect r = Rect(go)->rect();
        // The rect is in canvas units, so multiplying by the factor must give the screen back: for
        // "width only", 1280 * 2 = 2560 and 360 * 2 = 720.
        EXPECT_NEAR(r.width * c.expected, static_cast<float>(c.w), 1e-2f) << c.name;
        EXPECT_NEAR(r.height * c.expected, static_cast<float>(c.h), 1e-2f) << c.name;
        // Overlay world units are pixels from the bottom left.
        const auto corners = Rect(go)->GetWorldCorners();
        // Corner 0 is the bottom left and corner 2 the top right. They are already in pixels, so
        // the factor is not applied here.
        EXPECT_NEAR(corners[0].x, 0, 1e-2f) << c.name;
        EXPECT_NEAR(corners[2].x, static_cast<float>(c.w), 1e-2f) << c.name;
        EXPECT_NEAR(corners[2].y, static_cast<float>(c.h), 1e-2f) << c.name;
        // Destroyed at once, so that the next row's frame does not update this canvas as well.
        engine::Object::DestroyImmediate(go);
    }
}

TEST_F(UIFixture, AScreenChangeReachesAnchoredChildrenAtTheNextCanvasUpdate) {
    engine::GameObject* canvas = MakeCanvas();
    // Anchored from (0, 1) to (1, 1) with its pivot on the top edge, the bar hangs from the top of
    // its parent. The width of 0 is added to the anchored span, so it is as wide as the canvas,
    // and 60 is its height.
    engine::GameObject* bar = MakeRect("TopBar", canvas, {0, 0}, {0, 60}, {0, 1}, {1, 1}, {0.5f, 1});
    engine::Screen::SetResolution(1920, 1080);
    engine::Application::StepFrame(1.0 / 60.0);
    const auto corners = Rect(bar)->GetWorldCorners();
    // The top edge follows the new screen height, 1080, and the bottom edge lies 60 below it at
    // 1020; corner 1 is the top left.
    EXPECT_NEAR(corners[1].y, 1080, 1e-3f);
    EXPECT_NEAR(corners[0].y, 1020, 1e-3f);
    EXPECT_NEAR(corners[2].x, 1920, 1e-3f);
}

// Each change is made after the root was asked once (and kept); the next
// question must answer with the new root at once.
TEST_F(UIFixture, ANestedCanvasReportsItsNewRootAtOnceAfterEachChange) {
    using G = engine::GameObject;
    struct Case {
        const char* name;
        // A plain function pointer: the lambdas in the table capture nothing and reach the scene
        // through these four objects alone.
        void (*change)(G* outer, G* holder, G* other, G* inner);
        int expected;  // 0 outer, 1 other, 2 inner itself, 3 the holder's
    };
    // The tree before each change is Outer > Holder > Inner, with Other standing apart. When
    // Outer's canvas drops out, nothing above Inner has an enabled canvas, so Inner becomes its
    // own root. When a branch moves under Other, the root is Other's canvas, even if Outer still
    // lies in between.
    const Case cases[] = {
        {"reparented under another canvas",
         [](G*, G*, G* other, G* inner) { inner->transform()->SetParent(other->transform()); }, 1},
        {"its holder reparented under another canvas",
         [](G*, G* holder, G* other, G*) { holder->transform()->SetParent(other->transform()); }, 1},
        {"reparented to the top", [](G*, G*, G*, G* inner) { inner->transform()->SetParent(nullptr); },
         2},
        {"the outer canvas disabled",
         [](G* outer, G*, G*, G*) { outer->GetComponent<engine::Canvas>()->SetEnabled(false); }, 2},
        {"the outer canvas disabled while inactive",
         [](G* outer, G*, G*, G*) {
             // With the object inactive first, disabling the component may not raise the usual
             // disable callback. A kept root that was dropped by that callback alone would go
             // stale here.
             outer->SetActive(false);
             outer->GetComponent<engine::Canvas>()->SetEnabled(false);
         },
         2},
        {"the outer canvas destroyed",
         [](G* outer, G*, G*, G*) { engine::Object::Destroy(outer->GetComponent<engine::Canvas>()); }, 2},
        {"its outer canvas reparented under another canvas",
         [](G* outer, G*, G* other, G*) { outer->transform()->SetParent(other->transform()); }, 1},
        {"a canvas added on the holder once the outer one is off",
         [](G* outer, G* holder, G*, G* inner) {
             outer->GetComponent<engine::Canvas>()->SetEnabled(false);
             // This question makes Inner keep itself as the root, so the canvas added on the
             // holder next has to displace that newer answer and not just the one from before the
             // change.
             EXPECT_TRUE(inner->GetComponent<engine::Canvas>()->isRootCanvas());
             holder->AddComponent<engine::Canvas>();
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* outer = MakeCanvas("Outer");
        engine::GameObject* holder = MakeRect("Holder", outer, {0, 0}, {10, 10});
        engine::GameObject* other = MakeCanvas("Other");
        engine::GameObject* inner = MakeRect("Inner", holder, {0, 0}, {10, 10});
        auto* canvas = inner->AddComponent<engine::Canvas>();
        // The first question finds the root and the second reads the kept one, so the change below
        // meets a filled cache.
        ASSERT_EQ(canvas->rootCanvas(), outer->GetComponent<engine::Canvas>());
        ASSERT_EQ(canvas->rootCanvas(), outer->GetComponent<engine::Canvas>());  // kept
        c.change(outer, holder, other, inner);
        // Looked up after the change, because the holder's canvas does not exist before it. The
        // order matches the numbers in Case::expected.
        engine::Canvas* const expected[] = {outer->GetComponent<engine::Canvas>(),
                                            other->GetComponent<engine::Canvas>(), canvas,
                                            holder->GetComponent<engine::Canvas>()};
        EXPECT_EQ(canvas->rootCanvas(), expected[c.expected]);
        EXPECT_EQ(canvas->isRootCanvas(), c.expected == 2);
        // Inner goes first because a change may have moved it out of Outer, as when it is
        // reparented to the top. The holder needs no call of its own: it is destroyed along with
        // Outer or Other, whichever it ended up under.
        engine::Object::DestroyImmediate(inner);
        engine::Object::DestroyImmediate(outer);
        engine::Object::DestroyImmediate(other);
    }
}

// Transforms moved off their anchored place in one frame (as a clip writing
// local positions does), in separate branches and at several depths: the
// canvas update puts every one back, whichever parts of the tree it places.
TEST_F(UIFixture, EveryRectMovedInsideACanvasTreeIsPlacedBackAtTheNextUpdate) {
    engine::GameObject* canvas = MakeCanvas();
    engine::GameObject* left = MakeRect("Left", canvas, {-200, 0}, {300, 300});
    engine::GameObject* leftInner = MakeRect("LeftInner", left, {10, 20}, {50, 50});
    engine::GameObject* leftLeaf = MakeRect("LeftLeaf", leftInner, {5, 5}, {10, 10});
    engine::GameObject* right = MakeRect("Right", canvas, {200, 0}, {300, 300});
    engine::GameObject* rightInner = MakeRect("RightInner", right, {-10, -20}, {50, 50});
    // Two branches under one canvas, the left three levels deep and the right two, so that a set
    // of moves can touch unrelated subtrees as well as a parent together with its own descendant.
    engine::GameObject* const all[] = {left, leftInner, leftLeaf, right, rightInner};
    engine::Application::StepFrame(1.0 / 60.0);
    std::vector<engine::Vector3> placed;
    // The places after the first update are the reference; nothing below changes an anchor, size
    // or pivot, so later updates must arrive at the same numbers.
    for (engine::GameObject* go : all) placed.push_back(go->transform()->localPosition());
    // In turn: a lone leaf whose parents did not move, two nodes in separate branches, a deep node
    // with a shallow one elsewhere, and an ancestor together with its grandchild. The last would
    // break an update that stopped at the topmost moved node.
    const std::vector<std::vector<engine::GameObject*>> moves = {
        {leftLeaf}, {leftInner, rightInner}, {leftLeaf, right}, {left, leftLeaf, rightInner}};
    for (const auto& moved : moves) {
        SCOPED_TRACE(moved.front()->GetName() + " and " + std::to_string(moved.size() - 1) + " more");
        for (engine::GameObject* go : moved) go->transform()->SetLocalPosition(engine::Vector3(999, 999, 0));
        engine::Application::StepFrame(1.0 / 60.0);
        // All five are checked, not just the moved ones, so a node that drifts because its parent
        // was placed again is caught too. The comparison is exact because the inputs are the same
        // as in the first frame.
        for (size_t i = 0; i < std::size(all); ++i) {
            const engine::Vector3 at = all[i]->transform()->localPosition();
            EXPECT_EQ(at.x, placed[i].x) << all[i]->GetName();
            EXPECT_EQ(at.y, placed[i].y) << all[i]->GetName();
        }
    }
}

TEST_F(UIFixture, ACameraCanvasWithoutACameraIsOverlayWithOneWarning) {
    engine::LogCapture log;
    engine::GameObject* go = MakeCanvas();
    auto* canvas = go->GetComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    // Two frames, so that a warning repeated on each update would be counted twice and break the
    // check for exactly one.
    engine::Application::StepFrame(1.0 / 60.0);
    engine::Application::StepFrame(1.0 / 60.0);
    EXPECT_EQ(canvas->EffectiveRenderMode(), engine::RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "camera mode without a camera"), 1);
    // The right edge lies at the full screen width of 1280, as for an overlay canvas, so the
    // fallback covers the placing as well as the reported mode.
    EXPECT_NEAR(Rect(go)->GetWorldCorners()[2].x, 1280, 1e-3f);
}

TEST_F(UIFixture, GroupsCombineUpToOneThatIgnoresItsParents) {
    engine::GameObject* canvas = MakeCanvas();
    engine::GameObject* outer = MakeRect("Outer", canvas, {0, 0}, {100, 100});
    engine::GameObject* middle = MakeRect("Middle", outer, {0, 0}, {100, 100});
    engine::GameObject* inner = MakeRect("Inner", middle, {0, 0}, {100, 100});
    auto* a = outer->AddComponent<engine::CanvasGroup>();
    auto* b = middle->AddComponent<engine::CanvasGroup>();
    a->SetAlpha(0.5f);
    a->SetInteractable(false);
    b->SetAlpha(0.5f);
    // Alphas multiply down the tree, 0.5 * 0.5 = 0.25, while a single group that is not
    // interactable is enough to turn off everything below it.
    EXPECT_FLOAT_EQ(engine::CanvasGroup::EffectiveAlpha(inner), 0.25f);
    EXPECT_FALSE(engine::CanvasGroup::EffectiveInteractable(inner));
    // The walk up from Inner now ends at Middle's group, so its own 0.5 stands alone and Outer's
    // block on interaction no longer reaches down.
    b->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(engine::CanvasGroup::EffectiveAlpha(inner), 0.5f);
    EXPECT_TRUE(engine::CanvasGroup::EffectiveInteractable(inner));
    // Middle's ignore flag goes with it, so Outer's group counts again. The alpha is 0.5 as
    // before, but now it is Outer's; the interactable check is what tells the two states apart.
    b->SetEnabled(false);  // a disabled group counts for nothing
    EXPECT_FLOAT_EQ(engine::CanvasGroup::EffectiveAlpha(inner), 0.5f);
    EXPECT_FALSE(engine::CanvasGroup::EffectiveInteractable(inner));
    // Groups act downwards, so the canvas above both of them keeps full alpha.
    EXPECT_FLOAT_EQ(engine::CanvasGroup::EffectiveAlpha(canvas), 1.0f);
}

TEST_F(UIFixture, OnlyChangedGraphicsRebuildTheirMeshes) {
    engine::GameObject* canvas = MakeCanvas();
    auto* a = MakeImage("A", canvas, {0, 0}, {10, 10})->GetComponent<engine::Image>();
    auto* b = MakeImage("B", canvas, {0, 0}, {10, 10})->GetComponent<engine::Image>();
    engine::Application::StepFrame(1.0 / 60.0);
    EXPECT_EQ(a->meshBuildCount(), 1);
    EXPECT_EQ(b->meshBuildCount(), 1);
    EXPECT_EQ(a->mesh().vertexCount(), 4u);
    // The total over the whole canvas update is compared here, so a rebuild of a graphic other
    // than these two would show as well.
    const uint64_t before = m_UI->meshBuilds();
    engine::Application::StepFrame(1.0 / 60.0);
    EXPECT_EQ(m_UI->meshBuilds(), before) << "an idle frame builds nothing";

    a->SetColor(engine::Color(1, 0, 0, 1));
    a->SetColor(engine::Color(0, 1, 0, 1));  // twice in a frame: one rebuild
    b->SetColor(b->color());                 // no change: no rebuild
    engine::Application::StepFrame(1.0 / 60.0);
    EXPECT_EQ(a->meshBuildCount(), 2);
    EXPECT_EQ(b->meshBuildCount(), 1);
    EXPECT_EQ(a->mesh().vertices[0].color, engine::Color(0, 1, 0, 1));

    // A filled image cuts its quad by the amount.
    a->SetType(engine::ImageType::Filled);
    a->SetFillMethod(engine::FillMethod::Horizontal);
    // A quarter of the 10 wide quad leaves 2.5 between vertices 0 and 2, which are opposite
    // corners.
    a->SetFillAmount(0.25f);
    engine::Application::StepFrame(1.0 / 60.0);
    EXPECT_NEAR(a->mesh().vertices[2].position.x - a->mesh().vertices[0].position.x, 2.5f, 1e-4f);
    // Amounts above 1 are clamped when set. This change is not built before the image is hidden
    // below, so it waits together with the colour.
    a->SetFillAmount(3.0f);
    EXPECT_FLOAT_EQ(a->fillAmount(), 1.0f);

    // Changed while inactive: built when it is active again.
    a->gameObject()->SetActive(false);
    a->SetColor(engine::Color(0, 0, 1, 1));
    engine::Application::StepFrame(1.0 / 60.0);
    // Read after the inactive frame, so the check does not depend on what hiding itself does. The
    // fill amount and the colour are both waiting by now, yet showing the image must cost one
    // build for the two.
    const int inactiveBuilds = a->meshBuildCount();
    a->gameObject()->SetActive(true);
    engine::Application::StepFrame(1.0 / 60.0);
    EXPECT_EQ(a->meshBuildCount(), inactiveBuilds + 1);
    EXPECT_EQ(a->mesh().vertices[0].color, engine::Color(0, 0, 1, 1));
}

// The first enabled canvas on `go`, or null (what a graphic's lookup must
// answer at the object where it stops).
engine::Canvas* FirstEnabledCanvas(engine::GameObject* go) {
    // An object may hold several canvases, and a disabled one must not hide an enabled one after
    // it, so they are tried in component order.
    for (engine::Canvas* c : go->GetComponents<engine::Canvas>())
        if (c->enabled()) return c;
    return nullptr;
}

// Each change between two lookups of a graphic's canvas (kept between them)
// shows in the next lookup. The image is then hidden and shown, which reads
// the answer's root canvas: a freed canvas kept would fault under ASan.
TEST_F(UIFixture, AGraphicFindsItsNearestEnabledCanvasAgainAfterEachChange) {
    using G = engine::GameObject;
    struct Case {
        const char* name;
        void (*change)(G* top, G* outer, G* holder, G* other, G* image);
        int expected;  // -1 none, 0 outer, 1 other, 2 the holder's, 3 the image's own, 4 the top's
    };
    // The tree before each change is Top > Outer > Holder > Image, with Other apart. A canvas that
    // drops out of Outer therefore leaves Top's as the next one up, and -1 is expected where the
    // image has no parent left.
    const Case cases[] = {
        {"re-parented under another canvas",
         [](G*, G*, G*, G* other, G* image) { image->transform()->SetParent(other->transform()); }, 1},
        {"its holder re-parented under another canvas",
         [](G*, G*, G* holder, G* other, G*) { holder->transform()->SetParent(other->transform()); }, 1},
        {"re-parented to the top", [](G*, G*, G*, G*, G* image) { image->transform()->SetParent(nullptr); }, -1},
        {"the canvas disabled",
         [](G*, G* outer, G*, G*, G*) { outer->GetComponent<engine::Canvas>()->SetEnabled(false); }, 4},
        {"the canvas disabled while inactive",
         [](G*, G* outer, G*, G*, G*) {
             outer->SetActive(false);
             outer->GetComponent<engine::Canvas>()->SetEnabled(false);
             // Active again before the lookup, so the disabled canvas is the sole reason to pass
             // over Outer and go on to Top.
             outer->SetActive(true);
         },
         4},
        {"the canvas destroyed",
         [](G*, G* outer, G*, G*, G*) { engine::Object::Destroy(outer->GetComponent<engine::Canvas>()); }, 4},
        {"the canvas destroyed at once",
         [](G*, G* outer, G*, G*, G*) { engine::Object::DestroyImmediate(outer->GetComponent<engine::Canvas>()); }, 4},
        {"the canvas's object destroyed at once after the holder left it",
         [](G* top, G* outer, G* holder, G*, G*) {
             // The holder leaves first, because destroying Outer would take the image with it. The
             // image survives with its kept answer pointing at a canvas that no longer exists.
             holder->transform()->SetParent(top->transform());
             engine::Object::DestroyImmediate(outer);
         },
         4},
        {"a canvas added on the holder", [](G*, G*, G* holder, G*, G*) { holder->AddComponent<engine::Canvas>(); }, 2},
        {"a disabled canvas on the holder before an enabled one",
         [](G*, G*, G* holder, G*, G*) {
             holder->AddComponent<engine::Canvas>()->SetEnabled(false);
             holder->AddComponent<engine::Canvas>();
         },
         2},
        {"the holder's first canvas enabled again after a lookup",
         [](G*, G* outer, G* holder, G*, G* image) {
             // Both of the holder's canvases are off at the inner lookup, so that one passes them
             // and keeps Outer's. Enabling the first again adds no component and moves nothing,
             // yet the kept answer must still be dropped.
             auto* first = holder->AddComponent<engine::Canvas>();
             first->SetEnabled(false);
             holder->AddComponent<engine::Canvas>()->SetEnabled(false);
             EXPECT_EQ(image->GetComponent<engine::Image>()->canvas(), outer->GetComponent<engine::Canvas>());
             first->SetEnabled(true);
         },
         2},
        {"a canvas added on its own object", [](G*, G*, G*, G*, G* image) { image->AddComponent<engine::Canvas>(); }, 3},
        {"the canvas re-parented under another canvas",
         [](G*, G* outer, G*, G* other, G*) { outer->transform()->SetParent(other->transform()); }, 0},
        {"objects made and moved elsewhere",
         [](G* top, G*, G*, G* other, G*) {
             // Objects come and go outside the image's own chain, which may cause a new search but
             // must not change its answer.
             MakeRect("Elsewhere", other, {0, 0}, {1, 1})->transform()->SetParent(top->transform());
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* top = MakeCanvas("Top");
        engine::GameObject* outer = MakeCanvas("Outer");
        outer->transform()->SetParent(top->transform());
        engine::GameObject* holder = MakeRect("Holder", outer, {0, 0}, {10, 10});
        engine::GameObject* other = MakeCanvas("Other");
        engine::GameObject* image = MakeImage("Image", holder, {0, 0}, {10, 10});
        auto* graphic = image->GetComponent<engine::Image>();
        ASSERT_EQ(graphic->canvas(), outer->GetComponent<engine::Canvas>());
        ASSERT_EQ(graphic->canvas(), outer->GetComponent<engine::Canvas>());  // kept
        c.change(top, outer, holder, other, image);
        // Resolved after the change, since some of these canvases are made by it. It stays null
        // for -1.
        engine::Canvas* expected = nullptr;
        switch (c.expected) {
            case 0: expected = outer->GetComponent<engine::Canvas>(); break;
            case 1: expected = other->GetComponent<engine::Canvas>(); break;
            case 2: expected = FirstEnabledCanvas(holder); break;
            case 3: expected = image->GetComponent<engine::Canvas>(); break;
            case 4: expected = top->GetComponent<engine::Canvas>(); break;
            default: break;
        }
        // Without this, a canvas missing on both sides would compare null with null and pass.
        if (c.expected > 0) ASSERT_NE(expected, nullptr);
        EXPECT_EQ(graphic->canvas(), expected);
        graphic->SetEnabled(false);
        graphic->SetEnabled(true);
        EXPECT_EQ(graphic->canvas(), expected);
        // Image and holder are destroyed by themselves because several cases move them away from
        // Top.
        engine::Object::DestroyImmediate(image);
        engine::Object::DestroyImmediate(holder);
        engine::Object::DestroyImmediate(top);
        engine::Object::DestroyImmediate(other);
        // A frame to finish the case that used the deferred Destroy, and to run the canvas update
        // once with the whole tree gone.
        engine::Application::StepFrame(1.0 / 60.0);
    }
}

// Runs `onEnabled` / `onDisabled` from its own callbacks; added before the
// image on the same object, so it runs first.
class CanvasChanger : public engine::UIBehaviour {
public:
    // Either may be empty, which makes that callback do nothing; the test swaps them between
    // steps.
    std::function<void()> onEnabled, onDisabled;
    void OnEnabled() override {
        if (onEnabled) onEnabled();
    }
    void OnDisabled() override {
        if (onDisabled) onDisabled();
    }
};

// An image that notes its canvas at each show and hide (after its own work,
// which already asked for it).
class CanvasNotingImage : public engine::Image {
public:
    // These pointers may outlive their canvases, so they are for comparing and not for reading
    // through.
    std::vector<engine::Canvas*> seen;
    void OnEnabled() override {
        engine::Image::OnEnabled();
        seen.push_back(canvas());
    }
    void OnDisabled() override {
        engine::Image::OnDisabled();
        seen.push_back(canvas());
    }
};

// A canvas changed from inside a show or hide callback, or from a button's
// click handler, is what the graphic's next lookup answers.
TEST_F(UIFixture, AGraphicsCanvasChangedFromInsideCallbacksShowsInItsNextLookup) {
    engine::GameObject* outer = MakeCanvas("Outer");
    engine::GameObject* other = MakeCanvas("Other");
    engine::GameObject* holder = MakeRect("Holder", outer, {0, 0}, {10, 10});
    engine::GameObject* go = MakeRect("Image", holder, {0, 0}, {10, 10});
    auto* changer = go->AddComponent<CanvasChanger>();
    auto* image = go->AddComponent<CanvasNotingImage>();
    auto* outerCanvas = outer->GetComponent<engine::Canvas>();
    auto* otherCanvas = other->GetComponent<engine::Canvas>();

    // Hiding runs the changer first, so Outer's canvas is already off when the image notes its own
    // and finds none. Showing then moves the holder under Other before the image looks again.
    changer->onDisabled = [&] { outerCanvas->SetEnabled(false); };
    go->SetActive(false);
    changer->onEnabled = [&] { holder->transform()->SetParent(other->transform()); };
    go->SetActive(true);
    // The first entry comes from adding the image to an active object, the second from the hide
    // and the third from the show.
    EXPECT_EQ(image->seen, (std::vector<engine::Canvas*>{outerCanvas, nullptr, otherCanvas}));

    image->seen.clear();
    engine::Canvas* added = nullptr;
    // The same two steps with harsher changes: the canvas the image has kept is destroyed during
    // the hide, and a new one appears on the holder during the show.
    changer->onDisabled = [&] { engine::Object::DestroyImmediate(otherCanvas); };
    changer->onEnabled = [&] { added = holder->AddComponent<engine::Canvas>(); };
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(image->seen, (std::vector<engine::Canvas*>{nullptr, added}));
    image->SetEnabled(false);  // reads the added canvas's root
    image->SetEnabled(true);

    image->seen.clear();
    // Cleared so that no later hide or show runs them again; the hide hook names a canvas that is
    // already destroyed.
    changer->onEnabled = nullptr;
    changer->onDisabled = nullptr;
    engine::GameObject* buttonObject = MakeImage("Button", outer, {0, 0}, {10, 10});
    auto* button = buttonObject->AddComponent<engine::Button>();
    std::vector<engine::Canvas*> fromClick;
    button->onClick().AddListener(engine::Delegate<void()>([&] {
        // The holder is still under Other, whose own canvas is gone, so the first lookup finds
        // none. Enabling Outer's canvas does not help either, as Outer is not above the image.
        // Once Other hangs under Outer, the chain Image > Holder > Other > Outer reaches it, which
        // gives null, null, outerCanvas.
        engine::Object::DestroyImmediate(added);
        fromClick.push_back(image->canvas());
        outerCanvas->SetEnabled(true);
        fromClick.push_back(image->canvas());
        // The top of the chain walked (finding nothing) gets a parent.
        other->transform()->SetParent(outer->transform());
        fromClick.push_back(image->canvas());
        image->SetEnabled(false);
        image->SetEnabled(true);
    }));
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(fromClick, (std::vector<engine::Canvas*>{nullptr, nullptr, outerCanvas}));
    // One entry for the hide and one for the show inside the click, both after Outer's canvas came
    // into reach.
    EXPECT_EQ(image->seen, (std::vector<engine::Canvas*>{outerCanvas, outerCanvas}));
    engine::Object::DestroyImmediate(outer);
    engine::Object::DestroyImmediate(other);
}

}  // namespace
}  // namespace ui_test
