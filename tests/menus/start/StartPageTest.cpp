// The start page of the content pack: its logo phase per build target and
// server state, the user agreement driven by clicks, the choice of the first
// battle, the back key and a page whose optional objects are missing.

#include "StartFixture.h"

#include "engine/core/app/Log.h"
#include "engine/ui/UIDriver.h"
#include "foundation/text/TextResLang.h"
#include "menus/popups/AgreementPanel.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/pavik/PavikPluginMsgManager.h"
#include "ui/popups/ConfirmPanel.h"
#include "ui/popups/CopyrightPanel.h"
#include "ui/popups/PopupPanel.h"

namespace menus_test {
namespace {

using engine::UIDriver;
using Target = GameConfig::BuildTarget;

constexpr const char* kStart = "/Canvas/StartButton";
constexpr const char* kAccept = "/Canvas/Popups/AgreementPanel/MainPage/Accept";
constexpr const char* kTick = "/Canvas/Popups/AgreementPanel/MainPage/TickBox";
constexpr const char* kClose = "/Canvas/Popups/AgreementPanel/MainPage/Close";
constexpr const char* kConfirmSingle = "/Canvas/Popups/ConfirmPanel/Single";

bool Shown(const engine::Ref<engine::Image>& image) { return image && image->gameObject()->activeSelf(); }

class StartPageTest : public StartFixture {
protected:
    static PopupPanel* Hub() { return PopupPanel::Instance(); }
    static bool AgreementShown() { return Hub() && Hub()->GetAgreementPanel()->IsDisplay(); }
    static bool ConfirmShown() { return Hub() && Hub()->GetConfirmPanel()->IsDisplay(); }
    // The StartStage events logged so far.
    static std::vector<std::string> StartStageEvents() {
        std::vector<std::string> out;
        for (const std::string& e : FlurryEvents())
            if (e.find("\"StartStage\"") != std::string::npos) out.push_back(e);
        return out;
    }

    // A page of a new profile, ready for start (the logo phase waited out).
    UISceneStartPage* ReadyPage(const std::function<void(UISceneStartPage&)>& author = {}) {
        UISceneStartPage* page = LoadStartPage(author);
        EXPECT_TRUE(StepUntil([page] { return page->m_CanStart; }, 3.0));
        return page;
    }
    static void Click(const char* path) {
        const engine::UIPressResult r = UIDriver::Click(path);
        ASSERT_TRUE(r.ok) << path << ": " << r.error;
        ASSERT_EQ(r.clickedPath, path);
    }
};

TEST_F(StartPageTest, TheLogoPhaseTakesItsBranchByServerDataAndBuildTarget) {
    struct Case {
        const char* branch;
        Target target;
        bool serverData;
        bool hintsPopup;  // the server's switch of the notice popup
        bool hints;       // the hints picture and caption were shown
        bool copyright;   // the copyright notice opened
        bool orbi;        // the channel login button is shown once ready
        double readyAt;   // seconds after the first frame the start button works
    };
    const Case cases[] = {
        {"a", Target::PAVIK_DEFAULT, false, false, true, false, false, 2.5},
        {"b by the channel-4 build", Target::PAVIK_CHANNEL_4, false, false, false, true, false, 0.5},
        {"b by the server's switch", Target::PAVIK_CHANNEL_64, true, true, false, true, false, 0.5},
        {"c", Target::PAVIK_CHANNEL_64, true, false, true, false, true, 2.5},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.branch);
        if (!first) Start();
        first = false;
        GameConfig::GameBuildTarget = c.target;
        engine::LogCapture log;
        UISceneStartPage* page =
            LoadStartPage([&c](UISceneStartPage&) { 
            ConnectionManager::Instance()->loadServerDataOk = c.serverData;
            ConnectionManager::Instance()->enableHintsPopup = c.hintsPopup;
        });
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(Shown(page->m_LogoImage));
        EXPECT_FALSE(Shown(page->m_FadeInImage));
        EXPECT_FALSE(page->m_StartOrbi->gameObject()->activeSelf());
        EXPECT_EQ(page->m_VersionNumber->text(), GameConfig::ClientVersionNumber);
        const float begun = engine::Time::time();
        bool hints = false;
        while (!page->m_CanStart && engine::Time::time() - begun < 4.0f) {
            Step();
            hints = hints || (Shown(page->m_HintsImage) && Shown(page->m_HintsText));
            if (Shown(page->m_HintsImage)) EXPECT_FALSE(Shown(page->m_LogoImage)) << "the hints stand in for the logo";
        }
        ASSERT_TRUE(page->m_CanStart);
        EXPECT_NEAR(engine::Time::time() - begun, c.readyAt, 0.05);
        Step(3);
        EXPECT_EQ(hints, c.hints);
        EXPECT_EQ(Hub()->GetCopyrightPanel()->IsDisplay(), c.copyright);
        EXPECT_EQ(page->m_StartOrbi->gameObject()->activeSelf(), c.orbi);
        EXPECT_FALSE(Shown(page->m_LogoImage) || Shown(page->m_HintsImage) || Shown(page->m_HintsText));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    }
}

// A press before the logo phase ends is dropped; a press during the fade
// does nothing more: the first battle is chosen once.
TEST_F(StartPageTest, APressBeforeTheLogoPhaseEndsOrDuringTheFadeIsDropped) {
    UISceneStartPage* page = LoadStartPage([](UISceneStartPage& p) { p.m_TutorStage = TutorStage(); });
    Profile()->m_agreementRead = true;
    StepSeconds(0.2);
    Click(kStart);
    ASSERT_TRUE(StepUntil([page] { return page->m_CanStart; }, 3.0));
    StepSeconds(3.0);
    EXPECT_EQ(ActiveScene(), "StartPageScene") << "the early press is not remembered";
    EXPECT_FALSE(page->m_FadeInImage->gameObject()->activeSelf());

    Click(kStart);
    EXPECT_FALSE(page->m_CanStart);
    EXPECT_TRUE(page->opening->IsPlaying("Opening_End"));
    StepSeconds(1.4);
    ASSERT_TRUE(page->m_FadeInImage->gameObject()->activeSelf()) << "the fade begins after 1.3 s";
    // The fade covers the button; its handler is pressed all the same.
    EXPECT_TRUE(UIDriver::InvokeClick(kStart));
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == kLoading; }, 2.0));
    EXPECT_EQ(StartStageEvents().size(), 1u) << "one start, one StartStage event";
}

