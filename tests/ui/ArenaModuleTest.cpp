// The arena module through real input: the sound index, the long press
// with its ring over game time, the release at exactly the wait, double
// clicks, touches first and the mouse only without any, the touch effect
// and move repeats.

#include <algorithm>
#include <string>
#include <vector>

#include "InputFixture.h"
#include "PressProbes.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/ui/Image.h"
#include "fx/audio/AudioMixerGroupManager.h"
#include "ui/input/ZestrunButtonLongPressFunction.h"
#include "ui/input/ZestrunButtonSoundOverride.h"
#include "ui/input/ZestrunStandaloneInputModuleCS.h"
#include "ui/input/ZestrunTouchEffectFunction.h"

namespace ui_input_test {
namespace {

// Drives the arena's input module with simulated mouse, touch and axis input, one frame at a time,
// and checks what reaches the buttons. The shared Journal() collects what sounds, hooks and long
// presses write, in order, while counter components on the targets tally clicks and moves. Timing
// tests choose each frame's length themselves, so input queued before a step lands at a known
// unscaled time. Tests that loop over cases build a fresh button at the same spot for each case
// and destroy it at the end, so that an old button cannot take the next click.
class ArenaModuleTest : public InputFixture {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the ring below is built on its m_Canvas.
        InputFixture::SetUp();
        Journal().clear();
        m_Module = AddModule<Zestrun::StandaloneInputModuleCS>();
        m_Module->buttonClicked.resize(5);
        // Each listener captures its index by value, since the loop variable is gone by the time a
        // click raises the event.
        for (int i = 0; i < 5; ++i)
            m_Module->buttonClicked[static_cast<size_t>(i)].AddListener(
                [i] { Journal().push_back("sound " + std::to_string(i)); });
        engine::GameObject* ringObject = MakeImage("Ring", m_Canvas, {0, 0}, {50, 50});
        ringObject->SetActive(false);
        m_Ring = ringObject->GetComponent<engine::Image>();
    }
    // A button with a long-press function whose long action writes "long".
    engine::Button* MakeLongPressButton() {
        engine::Button* b = MakeButton("Hold");
        // The function keeps its defaults, which the tests below rely on: a wait of 1 s, and the
        // ring shown when the module has been given one.
        auto* f = b->gameObject()->AddComponent<Zestrun::ButtonLongPressFunction>();
        f->m_LongPressFunction = [] { Journal().push_back("long"); };
        return b;
    }
    Zestrun::StandaloneInputModuleCS* m_Module = nullptr;
    // Starts inactive, and the module knows nothing of it until a test sets it as
    // m_LongPressLoadingImage.
    engine::Image* m_Ring = nullptr;
};

// Presses, then releases `seconds` later (unscaled), all frames 1/16 s.
void PressFor(double seconds) {
    engine::InputDriver::MoveMouse({640, 360});
    // A frame with the pointer already in place comes before the button goes down.
    engine::Application::StepFrame(0.0625);
    engine::InputDriver::PressMouseButton(0);
    engine::Application::StepFrame(0.0625);  // the press lands here
    double held = 0;
    // Stops one frame short of the target so that the release gets the last step. For 1.0 s the
    // loop runs 15 times and held ends at 0.9375; the tolerance keeps rounding from adding a step
    // that would leave nothing for the release frame.
    while (held + 0.0625 < seconds - 1e-9) {
        engine::Application::StepFrame(0.0625);
        held += 0.0625;
    }
    engine::InputDriver::ReleaseMouseButton(0);
    // The remainder makes the total exact: 1.0 - 0.9375 leaves 0.0625 s. Sixteenths are exact in
    // binary, so a 1.0 s hold meets the wait precisely instead of falling just beside it.
    engine::Application::StepFrame(seconds - held);  // the release lands `seconds` after the press
    engine::Application::StepFrame(0.0625);
}

TEST_F(ArenaModuleTest, ThePressRaisesTheSoundAtItsButtonsIndex) {
    struct Case {
        const char* name;
        bool hasOverride;
        Zestrun::ButtonSoundEnum index;
        size_t events;  // entries in buttonClicked
        std::vector<std::string> expected;
    };
    using S = Zestrun::ButtonSoundEnum;
    // The list sizes may only shrink from row to row. resize() drops the listeners past the new
    // end, and growing again would add events without the journal listener, so a later row
    // expecting a sound would find none.
    const Case cases[] = {
        {"none", false, S::Positive, 5, {"sound 0", "hook"}},
        {"negative", true, S::Negative, 5, {"sound 1", "hook"}},
        {"pause", true, S::Pause, 5, {"sound 2", "hook"}},
        {"max is out of range", true, S::Max, 5, {"hook"}},
        {"an index past a short list", true, S::ChapterSwitch, 3, {"hook"}},
        {"no list", false, S::Positive, 0, {"hook"}},
    };
    for (const Case& c : cases) {
        Journal().clear();
        m_Module->buttonClicked.resize(c.events);
        engine::Button* b = MakeButton(c.name);
        if (c.hasOverride) b->gameObject()->AddComponent<Zestrun::ButtonSoundOverride>()->m_PlayNegativeSound = c.index;
        // The hook writes to the same journal, so the expected lists also fix the order: the sound
        // is raised before the button's own hook runs.
        b->gameObject()->AddComponent<ArenaTagHook>()->tag = "hook";
        ClickAt(640, 360);
        EXPECT_EQ(Journal(), c.expected) << c.name;
        engine::Object::DestroyImmediate(b->gameObject());
    }
}

TEST_F(ArenaModuleTest, APressHeldPastTheWaitNeverClicksOnAnyObject) {
    struct Case {
        double held;         // seconds between press and release
        bool longPress;      // the button has a long-press function
        int clicks;          // clicks expected
        bool longAction;     // the long action ran
    };
    const Case cases[] = {
        {0.5, true, 1, false},
        {1.0, true, 1, false},     // exactly the wait still clicks
        {1.0625, true, 0, true},
        {1.0625, false, 0, false},  // no long-press function: no click either
    };
    for (const Case& c : cases) {
        Journal().clear();
        engine::Button* b = c.longPress ? MakeLongPressButton() : MakeButton("Plain");
        ClickCounter* counter = b->gameObject()->AddComponent<ClickCounter>();
        PressFor(c.held);
        EXPECT_EQ(counter->clicks, c.clicks) << c.held << " " << c.longPress;
        // Searched for instead of comparing the whole journal, because the press also writes its
        // sound entry there.
        const bool ran = std::find(Journal().begin(), Journal().end(), "long") != Journal().end();
        EXPECT_EQ(ran, c.longAction) << c.held << " " << c.longPress;
        engine::Object::DestroyImmediate(b->gameObject());
    }
}

TEST_F(ArenaModuleTest, TheRingFillsOverGameTimeAndHidesAtTheRelease) {
    m_Module->m_LongPressLoadingImage = engine::Ref<engine::Image>(m_Ring);
    MakeLongPressButton();
    // At scale 0 game time stands still while unscaled time runs on, which separates the ring's
    // clock from the long press's own.
    for (float scale : {1.0f, 0.0f}) {
        Journal().clear();
        engine::Time::SetTimeScale(scale);
        MouseTo(640, 360);
        engine::Application::StepFrame(0.0625);
        Press();
        engine::Application::StepFrame(0.0625);
        EXPECT_TRUE(m_Ring->gameObject()->activeInHierarchy()) << scale;
        // The press frame's own time counts: 1/16 s filled so far.
        for (int i = 0; i < 7; ++i) engine::Application::StepFrame(0.0625);
        // Eight frames have counted, the press frame and these seven, so 8/16 s gives half a ring
        // at scale 1 and an empty one at scale 0.
        EXPECT_NEAR(m_Ring->fillAmount(), scale * 0.5f, 1e-4) << scale;
        // The hold reaches 20/16 = 1.25 s, past the 1 s wait, so this also shows that the fill
        // stops at 1.
        for (int i = 0; i < 12; ++i) engine::Application::StepFrame(0.0625);
        EXPECT_NEAR(m_Ring->fillAmount(), scale * 1.0f, 1e-4) << "full, and it stays full " << scale;
        Release();
        engine::Application::StepFrame(0.0625);
        EXPECT_FALSE(m_Ring->gameObject()->activeInHierarchy()) << scale;
        EXPECT_FALSE(m_Module->m_PlayLoadingAnimRoutine.IsRunning()) << scale;
        EXPECT_EQ(Journal(), (std::vector<std::string>{"sound 0", "long"})) << "the long press completes by real time";
    }
    engine::Time::SetTimeScale(1);
}

TEST_F(ArenaModuleTest, ARingIsShownOnlyForALongPressButton) {
    m_Module->m_LongPressLoadingImage = engine::Ref<engine::Image>(m_Ring);
    engine::Button* b = MakeButton("Plain");
    MouseTo(640, 360);
    Run();
    Press();
    Run();
    EXPECT_FALSE(m_Ring->gameObject()->activeInHierarchy());
    Release();
    Run();
    // The function is added to the same button between two presses, so the second half differs
    // from the first only by a function whose ring is switched off.
    auto* f = b->gameObject()->AddComponent<Zestrun::ButtonLongPressFunction>();
    f->m_ShowLoadingAnim = false;
    Press();
    Run();
    EXPECT_FALSE(m_Ring->gameObject()->activeInHierarchy()) << "the function asks for no ring";
    Release();
    Run();
}

TEST_F(ArenaModuleTest, TwoPressesCountAsADoubleClickUnderPointThreeSeconds) {
    struct Case {
        double gap;
        int expected;
    };
    for (const Case c : {Case{0.29, 2}, Case{0.30, 1}}) {
        engine::Button* b = MakeButton("Twice");
        ClickCounter* counter = b->gameObject()->AddComponent<ClickCounter>();
        MouseTo(640, 360);
        Run(0.02);
        Press();
        engine::Application::StepFrame(0.125);
        // Taken after the frame in which the first press landed; the gap is measured from press to
        // press, not from the release.
        const float first = engine::Time::unscaledTime();
        Release();
        engine::Application::StepFrame(0.125);
        Press();
        // The release frame has already used 0.125 s of the gap, so this step is 0.165 s for the
        // 0.29 case and 0.175 s for 0.30. At exactly 0.30 the count starts again at one.
        engine::Application::StepFrame(c.gap - 0.125);
        ASSERT_NEAR(engine::Time::unscaledTime() - first, c.gap, 1e-6);
        Release();
        engine::Application::StepFrame(0.125);
        EXPECT_EQ(counter->lastClickCount, c.expected) << c.gap;
        engine::Object::DestroyImmediate(b->gameObject());
        // A full second of rest keeps this case's last press from pairing with the next case's
        // first one.
        engine::Application::StepFrame(1.0);
    }
}

TEST_F(ArenaModuleTest, TouchesComeFirstAndTheMouseWaitsForNoTouchAtAll) {
    engine::Button* b = MakeButton("Button");
    ClickCounter* counter = b->gameObject()->AddComponent<ClickCounter>();
    // An indirect touch is not processed, yet it keeps the mouse out.
    engine::InputDriver::BeginTouch(1, {10, 10}, engine::TouchType::Indirect);
    // The touch sits at (10, 10), away from the button, so the missing click below comes from the
    // mouse being held back and not from a touch on the button.
    Run();
    ClickAt(640, 360);
    EXPECT_EQ(counter->clicks, 0);
    engine::InputDriver::EndTouch(1);
    Run();
    Run();
    // The same mouse click that was ignored before now counts, since no touch is left.
    ClickAt(640, 360);
    EXPECT_EQ(counter->clicks, 1);
    engine::InputDriver::BeginTouch(2, {640, 360});
    Run();
    engine::InputDriver::EndTouch(2);
    Run();
    // The total includes the mouse click above, so the touch added exactly one.
    EXPECT_EQ(counter->clicks, 2) << "a direct touch clicks";
}

TEST_F(ArenaModuleTest, TheTouchEffectRestartsAtThePressPoint) {
    engine::GameObject* effect = engine::GameObject::Create("Effect");
    auto* func = engine::GameObject::Create("Effects")->AddComponent<Zestrun::TouchEffectFunction>();
    func->m_TouchEffect = engine::Ref<engine::GameObject>(effect);
    m_Module->m_TouchEffectFunc = engine::Ref<Zestrun::TouchEffectFunction>(func);
    ClickAt(700, 400);  // on nothing: the effect plays at every press
    EXPECT_TRUE(effect->activeInHierarchy());
    const engine::Vector3 p = effect->transform()->position();
    EXPECT_EQ(p, engine::Vector3(700, 400, 0));
    // Only the effect goes; the function component stays set on the module, so the next press
    // still reaches it with its target gone.
    engine::Object::DestroyImmediate(effect);
    ClickAt(640, 360);  // a lost effect is skipped
    EXPECT_TRUE(m_Errors.empty());
}

TEST_F(ArenaModuleTest, AHeldDirectionWaitsTheRepeatDelayThenRepeatsAtTheRate) {
    engine::GameObject* go = engine::GameObject::Create("Target");
    MoveCounter* counter = go->AddComponent<MoveCounter>();
    // Moves are sent to the selected object, so without this the counter would stay at 0.
    m_System->SetSelectedGameObject(go);
    engine::InputDriver::SetAxisRaw("Horizontal", 1.0f);
    // The limits must be exceeded, not just met: at 10/16 s exactly 0.5 s has passed since the
    // move at 2/16 s, so the second move waits for the next frame.
    for (int i = 0; i < 16; ++i) engine::Application::StepFrame(1.0 / 16.0);
    // The first move also waits 0.1 s from the (zero) last move time: at
    // 2/16 s; then past the 0.5 s delay at 11/16 s; then each 0.1 s: 13, 15.
    EXPECT_EQ(counter->moves, 4);
    // The axis rests for a frame and then turns at 18/16 s. That is 3/16 s after the last move at
    // 15/16 s, enough for the 0.1 s rate, and the 0.5 s delay does not apply to it.
    engine::InputDriver::SetAxisRaw("Horizontal", 0.0f);
    engine::Application::StepFrame(1.0 / 16.0);
    engine::InputDriver::SetAxisRaw("Horizontal", -1.0f);
    engine::Application::StepFrame(1.0 / 16.0);
    EXPECT_EQ(counter->moves, 5) << "a new direction moves once 0.1 s have passed";
}

}  // namespace
}  // namespace ui_input_test

