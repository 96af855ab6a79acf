// The stage screen's pages and buttons: the boss effect and the capacity
// error, hard mode without hard buttons, the furthest playable stage, the
// next-stage marker and the refusal texts of locked buttons.

#include "StageFixture.h"

#include "foundation/text/TextResLang.h"

namespace menus_test {
namespace {

// Adds a whole screen to the fixture's parts, for tests that go beyond a single page.
class StageSelect : public StageFixture {
public:
    // The screen over the tables built so far, with one page template of
    // `positions` positions and a star box; inactive until Open.
    UIStagePanel* Screen(int positions) {
        // Fill the tables before calling this, since the pages are built from them. The screen is
        // wired while switched off, then activated and run for a step, so it comes back active
        // with its chapter list ready.
        engine::GameObject* go = Rect("StageScreen", nullptr);
        go->SetActive(false);
        auto* screen = go->AddComponent<UIStagePanel>();
        screen->m_ChapterGroupTemplates.emplace_back(PageTemplate(positions));
        screen->m_ChapterPanelParent = engine::Ref<engine::GameObject>(Rect("Pages", go));
        screen->m_PrevChapterBtn = engine::Ref<engine::GameObject>(Rect("Prev", go));
        screen->m_NextChapterBtn = engine::Ref<engine::GameObject>(Rect("Next", go));
        screen->m_StarBox = engine::Ref<UIStageStarReward>(StarBox());
        UIStageReadyPanel* ready = ReadyPanel();
        // As a child of the screen, the ready panel leaves the active hierarchy whenever the
        // screen is switched off. The star box stays a root object.
        ready->transform()->SetParent(go->transform());
        screen->m_StageReadyPanel = engine::Ref<UIStageReadyPanel>(ready);
        go->SetActive(true);
        Step();
        return screen;
    }
};

TEST_F(StageSelect, TheBossEffectGoesToTheButtonOfTheLastPositionAndStagesPastItAreErrors) {
    struct Case {
        int stages;
        int positions;
        int errors;
    };
    // Three stages leave the fourth position empty, so no button gets the effect. Four fill it
    // exactly. Six leave two over, and each of those logs one error.
    for (const Case c : {Case{3, 4, 0}, Case{4, 4, 0}, Case{6, 4, 2}}) {
        SCOPED_TRACE(std::to_string(c.stages) + " stages at " + std::to_string(c.positions) + " positions");
        // Chapters become 404, 405 and 407, with stages from 631, 641 and 661, so the cases never
        // share a table slot.
        const int chapter = 401 + c.stages;
        // Must exist before the page is made, because the errors are logged while the page is
        // being filled.
        engine::LogCapture log;
        UIStageChapterPanel* page = Page(PlainChapter(chapter, 1, 601 + 10 * c.stages, c.stages), c.positions);
        const auto& buttons = page->Buttons(0);
        ASSERT_EQ(int(buttons.size()), std::min(c.stages, c.positions));
        for (size_t i = 0; i < buttons.size(); ++i) {
            // Last means the last position, not the last button: with three buttons at four
            // positions this is false for all of them.
            const bool last = int(i) + 1 == c.positions;
            EXPECT_EQ(HasBossFx(page, buttons[i].Get()), last) << "button " << i;
            const engine::Vector3& at = buttons[i]->transform()->localPosition();
            EXPECT_EQ(at.x, page->m_StagePositionArray[i].x);
            EXPECT_EQ(at.y, page->m_StagePositionArray[i].y);
        }
        const std::string line = "Chapter " + std::to_string(chapter) + " hardMode 0 contain too many stage " +
                                 std::to_string(c.stages);
        // The message gives the total number of stages, so the two errors of the third case have
        // the same text and count as 2.
        EXPECT_EQ(log.Count(engine::LogLevel::Error, line), c.errors);
    }
}

TEST_F(StageSelect, HardModeWithoutHardButtonsShowsTheNormalOnesWhileTheStarBoxCountsHard) {
    // Chapter 401 has both modes and 402 only the normal one, so one screen covers both outcomes.
    ChapterInfo* both = PlainChapter(401, 1, 601, 2);
    Group(both, 1, {Stage(611, 1, 1, 1), Stage(612, 1, 2, 1)});
    PlainChapter(402, 2, 621, 2);  // normal only
    UIStagePanel* screen = Screen(5);
    ASSERT_EQ(screen->m_ChapterList.size(), 2u);
    // Switched once, before the loop: the hard mode has to hold while the pages change.
    screen->SwitchToHardMode();
    for (int index : {0, 1}) {
        SCOPED_TRACE("page " + std::to_string(index));
        *UIStagePanel::m_ShowingIndex = index;
        // The shown index is static and was written directly above, so the screen must be told to
        // read it again.
        screen->ReloadDisplay();
        UIStageChapterPanel* page = screen->m_ChapterList[size_t(index)].Get();
        EXPECT_TRUE(page->gameObject()->activeSelf());
        EXPECT_FALSE(screen->m_ChapterList[size_t(1 - index)]->gameObject()->activeSelf());
        EXPECT_EQ(page->m_HasHardMode, index == 0);
        EXPECT_EQ(page->m_StageBtnHardGroup->activeSelf(), index == 0);
        // Page 1 falls back to its normal buttons, but only in what it shows: the star box below
        // still counts mode 1.
        EXPECT_EQ(page->m_StageBtnEasyGroup->activeSelf(), index == 1);
        EXPECT_EQ(screen->m_StarBox->m_HardMode, 1);
        EXPECT_EQ(screen->m_StarBox->m_ChapterId, 401 + index);
        // The first page has no way back and the last no way on, so with two pages exactly one of
        // the arrows shows.
        EXPECT_EQ(screen->m_PrevChapterBtn->activeSelf(), index > 0);
        EXPECT_EQ(screen->m_NextChapterBtn->activeSelf(), index < 1);
    }
}

TEST_F(StageSelect, TheFurthestPlayableStageFallsBackToNormalModeAndTiesGoToTheTableOrder) {
    struct Case {
        const char* name;
        int hardShown;
        bool hardPlayable;
        bool tie;
        int expected;  // stage id
        int mode;      // shown mode after
    };
    // In the first case 611 is out of reach, so the search moves to normal mode and takes 624,
    // number 4 of chapter 2. In the second 611 wins although 624 lies in a later chapter, because
    // the shown mode is searched first.
    const Case cases[] = {
        {"hard without a playable hard stage", 1, false, false, 624, 0},
        {"hard with one", 1, true, false, 611, 1},
        {"normal, a tie of chapter and number", 0, false, true, 602, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case new tables and a new profile. The calls stay paired, as the framework's
        // own TearDown ends the last SetUp.
        TearDown();
        SetUp();
        ChapterInfo* one = PlainChapter(401, 1, 601, 5);
        PlainChapter(402, 2, 621, 4);
        StageInfo* hard = Stage(611, 1, 1, 1);
        // The requirement is set before the screen exists, so nothing can see the stage as
        // playable first.
        if (!c.hardPlayable) hard->reqKingLevel = 99;
        Group(one, 1, {hard});
        if (c.tie) {
            // Cutting the table removes 604, 605, chapter 2's stages and 611 from the search,
            // which leaves the tied pair at the top.
            m_Stages->stageInfoArray.resize(3);  // 601..603 only
            m_Stages->stageInfoArray[1]->chapterStageNumber = 3;
            // 602 and 603 are both stage 3 of chapter 1; 602 comes first.
        }
        UIStagePanel* screen = Screen(6);
        *UIStagePanel::m_ShowingHardMode = c.hardShown;
        screen->CheckLatestStage();
        ASSERT_TRUE(m_Inv->battleStageInfo);
        EXPECT_EQ(m_Inv->battleStageInfo->stageId, c.expected);
        EXPECT_EQ(*UIStagePanel::m_ShowingHardMode, c.mode);
        EXPECT_TRUE(screen->m_StageReadyPanel->gameObject()->activeSelf());
    }
}

TEST_F(StageSelect, ShowStageOpensTheReadyPanelWithoutARequirementCheck) {
    PlainChapter(401, 1, 601, 2);
    ChapterInfo* two = PlainChapter(402, 2, 611, 2);
    // The second stage of chapter 402 is 612, the one looked up below.
    two->stageModeArray[0].stageInfoArray[1]->reqKingLevel = 99;
    UIStagePanel* screen = Screen(4);
    StageInfo* locked = m_Stages->getStage(612);
    // Zero or less means refused. Checked first, so that the panel opening really happens on a
    // locked stage.
    ASSERT_LE(m_Inv->isStageRequirementPass(locked), 0);
    screen->ShowStage(locked);
    // The stage belongs to the second chapter, so the shown page has to move with it.
    EXPECT_EQ(*UIStagePanel::m_ShowingIndex, 1);
    EXPECT_EQ(m_Inv->battleStageInfo.Get(), locked);
    EXPECT_TRUE(screen->m_StageReadyPanel->gameObject()->activeSelf());
    EXPECT_TRUE(screen->m_StageReadyPanel->m_NeedResume());
    // Away and back: the open panel comes back with the screen.
    screen->gameObject()->SetActive(false);
    EXPECT_FALSE(screen->m_StageReadyPanel->gameObject()->activeInHierarchy());
    // Switched off by itself as well; otherwise its own flag would still be on and the last check
    // would prove nothing about the resume.
    screen->m_StageReadyPanel->gameObject()->SetActive(false);
    screen->gameObject()->SetActive(true);
    EXPECT_TRUE(screen->m_StageReadyPanel->gameObject()->activeSelf());
}

TEST_F(StageSelect, ButtonsShowStarsAndTheNextStageMarkerEvenOnALockedStageWithARecord) {
    struct Case {
        const char* name;
        bool locked;
        int record;  // -1 none, else wins
        int quests;
        bool next;
    };
    // The marker goes to a stage without a win that is either playable or already has a record. So
    // the third case has it in spite of its lock, and the won stage does not.
    const Case cases[] = {
        {"playable, no record", false, -1, 0, true},
        {"locked, no record", true, -1, 0, false},
        {"locked, a record without a win", true, 0, 1, true},
        {"won with two quests", false, 2, 2, false},
    };
    std::vector<StageInfo*> stages;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        StageInfo* s = Stage(601 + i, 1, i + 1);
        if (cases[i].locked) s->reqKingLevel = 99;
        if (cases[i].record >= 0) Record(601 + i, cases[i].record, cases[i].quests);
        stages.push_back(s);
    }
    ChapterInfo* chapter = Chapter(401, 1);
    Group(chapter, 0, stages);
    // Made after requirements and records are in place, since the buttons take their state from
    // them. Eight positions for four stages keep the boss effect and the capacity error out of the
    // way.
    UIStageChapterPanel* page = Page(chapter, 8);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        UIStageBtn* b = page->Buttons(0)[i].Get();
        EXPECT_EQ(b->isNextStage(), c.next);
        EXPECT_EQ(b->m_NextStageLayer->activeSelf(), c.next);
        EXPECT_EQ(b->m_StarTextLayer->activeSelf(), c.next);
        EXPECT_EQ(b->m_FaceLockedLayer->activeSelf(), c.locked);
        // Which star layer shows depends on the lock alone, while the star images inside follow
        // the marker.
        EXPECT_EQ(b->m_StarLayer->activeSelf(), !c.locked);
        EXPECT_EQ(b->m_StarLockedLayer->activeSelf(), c.locked);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(b->m_StarArray[size_t(k)]->gameObject()->activeSelf(), !c.next);
            // The sprites are set even when the stars are hidden: the third case has its first
            // star full although the marker has replaced the row.
            EXPECT_EQ(b->m_StarArray[size_t(k)]->sprite(), k < c.quests ? m_FullSprite : m_EmptySprite) << "star " << k;
        }
        EXPECT_EQ(b->m_StageNumber->text(), "1 - " + std::to_string(i + 1));
    }
    // The compact look drops the star rows and the marker.
    UIStageBtn* first = page->Buttons(0)[0].Get();
    // This is the first case, whose star layer and marker were both on, so both checks see a
    // change.
    first->miniMode(true);
    EXPECT_FALSE(first->m_StarLayer->activeSelf());
    EXPECT_FALSE(first->m_NextStageLayer->activeSelf());
}

