// The campaign modules through real input: the click sound each button
// gets, the hooks in component order and the report of the reporting hook,
// sounds at the press of a press that never clicks, the campaign's drop
// rule, move repeats, touches against the mouse and the faked touch.

#include <string>
#include <vector>

#include "InputFixture.h"
#include "PressProbes.h"
#include "backend/analytics/ButtonClickOverrideTrak.h"
#include "foundation/config/GameConfig.h"
#include "profile/services/PavikTrakPlugin.h"
#include "engine/android/AndroidJava.h"
#include "engine/core/events/IBeginDragHandler.h"
#include "engine/core/events/IDragHandler.h"
#include "engine/core/events/IDropHandler.h"
#include "engine/core/events/IEndDragHandler.h"
#include "engine/ui/Toggle.h"
#include "ui/input/ButtonSoundOverride.h"
#include "ui/input/StandaloneInputModuleCS.h"
#include "ui/input/TouchInputModuleCS.h"

namespace ui_input_test {
namespace {

// Drives the two campaign input modules with simulated mouse, touch and axis input and checks what
// reaches the components on the pressed object. The sound listeners and the TagHook probes write
// to one shared journal, so comparing it checks both which of them ran and in what order. Both
// fixtures clear the journal before adding their module, and input takes effect only when a frame
// runs. The last test switches a global setting, which it must restore itself.
class DragTarget : public engine::Component, public engine::IBeginDragHandler, public engine::IDragHandler,
                   public engine::IEndDragHandler {
public:
    void OnBeginDrag(engine::PointerEventData&) override {}
    void OnDrag(engine::PointerEventData&) override {}
    void OnEndDrag(engine::PointerEventData&) override {}
};
// Counts its drops, so a test can tell a drop from a release that did nothing.
class DropTarget : public engine::Component, public engine::IDropHandler {
public:
    int drops = 0;
    void OnDrop(engine::PointerEventData&) override { ++drops; }
};

class CampaignModuleTest : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        // The journal is shared by the tests, and entries left from an earlier one would break the
        // exact comparisons below.
        Journal().clear();
        m_Module = AddModule<StandaloneInputModuleCS>();
        // The two sounds get different strings, so a module that raises the wrong event fails the
        // comparison instead of passing as some sound.
        m_Module->buttonClicked.AddListener([] { Journal().push_back("sound"); });
        m_Module->negButtonClicked.AddListener([] { Journal().push_back("negative sound"); });
    }
    StandaloneInputModuleCS* m_Module = nullptr;
};

TEST_F(CampaignModuleTest, EachPressRaisesTheSoundItsButtonAsksFor) {
    // None adds no override component at all. Negative and Silent both add one and differ only in
    // m_PlayNegativeSound, so an override with the flag off means no sound.
    enum class Override { None, Negative, Silent };
    struct Case {
        const char* name;
        Override sound;
        bool interactable;
        bool toggle;
        std::vector<std::string> expected;
    };
    // The last row asks for the negative sound and still expects an empty journal: a control that
    // is not interactable suppresses the sound and the hook alike.
    const Case cases[] = {
        {"plain", Override::None, true, false, {"sound", "hook"}},
        {"negative", Override::Negative, true, false, {"negative sound", "hook"}},
        {"silent", Override::Silent, true, false, {"hook"}},
        {"toggle", Override::None, true, true, {"sound", "hook"}},
        {"not interactable", Override::Negative, false, false, {}},
    };
    for (const Case& c : cases) {
        Journal().clear();
        engine::GameObject* go = MakeImage(c.name, m_Canvas, {0, 0}, {200, 100});
        // Toggle and Button pointers do not convert to each other, so one branch is cast to their
        // common base to give the conditional a type.
        engine::Selectable* control = c.toggle ? static_cast<engine::Selectable*>(go->AddComponent<engine::Toggle>())
                                               : go->AddComponent<engine::Button>();
        control->SetInteractable(c.interactable);
        if (c.sound != Override::None)
            go->AddComponent<ButtonSoundOverride>()->m_PlayNegativeSound = c.sound == Override::Negative;
        go->AddComponent<TagHook>()->tag = "hook";
        ClickAt(640, 360);
        EXPECT_EQ(Journal(), c.expected) << c.name;
        // Every row builds its object at the same spot, so this one must be gone before the next
        // click, or two would lie under the pointer.
        engine::Object::DestroyImmediate(go);
    }
}