namespace ui_input_test {
namespace {

TEST_F(ArenaModuleTest, TheClickSoundsBindToTheArenasSoundManager) {
    auto* sounds = engine::GameObject::Create("Sounds")->AddComponent<Zestrun::AudioMixerGroupManager>();
    engine::AudioClip confirm(0.1f), cancel(0.1f);
    confirm.SetName("Confirm");
    cancel.SetName("Cancel");
    sounds->m_ConfirmButtonSound = engine::Ref<engine::AudioClip>(&confirm);
    sounds->m_CancelBtnSound = engine::Ref<engine::AudioClip>(&cancel);
    // The module is never handed the manager; the two play calls have to find it by themselves.
    // These listeners join the journal ones from SetUp.
    m_Module->buttonClicked[0].AddListener([this] { m_Module->PlayConfirmSFX(); });
    m_Module->buttonClicked[1].AddListener([this] { m_Module->PlayCancelSFX(); });
    engine::Button* b = MakeButton("Button");
    ClickAt(640, 360);
    // The override is left at its default, which moves the second click from index 0 to index 1
    // and so from the confirm to the cancel sound.
    b->gameObject()->AddComponent<Zestrun::ButtonSoundOverride>();  // Negative
    ClickAt(640, 360);
    std::vector<std::string> played;
    for (const engine::AudioRecord& r : engine::AudioRecorder::records())
        if (r.oneShot()) played.push_back(r.clip);
    EXPECT_EQ(played, (std::vector<std::string>{"Confirm", "Cancel"}));
    // The clips are locals that end with this test while the manager's object is still there, so
    // its references are emptied first.
    sounds->m_ConfirmButtonSound = engine::Ref<engine::AudioClip>();
    sounds->m_CancelBtnSound = engine::Ref<engine::AudioClip>();
}

}  // namespace
}  // namespace ui_input_test