// The agreement of a new profile: Close leaves the page ready, Accept with
// the box unticked asks Popup 97 and shows the agreement again after OK,
// Accept ticked records and saves the acceptance and starts.
TEST_F(StartPageTest, TheAgreementIsAcceptedOnlyTicked) {
    struct Case {
        const char* name;
        std::vector<const char*> clicks;  // after the start button
        bool agreementAfter;              // the agreement is shown at the end
        bool confirmAfter;                // the Popup 97 confirmation is shown at the end
        bool accepted;                    // the profile records the acceptance and starts
    };
    const Case cases[] = {
        {"close", {kClose}, false, false, false},
        {"accept unticked", {kAccept}, false, true, false},
        {"accept unticked, then OK", {kAccept, kConfirmSingle}, true, false, false},
        {"accept ticked", {kTick, kAccept}, false, false, true},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) {
            Start();
            std::filesystem::remove_all(m_Data);
        }
        first = false;
        UISceneStartPage* page = ReadyPage([](UISceneStartPage& p) { p.m_TutorStage = TutorStage(); });
        ASSERT_FALSE(Profile()->m_agreementRead);
        Click(kStart);
        ASSERT_TRUE(AgreementShown());
        AgreementPanel* agreement = Hub()->GetAgreementPanel();
        EXPECT_TRUE(agreement->MainPage->activeSelf());
        EXPECT_FALSE(agreement->AgreementPage->activeSelf() || agreement->PrivacyPage->activeSelf());
        for (const char* path : c.clicks) Click(path);
        EXPECT_EQ(AgreementShown(), c.agreementAfter);
        if (c.agreementAfter) EXPECT_TRUE(agreement->MainPage->activeSelf()) << "shown again as it was";
        EXPECT_EQ(ConfirmShown(), c.confirmAfter);
        if (c.confirmAfter)
            EXPECT_EQ(Hub()->GetConfirmPanel()->m_Text->text(), TextResLang::get(TextResGroupEnum::Popup, 97));
        EXPECT_EQ(Profile()->m_agreementRead, c.accepted);
        if (!c.accepted) {
            StepSeconds(3.0);
            EXPECT_EQ(ActiveScene(), "StartPageScene");
            EXPECT_TRUE(page->m_CanStart) << "the start button works again";
            continue;
        }
        EXPECT_TRUE(StepUntil([] { return ActiveScene() == kLoading; }, 3.0));
        EXPECT_EQ(Profile()->battleStageInfo.Get(), TutorStage()) << "lesson 0 is not done: the tutorial battle";
        const std::vector<std::string> events = StartStageEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_NE(events[0].find("\"StartStage\", {StageId=601, StageType=Normal}"), std::string::npos) << events[0];

        // The acceptance was saved: the next run starts without asking.
        Start();
        ReadyPage();
        EXPECT_TRUE(Profile()->m_agreementRead);
        Click(kStart);
        EXPECT_FALSE(AgreementShown());
        EXPECT_TRUE(StepUntil([] { return ActiveScene() == kLoading; }, 3.0));
    }
}

