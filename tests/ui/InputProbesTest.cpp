// Probes under the sanitizers: objects destroyed or systems switched off
// from inside the events and hooks the input code raises. Each must end the
// step quietly: no crash, no error, no event after the loss.

#include <string>
#include <vector>

#include "InputFixture.h"
#include "PressProbes.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIDriver.h"
#include "ui/input/JoystickNormal.h"
#include "ui/input/StandaloneInputModuleCS.h"
#include "ui/input/ZestrunButtonLongPressFunction.h"
#include "ui/input/ZestrunJoystickAdvance.h"
#include "ui/input/ZestrunStandaloneInputModuleCS.h"

namespace ui_input_test {
namespace {

// The journal is shared by every test of the binary: each test starts with
// it empty.
class InputProbesTest : public InputFixture {
protected:
    // The base SetUp comes first, as it makes the canvas and the event system that the tests add
    // their modules and buttons to.
    void SetUp() override {
        InputFixture::SetUp();
        Journal().clear();
    }
};

// Runs once with Destroy and once with DestroyImmediate. In both, the first hook removes the
// button's object and the second hook on that object must stay silent, so the module has to check
// that the target still exists between one hook and the next.
TEST_F(InputProbesTest, AButtonDestroyedByItsOwnHookEndsThePressQuietly) {
    for (bool immediate : {false, true}) {
        Journal().clear();
        AddModule<StandaloneInputModuleCS>();
        engine::Button* b = MakeButton("Button");
        auto* first = b->gameObject()->AddComponent<TagHook>();
        first->tag = "first";
        // The object's pointer is copied into the action, so the action does not need to go
        // through the button component it is about to destroy.
        engine::GameObject* go = b->gameObject();
        first->action = [go, immediate] {
            if (immediate)
                engine::Object::DestroyImmediate(go);
            else
                engine::Object::Destroy(go);
        };
        b->gameObject()->AddComponent<TagHook>()->tag = "second";
        ClickAt(640, 360);
        EXPECT_EQ(Journal(), (std::vector<std::string>{"first"})) << immediate;
        // A second click at the same spot checks that the module kept nothing of the lost button.
        ClickAt(640, 360);
        EXPECT_TRUE(m_Errors.empty());
        // The module is removed so that the next round adds a new one and does not end up with two
        // on the same event system.
        engine::Object::DestroyImmediate(m_SystemObject->GetComponent<StandaloneInputModuleCS>());
    }
}

// buttonClicked is raised before the button's hooks run, so destroying the module there must also
// cancel the hooks. The second click runs with no module on the event system at all.
TEST_F(InputProbesTest, TheModuleDestroyedByItsOwnSoundEventEndsThePress) {
    auto* module = AddModule<StandaloneInputModuleCS>();
    engine::Button* b = MakeButton("Button");
    b->gameObject()->AddComponent<TagHook>()->tag = "hook";
    module->buttonClicked.AddListener([module] { engine::Object::DestroyImmediate(module); });
    ClickAt(640, 360);
    EXPECT_TRUE(Journal().empty()) << "no hook after the module is gone";
    ClickAt(640, 360);
    EXPECT_TRUE(m_Errors.empty());
}

TEST_F(InputProbesTest, TheArenaModuleDestroyedByAHookDuringALongPress) {
    Journal().clear();
    auto* module = AddModule<Zestrun::StandaloneInputModuleCS>();
    // The ring sits 300 to the right of the centre and is 50 wide, so it does not cover the
    // button, which reaches 100 to either side.
    engine::GameObject* ringObject = MakeImage("Ring", m_Canvas, {300, 0}, {50, 50});
    module->m_LongPressLoadingImage = engine::Ref<engine::Image>(ringObject->GetComponent<engine::Image>());
    engine::Button* b = MakeButton("Hold");
    b->gameObject()->AddComponent<Zestrun::ButtonLongPressFunction>();
    auto* hook = b->gameObject()->AddComponent<ArenaTagHook>();
    hook->tag = "hook";
    // The hook destroys the module that is calling it, in the middle of a press that also has
    // long-press state and a loading image.
    hook->action = [module] { engine::Object::DestroyImmediate(module); };
    MouseTo(640, 360);
    Run();
    Press();
    Run();
    // One more frame with the button held, then the release, both come after the press. The
    // journal is read at the end, so the single entry shows that the hook ran once and was not
    // repeated by either.
    Run();
    Release();
    Run();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"hook"}));
    EXPECT_TRUE(m_Errors.empty());
}

