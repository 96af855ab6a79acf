// RectTransform: rects and corners from anchors, pivots and sizes; children
// following a parent's rect; UI components refused without one.

#include <array>

#include "UIFixture.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/app/Log.h"
#include "engine/core/scene/SceneBuilder.h"

namespace ui_test {
namespace {

using engine::Vector2;
using engine::Vector3;

// A 400 x 200 parent whose rect runs from (-200, -100) to (200, 100) in its
// own space, placed with its centre at (500, 300) in the world.
engine::GameObject* MakeParent() {
    // Create is given the RectTransform type, so the object's transform is one from the start. The
    // cast on the next line depends on that.
    engine::GameObject* parent = engine::GameObject::Create<engine::RectTransform>("Parent");
    // The object has no parent, so its anchored position is its place in the world: the pivot,
    // here the centre, lands on (500, 300). The world corners are then (300, 200) and (700, 400),
    // the numbers that the expected values in these tests start from.
    static_cast<engine::RectTransform*>(parent->transform())
        ->SetPlacement({0, 0}, {0, 0}, {0.5f, 0.5f}, {500, 300}, {400, 200});
    return parent;
}

// Compares x and y only, so the z of 0 written in the expected corners is not checked. The text in
// `what` tells which case or step failed, since the reported line is the one in this helper.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

// Builds each case as a child of the same parent and checks the result in two spaces: rect()
// relative to the child's own pivot, and the corners in the world. Size is the anchor span times
// the parent's size plus sizeDelta, and the rect starts at minus pivot times size.
TEST_F(UIFixture, RectAndWorldCornersFollowFromAnchorsPivotAndSize) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        float x, y, w, h;       // expected rect in own space
        Vector3 bottomLeft;     // expected world corner 0
        Vector3 topRight;       // expected world corner 2
    };
    // In the last case the anchor point is the parent's bottom right, (700, 200) in the world.
    // Adding (-5, 5) puts the pivot at (695, 205). With pivot (1, 0) the 40 x 40 rect extends left
    // and up from there, giving corners (655, 205) and (695, 245).
    const Case cases[] = {
        {"centred point anchors", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50},
         -50, -25, 100, 50, {450, 275, 0}, {550, 325, 0}},
        {"pivot bottom left, moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 20}, {100, 50},
         0, 0, 100, 50, {510, 320, 0}, {610, 370, 0}},
        {"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0},
         -200, -100, 400, 200, {300, 200, 0}, {700, 400, 0}},
        {"stretched with a margin of 10", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20},
         -190, -90, 380, 180, {310, 210, 0}, {690, 390, 0}},
        {"top strip, pivot at its top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30},
         -200, -30, 400, 30, {300, 370, 0}, {700, 400, 0}},
        {"right corner anchor", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {40, 40},
         -40, 0, 40, 40, {655, 205, 0}, {695, 245, 0}},
    };
    engine::GameObject* parent = MakeParent();
    for (const Case& c : cases) {
        engine::GameObject* go = MakeRect(c.name, parent, c.anchoredPosition, c.sizeDelta, c.anchorMin,
                                          c.anchorMax, c.pivot);
        const engine::Rect r = Rect(go)->rect();
        EXPECT_NEAR(r.x, c.x, 1e-3f) << c.name;
        EXPECT_NEAR(r.y, c.y, 1e-3f) << c.name;
        EXPECT_NEAR(r.width, c.w, 1e-3f) << c.name;
        EXPECT_NEAR(r.height, c.h, 1e-3f) << c.name;
        // The corners run clockwise from the bottom left: 0 bottom left, 1 top left, 2 top right,
        // 3 bottom right. Code that indexes this array depends on that order.
        const std::array<Vector3, 4> corners = Rect(go)->GetWorldCorners();
        ExpectNear(corners[0], c.bottomLeft, c.name);
        ExpectNear(corners[2], c.topRight, c.name);
        // Top left and bottom right complete the rectangle.
        ExpectNear(corners[1], Vector3(c.bottomLeft.x, c.topRight.y, 0), c.name);
        ExpectNear(corners[3], Vector3(c.topRight.x, c.bottomLeft.y, 0), c.name);
    }
}