TEST_F(StartPageTest, TheAgreementsLinksShowOnePageAtATime) {
    ReadyPage();
    Click(kStart);
    AgreementPanel* agreement = Hub()->GetAgreementPanel();
    const auto pages = [agreement] {
        return std::vector<bool>{agreement->MainPage->activeSelf(), agreement->AgreementPage->activeSelf(),
                                 agreement->PrivacyPage->activeSelf()};
    };
    Click("/Canvas/Popups/AgreementPanel/MainPage/AgreementLink");
    EXPECT_EQ(pages(), (std::vector<bool>{false, true, false}));
    Click("/Canvas/Popups/AgreementPanel/AgreementPage/Back");
    EXPECT_EQ(pages(), (std::vector<bool>{true, false, false}));
    Click("/Canvas/Popups/AgreementPanel/MainPage/PrivacyLink");
    EXPECT_EQ(pages(), (std::vector<bool>{false, false, true}));
    Click("/Canvas/Popups/AgreementPanel/PrivacyPage/Back");
    EXPECT_EQ(pages(), (std::vector<bool>{true, false, false}));
}

// Accepting while the logo phase still runs records the acceptance without
// starting; the next press starts.
TEST_F(StartPageTest, AnAgreementAcceptedEarlyStartsAtTheNextPress) {
    UISceneStartPage* page = LoadStartPage();
    StepSeconds(0.2);
    Click(kStart);
    ASSERT_TRUE(AgreementShown());
    Click(kTick);
    Click(kAccept);
    EXPECT_TRUE(Profile()->m_agreementRead);
    ASSERT_TRUE(StepUntil([page] { return page->m_CanStart; }, 3.0));
    StepSeconds(3.0);
    EXPECT_EQ(ActiveScene(), "StartPageScene");
    Click(kStart);
    EXPECT_TRUE(StepUntil([] { return ActiveScene() == kLoading; }, 3.0));
}

// The first battle: the tutorial stage while lesson 0 is not done and a
// stage is configured; else the battle stage stays as it was.
TEST_F(StartPageTest, TheTutorialStageBecomesTheBattleStageUntilLessonZeroIsDone) {
    struct Case {
        bool lessonZeroDone;
        bool tutorStage;
        bool becomesBattleStage;
    };
    const Case cases[] = {{false, true, true}, {true, true, false}, {false, false, false}};
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lesson 0 done " << c.lessonZeroDone << ", stage " << c.tutorStage);
        if (!first) Start();
        first = false;
        ReadyPage([&c](UISceneStartPage& p) {
            if (c.tutorStage) p.m_TutorStage = TutorStage();
        });
        Profile()->m_agreementRead = true;
        Profile()->tutorFlags[0] = c.lessonZeroDone ? 1 : 0;
        Click(kStart);
        ASSERT_TRUE(StepUntil([] { return ActiveScene() == kLoading; }, 3.0));
        EXPECT_EQ(Profile()->battleStageInfo.Get(), c.becomesBattleStage ? TutorStage() : nullptr);
        EXPECT_EQ(StartStageEvents().size(), c.becomesBattleStage ? 1u : 0u);
        const std::string next = c.becomesBattleStage ? TutorStage()->levelName : kMainMenu;
        EXPECT_TRUE(StepUntil([&next] { return ActiveScene() == next; }, 3.0)) << "the loading scene goes on to " << next;
    }
}

TEST_F(StartPageTest, TheBackKeyAsksToQuitAndOkQuits) {
    for (const char* button : {"Cancel", "Ok"}) {
        SCOPED_TRACE(button);
        ReadyPage();
        engine::Application::PressBackKey();
        Step();
        ASSERT_TRUE(ConfirmShown());
        EXPECT_EQ(Hub()->GetConfirmPanel()->m_Text->text(), TextResLang::get(TextResGroupEnum::Popup, 9));
        Click((std::string("/Canvas/Popups/ConfirmPanel/") + button).c_str());
        const bool quit = std::string(button) == "Ok";
        EXPECT_EQ(engine::Application::isQuitting() || engine::Application::hasQuit(), quit);
        if (!quit) Start();
    }
}

