// The battle screen's input hub: the controls call its operations by name,
// as the scene binds them, and each operation re-raises its own event with
// the control's value.
#include <string>
#include <vector>

#include "UnitFixture.h"
#include "campaign/battle/UISceneBattle.h"
#include "engine/core/reflect/TypeMethod.h"

namespace unittest {
namespace {

// Records every event the hub raises as "<event> <argument>".
class HubRecorder {
public:
    explicit HubRecorder(UISceneBattle& hub) : m_Hub(hub) {
        Vec(hub.joystickValueChangedEvent, "stick");
        Vec(hub.joystickQuickDragEvent, "flick");
        Flag(hub.attackButtonPressedEvent, "attack");
        Flag(hub.skillOneButtonPressedEvent, "skillOne");
        Flag(hub.skillTwoButtonPressedEvent, "skillTwo");
        Flag(hub.skillTransformButtonPressedEvent, "transform");
        Flag(hub.skillCombineButtonPressedEvent, "combine");
        Flag(hub.dashButtonPressedEvent, "dash");
        Plain(hub.attackButtonOneTimePressedEvent, "tap");
        m_Hub.controlMemberChangedEvent.Add({this, &HubRecorder::Switch});
        Plain(hub.exitGamePressedEvent, "exit");
    }

    // A member switch listener of the driver's shape: it refuses every order.
    bool Switch(int memberOrder) {
        heard.push_back("member " + std::to_string(memberOrder));
        return false;
    }
    void Leave() { m_Hub.controlMemberChangedEvent.Remove({this, &HubRecorder::Switch}); }

    std::vector<std::string> heard;

private:
    void Vec(engine::Event<engine::Vector2>& e, std::string name) {
        e.Add([this, name](engine::Vector2 v) {
            heard.push_back(name + " " + std::to_string(v.x) + "," + std::to_string(v.y));
        });
    }
    void Flag(engine::Event<bool>& e, std::string name) {
        e.Add([this, name](bool down) { heard.push_back(name + (down ? " down" : " up")); });
    }
    void Plain(engine::Event<>& e, std::string name) {
        e.Add([this, name] { heard.push_back(name); });
    }

    UISceneBattle& m_Hub;
};

struct Control {
    const char* operation;   // method the scene binds the control to
    engine::MethodArg value; // what the control reports
    const char* raised;      // the one event expected, with its argument
};

const std::vector<Control>& Controls() {
    static const std::vector<Control> controls = {
        {"OnJoystickValueChanged", engine::ValueArgOf(engine::Vector2(0.25f, -1)), "stick 0.250000,-1.000000"},
        {"OnJoystickQuickDrag", engine::ValueArgOf(engine::Vector2(-1, 0)), "flick -1.000000,0.000000"},
        {"OnAttackButtonPressed", true, "attack down"},
        {"OnAttackButtonPressed", false, "attack up"},
        {"OnAttackButtonOneTimePressed", {}, "tap"},
        {"OnBtnSkillOnePressed", true, "skillOne down"},
        {"OnBtnSkillTwoPressed", false, "skillTwo up"},
        {"OnBtnTransformPressed", true, "transform down"},
        {"OnBtnDashPressed", true, "dash down"},
        {"OnControlMemberChanged", int32_t{2}, "member 2"},
        {"OnControlMemberChanged", int32_t{0}, "member 0"},
        {"OnBtnCombineSkillPressed", false, "combine up"},
        {"OnExitGamePressed", {}, "exit"},
    };
    return controls;
}

void Press(UISceneBattle& hub, const Control& c) {
    const engine::Method* method = hub.GetType()->FindMethod(c.operation, engine::ArgKindOf(c.value));
    ASSERT_NE(method, nullptr) << "no operation " << c.operation << " taking " << engine::ArgKindName(engine::ArgKindOf(c.value));
    method->Invoke(&hub, c.value);
}

TEST_F(UnitFixture, EachControlOfTheBattleScreenRaisesOnlyItsOwnEventWithItsValue) {
    auto* hub = engine::GameObject::Create("BattleUI")->AddComponent<UISceneBattle>();
    engine::LogCapture log;
    // Nobody listens yet (no controlled unit, no driver): every control does
    // nothing and reports nothing.
    for (const Control& c : Controls()) {
        SCOPED_TRACE(c.operation);
        Press(*hub, c);
    }
    EXPECT_TRUE(log.Entries().empty());

    HubRecorder recorder(*hub);
    for (const Control& c : Controls()) {
        SCOPED_TRACE(c.operation);
        recorder.heard.clear();
        Press(*hub, c);
        EXPECT_EQ(recorder.heard, std::vector<std::string>{c.raised});
    }
    // The refused member switches were answered false: nothing else came of
    // them, not even a log line.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(UnitFixture, AMemberSwitchListenerLeavesTheHubByNamingItsMethodAgain) {
    auto* hub = engine::GameObject::Create("BattleUI")->AddComponent<UISceneBattle>();
    HubRecorder first(*hub);
    HubRecorder second(*hub);
    hub->OnControlMemberChanged(1);
    EXPECT_EQ(first.heard, std::vector<std::string>{"member 1"});
    EXPECT_EQ(second.heard, std::vector<std::string>{"member 1"});
    // Leaving takes out this listener's entry only.
    first.Leave();
    EXPECT_EQ(hub->controlMemberChangedEvent.Count(), 1u);
    hub->OnControlMemberChanged(3);
    EXPECT_EQ(first.heard, std::vector<std::string>{"member 1"});
    EXPECT_EQ(second.heard, (std::vector<std::string>{"member 1", "member 3"}));
    second.Leave();
    EXPECT_TRUE(hub->controlMemberChangedEvent.Empty());
}

}  // namespace
}  // namespace unittest
