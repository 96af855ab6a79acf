// The five sticks through real pointer events (UIDriver drags and the input
// driver): dead zone, spring, flick, tap with OnClicked, the control lock
// raising twice, the base kept inside the stick, the following base with
// bounds that cross, accumulated delta, and a stick without its parts.

#include <algorithm>
#include <string>
#include <vector>

#include "InputFixture.h"
#include "engine/input/Cursor.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIDriver.h"
#include "ui/input/JoystickNormal.h"
#include "ui/input/JoystickSH.h"
#include "ui/input/StandaloneInputModuleCS.h"
#include "ui/input/ZestrunJoystickAdvance.h"
#include "ui/input/ZestrunJoystickSH.h"

namespace ui_input_test {
namespace {

std::string V(engine::Vector2 v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y));
    return buf;
}

class JoystickTest : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        AddModule<StandaloneInputModuleCS>();
    }
    // A stick of `size` at the screen centre with a knob and a base ring as
    // children; its events are written to m_Seen.
    template <class S>
    S* MakeStick(engine::Vector2 size = {200, 200}, bool parts = true) {
        engine::GameObject* go = MakeImage("Stick", m_Canvas, {0, 0}, size);
        m_Knob = MakeRect("Knob", go, {0, 0}, {40, 40});
        m_Base = MakeRect("Base", go, {0, 0}, {60, 60});
        S* s = go->AddComponent<S>();
        if (parts) {
            s->_joystickGraphic = engine::Ref<engine::RectTransform>(Rect(m_Knob));
            if constexpr (requires { s->_joystickCenterGraphic; })
                s->_joystickCenterGraphic = engine::Ref<engine::RectTransform>(Rect(m_Base));
            if constexpr (requires { s->_3DCanvas; })
                s->_3DCanvas = engine::Ref<engine::Canvas>(m_Canvas->GetComponent<engine::Canvas>());
        }
        if constexpr (requires { s->_InitVectorPos; }) s->_InitVectorPos = {0, 0};
        s->OnPressed.AddListener([this] { m_Seen.push_back("pressed"); });
        s->OnReleased.AddListener([this] { m_Seen.push_back("released"); });
        s->OnClicked.AddListener([this] { m_Seen.push_back("clicked"); });
        s->OnValueChange.AddListener([this](engine::Vector2 v) { m_Seen.push_back("value " + V(v)); });
        s->OnQuickDrag.AddListener([this](engine::Vector2 v) { m_Seen.push_back("quick " + V(v)); });
        Run();
        return s;
    }
    bool Saw(const std::string& what) const {
        for (const std::string& s : m_Seen)
            if (s == what) return true;
        return false;
    }
    engine::Vector2 Local(engine::GameObject* go) const {
        const engine::Vector3 p = go->transform()->localPosition();
        return {p.x, p.y};
    }
    std::vector<std::string> m_Seen;
    engine::GameObject* m_Knob = nullptr;
    engine::GameObject* m_Base = nullptr;
};

TEST_F(JoystickTest, ATapInsideTheDeadZoneClicks) {
    MakeStick<JoystickNormal>();
    ClickAt(640, 360);
    EXPECT_EQ(m_Seen, (std::vector<std::string>{"pressed", "released", "clicked", "value (0.00, 0.00)"}));
}

TEST_F(JoystickTest, TheCampaignStickIsFullOneUnitAwayWhileItsKnobTravelsTheSpring) {
    JoystickNormal* s = MakeStick<JoystickNormal>();
    MouseTo(640, 360);
    Run();
    Press();
    Run();
    for (float x : {640.5f, 642.0f, 900.0f}) {
        MouseTo(x, 360);
        Run();
    }
    EXPECT_EQ(V(s->JoystickAxis()), "(1.00, 0.00)");
    EXPECT_NEAR(m_Knob->transform()->position().x - s->transform()->position().x, 100.0f, 1e-3) << "the spring";
    Release();
    Run();
    EXPECT_FALSE(Saw("clicked")) << "released off the dead zone";
    EXPECT_EQ(m_Seen.back(), "value (0.00, 0.00)");
    EXPECT_EQ(V(s->JoystickAxis()), "(0.00, 0.00)");
}