// The publisher SDK's channel login starts as the start button does (the
// agreement first on a new profile); the closed bind-account view starts
// whatever it reports. The page hears both only while it lives.
TEST_F(StartPageTest, TheSdksLoginAndBindViewStartThePageWhileItLives) {
    UISceneStartPage* page = ReadyPage();
    PavikPluginMsgManager::onLoginOrbiOKEvent->Invoke("channel-user");
    EXPECT_TRUE(AgreementShown()) << "a new profile is asked first";
    Click(kClose);
    EXPECT_TRUE(page->m_CanStart);

    page->TryBinAccount();  // no server switch: starts at once
    EXPECT_FALSE(page->m_CanStart);
    page->m_CanStart = true;
    PavikPluginMsgManager::OnBindAccountViewEvent->Invoke(false);
    EXPECT_FALSE(page->m_CanStart) << "the view's result does not matter";

    // With the server's switch on, the SDK's view opens and its close starts.
    page->m_CanStart = true;
    ConnectionManager::Instance()->BindAccountButtonData->EnableBindButton = 1;
    page->TryBinAccount();
    EXPECT_TRUE(page->m_CanStart) << "waits for the view";
    const auto views = [] {
        int n = 0;
        for (const auto& call : engine::AndroidBridge::CallsOf(engine::PavikSdkStandIn::ClassName))
            n += call.method == "showBindAccountView";
        return n;
    };
    EXPECT_EQ(views(), 1);
    EXPECT_TRUE(StepUntil([page] { return !page->m_CanStart; }, 1.0)) << "the view's close starts";
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == kLoading; }, 3.0));

    EXPECT_TRUE(PavikPluginMsgManager::onLoginOrbiOKEvent->Empty());
    EXPECT_TRUE(PavikPluginMsgManager::OnBindAccountViewEvent->Empty());
}

// The developer's start: tutorial flags 0 to 9 set, the loading scene at once.
TEST_F(StartPageTest, TheDebugStartSetsTheFirstTenTutorialFlagsAndLoadsAtOnce) {
    UISceneStartPage* page = LoadStartPage();
    page->DebugStartGame();
    Step();
    EXPECT_EQ(ActiveScene(), kLoading);
    const std::vector<uint8_t>& flags = Profile()->tutorFlags;
    for (size_t i = 0; i < flags.size(); ++i) EXPECT_EQ(flags[i], i < 10 ? 1 : 0) << i;
}

// The developer's start changes the profile: the next run over the data
// folder reads the ten flags back, though nothing else changed since the
// new profile's first save.
TEST_F(StartPageTest, TheDebugStartsFlagsReachTheSaveFile) {
    UISceneStartPage* page = LoadStartPage();
    Step(3);
    ASSERT_FALSE(Profile()->IsDirty()) << "the new profile is saved";
    page->DebugStartGame();
    Step(3);
    ASSERT_EQ(ActiveScene(), kLoading);
    Start();
    LoadStartPage();
    ASSERT_NE(Profile(), nullptr);
    const std::vector<uint8_t>& flags = Profile()->tutorFlags;
    ASSERT_GE(flags.size(), 10u);
    for (size_t i = 0; i < flags.size(); ++i) EXPECT_EQ(flags[i], i < 10 ? 1 : 0) << i;
}

// Every object the page shows or hides may be missing: the page runs its
// phases and starts without them (the 2 s start, no fade), logging nothing.
TEST_F(StartPageTest, APageWithoutItsOptionalObjectsStartsWithoutAFade) {
    GameConfig::GameBuildTarget = Target::PAVIK_CHANNEL_64;
    engine::LogCapture log;
    UISceneStartPage* page = ReadyPage([](UISceneStartPage& p) {
        const engine::Component* parts[] = {p.opening.Get(),      p.opening_ring.Get(),  p.m_FadeInImage.Get(),
                                            p.m_LogoImage.Get(),  p.m_HintsImage.Get(),  p.m_HintsText.Get(),
                                            p.m_VersionNumber.Get(), p.m_StartOrbi.Get()};
        for (const engine::Component* part : parts) engine::Object::DestroyImmediate(part->gameObject());
    });
    ASSERT_NE(page, nullptr);
    Profile()->m_agreementRead = true;
    Click(kStart);
    StepSeconds(1.9);
    EXPECT_EQ(ActiveScene(), "StartPageScene");
    EXPECT_TRUE(StepUntil([] { return ActiveScene() == kLoading; }, 0.2)) << "2 s after the press";
    EXPECT_EQ(Profile()->battleStageInfo.Get(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

}  // namespace
}  // namespace menus_test