// The hook runs before onClick, so switching the system off there ends the press and the count
// stays 0.
TEST_F(InputProbesTest, AnEventSystemSwitchedOffInAClickHook) {
    AddModule<StandaloneInputModuleCS>();
    engine::Button* b = MakeButton("Button");
    int clicks = 0;
    b->onClick().AddListener([&] { ++clicks; });
    auto* hook = b->gameObject()->AddComponent<TagHook>();
    engine::EventSystem* es = m_System;
    hook->action = [es] { es->SetEnabled(false); };
    ClickAt(640, 360);
    EXPECT_EQ(clicks, 0) << "the press ended with the system";
    // Enabling the system and clearing the action gives a normal second click. A count of exactly
    // 1 shows that the cancelled press was not delivered late.
    es->SetEnabled(true);
    hook->action = nullptr;
    ClickAt(640, 360);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(m_Errors.empty());
}

TEST_F(InputProbesTest, SticksDestroyedInsideTheirOwnEvents) {
    AddModule<StandaloneInputModuleCS>();
    // The four rounds pair two stick types with two events: 0 and 1 use JoystickNormal, 2 and 3
    // JoystickAdvance; even rounds destroy the stick in OnPressed, odd ones in OnValueChange.
    for (int which = 0; which < 4; ++which) {
        engine::GameObject* go = MakeImage("Stick", m_Canvas, {0, 0}, {200, 200});
        engine::GameObject* knob = MakeRect("Knob", go, {0, 0}, {40, 40});
        engine::GameObject* base = MakeRect("Base", go, {0, 0}, {60, 60});
        JoystickBase* s = nullptr;
        if (which < 2) {
            auto* n = go->AddComponent<JoystickNormal>();
            // The stick needs its canvas and graphics to take part: without them a JoystickNormal
            // logs an error and ignores the pointer, so the events under test would not come.
            n->_3DCanvas = engine::Ref<engine::Canvas>(m_Canvas->GetComponent<engine::Canvas>());
            s = n;
        } else {
            auto* a = go->AddComponent<Zestrun::JoystickAdvance>();
            a->_3DCanvas = engine::Ref<engine::Canvas>(m_Canvas->GetComponent<engine::Canvas>());
            a->_joystickCenterGraphic = engine::Ref<engine::RectTransform>(Rect(base));
            s = a;
        }
        s->_joystickGraphic = engine::Ref<engine::RectTransform>(Rect(knob));
        // Destroys the whole object, so the stick, its knob and its base go while the stick is
        // still raising the event.
        const auto kill = [go] { engine::Object::DestroyImmediate(go); };
        if (which % 2 == 0)
            s->OnPressed.AddListener(kill);
        else
            s->OnValueChange.AddListener([kill](engine::Vector2 v) {
                if (v.x != 0) kill();
            });
        // The press at the centre sets off the even rounds. Moving to 700, 60 pixels to the right,
        // gives the non-zero x that the odd rounds wait for. The frames and the release after that
        // reach a stick that is already gone.
        MouseTo(640, 360);
        Run();
        Press();
        Run();
        MouseTo(700, 360);
        Run();
        Run();
        Release();
        Run();
        EXPECT_TRUE(m_Errors.empty()) << which;
        // A stick that survived its round is removed, or it would lie at the same place as the
        // next one and could take its pointer.
        if (engine::GameObject* left = engine::UIDriver::Find("/Canvas/Stick")) engine::Object::DestroyImmediate(left);
    }
}

}  // namespace
}  // namespace ui_input_test
