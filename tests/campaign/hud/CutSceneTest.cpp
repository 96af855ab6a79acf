// The cut-scene programme on a scene built in code: the step table through
// taps, the real-time wait and the clip's step event; the confirmation box
// and its buttons through the input driver; the status texts; the end box.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "campaign/hud/CutSceneEvent.h"
#include "campaign/hud/CutSceneProgramme1.h"
#include "campaign/hud/DialogMenu.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationModule.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/time/Time.h"
#include "engine/input/InputDriver.h"
#include "engine/render/Screen.h"
#include "engine/render/gui/GUIElement.h"
#include "foundation/text/LanguageString.h"
#include "ui/guikit/GuiButton.h"

namespace {

using engine::GameObject;
using engine::Time;
using engine::Vector2;

// Drives a cut scene built in code through its steps and reads back the step number, the shown
// texts, the running clips and the time scale. Build fills an inactive hierarchy and then
// activates it; the tests feed taps and Escape through InputDriver and let frames pass so that
// input and waits take effect. The time scale is global: a pausing confirmation box stops it and
// later gives it back, while the fast-forward raises it. The two samples stand in the text widgets
// at the start, and the programme keeps them for wrapping its texts.
constexpr const char* kDialogSample = "MMMMMMMMMMMMMMMMMMMMMMMM\nM\nM";
constexpr const char* kConfirmSample = "MMMMMMMMMMMMMMMMMMMM\nM";

class CutScene : public ::testing::Test {
protected:
    // The loader has to be installed before Build, which loads the text resource, and the
    // animation module added before a clip can play. The resolution is fixed because the tap
    // points depend on it.
    void SetUp() override {
        m_Loader = std::make_unique<engine::ContentLoader>(BD_CONTENT_DIR);
        m_Loader->Install();
        app.AddModule<engine::AnimationModule>();
        ASSERT_TRUE(engine::Screen::SetResolution(960, 640));
        Build();
        Frames(1);
    }
    void TearDown() override { m_Loader.reset(); }

    static engine::Texture2D* Texture(const std::string& name) {
        auto t = std::make_unique<engine::Texture2D>(32, 32);
        t->SetName(name);
        return static_cast<engine::Texture2D*>(engine::AssetStore::Adopt(std::move(t)));
    }
    static engine::AnimationClip* Clip(const std::string& name, float length, engine::WrapMode wrap,
                                       bool stepEvent = false) {
        auto clip = std::make_unique<engine::AnimationClip>();
        clip->SetName(name);
        clip->m_Length = length;
        clip->m_WrapMode = wrap;
        // The event calls stepProceed by name, 2 seconds into a 3 second clip, so the step moves
        // on before the clip ends.
        if (stepEvent) {
            engine::AnimationEvent e;
            e.time = kEventTime;
            e.functionName = "stepProceed";
            e.argument = engine::AnimationEventArgument::Int;
            clip->AddEvent(e);
        }
        return static_cast<engine::AnimationClip*>(engine::AssetStore::Adopt(std::move(clip)));
    }
    static engine::Animation* Player(const std::string& name, GameObject* parent,
                                     std::vector<engine::AnimationClip*> clips) {
        GameObject* go = GameObject::Create(name, parent->transform());
        auto* a = go->AddComponent<engine::Animation>();
        // With automatic play off, a clip found playing was started by the programme or the
        // receiver.
        a->m_PlayAutomatically = false;
        for (engine::AnimationClip* c : clips) a->m_Clips.emplace_back(c);
        return a;
    }
    GuiButton* Button(const std::string& name, GameObject* parent, float x) {
        GameObject* go = GameObject::Create(name, parent->transform());
        auto* b = go->AddComponent<GuiButton>();
        b->guiTextureComponent = go->AddComponent<engine::GUITexture>();
        b->upTexture = b->downTexture = b->disableTexture = Texture(name);
        b->buttonRect = engine::Rect(x, 100, 120, 60);
        b->rectAnchor = 4;
        return b;
    }