TEST_F(StageSelect, ALockedClickShowsItsReasonInTheBubbleAndAPlayableOneOpensTheMenu) {
    struct Case {
        const char* name;
        int code;
        int text;  // Popup text, -1 none
    };
    // The king level refusal has a code but no hint text, so its click leaves the bubble closed.
    const Case cases[] = {
        {"lower mode of the required chapter not won", -6, UIStageBtn::RefusedLowerModeText},
        {"required stage not won", -4, UIStageBtn::RefusedStageText},
        {"king level too low", -2, -1},
        {"playable", 1, -1},
    };
    // Serves two cases at once: as the chapter whose lower mode is not won and as the stage that
    // is not won.
    ChapterInfo* base = PlainChapter(401, 1, 601, 1);  // 601, never won
    ChapterInfo* chapter = Chapter(402, 2);
    std::vector<StageInfo*> stages;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The stages themselves are hard, which gives the first case a lower mode to check, but
        // they go into group 0 and so turn up in Buttons(0).
        StageInfo* s = Stage(611 + int(i), 2, int(i) + 1, 1);
        if (cases[i].code == -6) s->reqChapterId = base->chapterId;
        if (cases[i].code == -4) s->reqStageId = 601;
        if (cases[i].code == -2) s->reqKingLevel = 99;
        stages.push_back(s);
    }
    Group(chapter, 0, stages);
    UIStageChapterPanel* page = Page(chapter, 8);
    // One menu is shared by all the buttons and is not reset in the loop. That works because the
    // playable case comes last; a refused case placed after it would find the menu already open.
    engine::GameObject* menu = Rect("Menu", nullptr);
    menu->SetActive(false);
    for (const engine::Ref<UIStageBtn>& b : page->Buttons(0)) b->m_TriggerMenu = engine::Ref<engine::GameObject>(menu);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        UIStageBtn* b = page->Buttons(0)[i].Get();
        // Ties each click to its cause: without this, a stage refused for another reason could
        // show the same result.
        ASSERT_EQ(m_Inv->isStageRequirementPass(b->stageInfo()), c.code);
        // Bubble, text and chosen stage are cleared on each turn, so the checks below see the
        // effect of this click alone.
        page->m_StageHintsPanel->SetActive(false);
        page->m_StageHintsText->SetText("");
        m_Inv->battleStageInfo = engine::Ref<StageInfo>();
        b->OnButtonClicked();
        EXPECT_EQ(page->m_StageHintsPanel->activeSelf(), c.text >= 0);
        if (c.text >= 0) {
            const std::string want = TextResLang::get(TextResGroupEnum::Popup, c.text);
            EXPECT_FALSE(want.empty());
            EXPECT_EQ(page->m_StageHintsText->text(), want);
        }
        EXPECT_EQ(menu->activeSelf(), c.code > 0);
        // A refused click must leave the chosen stage empty, not just keep the menu closed.
        EXPECT_EQ(m_Inv->battleStageInfo.Get(), c.code > 0 ? b->stageInfo() : nullptr);
    }
}

}  // namespace
}  // namespace menus_test
