// Buttons, toggles and toggle groups through the module, their transitions,
// and probes that change the world from inside handlers.

#include "ModuleFixture.h"
#include <algorithm>
#include <memory>

#include "engine/core/app/Log.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace ui_test {
namespace {

engine::Button* MakeButton(engine::GameObject* canvas, const std::string& name, engine::Vector2 at) {
    engine::GameObject* go = UIFixture::MakeImage(name, canvas, at, {100, 40});
    return go->AddComponent<engine::Button>();
}

TEST_F(ModuleFixture, AButtonClicksOnlyWhenInteractableAndTintsByState) {
    engine::Button* button = MakeButton(m_Canvas, "Play", {0, 0});
    int clicks = 0;
    button->onClick().AddListener(engine::Delegate<void()>([&] { ++clicks; }));
    ClickAt(640, 360);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(m_System->currentSelectedGameObject(), button->gameObject()) << "a press selects";
    EXPECT_EQ(button->currentSelectionState(), engine::SelectionState::Selected);
    EXPECT_EQ(button->lastTint(), button->m_Colors.m_SelectedColor);

    // A group above makes it not interactable: no click, the disabled tint.
    engine::GameObject* panel = button->gameObject();
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    group->SetInteractable(false);
    ClickAt(640, 360);
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(true);  // re-evaluates
    EXPECT_EQ(button->currentSelectionState(), engine::SelectionState::Disabled);
    EXPECT_EQ(button->image()->color(), button->m_Colors.m_DisabledColor);
    group->SetInteractable(true);
    ClickAt(640, 360);
    EXPECT_EQ(clicks, 2);
    // A disabled button hears nothing.
    button->SetEnabled(false);
    ClickAt(640, 360);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ModuleFixture, AGroupTurnsTheOthersOffBeforeTheNewToggleReports) {
    engine::GameObject* holder = MakeRect("Options", m_Canvas, {0, 0}, {600, 100});
    auto* group = holder->AddComponent<engine::ToggleGroup>();
    std::vector<engine::Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* go = MakeImage("T" + std::to_string(i), holder, {-200.0f + 200.0f * i, 0}, {100, 40});
        auto* t = go->AddComponent<engine::Toggle>();
        t->SetGroup(group);
        const std::string name = go->GetName();
        t->onValueChanged().AddListener(engine::Delegate<void(bool)>(
            [name](bool on) { Events().push_back(name + ":" + (on ? "on" : "off")); }));
        toggles.push_back(t);
    }
    engine::Application::StepFrame(0.02);  // the group starts: none on, so the first goes on
    EXPECT_EQ(Events(), Strings{"T0:on"});
    Events().clear();

    ClickAt(840, 360);  // T2
    EXPECT_EQ(Events(), (Strings{"T0:off", "T2:on"}));
    EXPECT_EQ(group->ActiveToggles(), std::vector<engine::Toggle*>{toggles[2]});
    Events().clear();
    ClickAt(840, 360);  // the only one on stays on
    EXPECT_EQ(Events(), Strings{});
    EXPECT_TRUE(toggles[2]->isOn());

    group->SetAllowSwitchOff(true);
    ClickAt(840, 360);
    EXPECT_EQ(Events(), Strings{"T2:off"});
    EXPECT_FALSE(group->AnyTogglesOn());

    // Without notify nothing reports, the rule still holds.
    Events().clear();
    toggles[0]->SetIsOnWithoutNotify(true);
    toggles[1]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(Events(), Strings{});
    EXPECT_EQ(group->ActiveToggles(), std::vector<engine::Toggle*>{toggles[1]});
    // A toggle that left its group is on its own.
    toggles[0]->SetGroup(nullptr);
    toggles[0]->SetIsOn(true);
    EXPECT_TRUE(toggles[1]->isOn());
}

