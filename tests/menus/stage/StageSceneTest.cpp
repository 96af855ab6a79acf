// The stage screen of the menu scene as authored, on the content's stage
// and chapter tables: opened from the bottom bar, a stage chosen and
// refused by clicks, and the start's hand-over to the loading scene.

#include "../main/MainMenuFixture.h"
#include "StageFixture.h"

#include "engine/android/AndroidJava.h"
#include "engine/ui/UIDriver.h"
#include "foundation/text/TextResLang.h"
#include "profile/services/FlurryPluginHelper.h"
#include "ui/popups/ConfirmPanel.h"
#include "ui/popups/MenuWalkReport.h"
#include "ui/popups/PopupPanel.h"

namespace menus_test {
namespace {

// The driver takes paths with the leading slash; Find takes them without it, hence the substr(1)
// at its calls.
constexpr const char* kStage = "/2DCanvas/MiddlePanel/StagePanel";
constexpr const char* kReady = "/2DCanvas/MiddlePanel/StagePanel/ReadyPanel";

// Unlike StageFixture this uses the authored scene and the content's own tables, so the ids and
// counts expected below belong to that content.
class StageScene : public MainMenuFixture {
public:
    void SetUp() override {
        // Comes before the base set-up so the unit types are named before any scene is loaded.
        LinkUnitTypes();
        MainMenuFixture::SetUp();
        FlurryPluginHelper::Init("stage-test-key");  // the analytics front records from here on
        // Lines are kept in the order they are reported, which lets tests compare the whole list
        // or just its first entry.
        MenuWalkReport::Listen([this](const std::string& line) { m_Lines.push_back(line); });
    }
    // The profile on the content's tables; `author` sets the rest.
    void Open(const std::function<void(Inventory&)>& author = {}) {
        // The caller's function runs after the tables are set, so it can change or replace them. A
        // failed ASSERT leaves Open early with m_Panel not set.
        MakeProfile([&](Inventory& inv) {
            inv.stageInfoRes = engine::Ref<StageInfoRes>(engine::Resources::Load<StageInfoRes>("Data/StageInfoRes"));
            inv.chapterInfoRes = engine::Ref<ChapterInfoRes>(engine::Resources::Load<ChapterInfoRes>("Data/ChapterInfoRes"));
            if (author) author(inv);
        });
        LoadMenuReady();
        // The click has to wait until the fade is gone or switched off, since it goes through the
        // interface like a real press. A missing fade object counts as gone.
        ASSERT_GE(FramesUntil([] {
                      const engine::GameObject* fade = engine::UIDriver::Find("/2DCanvas/FadeOut");
                      return !fade || !fade->activeInHierarchy();
                  }),
                  0);
        const engine::UIPressResult press = engine::UIDriver::Click("/2DCanvas/BotBar/StageButton");
        ASSERT_TRUE(press.ok) << press.error;
        // Waits for both conditions: the panel must be the one showing and must also be ready.
        ASSERT_GE(FramesUntil([&] {
                      return NameOf(m_Middle->ShowingPanel()) == "StagePanel" && Ready(m_Middle->ShowingPanel());
                  }),
                  0);
        m_Panel = Find<UIStagePanel>(std::string(kStage).substr(1));
        ASSERT_NE(m_Panel, nullptr);
    }
    UIStageReadyPanel* ReadyPanel() const { return m_Panel->m_StageReadyPanel.Get(); }
    // Mode 0 gives the normal buttons and 1 the hard ones, for the first chapter. The list is a
    // copy, but its references point to the live buttons.
    std::vector<engine::Ref<UIStageBtn>> Buttons(int mode) const { return m_Panel->m_ChapterList.at(0)->Buttons(mode); }
    // Buttons are made at run time and have no authored path, so the path is put together by
    // walking up to the root and adding each parent's name in front.
    static std::string Path(UIStageBtn* b) {
        std::string path;
        for (engine::Transform* t = b->transform(); t; t = t->parent()) path = "/" + t->gameObject()->GetName() + path;
        return path;
    }
    // Empty when there is no popup panel, no confirm panel, none on display or no text field. A
    // test must therefore check that the text it expects is not empty, or a missing popup would
    // pass.
    std::string Confirmed() {
        ConfirmPanel* confirm = PopupPanel::Instance() ? PopupPanel::Instance()->GetConfirmPanel() : nullptr;
        return confirm && confirm->IsDisplay() && confirm->m_Text ? confirm->m_Text->text() : "";
    }