TEST_F(JoystickTest, AFlickRaisesAQuickDragAndASlowDragDoesNot) {
    for (int steps : {3, 12}) {  // 0.05 s and 0.2 s of drag
        m_Seen.clear();
        auto* s = MakeStick<Zestrun::JoystickAdvance>();
        ASSERT_TRUE(engine::UIDriver::Drag("/Canvas/Stick", {20, 0}, steps).ok);
        const bool quick = steps == 3;
        EXPECT_EQ(Saw("quick (0.80, 0.00)"), quick) << steps;
        EXPECT_EQ(m_Seen.back(), "value (0.00, 0.00)") << "then the knob returns";
        engine::Object::DestroyImmediate(s->gameObject());
    }
}

// The engine sends pointer up before the end of the drag: the campaign
// stick keeps its axis for the flick, then returns.
TEST_F(JoystickTest, TheCampaignFlickCarriesTheAxisAtReleaseThenZero) {
    MakeStick<JoystickNormal>();
    ASSERT_TRUE(engine::UIDriver::Drag("/Canvas/Stick", {20, 0}, 3).ok);
    const auto quick = std::find(m_Seen.begin(), m_Seen.end(), "quick (1.00, 0.00)");
    ASSERT_NE(quick, m_Seen.end());
    EXPECT_FALSE(Saw("quick (0.00, 0.00)"));
    EXPECT_FALSE(Saw("clicked")) << "released off the dead zone";
    EXPECT_NE(std::find(quick, m_Seen.end(), "value (0.00, 0.00)"), m_Seen.end()) << "then the knob returns";
    EXPECT_EQ(m_Seen.back(), "value (0.00, 0.00)");
}

TEST_F(JoystickTest, TheAdvanceStickScalesBySpringAndReportsADirectionWithoutOne) {
    auto* s = MakeStick<Zestrun::JoystickAdvance>();
    s->_fixJoystickCenter = true;
    MouseTo(640, 360);
    Run();
    Press();
    Run();
    MouseTo(640, 360 + 10);
    Run();
    EXPECT_EQ(V(s->JoystickAxis()), "(0.00, 0.40)");
    s->_spring = 0;
    EXPECT_EQ(V(s->JoystickAxis()), "(0.00, 1.00)") << "spring 0: the unit direction";
    Release();
    Run();
}

TEST_F(JoystickTest, AFollowingBaseKeepsInsideTheStickAndReturnsAtRelease) {
    auto* s = MakeStick<Zestrun::JoystickAdvance>();
    MouseTo(640 + 95, 360 - 99);
    Run();
    Press();
    Run();
    EXPECT_EQ(V(Local(m_Base)), "(70.00, -70.00)") << "the base's 60 x 60 rect stays inside the 200 x 200 stick";
    Release();
    Run();
    EXPECT_EQ(V(Local(m_Base)), V(s->_InitVectorPos));
}

TEST_F(JoystickTest, TurningControlOffReleasesAndRaisesTheValueTwice) {
    auto* s = MakeStick<Zestrun::JoystickAdvance>();
    MouseTo(640, 360);
    Run();
    Press();
    Run();
    MouseTo(660, 360);
    Run();
    m_Seen.clear();
    s->SetAllowControl(false);
    EXPECT_EQ(m_Seen, (std::vector<std::string>{"released", "value (0.00, 0.00)", "value (0.00, 0.00)"}));
    m_Seen.clear();
    MouseTo(700, 360);
    Run();
    Release();
    Run();
    EXPECT_TRUE(m_Seen.empty()) << "a locked stick ignores its pointer";
    EXPECT_EQ(V(Local(m_Knob)), "(0.00, 0.00)");
}

