// Game code the canvas update runs (a scaler's Handle, a graphic's mesh
// building, a resize notice) that throws: the error is logged with the
// object's path and the rest of the update (other canvases, layout, other
// meshes, the rest of the tree) still happens in the same frame.

#include <stdexcept>

#include "UIFixture.h"
#include "engine/core/app/Log.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"

namespace ui_test {
namespace {

using engine::GameObject;

// Throws before putting anything in the mesh, in the middle of the update's pass over marked
// graphics.
class ThrowingGraphic : public engine::Graphic {
protected:
    void OnPopulateMesh(engine::UIMesh&) override { throw std::runtime_error("mesh failed"); }
};

// Replaces the base Handle altogether, so its canvas gets no scaling from this component.
class ThrowingScaler : public engine::CanvasScaler {
public:
    void Handle() override { throw std::runtime_error("scale failed"); }
};

class ThrowingResizeHook : public engine::UIBehaviour {
public:
    void OnRectTransformDimensionsChange() override { throw std::runtime_error("resize failed"); }
};

class CanvasUpdateProbe : public UIFixture {
protected:
    void Frame() { engine::Application::StepFrame(1.0 / 60.0); }
};

TEST_F(CanvasUpdateProbe, AMeshThatThrowsLeavesTheOtherMarkedMeshesBuilt) {
    GameObject* canvas = MakeCanvas();
    // Bad is created ahead of Good, so a pass in creation order meets the exception before it
    // reaches the good mesh.
    auto* bad = MakeRect("Bad", canvas, {0, 0}, {10, 10})->AddComponent<ThrowingGraphic>();
    auto* good = MakeImage("Good", canvas, {20, 0}, {10, 10})->GetComponent<engine::Image>();
    engine::LogCapture log;
    Frame();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "mesh failed"), 1);
    EXPECT_TRUE(log.Contains("/Canvas/Bad"));
    // Good must be both unmarked and built once; a mark cleared without a build would pass the
    // first check but not the second.
    EXPECT_FALSE(good->isDirty());
    EXPECT_EQ(good->meshBuildCount(), 1);

    // A later mark of the failed graphic builds it again (and fails again).
    log.Clear();
    // The colour has to differ from the present one, since setting an equal colour marks nothing.
    // The log was cleared, so the count of 1 belongs to this second attempt.
    bad->SetColor(engine::Color::red);
    Frame();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "mesh failed"), 1);
}

TEST_F(CanvasUpdateProbe, AScalerThatThrowsLeavesTheOtherCanvasesAndTheLayoutDone) {
    GameObject* first = MakeCanvas("First");
    first->AddComponent<ThrowingScaler>();
    GameObject* second = MakeCanvas("Second");
    GameObject* list = MakeRect("List", second, {0, 0}, {200, 300});
    // With forced expansion off, the row keeps its preferred height of 40 and is not stretched
    // over the list's 300. It starts at 5, so reading 40 proves that layout ran.
    list->AddComponent<engine::VerticalLayoutGroup>()->SetChildForceExpandHeight(false);
    GameObject* row = MakeRect("Row", list, {0, 0}, {5, 5});
    row->AddComponent<engine::LayoutElement>()->SetPreferredHeight(40);
    // Changed after both canvases exist, so the 800 checked on Second has to come from the update
    // in which First's scaler throws.
    engine::Screen::SetResolution(800, 600);
    engine::LogCapture log;
    Frame();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "scale failed"), 1);
    EXPECT_TRUE(log.Contains("/First"));
    EXPECT_EQ(Rect(second)->rect().width, 800) << "the canvas after the failed one covers the new screen";
    EXPECT_EQ(Rect(row)->rect().height, 40) << "layout ran in the same update";
}

TEST_F(CanvasUpdateProbe, AResizeNoticeThatThrowsLeavesTheRestOfTheTreePlaced) {
    GameObject* canvas = MakeCanvas();
    // Stretched anchors with zero size make panel, child and sibling as wide as the canvas, so one
    // screen change resizes them all and 800 is the expected width for each.
    GameObject* panel = MakeRect("Panel", canvas, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    panel->AddComponent<ThrowingResizeHook>();
    GameObject* child = MakeRect("Child", panel, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    GameObject* sibling = MakeRect("Sibling", canvas, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    // A first frame settles the tree at the old resolution; the log capture starts after it, so
    // the errors counted belong to the resize alone.
    Frame();
    engine::Screen::SetResolution(800, 600);
    engine::LogCapture log;
    Frame();
    // At least one, because the update may give the notice more than once in a frame.
    EXPECT_GE(log.Count(engine::LogLevel::Error, "resize failed"), 1);
    EXPECT_TRUE(log.Contains("/Canvas/Panel"));
    EXPECT_EQ(Rect(child)->rect().width, 800) << "the failing object's children are placed";
    EXPECT_EQ(Rect(sibling)->rect().width, 800) << "its siblings are placed";
}

}  // namespace
}  // namespace ui_test