    UIStagePanel* m_Panel = nullptr;
    std::vector<std::string> m_Lines;
};

TEST_F(StageScene, TheSampleChapterHasItsPageAndAClickOpensTheReadyPanelOfItsFirstStage) {
    // With no party at all, the screen and its ready panel still have to open.
    Open([](Inventory& inv) { inv.partyGroupArray.clear(); });
    ASSERT_EQ(m_Panel->m_ChapterList.size(), 1u);
    UIStageChapterPanel* page = m_Panel->m_ChapterList[0].Get();
    EXPECT_EQ(page->m_StageName->text(), TextResLang::get(TextResGroupEnum::Chapter, 1));
    // The comparison above would also hold if both sides were empty, so the text is checked on its
    // own.
    EXPECT_FALSE(page->m_StageName->text().empty());
    ASSERT_EQ(Buttons(0).size(), 3u);
    EXPECT_EQ(Buttons(1).size(), 2u);
    EXPECT_TRUE(page->m_HasHardMode);
    // The effect belongs to the page's last position. The third normal button reaches it; the hard
    // list ends at two buttons and does not.
    EXPECT_TRUE(StageFixture::HasBossFx(page, Buttons(0)[2].Get()));
    EXPECT_FALSE(StageFixture::HasBossFx(page, Buttons(1)[1].Get()));
    EXPECT_EQ(Buttons(0)[0]->m_StageNumber->text(), "1 - 1");

    // The second stage needs the first won: its reason shows in the bubble.
    ASSERT_TRUE(engine::UIDriver::Click(Path(Buttons(0)[1].Get())).ok);
    Step();
    EXPECT_TRUE(page->m_StageHintsPanel->activeSelf());
    EXPECT_EQ(page->m_StageHintsText->text(), TextResLang::get(TextResGroupEnum::Popup, UIStageBtn::RefusedStageText));
    // A refused click shows the hint and leaves the ready panel closed.
    EXPECT_FALSE(ReadyPanel()->gameObject()->activeSelf());

    ASSERT_TRUE(engine::UIDriver::Click(Path(Buttons(0)[0].Get())).ok);
    Step();
    ASSERT_TRUE(m_Inv->battleStageInfo);
    EXPECT_EQ(m_Inv->battleStageInfo->stageId, 601);
    EXPECT_TRUE(ReadyPanel()->gameObject()->activeInHierarchy());
    // Exactly one line: the refused click before it reported no panel.
    EXPECT_EQ(m_Lines, std::vector<std::string>{"panel: StageReadyPanel 601"});
    EXPECT_EQ(ReadyPanel()->m_StageName->text(), m_Inv->battleStageInfo->DisplayName());
    EXPECT_EQ(ReadyPanel()->m_RewardExp->text(), std::to_string(m_Inv->battleStageInfo->rewardExp));
}

// The menu is loaded anew after every battle: the screen comes back on the
// chapter and mode it showed, with its pages built again.
TEST_F(StageScene, TheShownModeOutlastsAReloadOfTheMenu) {
    Open();
    ASSERT_TRUE(engine::UIDriver::Click(std::string(kStage) + "/HardMode").ok);
    Step();
    // Kept for a pointer comparison after the reload; it is not read again once its scene has been
    // replaced.
    UIStageChapterPanel* before = m_Panel->m_ChapterList.at(0).Get();
    EXPECT_TRUE(before->m_StageBtnHardGroup->activeSelf());
    LoadMenuReady();
    // Shown directly rather than by a click, because this test is about what the screen remembers,
    // not how it is reached.
    m_Middle->ShowPanel(Screen("StagePanel"));
    ASSERT_GE(FramesUntil([&] { return NameOf(m_Middle->ShowingPanel()) == "StagePanel" && Ready(m_Middle->ShowingPanel()); }), 0);
    // The old pointer belongs to the replaced scene, so the panel is looked up again.
    m_Panel = Find<UIStagePanel>(std::string(kStage).substr(1));
    UIStageChapterPanel* after = m_Panel->m_ChapterList.at(0).Get();
    EXPECT_NE(after, before);
    // The mode is a static of the panel class, so it outlives the panel object, and the new pages
    // are set from it.
    EXPECT_EQ(*UIStagePanel::m_ShowingHardMode, 1);
    EXPECT_TRUE(after->m_StageBtnHardGroup->activeSelf());
    EXPECT_FALSE(after->m_StageBtnEasyGroup->activeSelf());
    EXPECT_EQ(m_Panel->m_StarBox->m_HardMode, 1);
}

TEST_F(StageScene, StartRefusalsShowTheirPopupTexts) {
    Open();
    struct Case {
        int stageId;
        const char* why;
        int text;
    };
    const Case cases[] = {
        {602, "required stage not won", UIStageReadyPanel::RefusedRequirementText},
        {611, "king level too low", UIStageReadyPanel::RefusedKingLevelText},
        {605, "one-time stage already won", UIStageReadyPanel::RefusedOtherText},
    };
    m_Inv->updateStageProgress(std::make_shared<StageProgress>());
    // 605 needs a win for its own refusal. 601 and 604 are won too, so that the cases reach the
    // reason they name.
    for (int won : {601, 604, 605}) {
        auto p = std::make_shared<StageProgress>();
        p->stageId = won;
        p->winCount = 1;
        m_Inv->updateStageProgress(p);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        StageInfo* stage = m_Inv->stageInfoRes->getStage(c.stageId);
        // Only the 602 case wants 601 unwon. Setting the count on each turn keeps the cases
        // independent of their order.
        if (c.stageId == 602) m_Inv->getStageProcess(601)->winCount = 0;
        else m_Inv->getStageProcess(601)->winCount = 1;
        // ShowStage opens the panel without checking requirements; a click on a locked button
        // would stop before the start button could refuse.
        m_Panel->ShowStage(stage);
        Step();
        ASSERT_TRUE(engine::UIDriver::Click(std::string(kReady) + "/StartButton").ok);
        Step(2);
        const std::string want = TextResLang::get(TextResGroupEnum::Popup, c.text);
        EXPECT_FALSE(want.empty());
        EXPECT_EQ(Confirmed(), want);
        // A refused start must not leave the menu scene.
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), kScene);
        // Closed before the next case, or that case could read this one's text.
        PopupPanel::Instance()->GetConfirmPanel()->Hide();
        Step(2);
    }
}