    void Build() {
        GameObject* root = GameObject::Create("CutScene");
        // Kept inactive while the fields are filled, so the programme starts with its references
        // in place; the last line of Build activates it.
        root->SetActive(false);
        prog = root->AddComponent<CutSceneProgramme1>();
        prog->textRes = engine::Resources::Load<LanguageString>("textres/TextRes");
        GameObject* portrait = GameObject::Create("Portrait", root->transform());
        portrait->AddComponent<engine::GUITexture>();
        prog->protraitRoot = portrait->transform();
        prog->protraitGuiTexture = GameObject::Create("Picture", portrait->transform())->AddComponent<engine::GUITexture>();
        GameObject* dialog = GameObject::Create("Dialog", root->transform());
        prog->dialogRoot = dialog->transform();
        prog->dialogTextLine = GameObject::Create("Text", dialog->transform())->AddComponent<engine::GUIText>();
        prog->dialogTextLine->m_FontSize = 20;
        prog->dialogTextLine->m_Text = kDialogSample;
        GameObject* confirm = GameObject::Create("Confirm", root->transform());
        prog->confirmBackground = confirm->AddComponent<engine::GUITexture>();
        prog->confirmDialogText = GameObject::Create("Text", confirm->transform())->AddComponent<engine::GUIText>();
        prog->confirmDialogText->m_FontSize = 20;
        prog->confirmDialogText->m_Text = kConfirmSample;
        yes = Button("Yes", confirm, -200);
        no = Button("No", confirm, 80);
        prog->confirmYesButton = yes;
        prog->confirmNoButton = no;
        confirm->SetActive(false);  // authored hidden

        hero = Texture("HeroFace");
        mob = Texture("MobFace");
        prog->mainCharProtrait.resRef = hero;
        prog->mobProtrait.resRef = mob;
        // Two clips share the name s2, but the hero's alone carries the event, so one player moves
        // the step on while the others just play.
        engine::AnimationClip* s2 = Clip("s2", 3, engine::WrapMode::Once);
        engine::AnimationClip* heroS2 = Clip("s2", 3, engine::WrapMode::Once, true);
        engine::AnimationClip* idle = Clip("idle1h", 1, engine::WrapMode::Once);
        prog->cameraPivot = Player("CameraPivot", root, {s2});
        prog->mainChar = Player("Hero", root, {idle, heroS2});
        // The receiver sits on the hero's own object, where the clip's events arrive, and passes
        // stepProceed on through cutSceneProgramme.
        auto* receiver = prog->mainChar->gameObject()->AddComponent<CutSceneEvent>();
        receiver->unitAnimComponent = prog->mainChar;
        receiver->cutSceneProgramme = prog;
        // Mob1 gets no s2, so step 2 has a player it must pass over.
        prog->mob1 = Player("Mob1", root, {idle});
        prog->mobOthers = {engine::Ref<engine::Animation>(Player("Mob2", root, {s2}))};
        root->SetActive(true);
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Application::StepFrame(kDt);
    }
    // A finger down and up at a screen point (origin bottom left).
    static void Tap(Vector2 p) {
        // Down and up fall between two frames, and the frames after them let the tap be handled.
        engine::InputDriver::BeginTouch(3, p);
        engine::InputDriver::EndTouch(3, p);
        Frames(3);
    }
    static void TapScreen() { Tap({480, 40}); }
    static void TapButton(const GuiButton* b) {
        const engine::Rect r = GuiButton::transformRect(b->buttonRect, GuiButton::getGUIScale(), b->rectAnchor);
        // GUI rectangles count y from the top and touches from the bottom. On the 640 high screen
        // a rectangle at y 300 with height 60 has its centre at 330, so the touch goes to 310.
        Tap({r.x + r.width / 2, static_cast<float>(engine::Screen::height()) - (r.y + r.height / 2)});
    }
    static void Escape() {
        engine::InputDriver::PressKey(engine::KeyCode::Escape);
        engine::InputDriver::ReleaseKey(engine::KeyCode::Escape);
        Frames(3);
    }
    void RunToStep(int n) {
        // Steps 0 and 2 move on by themselves, by the wait and the clip's event, so frames are
        // enough there; a tap in step 2 would also raise the time scale. The other steps need a
        // tap. The limit of 400 rounds turns a stuck programme into a failed assertion instead of
        // an endless loop.
        for (int i = 0; i < 400 && prog->step < n; ++i) prog->step == 0 || prog->step == 2 ? Frames(1) : TapScreen();
        ASSERT_EQ(prog->step, n);
    }
    // What a widget with that font and sample shows for the text.
    static std::string Wrapped(const char* sample, const std::string& text) {
        auto* probe = GameObject::Create("Probe")->AddComponent<engine::GUIText>();
        probe->m_FontSize = 20;
        // Uses the programme's own wrapping on a widget with the same font size and sample, so the
        // expected text has the same line breaks.
        const std::string shown = DialogMenu::setDialogText(probe, sample, text);
        engine::Object::DestroyImmediate(probe->gameObject());
        return shown;
    }
    // Looks at the whole parent chain: a button whose own flag is on still counts as hidden when
    // the box above it is inactive.
    bool Shown(engine::Component* c) const { return c->gameObject()->activeInHierarchy(); }