TEST_F(JoystickTest, TheArenaFollowingStickHoldsTheFirstOfItsTwoRaisesBack) {
    auto* s = MakeStick<Zestrun::JoystickSH>();
    MouseTo(640, 360);
    Run();
    Press();
    Run();
    MouseTo(660, 360);
    m_Seen.clear();
    Run();  // the drag sets the suppress flag in this frame
    m_Seen.clear();
    s->_suppressEvent = true;  // as it is right after a drag event in the same frame
    s->SetAllowControl(false);
    EXPECT_EQ(m_Seen, (std::vector<std::string>{"released", "value (0.00, 0.00)"}));
    Release();
    Run();
}

TEST_F(JoystickTest, BothFollowingSticksPullTheBaseAlongWithBoundsThatMayCross) {
    struct Case {
        engine::Vector2 size;   // the stick's rect
        engine::Vector2 to;     // pointer offset from the centre
        const char* base;       // where the base ends
        const char* knob;       // where the knob ends
    };
    const Case cases[] = {
        // 200 wide: the knob stops at the rect edge (100), the base is pulled
        // to 25 behind it but no closer than 25 to the edge (75).
        {{200, 200}, {150, 0}, "(75.00, 0.00)", "(100.00, 0.00)"},
        // 40 wide with spring 25: the bounds cross (5 above -5); a point below
        // the low bound takes it.
        {{40, 40}, {30, 30}, "(5.00, 5.00)", "(20.00, 20.00)"},
    };
    for (const Case& c : cases) {
        for (int kind = 0; kind < 2; ++kind) {
            JoystickBase* s = kind == 0 ? static_cast<JoystickBase*>(MakeStick<JoystickSH>(c.size))
                                        : MakeStick<Zestrun::JoystickSH>(c.size);
            MouseTo(640, 360);
            Run();
            Press();
            Run();
            MouseTo(640 + c.to.x, 360 + c.to.y);
            Run();
            EXPECT_EQ(V(Local(m_Base)), c.base) << kind << " " << c.size.x;
            EXPECT_EQ(V(Local(m_Knob)), c.knob) << kind << " " << c.size.x;
            Release();
            Run();
            engine::Object::DestroyImmediate(s->gameObject());
        }
    }
}

TEST_F(JoystickTest, AccumulatedDeltaDrivesTheKnobWhileTheCursorIsLocked) {
    auto* s = MakeStick<Zestrun::JoystickSH>();
    s->_spring = 100;
    MouseTo(640, 360);
    Run();
    Press();
    Run();
    MouseTo(660, 360);
    Run();
    ASSERT_TRUE(s->_isDragging);
    s->BeginAccumulateDeltaMode({660, 360});
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
    // "Mouse X" reads 0.1 a pixel: 10 pixels of motion read 1, which moves 30.
    MouseTo(670, 360);
    Run();
    MouseTo(680, 360);
    Run();
    Run();
    EXPECT_EQ(V(s->_accumulatedPosition), "(720.00, 360.00)") << "30 pixels a unit of raw motion";
    EXPECT_EQ(V(Local(m_Knob)), "(80.00, 0.00)");
    s->EndAccumulateDeltaMode();
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);
    Release();
    Run();
}

TEST_F(JoystickTest, AStickWithoutItsPartsLogsOneErrorAndIgnoresItsPointer) {
    auto* s = MakeStick<JoystickNormal>({200, 200}, false);
    ClickAt(640, 360);
    ClickAt(640, 360);
    ASSERT_EQ(m_Errors.size(), 1u);
    EXPECT_NE(m_Errors[0].find("canvas"), std::string::npos) << m_Errors[0];
    EXPECT_TRUE(m_Seen.empty());
    EXPECT_EQ(V(s->JoystickAxis()), "(0.00, 0.00)");
}

}  // namespace
}  // namespace ui_input_test