// A hook alone is not enough; without a control on the object neither sound nor hook runs. The
// click counter shows that the click did arrive, since a click that missed would leave the journal
// empty too.
TEST_F(CampaignModuleTest, APressOnAnObjectWithoutAControlRaisesNothing) {
    engine::GameObject* go = MakeImage("Plain", m_Canvas, {0, 0}, {200, 100});
    go->AddComponent<TagHook>()->tag = "hook";
    go->AddComponent<ClickCounter>();
    ClickAt(640, 360);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(go->GetComponent<ClickCounter>()->clicks, 1) << "the rest of the press is unchanged";
}

TEST_F(CampaignModuleTest, HooksRunInComponentOrderAndTheReportingHookReachesTheLogService) {
    engine::Button* button = MakeButton("Back");
    button->gameObject()->AddComponent<TagHook>()->tag = "first";
    // Placed between the two tag hooks and silent in the journal, so "first" followed by "second"
    // shows that it does not break the chain.
    button->gameObject()->AddComponent<ButtonClickOverrideTrak>()->ButtonName = "Back";
    button->gameObject()->AddComponent<TagHook>()->tag = "second";
    ClickAt(640, 360);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"sound", "first", "second"}));
    std::vector<std::string> reported;
    // The bridge records calls of other methods as well, so only the event reports are picked out
    // before counting.
    for (const engine::AndroidCall& call : engine::AndroidBridge::Calls())
        if (call.method == "customEventFlow") reported.push_back(engine::AndroidBridge::Describe(call));
    // Has to stop the test on failure, because the next lines read element 0.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("ButtonClick"), std::string::npos) << reported[0];
    EXPECT_NE(reported[0].find("Back"), std::string::npos) << reported[0];
}

TEST_F(CampaignModuleTest, APressDraggedOffStillSoundedAndHookedButDoesNotClick) {
    engine::Button* button = MakeButton("Button");
    button->gameObject()->AddComponent<TagHook>()->tag = "hook";
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    MouseTo(640, 360);
    Run();
    Press();
    // The press gets a frame of its own, so the journal can be checked before the pointer moves or
    // the button is released.
    Run();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"sound", "hook"})) << "at the press";
    MouseTo(100, 100);
    Run();
    Release();
    Run();
    EXPECT_EQ(clicks, 0);
    // Still the two entries from the press: neither leaving the button nor the release adds one.
    EXPECT_EQ(Journal().size(), 2u);
}

TEST_F(CampaignModuleTest, AReleaseThatIsNoClickDropsWheneverThereIsADragTarget) {
    engine::GameObject* card = MakeImage("Card", m_Canvas, {-200, 0}, {100, 100});
    // Its handlers are empty because only their presence matters: they make the card a drag
    // target.
    card->AddComponent<DragTarget>();
    engine::GameObject* slot = MakeImage("Slot", m_Canvas, {200, 0}, {100, 100});
    DropTarget* drop = slot->AddComponent<DropTarget>();
    // Pressed on the card, released over the slot in the same frame the
    // pointer arrives: no drag ever began, yet the campaign drops.
    MouseTo(440, 360);
    Run();
    Press();
    Run();
    MouseTo(840, 360);
    Release();
    Run();
    EXPECT_EQ(drop->drops, 1);
}

TEST_F(CampaignModuleTest, AHeldDirectionRepeatsAtTheActionRateFromItsFirstMove) {
    engine::GameObject* go = engine::GameObject::Create("Target");
    MoveCounter* counter = go->AddComponent<MoveCounter>();
    // Moves go to the selected object, so no pointer position is needed here.
    m_System->SetSelectedGameObject(go);
    engine::InputDriver::SetAxisRaw("Horizontal", 1.0f);
    // A frame lasts 0.0625 s. One frame after a move is short of 0.1 s, two make 0.125 s, so
    // frames 1, 3, 5 and so on up to 15 move: 8 in all. 1/16 is exact in binary, so no rounding
    // error builds up.
    for (int i = 0; i < 16; ++i) engine::Application::StepFrame(1.0 / 16.0);
    // Moves at 1/16 s, then each time 0.1 s have passed: every second frame.
    EXPECT_EQ(counter->moves, 8);
}