    static constexpr double kDt = 0.02;
    static constexpr float kEventTime = 2.0f;
    engine::Application app;
    std::unique_ptr<engine::ContentLoader> m_Loader;
    CutSceneProgramme1* prog = nullptr;
    GuiButton* yes = nullptr;
    GuiButton* no = nullptr;
    engine::Texture2D* hero = nullptr;
    engine::Texture2D* mob = nullptr;
};

TEST_F(CutScene, TheStepTableRunsOnTheRealTimeWaitTapsAndTheClipsEvent) {
    int ends = 0;
    // The handler refers to the local counter, and the raise at step 5 empties the list it sits
    // in.
    CutSceneProgramme::AddCutSceneEndHandler([&] { ++ends; });
    EXPECT_EQ(prog->dialogTestLengthStr, kDialogSample);
    EXPECT_EQ(prog->confirmDialogTestStr, kConfirmSample);
    EXPECT_FALSE(prog->dialogRoot->gameObject()->activeSelf());
    EXPECT_TRUE(prog->mainChar->IsPlaying("idle1h"));  // the receiver loops it from creation

    // Step 0 waits one second of real time, whatever the time scale.
    Time::SetTimeScale(0.25f);
    const float start = prog->stepRealTime;
    // At 0.02 per frame the wait takes about 50 frames; measured in scaled time at 0.25 it would
    // take 200. The small slack absorbs rounding in the summed float time.
    while (Time::realtimeSinceStartup() - start < 1 - 1e-4f) {
        ASSERT_EQ(prog->step, 0);
        Frames(1);
    }
    Frames(1);
    EXPECT_EQ(prog->step, 1);
    Time::SetTimeScale(1);

    struct DialogStep {
        int step;
        engine::Texture2D* portrait;
        int text;  // CutScene index
    };
    // Step 2 has no row because it shows no dialog: it is checked inside the round for step 1,
    // whose tap leads into it, and that round ends with the programme in step 3.
    for (const DialogStep& d : {DialogStep{1, hero, 1}, DialogStep{3, mob, 2}, DialogStep{4, hero, 3}}) {
        SCOPED_TRACE(d.step);
        RunToStep(d.step);
        EXPECT_TRUE(prog->protraitRoot->gameObject()->activeSelf());
        EXPECT_EQ(prog->protraitGuiTexture->m_Texture.Get(), d.portrait);
        EXPECT_TRUE(prog->dialogRoot->gameObject()->activeSelf());
        EXPECT_EQ(prog->dialogTextLine->m_Text,
                  Wrapped(kDialogSample, CutSceneProgramme::Text(TextResGroupEnum::CutScene, d.text)));
        Frames(5);
        EXPECT_EQ(prog->step, d.step);  // only a tap goes on
        TapScreen();
        EXPECT_EQ(prog->step, d.step + 1);
        if (d.step == 3) continue;  // step 4 opens the next line at once
        EXPECT_FALSE(prog->dialogRoot->gameObject()->activeSelf());
        EXPECT_FALSE(prog->protraitRoot->gameObject()->activeSelf());
        if (d.step != 1) continue;

        // Step 2: the players with "s2" play it; a tap fast-forwards until
        // the hero's event moves on, at a fifth of the clip's real time.
        EXPECT_TRUE(prog->cameraPivot->IsPlaying("s2"));
        EXPECT_TRUE(prog->mainChar->IsPlaying("s2"));
        EXPECT_TRUE(prog->mobOthers[0]->IsPlaying("s2"));
        EXPECT_TRUE(prog->mob1->GetState("s2") == nullptr);
        EXPECT_EQ(Time::timeScale(), 1);
        TapScreen();
        EXPECT_EQ(Time::timeScale(), CutSceneProgramme::FAST_FORWARD_TIME_SCALE);
        const float tapped = Time::realtimeSinceStartup();
        // The event lies 2 seconds into the clip, so at five times the speed it comes after 0.4
        // seconds, some 20 frames. The bound of 0.5 seconds below would fail at normal speed, and
        // the limit of 200 frames ends the loop if the event never comes.
        for (int i = 0; i < 200 && prog->step == 2; ++i) Frames(1);
        EXPECT_EQ(prog->step, 3);
        EXPECT_LT(Time::realtimeSinceStartup() - tapped, kEventTime / 5 + 0.1f);
        EXPECT_EQ(Time::timeScale(), 1);  // leaving step 2 gives back the normal scale
    }

    // Step 5: the end box, not paused, without buttons, and the end notice once.
    EXPECT_EQ(prog->step, 5);
    EXPECT_TRUE(prog->confirmDialogVisible);
    EXPECT_TRUE(Shown(prog->confirmBackground.Get()));
    EXPECT_EQ(prog->confirmDialogText->m_Text,
              Wrapped(kConfirmSample, CutSceneProgramme::Text(TextResGroupEnum::Popup, 11)));
    EXPECT_FALSE(Shown(yes));
    EXPECT_FALSE(Shown(no));
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(ends, 1);
    prog->OnCutSceneEnd();
    EXPECT_EQ(ends, 1);  // the handler list was cleared after the raise
}

TEST_F(CutScene, EscapeOpensTheQuitQuestionAndATapBehindItMovesNothing) {
    RunToStep(1);
    Escape();
    ASSERT_TRUE(prog->confirmDialogVisible);
    EXPECT_TRUE(Shown(prog->confirmBackground.Get()));
    EXPECT_EQ(prog->confirmDialogText->m_Text,
              Wrapped(kConfirmSample, CutSceneProgramme::Text(TextResGroupEnum::Popup, 50)));
    EXPECT_TRUE(no->enabled());
    EXPECT_EQ(Time::timeScale(), 0);
    // Without the box this tap would close the first dialog and lead to step 2; the open box has
    // to swallow it.
    TapScreen();
    EXPECT_EQ(prog->step, 1);
    // Its yes quits the game.
    TapButton(yes);
    // Quitting may still be under way or already done after the tap's frames, so either state
    // counts.
    EXPECT_TRUE(engine::Application::isQuitting() || engine::Application::hasQuit());
}

TEST_F(CutScene, TheBoxClosesByYesNoOrEscapeAndGivesBackTheTimeScaleInForce) {
    struct Case {
        const char* name;
        int close;  // 0 yes button, 1 no button, 2 Escape
        const char* called;
    };
    const Case cases[] = {{"yes", 0, "yes"}, {"no", 1, "no"}, {"Escape is no", 2, "no"}};
    RunToStep(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string called;
        // A scale of 5 is neither the paused 0 nor the normal 1, so a box that simply reset the
        // scale to 1 on closing would fail.
        Time::SetTimeScale(5);
        // Both handlers append to one string, so a wrong answer, a missing one and a double call
        // all show: two calls of yes would read yesyes.
        prog->setConfirmDialogVisibleOn("Go on?", true, false, true, [&] { called += "yes"; },
                                        [&] { called += "no"; });
        Frames(1);
        EXPECT_EQ(Time::timeScale(), 0);
        if (c.close == 0) TapButton(yes);
        if (c.close == 1) TapButton(no);
        if (c.close == 2) Escape();
        EXPECT_EQ(called, c.called);
        EXPECT_FALSE(prog->confirmDialogVisible);
        EXPECT_FALSE(Shown(prog->confirmBackground.Get()));
        EXPECT_EQ(Time::timeScale(), 5);
        EXPECT_EQ(prog->step, 1);
        // Another Escape now opens the quit question.
        Escape();
        EXPECT_TRUE(prog->confirmDialogVisible);
        // Closes the quit question without answering it, so the next case starts with no box open.
        prog->setConfirmDialogVisibleOff();
    }
}

TEST_F(CutScene, AStatusCodeOnlySelectsOneOfTheFixedTexts) {
    struct Case {
        const char* code;
        int text;  // Popup index
    };
    // The first five codes have texts of their own; the other three rows, one of them with format
    // marks and a line break around a known code, end at text 3.
    const Case cases[] = {{"-1", 5}, {"-2", 4}, {"-3", 56}, {"-4", 57}, {"-99", 60},
                          {"7", 3},  {"", 3},   {"%s{0}\n-99", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        engine::LogCapture log;
        prog->onCheckGameStatus(false, c.code);
        ASSERT_TRUE(prog->confirmDialogVisible);
        const std::string text = CutSceneProgramme::Text(TextResGroupEnum::Popup, c.text);
        EXPECT_EQ(prog->confirmDialogText->m_Text, Wrapped(kConfirmSample, text));
        EXPECT_FALSE(no->enabled());
        EXPECT_EQ(Time::timeScale(), 0);
        // The code picks a text and goes no further: it may not turn up in the log either.
        for (const engine::LogEntry& e : log.Entries())
            if (*c.code) EXPECT_EQ(e.text.find(c.code), std::string::npos) << e.text;
        // An open box would hold back the next status call, as the pending test below shows.
        prog->setConfirmDialogVisibleOff();
    }
}

TEST_F(CutScene, AStatusCallWhileOneIsPendingIsIgnored) {
    RunToStep(1);
    prog->setConfirmDialogVisibleOn("Busy", true, false, true, nullptr, nullptr);
    prog->onCheckGameStatus(false, "-1");
    prog->onCheckGameStatus(false, "-99");  // ignored: "-1" waits behind the box
    Frames(3);
    EXPECT_EQ(prog->confirmDialogText->m_Text, Wrapped(kConfirmSample, "Busy"));
    // Closing the box lets the waiting call through; the text 5 that follows belongs to -1, which
    // shows that -99 was dropped and did not replace it.
    TapButton(no);
    Frames(1);
    ASSERT_TRUE(prog->confirmDialogVisible);
    EXPECT_EQ(prog->confirmDialogText->m_Text,
              Wrapped(kConfirmSample, CutSceneProgramme::Text(TextResGroupEnum::Popup, 5)));
    // Its yes goes to the re-login scene, which this content lacks: the
    // engine's load error, at the normal time scale.
    engine::LogCapture log;
    TapButton(yes);
    // The status box stops time, and answering it has to release it even though the load fails.
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_GE(log.Count(engine::LogLevel::Error, CutSceneProgramme::RELOGIN_SCENE), 1);
}

// The receiver answers the events a clip can carry: ShowWeapon with an
// int flag and Play with a clip name (stepProceed: the step table's test).
TEST_F(CutScene, TheReceiverAnswersItsClipsEvents) {
    RunToStep(1);
    GameObject* weapon = GameObject::Create("Weapon", prog->mainChar->transform());
    auto* receiver = prog->mainChar->gameObject()->GetComponent<CutSceneEvent>();
    receiver->weapon = weapon->transform();
    auto clip = std::make_unique<engine::AnimationClip>();
    clip->SetName("act");
    clip->m_Length = 1;
    // Reaches the clip through a reference to the unique_ptr, so all events have to be added
    // before Adopt moves the clip away.
    auto event = [&](float at, const char* method, engine::AnimationEventArgument kind, int i, const char* text) {
        engine::AnimationEvent e;
        e.time = at;
        e.functionName = method;
        e.argument = kind;
        e.intParameter = i;
        e.stringParameter = text;
        clip->AddEvent(e);
    };
    event(0.1f, "ShowWeapon", engine::AnimationEventArgument::Int, 0, "");
    event(0.3f, "ShowWeapon", engine::AnimationEventArgument::Int, 1, "");
    event(0.5f, "Play", engine::AnimationEventArgument::String, 0, "s2");
    engine::AnimationClip* act = static_cast<engine::AnimationClip*>(engine::AssetStore::Adopt(std::move(clip)));
    prog->mainChar->AddClip(act, "act");
    ASSERT_TRUE(prog->mainChar->Play("act"));
    const float start = Time::time();
    struct Row {
        float until;  // seconds into the clip
        bool weaponShown;
        bool s2Playing;
    };
    // The check times fall between two events or after the last: 0.2 lies after the hide at 0.1
    // and before the show at 0.3. By 0.6 the Play event at 0.5 has replaced act with s2.
    for (const Row& r : {Row{0.2f, false, false}, Row{0.4f, true, false}, Row{0.6f, true, true}}) {
        SCOPED_TRACE(r.until);
        while (Time::time() - start < r.until) Frames(1);
        EXPECT_EQ(weapon->activeSelf(), r.weaponShown);
        EXPECT_EQ(prog->mainChar->IsPlaying("s2"), r.s2Playing);
        EXPECT_EQ(prog->mainChar->IsPlaying("act"), !r.s2Playing);
    }
}

TEST_F(CutScene, MissingWidgetsAreSkipped) {
    GameObject* root = GameObject::Create("Bare");
    root->SetActive(false);
    // None of its fields are set here, so the steps and the box have to manage without widgets,
    // players or portraits.
    auto* bare = root->AddComponent<CutSceneProgramme1>();
    root->SetActive(true);
    Frames(2);
    for (int i = 0; i < 400 && bare->step < 1; ++i) Frames(1);
    EXPECT_EQ(bare->step, 1);
    // Called directly in place of taps and the clip's event: two calls lead from step 1 to 3, and
    // two more after the box is closed lead to 5.
    bare->startNextStep();
    bare->startNextStep();
    bare->onCheckGameStatus(false, "-2");
    EXPECT_TRUE(bare->confirmDialogVisible);
    bare->setConfirmDialogVisibleOff();
    bare->startNextStep();
    bare->startNextStep();
    EXPECT_EQ(bare->step, 5);
    EXPECT_TRUE(bare->confirmDialogVisible);
}

}  // namespace