TEST_F(StageScene, StartHandsTheStageOverToTheLoadingScene) {
    Open();
    // The same id has to come back in the hand-over line at the end.
    m_Inv->getCurrentPartyGroup()->m_LeaderCharUniqueId = std::string("10000");
    // Filled in beforehand so that the start can be seen to clear it.
    m_Inv->battleEndLevelName = std::string("Elsewhere");
    ASSERT_TRUE(engine::UIDriver::Click(Path(Buttons(0)[0].Get())).ok);
    Step();
    ASSERT_TRUE(engine::UIDriver::Click(std::string(kReady) + "/StartButton").ok);
    Step(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), UIStageReadyPanel::LoadingSceneName);
    ASSERT_TRUE(m_Inv->battleStageInfo);
    EXPECT_EQ(m_Inv->battleStageInfo->stageId, 601);
    EXPECT_FALSE(m_Inv->battleEndLevelName);
    int events = 0;
    // Other calls and events may be recorded as well, so only logEvent calls naming StartStage are
    // counted, and there must be exactly one.
    for (const auto& call : engine::AndroidBridge::CallsOf("com.flurry.android.FlurryAgent"))
        if (call.method == "logEvent") {
            const std::string d = engine::AndroidBridge::Describe(call);
            if (d.find("\"StartStage\"") == std::string::npos) continue;
            ++events;
            EXPECT_NE(d.find("{StageId=601, StageType=Normal}"), std::string::npos) << d;
        }
    EXPECT_EQ(events, 1);
    // The loading scene picks the stage's scene and says what it hands over.
    const std::string handover = "handover: stage 601 scene " + m_Inv->battleStageInfo->levelName + " party " +
                                 std::to_string(m_Inv->selectedPartyIndex()) + " leader 10000";
    // The line is reported by the loading scene some frames after the switch, so the test polls
    // the collected lines for it.
    EXPECT_GE(FramesUntil([&] { return std::find(m_Lines.begin(), m_Lines.end(), handover) != m_Lines.end(); }), 0);
    // The ready panel's report stays first, ahead of the hand-over.
    EXPECT_EQ(m_Lines.front(), "panel: StageReadyPanel 601");
}

}  // namespace
}  // namespace menus_test