TEST_F(CampaignModuleTest, TheMouseIsProcessedOnlyInFramesWithMouseActivity) {
    engine::GameObject* go = MakeImage("Panel", m_Canvas, {0, 0}, {200, 100});
    ClickAt(640, 360);
    EXPECT_EQ(m_System->IsPointerOverGameObject(-1), true);
    // The panel moves away from under the still mouse: the campaign module
    // does not look again until the mouse does something.
    UIFixture::Rect(go)->SetAnchoredPosition({400, 0});
    Run();
    Run();
    EXPECT_TRUE(m_System->IsPointerOverGameObject(-1));
    // One pixel counts as activity, and the pointer is still nowhere near the panel's new place,
    // so the answer can only change because the module looked again.
    MouseTo(641, 360);
    Run();
    EXPECT_FALSE(m_System->IsPointerOverGameObject(-1));
}

class TouchModuleTest : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        Journal().clear();
        m_Module = AddModule<TouchInputModuleCS>();
        m_Module->m_AllowActivationOnStandalone = true;
        m_Module->buttonClicked.AddListener([] { Journal().push_back("sound"); });
    }
    TouchInputModuleCS* m_Module = nullptr;
};

TEST_F(TouchModuleTest, EveryTouchCountsTheIndirectOnesTooWithTouchInput) {
    engine::InputDriver::SetTouchSupported(true);
    engine::Button* button = MakeButton("Button");
    ClickCounter* counter = button->gameObject()->AddComponent<ClickCounter>();
    // Both rounds reuse finger 3, so the first touch must have ended, and a frame must have seen
    // it end, before the second begins.
    for (engine::TouchType type : {engine::TouchType::Direct, engine::TouchType::Indirect}) {
        engine::InputDriver::BeginTouch(3, {640, 360}, type);
        Run();
        // Read while the finger is still down, when the module lists it as a pointer.
        EXPECT_NE(m_Module->ToString().find("Input: Touch\npointer 3:"), std::string::npos) << m_Module->ToString();
        engine::InputDriver::EndTouch(3);
        Run();
    }
    EXPECT_EQ(counter->clicks, 2);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"sound", "sound"}));
    // With touch input the mouse is not read.
    ClickAt(640, 360);
    EXPECT_EQ(counter->clicks, 2);
}

TEST_F(TouchModuleTest, WithoutTouchInputTheMouseIsAFakedTouch) {
    engine::InputDriver::SetTouchSupported(false);
    engine::Button* button = MakeButton("Button");
    ClickCounter* counter = button->gameObject()->AddComponent<ClickCounter>();
    ClickAt(640, 360);
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"sound"}));
    // rfind from position 0 matches only at the very start of the text. Pointer -1 is the id of
    // the left mouse button, which the faked touch keeps.
    EXPECT_EQ(m_Module->ToString().rfind("Input: Faked\npointer -1:", 0), 0u) << m_Module->ToString();
    // A faked touch leaves at its release, as a finger does.
    EXPECT_FALSE(m_System->IsPointerOverGameObject(-1));
}

}  // namespace
}  // namespace ui_input_test

namespace ui_input_test {
namespace {

TEST_F(CampaignModuleTest, TheReportingHookSendsNothingWhileThePublisherSdkIsOff) {
    engine::Button* button = MakeButton("Back");
    button->gameObject()->AddComponent<ButtonClickOverrideTrak>()->ButtonName = "Back";
    // The flag is global. It is set back right after the click and before the checks, so later
    // tests find the hook reporting again.
    GameConfig::EnablePavik = false;
    ClickAt(640, 360);
    GameConfig::EnablePavik = true;
    EXPECT_TRUE(engine::AndroidBridge::CallsOf(PavikTrakPlugin::TrakClassName).empty());
    // The sound proves that the click reached the button, so the missing report comes from the
    // flag and not from a missed press.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"sound"}));
}

}  // namespace
}  // namespace ui_input_test
