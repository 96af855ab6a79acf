// Scroll views: drags through the module in each movement type, inertia
// and the elastic spring on unscaled time, the wheel, scroll bars kept in
// step, and a derived looping view that changes only protected steps.

#include <cmath>

#include "WidgetBuilders.h"
#include "engine/core/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIDriver.h"

namespace ui_test {
namespace {

using engine::MovementType;

// The view covers screen x 540..740, y 260..460; the content hangs from its
// top, 600 high: anchored y 0 shows its top, 400 its bottom.
float ContentY(const engine::ScrollRect* s) { return s->content()->anchoredPosition().y; }

// Steps frames of 1/60 s until the queued input is in.
void Step() {
    int guard = 0;
    do {
        engine::Application::StepFrame(1.0 / 60.0);
    } while (engine::InputDriver::pendingCount() > 0 && ++guard < 100);
}

// Presses at the view's centre and drags by `dy` in frames of 20 px; leaves
// the button held.
void PressAndDrag(float dy) {
    engine::InputDriver::MoveMouse({640, 360});
    engine::InputDriver::PressMouseButton(0);
    Step();
    const int steps = static_cast<int>(std::fabs(dy) / 20.0f);
    for (int i = 1; i <= steps; ++i) {
        engine::InputDriver::MoveMouse({640, 360 + dy * static_cast<float>(i) / static_cast<float>(steps)});
        Step();
    }
}

void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Application::StepFrame(1.0 / 60.0);
}

TEST_F(ModuleFixture, ADragPastTheTopGivesWaySpringsBackOrStopsByMovementType) {
    struct Case {
        MovementType type;
        float duringDrag;  // the content while pulled 100 px down (the drag began 20 px in)
        float afterOneSecond;
    };
    // Elastic: 80 past the edge gives way by (1 - 1 / (80 × 0.55 / 200 + 1)) × 200.
    const float rubber = -(1.0f - 1.0f / (80.0f * 0.55f / 200.0f + 1.0f)) * 200.0f;
    const Case cases[] = {
        {MovementType::Elastic, rubber, 0.0f},
        {MovementType::Clamped, 0.0f, 0.0f},
        {MovementType::Unrestricted, -80.0f, -80.0f},
    };
    for (const Case& c : cases) {
        engine::ScrollRect* scroll = MakeScrollView(m_Canvas);
        scroll->m_MovementType = c.type;
        scroll->m_Inertia = false;
        Frames(1);
        PressAndDrag(-100);
        EXPECT_TRUE(scroll->dragging());
        EXPECT_NEAR(ContentY(scroll), c.duringDrag, 0.01f) << static_cast<int>(c.type);
        engine::InputDriver::ReleaseMouseButton(0);
        Run(1.0 / 60.0);
        EXPECT_FALSE(scroll->dragging());
        Frames(60);
        EXPECT_NEAR(ContentY(scroll), c.afterOneSecond, 0.5f) << static_cast<int>(c.type);
        // Within bounds a drag follows the pointer exactly, in every type.
        scroll->content()->SetAnchoredPosition({0, 0});
        PressAndDrag(100);
        EXPECT_NEAR(ContentY(scroll), 80.0f, 0.01f) << static_cast<int>(c.type);
        engine::InputDriver::ReleaseMouseButton(0);
        Run(1.0 / 60.0);
        engine::Object::DestroyImmediate(scroll->gameObject());
    }
}

TEST_F(ModuleFixture, UIDriverDragsAViewFromItsCentreAndARowPressGivesWayToTheDrag) {
    engine::ScrollRect* scroll = MakeScrollView(m_Canvas);
    scroll->m_Inertia = false;
    // A row under the view's centre takes the press; the view takes the drag.
    engine::GameObject* row = MakeImage("Row", scroll->content()->gameObject(), {0, 0}, {200, 30});
    Rect(row)->SetPlacement({0, 1}, {1, 1}, {0.5f, 1}, {0, -85}, {0, 30});
    int clicks = 0;
    row->AddComponent<engine::Button>()->onClick().AddListener(engine::Delegate<void()>([&] { ++clicks; }));
    Frames(1);
    const engine::UIPressResult r = engine::UIDriver::Drag("/Canvas/View", {0, 100}, 5);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.hitPath, "/Canvas/View/Content/Row");
    EXPECT_NEAR(ContentY(scroll), 80.0f, 0.01f) << "moved from where the drag began, 20 px in";
    EXPECT_FALSE(scroll->dragging());
    EXPECT_EQ(clicks, 0) << "a drag away from the row ends its press without a click";
    const engine::UIPressResult missing = engine::UIDriver::Drag("/Canvas/Nowhere", {0, 100});
    EXPECT_FALSE(missing.ok);
    EXPECT_NEAR(ContentY(scroll), 80.0f, 0.01f);
}