// RectWithin answers what rect() would be for a parent rect passed in, without resizing the real
// parent. Each case is asked twice: with the real parent's rect, then with a different one.
TEST_F(UIFixture, ARectWithinAGivenParentRectIsTheRectItWouldHaveUnderIt) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta;
        float w, h;  // expected size within a parent of 800 x 100
    };
    // With anchors from 0 to 1 the size is the parent's plus sizeDelta: 800 - 20 = 780 and 100 -
    // 20 = 80. The strip's anchors span only x, so its height is 0 * 100 + 30 = 30.
    const Case cases[] = {
        {"point anchors keep their size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, 100, 50},
        {"stretched follows the parent", {0, 0}, {1, 1}, {0, 0}, {-20, -20}, 780, 80},
        {"top strip stretches across only", {0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, 800, 30},
    };
    engine::GameObject* parent = MakeParent();
    const engine::Rect other(-400, -50, 800, 100);
    for (const Case& c : cases) {
        engine::GameObject* go = MakeRect(c.name, parent, {0, 0}, c.sizeDelta, c.anchorMin, c.anchorMax, c.pivot);
        // Under its own parent's rect it is exactly rect().
        const engine::Rect own = Rect(go)->rect();
        const engine::Rect within = Rect(go)->RectWithin(Rect(parent)->rect());
        // Compared exactly, not within a tolerance: for the same parent rect both calls must give
        // the same floats, so a change to the arithmetic of one has to be made in the other.
        EXPECT_EQ(within.x, own.x) << c.name;
        EXPECT_EQ(within.y, own.y) << c.name;
        EXPECT_EQ(within.width, own.width) << c.name;
        EXPECT_EQ(within.height, own.height) << c.name;
        const engine::Rect r = Rect(go)->RectWithin(other);
        EXPECT_NEAR(r.width, c.w, 1e-3f) << c.name;
        EXPECT_NEAR(r.height, c.h, 1e-3f) << c.name;
        EXPECT_NEAR(r.x, -c.pivot.x * c.w, 1e-3f) << c.name;  // the pivot stays at the origin
        EXPECT_NEAR(r.y, -c.pivot.y * c.h, 1e-3f) << c.name;
    }
}

// Changes the parent's size, pivot and scale in turn. The steps build on each other, so each
// expected value includes the changes before it.
TEST_F(UIFixture, ChildrenKeepTheirAnchoredValuesWhenTheParentsRectChanges) {
    engine::GameObject* parent = MakeParent();
    engine::GameObject* stretched = MakeRect("Stretched", parent, {0, 0}, {-20, -20}, {0, 0}, {1, 1});
    engine::GameObject* corner = MakeRect("Corner", parent, {-5, 5}, {40, 40}, {1, 0}, {1, 0}, {1, 0});
    engine::GameObject* grandchild = MakeRect("Inner", stretched, {0, 0}, {0, 0}, {0, 0}, {1, 1});

    // Nothing is refreshed by hand and no frame is stepped after this, so the reads below must
    // already see the new size.
    Rect(parent)->SetSizeDelta({800, 400});  // doubles the parent

    // The stored values are inputs, not results: a parent's resize must leave them exactly as they
    // were set, while the rect worked out from them grows from 380 to 800 - 20 = 780 wide.
    EXPECT_EQ(Rect(stretched)->sizeDelta(), Vector2(-20, -20));
    EXPECT_NEAR(Rect(stretched)->rect().width, 780, 1e-3f);
    // The doubled parent spans (100, 100) to (900, 500). Its bottom right (900, 100) plus (-5, 5)
    // is the child's pivot, (895, 105), and the left edge lies 40 further left, at 855.
    ExpectNear(Rect(corner)->GetWorldCorners()[0], {855, 105, 0}, "corner follows the right edge");
    EXPECT_EQ(Rect(corner)->anchoredPosition(), Vector2(-5, 5));
    // The change reaches the whole subtree.
    EXPECT_NEAR(Rect(grandchild)->rect().height, 380, 1e-3f);
    ExpectNear(Rect(grandchild)->GetWorldCorners()[2], {890, 490, 0}, "grandchild top right");

    // A pivot change moves the rect around the anchored position and the
    // children with it.
    Rect(parent)->SetPivot({0, 0});
    // With the pivot at its bottom left the parent spans (500, 300) to (1300, 700), so everything
    // inside it shifts by (400, 200).
    ExpectNear(Rect(parent)->GetWorldCorners()[0], {500, 300, 0}, "parent pivot at its corner");
    ExpectNear(Rect(corner)->GetWorldCorners()[0], {1255, 305, 0}, "corner after the pivot change");

    // Scale on the parent scales the world corners, not the rects.
    Rect(parent)->SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_NEAR(Rect(stretched)->rect().width, 780, 1e-3f);
    // Scaling happens about the parent's pivot at (500, 300). The child's top right is (790, 390)
    // from there, and half of that is (395, 195).
    ExpectNear(Rect(stretched)->GetWorldCorners()[2], {500 + 395 * 1.0f, 300 + 195 * 1.0f, 0}, "scaled");
}

// The anchors span half the parent's width and all its height, 200 x 200. To reach 250 x 150,
// sizeDelta must hold the difference: 250 - 200 = 50 and 150 - 200 = -50.
TEST_F(UIFixture, SetSizeWithCurrentAnchorsKeepsTheAnchors) {
    engine::GameObject* parent = MakeParent();
    engine::GameObject* go = MakeRect("Half", parent, {0, 0}, {0, 0}, {0, 0}, {0.5f, 1});
    Rect(go)->SetSizeWithCurrentAnchors({250, 150});
    EXPECT_EQ(Rect(go)->sizeDelta(), Vector2(50, -50));
    EXPECT_NEAR(Rect(go)->rect().width, 250, 1e-3f);
    EXPECT_NEAR(Rect(go)->rect().height, 150, 1e-3f);
}

// A refusal returns null, logs one error with the component's type and the object's path, and
// leaves nothing attached. The last two lines show that the same Image is accepted once the object
// has a RectTransform.
TEST_F(UIFixture, AUIComponentWithoutARectTransformIsRefusedNamingIt) {
    engine::LogCapture log;
    engine::GameObject* plain = engine::GameObject::Create("Plain");
    EXPECT_EQ(plain->AddComponent<engine::Image>(), nullptr);
    EXPECT_EQ(plain->AddComponent<engine::Canvas>(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "engine::Image needs a RectTransform"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "engine::Canvas needs a RectTransform"), 1);
    // Both errors carry the path, one for each refused call.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "(/Plain)"), 2);
    EXPECT_EQ(plain->ComponentCount(), 1u);

    engine::GameObject* ui = engine::GameObject::Create<engine::RectTransform>("UI");
    EXPECT_NE(ui->AddComponent<engine::Image>(), nullptr);
}

TEST_F(UIFixture, ContentChoosesTheRectByItsKeyAndRefusesUIComponentsWithoutIt) {
    const char* const good = R"({"objects": [
        {"name": "Panel", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [60, 40],
                                   "sizeDelta": [120, 80], "pivot": [0.5, 0.5]},
         "components": [{"type": "Image"}],
         "children": [{"name": "Fill", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-10, -10]}}]}]})";
    LoadSceneText("Good", good);
    engine::GameObject* panel = engine::GameObject::Find("/Panel");
    ASSERT_NE(panel, nullptr);
    // A dynamic_cast, so that a plain transform shows up as null here and fails the test, where a
    // static_cast would hide it.
    auto* rt = dynamic_cast<engine::RectTransform*>(panel->transform());
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->sizeDelta(), Vector2(120, 80));
    auto* fill = dynamic_cast<engine::RectTransform*>(rt->Find("Fill"));
    ASSERT_NE(fill, nullptr);
    // The load applies the rects before anything reads them.
    EXPECT_NEAR(fill->rect().width, 110, 1e-3f);

    // `pointer` is the JSON pointer to the offending value and must match exactly; `fragment` need
    // only occur somewhere in the message.
    struct Case {
        const char* text;
        const char* pointer;
        const char* fragment;
    };
    // In the second case the parent has a rect and the child does not: the key counts only for the
    // object that carries it, and the error points at the child's component.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Image"}]}]})", "/objects/0/components/0/type",
         "engine::Image needs a RectTransform"},
        {R"({"objects": [{"name": "A", "rect": {}, "children": [{"name": "B", "components": [{"type": "Canvas"}]}]}]})",
         "/objects/0/children/0/components/0/type", "engine::Canvas needs a RectTransform"},
        {R"({"objects": [{"name": "A", "rect": {"sizeDelta": [1, "x"]}}]})", "/objects/0/rect/sizeDelta/1", "expected"},
        // An enumeration given as a number must be one of its values.
        {R"({"objects": [{"name": "A", "rect": {}, "components": [{"type": "UIText", "fields": {"m_Alignment": 42}}]}]})",
         "/objects/0/components/0/fields/m_Alignment", "42 is not a value of engine::TextAnchor"},
        {R"({"objects": [{"name": "A", "rect": {}, "components": [{"type": "GridLayoutGroup", "fields": {"m_StartCorner": -1}}]}]})",
         "/objects/0/components/0/fields/m_StartCorner", "-1 is not a value of engine::GridCorner"},
    };
    for (const Case& c : cases) {
        // A new builder for each case, so nothing a failed build left behind reaches the next one.
        engine::SceneBuilder b;
        try {
            engine::ContentLoader::BuildText(c.text, "bad.json", b);
            // Reached only if bad content was accepted. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "built: " << c.text;
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(e.Pointer(), c.pointer) << c.text;
            EXPECT_NE(e.Message().find(c.fragment), std::string::npos) << c.text << "\n" << e.Message();
        }
    }
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

// Content names "rect" from start-up on: a game that loads a scene before
// any UI module exists (the runner does) must not see an unknown key.
TEST(RectContentKey, IsKnownWithoutAUIModule) {
    engine::Application app;
    // Guards the premise: if a UI module were already present, the build below would prove nothing
    // about start-up.
    ASSERT_EQ(engine::UIModule::Current(), nullptr);
    engine::SceneBuilder builder;
    // An empty "rect" is enough to give the object a RectTransform, which UIText needs.
    EXPECT_NO_THROW(engine::ContentLoader::BuildText(
        R"({"objects": [{"name": "Label", "rect": {}, "components": [{"type": "UIText"}]}]})", "t.json", builder));
}

}  // namespace
}  // namespace ui_test
