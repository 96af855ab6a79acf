// Which graphics a screen point hits, and in which order: sorting order,
// draw order, masks, groups, disabled and inactive targets, a blocker.

#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UIText.h"

namespace ui_test {
namespace {

// Needs no event system or input module: the tests ask the UI module directly, outside any input
// handling.
class RaycastTest : public UIFixture {
protected:
    // Names of the hit objects at a screen point, first hit first.
    std::vector<std::string> Hits(float x, float y) {
        std::vector<engine::RaycastResult> results;
        // A point over nothing leaves the results empty, which the tests compare with an empty
        // Names.
        m_UI->RaycastAll({x, y}, results);
        std::vector<std::string> names;
        for (const engine::RaycastResult& r : results) names.push_back(r.gameObject->GetName());
        return names;
    }
    using Names = std::vector<std::string>;
};

TEST_F(RaycastTest, LaterDrawnComesFirstAndHigherSortingOrderBeforeAll) {
    // Screen centre is (640, 360): canvas-local (0, 0).
    engine::GameObject* canvas = MakeCanvas("Low");
    // Back covers x 440-840 and y 160-560, Front only 590-690 and 310-410. At the screen centre
    // both are hit, at x 740 and 490 only Back is, which leaves it alone beneath Popup and
    // Overlay.
    engine::GameObject* back = MakeImage("Back", canvas, {0, 0}, {400, 400});
    MakeImage("Front", canvas, {0, 0}, {100, 100});
    MakeImage("Child", back, {0, 0}, {50, 50});  // drawn after Back, before Front
    engine::GameObject* high = MakeCanvas("High", 5);
    MakeImage("Popup", high, {100, 0}, {20, 20});
    engine::GameObject* later = MakeCanvas("Later");
    MakeImage("Overlay", later, {-150, 0}, {20, 20});

    EXPECT_EQ(Hits(640, 360), (Names{"Front", "Child", "Back"}));
    EXPECT_EQ(Hits(740, 360), (Names{"Popup", "Back"})) << "sorting order wins over draw order";
    EXPECT_EQ(Hits(490, 360), (Names{"Overlay", "Back"})) << "a later canvas of the same order draws later";
    EXPECT_EQ(Hits(10, 10), Names{});

    // Sibling order is draw order.
    back->transform()->SetAsLastSibling();
    // Child moves with its parent: the whole subtree of Back is now drawn after Front, and Child
    // still after Back.
    EXPECT_EQ(Hits(640, 360), (Names{"Child", "Back", "Front"}));
}

TEST_F(RaycastTest, OnlyActiveEnabledTargetsInsideTheirMasksAndOpenGroupsAreHit) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything; what they
        // need comes in as panel and item.
        void (*change)(engine::GameObject* panel, engine::GameObject* item);
        Names expected;  // at the item's centre
    };
    // Item is a child of Panel and drawn after it, so with nothing in the way the list reads Item,
    // Panel.
    const Case cases[] = {
        {"all open", [](engine::GameObject*, engine::GameObject*) {}, {"Item", "Panel"}},
        {"item not a target",
         [](engine::GameObject*, engine::GameObject* item) {
             item->GetComponent<engine::Image>()->SetRaycastTarget(false);
         },
         {"Panel"}},
        {"item disabled",
         [](engine::GameObject*, engine::GameObject* item) { item->GetComponent<engine::Image>()->SetEnabled(false); },
         {"Panel"}},
        {"item inactive", [](engine::GameObject*, engine::GameObject* item) { item->SetActive(false); }, {"Panel"}},
        {"panel inactive", [](engine::GameObject* panel, engine::GameObject*) { panel->SetActive(false); }, {}},
        {"group blocks nothing",
         [](engine::GameObject* panel, engine::GameObject*) {
             // The group sits on the panel but counts for the whole subtree, so Item is lost along
             // with Panel.
             panel->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
         },
         {}},
        {"child group ignoring parents opens again",
         [](engine::GameObject* panel, engine::GameObject* item) {
             panel->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
             // Ignoring its parents cuts Item loose from the closed group above. Panel itself
             // stays closed, so Item is the only hit.
             item->AddComponent<engine::CanvasGroup>()->SetIgnoreParentGroups(true);
         },
         {"Item"}},
        {"disabled group counts for nothing",
         [](engine::GameObject* panel, engine::GameObject*) {
             auto* g = panel->AddComponent<engine::CanvasGroup>();
             g->SetBlocksRaycasts(false);
             // Once disabled, the group's closed setting no longer applies, and both images are
             // hit as if it were not there.
             g->SetEnabled(false);
         },
         {"Item", "Panel"}},
        {"transparent group still hit",
         [](engine::GameObject* panel, engine::GameObject*) {
             // Alpha changes only how the group looks; raycasts depend on the blocking flag, which
             // stays on.
             panel->AddComponent<engine::CanvasGroup>()->SetAlpha(0);
         },
         {"Item", "Panel"}},
        {"raycaster disabled",
         [](engine::GameObject* panel, engine::GameObject*) {
             // The panel's parent is the canvas, which holds the raycaster. With it disabled, none
             // of the canvas's graphics are reported.
             panel->transform()->parent()->gameObject()->GetComponent<engine::GraphicRaycaster>()->SetEnabled(false);
         },
         {}},
        {"text is a target too",
         [](engine::GameObject*, engine::GameObject* item) {
             // Item stops being a target but does not hide its children, so Label alone takes its
             // place above Panel.
             item->GetComponent<engine::Image>()->SetRaycastTarget(false);
             engine::GameObject* label = MakeRect("Label", item, {0, 0}, {10, 10});
             label->AddComponent<engine::UIText>();
         },
         {"Label", "Panel"}},
    };
    for (const Case& c : cases) {
        engine::GameObject* canvas = MakeCanvas();
        engine::GameObject* panel = MakeImage("Panel", canvas, {0, 0}, {200, 200});
        // Centred at canvas (50, 50), which is screen (690, 410), the point probed below. Panel
        // covers x 540-740 and y 260-460, so it lies under that point too.
        engine::GameObject* item = MakeImage("Item", panel, {50, 50}, {40, 40});
        c.change(panel, item);
        EXPECT_EQ(Hits(690, 410), c.expected) << c.name;
        // Destroyed at once, not at the end of a frame: no frame runs here, and the old canvas
        // would otherwise add its hits to the next case.
        engine::Object::DestroyImmediate(canvas);
    }
}