TEST_F(ModuleFixture, TheElasticSpringRunsOnUnscaledTimeAndNeverOvershoots) {
    engine::ScrollRect* scroll = MakeScrollView(m_Canvas);
    engine::Time::SetTimeScale(0.0f);
    Frames(1);
    scroll->content()->SetAnchoredPosition({0, -50});  // a gap above the content
    float last = -50;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        const float y = ContentY(scroll);
        EXPECT_GE(y, last) << "frame " << i;
        EXPECT_LE(y, 0.0f) << "frame " << i;
        last = y;
    }
    EXPECT_NEAR(last, 0.0f, 0.5f) << "back after half a second (elasticity 0.1 s), at time scale 0";
    Frames(60);
    EXPECT_NEAR(ContentY(scroll), 0.0f, 0.01f);
    EXPECT_EQ(scroll->velocity(), engine::Vector2(0, 0));
}

TEST_F(ModuleFixture, AContentShorterThanTheViewRestsWhereItsPivotPutsIt) {
    struct Case {
        float pivotY;
        float top;  // where the content's top edge comes to rest, screen y (the view spans 260..460)
    };
    for (const Case c : {Case{1.0f, 460.0f}, Case{0.5f, 410.0f}, Case{0.0f, 360.0f}}) {
        engine::ScrollRect* scroll = MakeScrollView(m_Canvas, 100);
        scroll->content()->SetPivot({0.5f, c.pivotY});
        scroll->content()->SetAnchoredPosition({0, 30});  // pushed up out of place
        Frames(90);
        EXPECT_NEAR(scroll->content()->GetWorldCorners()[1].y, c.top, 0.05f) << "pivot " << c.pivotY;
        EXPECT_EQ(scroll->velocity(), engine::Vector2(0, 0));
        engine::Object::DestroyImmediate(scroll->gameObject());
    }
}

TEST_F(ModuleFixture, InertiaDecaysByTheDecelerationRateEachSecondAndAPressStopsIt) {
    for (const float timeScale : {1.0f, 0.0f}) {
        engine::Time::SetTimeScale(timeScale);
        engine::ScrollRect* scroll = MakeScrollView(m_Canvas, 20000);
        Frames(1);
        PressAndDrag(200);
        engine::InputDriver::ReleaseMouseButton(0);
        Run(1.0 / 60.0);
        const float v0 = scroll->velocity().y;
        const float y0 = ContentY(scroll);
        ASSERT_GT(v0, 100.0f) << "the drag left a velocity";
        Frames(60);
        EXPECT_NEAR(scroll->velocity().y, v0 * 0.135f, v0 * 0.135f * 0.01f) << "time scale " << timeScale;
        EXPECT_GT(ContentY(scroll), y0) << "it went on moving";
        Frames(600);
        EXPECT_EQ(scroll->velocity().y, 0.0f) << "below one unit a second it stops";
        const float stopped = ContentY(scroll);
        Frames(10);
        EXPECT_EQ(ContentY(scroll), stopped);

        // Moving again, a press (a potential drag) stops it at once.
        scroll->SetVelocity({0, 500});
        Frames(1);
        engine::InputDriver::MoveMouse({640, 360});
        engine::InputDriver::PressMouseButton(0);
        Run(1.0 / 60.0);
        const float held = ContentY(scroll);
        Frames(5);
        EXPECT_EQ(ContentY(scroll), held);
        engine::InputDriver::ReleaseMouseButton(0);
        Run(1.0 / 60.0);
        // Without inertia a release leaves it where it is.
        scroll->m_Inertia = false;
        PressAndDrag(100);
        engine::InputDriver::ReleaseMouseButton(0);
        Run(1.0 / 60.0);
        const float released = ContentY(scroll);
        Frames(10);
        EXPECT_EQ(ContentY(scroll), released);
        engine::Object::DestroyImmediate(scroll->gameObject());
    }
}

TEST_F(ModuleFixture, TheWheelScrollsTheViewUnderThePointerAndClampedStopsAtTheEdge) {
    engine::ScrollRect* scroll = MakeScrollView(m_Canvas);
    scroll->m_ScrollSensitivity = 20;
    scroll->m_MovementType = MovementType::Clamped;
    Frames(1);
    MouseTo(640, 360);
    Run();
    engine::InputDriver::Scroll({0, -1});  // down the list
    Run();
    EXPECT_NEAR(ContentY(scroll), 20.0f, 1e-4f);
    for (int i = 0; i < 3; ++i) {
        engine::InputDriver::Scroll({0, 1});
        Run();
    }
    EXPECT_NEAR(ContentY(scroll), 0.0f, 1e-4f) << "clamped at the top";
    for (int i = 0; i < 30; ++i) {
        engine::InputDriver::Scroll({0, -1});
        Run();
    }
    EXPECT_NEAR(ContentY(scroll), 400.0f, 1e-4f) << "clamped at the bottom";
}