// Each probe runs one change of the world inside one handler, under the
// sanitizers: the module must go on without touching what died.
TEST_F(ModuleFixture, HandlersMayDestroyDisableDeactivateQuitOrLoadInsideAnyEvent) {
    struct Probe {
        const char* event;
        const char* what;
    };
    const char* const events[] = {"Enter", "Down", "PotentialDrag", "BeginDrag", "Drag", "Up",
                                  "EndDrag", "Drop", "Click", "Exit", "Select", "Deselect", "Scroll"};
    const char* const whats[] = {"destroy", "destroyImmediate", "destroyParent", "disable", "deactivate",
                                 "disableSystem", "destroySystem", "destroyCanvas", "load"};
    for (const char* event : events) {
        for (const char* what : whats) {
            Events().clear();
            engine::GameObject* canvas = MakeCanvas("ProbeCanvas");
            engine::GameObject* parent = MakeRect("Parent", canvas, {0, 0}, {400, 400});
            Recorder* card = MakeTarget("Card", {-100, 0}, {100, 100}, parent, true);
            Recorder* slot = MakeTarget("Slot", {100, 0}, {100, 100}, parent);
            engine::GameObject* systemObject = m_SystemObject;
            const engine::Ref<engine::GameObject> canvasRef(canvas), systemRef(systemObject);
            Recorder* actor = std::string(event) == "Drop" ? slot : card;
            actor->actOn = event;
            const std::string w = what;
            auto ran = std::make_shared<bool>(false);
            actor->action = [=](engine::PointerEventData*) {
                *ran = true;
                if (w == "destroy") engine::Object::Destroy(actor->gameObject());
                if (w == "destroyImmediate") engine::Object::DestroyImmediate(actor->gameObject());
                if (w == "destroyParent") engine::Object::DestroyImmediate(parent);
                if (w == "disable") actor->SetEnabled(false);
                if (w == "deactivate") actor->gameObject()->SetActive(false);
                if (w == "disableSystem") systemObject->GetComponent<engine::EventSystem>()->SetEnabled(false);
                if (w == "destroySystem") engine::Object::DestroyImmediate(systemObject);
                if (w == "destroyCanvas") engine::Object::DestroyImmediate(canvas);
                if (w == "load") engine::SceneManager::LoadScene("Missing");
            };
            engine::LogCapture log;
            // Over the card, press, drag onto the slot, release, click again, scroll, leave.
            MouseTo(540, 360);
            Run();
            Press();
            Run();
            MouseTo(600, 360);
            Run();
            MouseTo(740, 360);
            Run();
            Release();
            Run();
            ClickAt(540, 360);
            engine::InputDriver::Scroll({0, 1});
            Run();
            MouseTo(5, 5);
            Run();
            // Events a card never hears (it is no selectable) are not probed there.
            const bool heard = std::string(event) != "Select" && std::string(event) != "Deselect";
            if (heard) EXPECT_TRUE(*ran) << event << " / " << what << " never ran";
            // Put the world back for the next probe.
            if (engine::Object* o = canvasRef.Get()) engine::Object::DestroyImmediate(o);
            if (!systemRef) {
                m_SystemObject = engine::GameObject::Create("EventSystem");
                m_System = m_SystemObject->AddComponent<engine::EventSystem>();
                AddModule();
            } else {
                m_System->SetEnabled(true);
            }
            engine::Application::StepFrame(0.02);
        }
    }
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

// Quitting inside a handler or a click listener, and destroying the button
// from its own onClick: each in a world of its own.
TEST(UIQuitProbe, QuittingOrDestroyingInsideHandlersAndOnClickEndsCleanly) {
    const char* const events[] = {"Enter", "Down", "Up", "Click", "Exit", "onClick", "onClickDestroy"};
    for (const char* event : events) {
        engine::Application app;
        Events().clear();
        engine::GameObject* canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>()->UpdateRootRect();
        canvas->AddComponent<engine::GraphicRaycaster>();
        engine::GameObject* es = engine::GameObject::Create("EventSystem");
        es->AddComponent<engine::EventSystem>();
        es->AddComponent<engine::StandaloneInputModule>();
        engine::GameObject* go = UIFixture::MakeImage("Button", canvas, {0, 0}, {100, 100});
        auto* button = go->AddComponent<engine::Button>();
        auto* recorder = go->AddComponent<Recorder>();
        const std::string e = event;
        if (e == "onClick")
            button->onClick().AddListener(engine::Delegate<void()>([] { engine::Application::Quit(); }));
        else if (e == "onClickDestroy")
            button->onClick().AddListener(engine::Delegate<void()>([go] { engine::Object::DestroyImmediate(go); }));
        else {
            recorder->actOn = event;
            recorder->action = [](engine::PointerEventData*) { engine::Application::Quit(); };
        }
        engine::InputDriver::MoveMouse({640, 360});
        engine::InputDriver::PressMouseButton(0);
        engine::InputDriver::ReleaseMouseButton(0);
        for (int i = 0; i < 3; ++i) engine::Application::StepFrame(0.02);
        engine::InputDriver::MoveMouse({5, 5});
        for (int i = 0; i < 2; ++i) engine::Application::StepFrame(0.02);
        if (e == "onClickDestroy")
            EXPECT_FALSE(engine::Application::hasQuit());
        else
            EXPECT_TRUE(engine::Application::hasQuit()) << event;
    }
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

// A control that overrides the selectable's steps and journals each call.
class SelectableProbe : public engine::Selectable {
public:
    std::vector<std::string> calls;
    void OnPointerDown(engine::PointerEventData& data) override {
        calls.push_back("down");
        engine::Selectable::OnPointerDown(data);
    }
    void OnPointerUp(engine::PointerEventData& data) override {
        calls.push_back("up");
        engine::Selectable::OnPointerUp(data);
    }
    void OnDeselect(engine::BaseEventData& data) override {
        calls.push_back("deselect");
        engine::Selectable::OnDeselect(data);
    }

protected:
    void OnStarted() override {
        calls.push_back("start");
        engine::Selectable::OnStarted();
    }
    void DoStateTransition(engine::SelectionState state, bool instant) override {
        calls.push_back("state " + std::to_string(static_cast<int>(state)));
        engine::Selectable::DoStateTransition(state, instant);
    }
};

// A derived control's overrides are what the event system and the base's
// own re-evaluations call: its start before the first frame, pointer down
// and up, deselection, and every state transition (pressed, disabled).
TEST_F(ModuleFixture, ASelectablesOverridesAreCalledByTheEventSystemAndItsOwnTransitions) {
    auto* probe = MakeImage("Probe", m_Canvas, {0, 0}, {100, 100})->AddComponent<SelectableProbe>();
    const auto has = [&](const std::string& c) {
        return std::find(probe->calls.begin(), probe->calls.end(), c) != probe->calls.end();
    };
    EXPECT_FALSE(has("start"));
    Run();
    EXPECT_TRUE(has("start")) << "before the first frame";
    probe->calls.clear();
    MouseTo(640, 360);
    Press();
    Run();
    Release();
    Run();
    EXPECT_TRUE(has("down"));
    EXPECT_TRUE(has("up"));
    EXPECT_TRUE(has("state 2")) << "pressed";
    probe->calls.clear();
    probe->SetInteractable(false);
    EXPECT_TRUE(has("state 4")) << "disabled";
    m_System->SetSelectedGameObject(nullptr);
    EXPECT_TRUE(has("deselect"));
}

}  // namespace
}  // namespace ui_test