// On screen the view covers y 310-410, Content 160-560 and Row 485-535. The point at y 510 is
// therefore inside Row and Content but outside the mask.
TEST_F(RaycastTest, AMaskClipsItsSubtreeToItsRect) {
    engine::GameObject* canvas = MakeCanvas();
    engine::GameObject* view = MakeImage("View", canvas, {0, 0}, {100, 100});
    view->AddComponent<engine::Mask>();
    engine::GameObject* content = MakeImage("Content", view, {0, 0}, {100, 400});
    MakeImage("Row", content, {0, 150}, {100, 50});  // outside the view
    MakeImage("Inner", content, {0, 0}, {100, 50});

    // The masking object's own image is still a target, last because its children are drawn over
    // it.
    EXPECT_EQ(Hits(640, 360), (Names{"Inner", "Content", "View"}));
    EXPECT_EQ(Hits(640, 510), Names{}) << "the row lies outside the mask";
    view->GetComponent<engine::Mask>()->SetEnabled(false);
    // With the mask off Row and Content are hit again. View is missing because the point lies
    // outside its own rect.
    EXPECT_EQ(Hits(640, 510), (Names{"Row", "Content"}));
}

TEST_F(RaycastTest, ABlockerOverAButtonTakesTheHit) {
    engine::GameObject* canvas = MakeCanvas();
    MakeImage("Behind", canvas, {0, 0}, {100, 40});
    engine::GameObject* blocker = MakeImage("Blocker", canvas, {0, 0}, {1280, 720});
    blocker->GetComponent<engine::Image>()->SetColor({0, 0, 0, 0});  // invisible, still a target
    // Only the first hit is compared: the raycast also lists what lies beneath, and here the
    // question is who gets the hit.
    EXPECT_EQ(Hits(640, 360).front(), "Blocker");
    blocker->SetActive(false);
    EXPECT_EQ(Hits(640, 360), Names{"Behind"});
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

TEST_F(RaycastTest, ACameraCanvasFillsTheViewAndIsHitThroughTheCamera) {
    engine::GameObject* eye = engine::GameObject::Create("Eye");
    // Moved and turned, so that a canvas placed without regard to the camera's position or
    // rotation could not meet the checks below.
    eye->transform()->SetPosition({5, 2, -3});
    eye->transform()->SetEulerAngles({0, 30, 0});
    auto* cam = eye->AddComponent<engine::Camera>();
    engine::GameObject* canvas = MakeCanvas();
    auto* c = canvas->GetComponent<engine::Canvas>();
    c->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    c->SetWorldCamera(cam);
    c->SetPlaneDistance(10);
    // No frame is stepped in this test, so the rect must be brought up to date by hand, after
    // mode, camera and distance are set and before the corners are read.
    c->UpdateRootRect();
    MakeImage("Button", canvas, {200, 0}, {100, 100});  // canvas units are pixels at scale 1

    // The canvas's corners land on the screen's corners.
    const auto corners = Rect(canvas)->GetWorldCorners();
    // Corner 0 is the bottom left and corner 2 the top right, so this pair fixes the whole
    // rectangle on the screen.
    const engine::Vector3 bottomLeft = cam->WorldToScreenPoint(corners[0]);
    const engine::Vector3 topRight = cam->WorldToScreenPoint(corners[2]);
    EXPECT_NEAR(bottomLeft.x, 0, 1e-2f);
    EXPECT_NEAR(bottomLeft.y, 0, 1e-2f);
    EXPECT_NEAR(topRight.x, 1280, 1e-1f);
    EXPECT_NEAR(topRight.y, 720, 1e-1f);
    // The z of a screen point is its depth in front of the camera, which has to equal the plane
    // distance of 10.
    EXPECT_NEAR(bottomLeft.z, 10, 1e-3f);

    // The button covers x 790-890 and y 310-410. The point (885, 315) is just inside its corner,
    // and x 895 in the next check is 5 pixels past its edge.
    EXPECT_EQ(Hits(840 + 45, 360 - 45), Names{"Button"});
    EXPECT_EQ(Hits(840 + 55, 360), Names{});
    std::vector<engine::RaycastResult> results;
    m_UI->RaycastAll({840, 360}, results);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_GT(results[0].distance, 10.0f);  // off-centre: a little further than the plane distance
}

}  // namespace
}  // namespace ui_test