TEST_F(ModuleFixture, ScrollBarsFollowTheViewAndMoveIt) {
    engine::ScrollRect* scroll = MakeScrollView(m_Canvas);
    engine::Scrollbar* bar = MakeScrollbar(m_Canvas, engine::ScrollbarDirection::BottomToTop, {200, 0});
    scroll->m_VerticalScrollbar = engine::Ref<engine::Scrollbar>(bar);
    scroll->SetEnabled(false);
    scroll->SetEnabled(true);  // hears the bar from its enabling on
    std::vector<engine::Vector2> reported;
    scroll->onValueChanged().AddListener(
        engine::Delegate<void(engine::Vector2)>([&](engine::Vector2 v) { reported.push_back(v); }));
    Frames(1);
    EXPECT_NEAR(bar->size(), 200.0f / 600.0f, 1e-5f);
    EXPECT_NEAR(bar->value(), 1.0f, 1e-5f) << "the top is showing";
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NEAR(reported[0].y, 1.0f, 1e-5f);
    Frames(3);
    EXPECT_EQ(reported.size(), 1u) << "nothing moved: nothing reported";

    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(ContentY(scroll), 400.0f, 1e-3f);
    Frames(1);
    EXPECT_NEAR(bar->value(), 0.0f, 1e-5f);
    // The bar's own change moves the view.
    bar->SetValue(0.5f);
    EXPECT_NEAR(ContentY(scroll), 200.0f, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-5f);
    // Disabled, the view no longer hears its bar.
    scroll->SetEnabled(false);
    bar->SetValue(1.0f);
    EXPECT_NEAR(ContentY(scroll), 200.0f, 1e-3f);
}

// A view that wraps its content every 200 units: it changes only the
// protected placement and offset steps, and drags, inertia and the bars
// still work through the base's own code.
void ExpectNear(const engine::Vector3& got, const engine::Vector3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

// Exposes the measure a derived view is handed.
class MeasuredView : public engine::ScrollRect {
public:
    void Measure() { UpdateBounds(); }
    const engine::Vector3& ownMin() const { return m_ContentMin; }
    const engine::Vector3& ownMax() const { return m_ContentMax; }
};

TEST_F(ModuleFixture, TheMeasureKeepsTheContentsOwnExtentBesideTheBoundsGrownToTheView) {
    engine::GameObject* view = MakeImage("View", m_Canvas, {0, 0}, {200, 200});
    // 100 high, its top 30 below the view's top: y 70 down to -30 in the view's space.
    engine::GameObject* content = MakeRect("Content", view, {0, -30}, {0, 100}, {0, 1}, {1, 1}, {0.5f, 1});
    auto* scroll = static_cast<MeasuredView*>(view->AddComponent(std::make_unique<MeasuredView>()));
    scroll->SetContent(Rect(content));
    scroll->Measure();
    ExpectNear(scroll->ownMin(), engine::Vector3(-100, -30, 0), "own extent, low corner");
    ExpectNear(scroll->ownMax(), engine::Vector3(100, 70, 0), "own extent, high corner");
    // The bounds grow to the view's 200 around the pivot at the top: y -130..70.
    ExpectNear(scroll->contentBounds().min(), engine::Vector3(-100, -130, 0), "grown bounds, low corner");
    ExpectNear(scroll->contentBounds().max(), engine::Vector3(100, 70, 0), "grown bounds, high corner");
    scroll->SetContent(nullptr);
    scroll->Measure();
    EXPECT_EQ(scroll->ownMin(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(scroll->ownMax(), engine::Vector3(0, 0, 0));
}

class LoopingView : public engine::ScrollRect {
protected:
    void SetContentAnchoredPosition(engine::Vector2 position) override {
        position.y = std::fmod(std::fmod(position.y, 200.0f) + 200.0f, 200.0f);
        ScrollRect::SetContentAnchoredPosition(position);
    }
    engine::Vector2 CalculateOffset(const engine::Vector2&) const override { return {0, 0}; }
};

TEST_F(ModuleFixture, ADerivedViewChangesOnlyTheProtectedSteps) {
    engine::GameObject* view = MakeImage("View", m_Canvas, {0, 0}, {200, 200});
    engine::GameObject* content = MakeRect("Content", view, {0, 0}, {0, 600}, {0, 1}, {1, 1}, {0.5f, 1});
    auto* scroll = static_cast<LoopingView*>(view->AddComponent(std::make_unique<LoopingView>()));
    scroll->SetContent(Rect(content));
    scroll->m_Horizontal = false;
    scroll->m_Inertia = false;
    Frames(1);
    PressAndDrag(-100);  // 80 down: wraps to 120
    EXPECT_NEAR(ContentY(scroll), 120.0f, 0.01f);
    engine::InputDriver::ReleaseMouseButton(0);
    Run(1.0 / 60.0);
    Frames(30);
    EXPECT_NEAR(ContentY(scroll), 120.0f, 0.01f) << "no offset: nothing springs back";
}

}  // namespace
}  // namespace ui_test
