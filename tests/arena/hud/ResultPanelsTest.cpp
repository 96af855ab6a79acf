/*
 * Checks the result panels for free-for-all and team battle, two small list rows and the sum that
 * credits cash. The fixtures build each panel and an inactive row template by hand; a test then
 * sets room->RankData, calls ShowPanel and compares marks, texts and listed rows. ShowPanel works
 * out the reward and keeps the top score, and the quit and rejoin buttons add the reward to the
 * inventory's cash. TeamResultTest reuses the list and toggle helpers but switches the room to
 * team battle and builds a panel with a win and a lose tab.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <limits>
#include <string>

#include "arena/hud/results/ResultReward.h"
#include "arena/hud/results/UIResultPanel.h"
#include "arena/hud/results/UIResultRankingSlot.h"
#include "arena/hud/results/UISkillIconSlot.h"
#include "arena/hud/results/UITeamResultPanel.h"
#include "arena/hud/results/UITeamResultSlot.h"
#include "arena/hud/results/UIWinInfoSlot.h"
#include "arena/runtime/InventoryNet.h"
#include "engine/io/Preferences.h"
#include "realtime/messages/RoomMode.h"
#include "tests/arena/hud/ResultFixture.h"

namespace {

using arena_hud::ResultFixture;

// The own player is index 7 throughout, but only the team tests join it to the room. The
// free-for-all panel therefore has to find the own place and score by index in the ranking,
// without a member.
class ResultPanelsTest : public ::testing::Test, public ResultFixture {
protected:
    // The room and the own index come first, then a frame, then the inventory, which gets a frame
    // of its own before a test writes to its playerInfo.
    void SetUp() override {
        ASSERT_NE(room, nullptr);
        room->PlayerIndex = 7;
        Frame();
        inventory = Zestrun::InventoryNet::I();
        Frame();
    }
    static engine::GameObject* Sized(const char* name, float w, float h, engine::GameObject* parent = nullptr) {
        auto* go = engine::GameObject::Create<engine::RectTransform>(name, parent ? parent->transform() : nullptr);
        static_cast<engine::RectTransform*>(go->transform())->SetSizeDelta({w, h});
        return go;
    }
    // A list 300 high over rows 50 high made from `row`.
    static Zestrun::LoopVerticalScrollRect* List(Zestrun::UIScrollItemSlotBase* row) {
        engine::GameObject* go = Sized("List", 100, 300);
        // Kept inactive while content, template and count are set, so that the view is not enabled
        // half wired; activating it has to stay last. Six rows of 50 fit into 300 and the tests
        // list at most five, so each entry has a row on show.
        go->SetActive(false);
        engine::GameObject* content = Sized("Content", 100, 600, go);
        auto* view = go->AddComponent<Zestrun::LoopVerticalScrollRect>();
        view->SetContent(static_cast<engine::RectTransform*>(content->transform()));
        view->m_ItemTemplate = engine::Ref<Zestrun::UIScrollItemSlotBase>(row);
        view->totalCount = 0;
        go->SetActive(true);
        return view;
    }
    template <class Row>
    static Row* Template(const char* name) {
        engine::GameObject* go = Sized(name, 100, 50);
        // The template stays inactive so that it is not itself a row on show; the list works with
        // copies of it.
        go->SetActive(false);
        return go->AddComponent<Row>();
    }
    template <class Row>
    static std::vector<Row*> Rows(const Zestrun::LoopScrollRect* list) {
        // Only active cells count as rows, since the list can hold cells it is not using. A cell
        // of another type would give a null pointer here, so Row must be the type the template was
        // made with.
        std::vector<Row*> rows;
        for (const auto& cell : list->cells())
            if (cell->gameObject()->activeSelf()) rows.push_back(dynamic_cast<Row*>(cell.Get()));
        return rows;
    }
    // The position in the vector is the tab: 0 is the current ranking on the free-for-all panel,
    // and 0 and 1 are win and lose on the team panel.
    static std::vector<engine::Ref<engine::Toggle>> Toggles(int n) {
        std::vector<engine::Ref<engine::Toggle>> toggles;
        for (int i = 0; i < n; ++i) toggles.emplace_back(Object("Tab")->AddComponent<engine::Toggle>());
        return toggles;
    }

    // Wires a whole panel and ends with a frame, after which its body is hidden until ShowPanel
    // opens it. New parts belong before that frame.
    Zestrun::UIResultPanel* FreeForAllPanel() {
        auto* panel = Object("ResultPanel")->AddComponent<Zestrun::UIResultPanel>();
        panel->m_CurScoreText = Text("CurScore");
        panel->m_RewardCountText = Text("Reward");
        panel->m_DeadCountText = Text("Dead");
        panel->m_KillCountText = Text("Kill");
        panel->m_Rank1_Obj = Object("Rank1");
        panel->m_Rank2_Obj = Object("Rank2");
        panel->m_Rank3_Obj = Object("Rank3");
        panel->m_OtherRankObj = Object("OtherRank");
        panel->m_OtherRankText = Text("OtherRankText");
        panel->m_PanelObj = Object("Body");
        panel->m_PanelToggle = Toggles(3);
        auto* row = Template<Zestrun::UIResultRankingSlot>("RankingRow");
        row->m_No1_Icon = Object("No1");
        row->m_No2_Icon = Object("No2");
        row->m_No3_Icon = Object("No3");
        row->m_OtherIcon = Object("Other");
        row->m_RankingNum = Text("Num");
        row->m_PlayerName = Text("Name");
        row->m_RankingScore = Text("Score");
        row->m_LikeBtn = Object("Like")->AddComponent<engine::Button>();
        row->m_PlayerIcon = Picture("Face");
        // The row's parts are its children, so that each copy has its own.
        for (engine::GameObject* part : {row->m_No1_Icon.Get(), row->m_No2_Icon.Get(), row->m_No3_Icon.Get(),
                                         row->m_OtherIcon.Get(), row->m_LikeBtn->gameObject(),
                                         row->m_RankingNum->gameObject(), row->m_PlayerName->gameObject(),
                                         row->m_RankingScore->gameObject(), row->m_PlayerIcon->gameObject()})
            part->transform()->SetParent(row->transform());
        panel->m_ScrollRect = List(row);
        Frame();
        return panel;
    }
    // The shown place mark (1, 2, 3, or 4 for the lower-place mark), the
    // place text, reward and score.
    static std::string Read(const Zestrun::UIResultPanel* p) {
        // Stays 0 when no mark is active and becomes -1 when more than one is, so neither can pass
        // for a place.
        int mark = 0;
        const engine::GameObject* marks[] = {p->m_Rank1_Obj.Get(), p->m_Rank2_Obj.Get(), p->m_Rank3_Obj.Get(),
                                             p->m_OtherRankObj.Get()};
        for (int i = 0; i < 4; ++i)
            if (marks[i]->activeSelf()) mark = mark == 0 ? i + 1 : -1;
        return "m" + std::to_string(mark) + " " + p->m_OtherRankText->text() + " reward " +
               p->m_RewardCountText->text() + " score " + p->m_CurScoreText->text();
    }

    Zestrun::InventoryNet* inventory = nullptr;
};

// A plain TEST, because CreditedCash works on numbers alone and needs no scene or room.
TEST(ResultCredit, CashPlusScoreOnceOrTwiceSaturatesAtThe32BitLimits) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // The score is clamped to 32 bits, then added once or twice, and the sum stops at the limits.
    // Cash of kMax - 10 plus twice 6 would pass the limit by 2 and stays at kMax, twice 5 lands on
    // it exactly, and a single 6 gives kMax - 4. The case with kMin + 5 fixes the order: clamping
    // only the sum would give kMin.
    const struct {
        int32_t cash;
        int64_t score;
        bool doubled;
        int32_t credited;
    } cases[] = {
        {800, 40, false, 840},
        {800, 40, true, 880},
        {kMax - 10, 6, true, kMax},
        {kMax - 10, 5, true, kMax},
        {kMax - 10, 6, false, kMax - 4},
        {0, kMax, true, kMax},
        {0, int64_t{1} << 40, false, kMax},      // clamped before it is credited
        {5, -(int64_t{1} << 40), false, kMin + 5},  // and below, to the least value
        {kMin + 3, -2, true, kMin},
        {10, -4, true, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Zestrun::CreditedCash(c.cash, c.score, c.doubled), c.credited)
            << c.cash << " + " << c.score << (c.doubled ? " x2" : "");
}

// Items travel as std::any, which casts back only to the exact type stored. Text is therefore
// passed as std::string, since a bare literal would be held as a const char*, and a picture as a
// Ref to a Sprite.
TEST_F(ResultPanelsTest, TextAndPictureRowsShowOnlyTheirOwnKindOfItem) {
    auto* info = Object("Info")->AddComponent<Zestrun::UIWinInfoSlot>();
    info->m_InfoText = Text("InfoText");
    auto* skill = Object("Skill")->AddComponent<Zestrun::UISkillIconSlot>();
    skill->m_SkillIcon = Picture("SkillIcon");

    info->SetIndex(2);
    info->SetupSlot(std::string("Win 3 rounds"));
    EXPECT_EQ(info->m_InfoText->text(), "Win 3 rounds");
    EXPECT_EQ(info->Index(), 2);
    // The wrong kind of item still replaces m_SlotData, so the stored item and the text on show no
    // longer match after this.
    info->SetupSlot(7);
    EXPECT_EQ(info->m_InfoText->text(), "Win 3 rounds") << "not a string: the text is kept";
    EXPECT_EQ(std::any_cast<int>(info->m_SlotData), 7) << "the base keeps any item";

    skill->SetupSlot(engine::Ref<engine::Sprite>(face));
    EXPECT_EQ(skill->m_SkillIcon->sprite(), face);
    skill->SetupSlot(std::string("no picture"));
    EXPECT_EQ(skill->m_SkillIcon->sprite(), face) << "not a picture: the picture is kept";

    // An empty item deactivates the row, as every list row does.
    info->SetupSlot(std::any());
    EXPECT_FALSE(info->gameObject()->activeSelf());
}

// The own place is the position of index 7 plus one, and a player who is not listed comes after
// the last entry: 3 behind two entries, 4 behind three, 1 when the ranking is empty or null.
// Places past 3 use the lower-place mark, and the place text is written for the first three as
// well.
TEST_F(ResultPanelsTest, FreeForAllPlaceRewardAndCredit) {
    Zestrun::UIResultPanel* panel = FreeForAllPanel();
    EXPECT_FALSE(panel->m_PanelObj->activeSelf()) << "starts hidden";
    // In the first case 40 points are doubled to a reward of 80, which is also what quitting adds
    // to the cash, while the score text keeps the plain 40.
    const struct {
        const char* what;
        std::shared_ptr<Pb::TopRankInfo> ranking;
        bool doubled;
        const char* read;
        int32_t credit;
    } cases[] = {
        {"third of five, doubled", Ranking({{8, 90}, {9, 70}, {7, 40}, {10, 20}, {11, 5}}), true,
         "m3 3 reward 80 score 40", 80},
        {"first, not doubled", Ranking({{7, 55}, {8, 10}}), false, "m1 1 reward 55 score 55", 55},
        {"missing from two", Ranking({{8, 90}, {9, 70}}), true, "m3 3 reward 0 score 0", 0},
        {"missing from three", Ranking({{8, 90}, {9, 70}, {10, 1}}), true, "m4 4 reward 0 score 0", 0},
        {"empty ranking", Ranking({}), true, "m1 1 reward 0 score 0", 0},
        {"no ranking", nullptr, false, "m1 1 reward 0 score 0", 0},
    };
    for (const auto& c : cases) {
        room->RankData = c.ranking;
        // Set again in each pass, since quitting adds to it and the credits would otherwise pile
        // up.
        inventory->playerInfo->Cash = 100;
        panel->ShowPanel(c.doubled);
        EXPECT_TRUE(panel->m_PanelObj->activeSelf()) << c.what;
        EXPECT_EQ(Read(panel), c.read) << c.what;
        // One panel serves all the cases, so this also checks that rows of a longer ranking
        // disappear: five entries are followed by two.
        EXPECT_EQ(Rows<Zestrun::UIResultRankingSlot>(panel->m_ScrollRect.Get()).size(),
                  c.ranking ? static_cast<size_t>(c.ranking->rankinfos_size()) : 0u)
            << c.what;
        panel->OnQuitBtnPress();
        EXPECT_FALSE(panel->m_PanelObj->activeSelf()) << c.what;
        EXPECT_EQ(inventory->playerInfo->Cash, 100 + c.credit) << c.what;
    }
    EXPECT_EQ(panel->m_DeadCountText->text(), "") << "a layout label the panel does not write";
    EXPECT_EQ(panel->m_KillCountText->text(), "");

    // Shown twice in a room, it credits at every quit or rejoin.
    room->RankData = Ranking({{7, 40}});
    // The doubled showing brings 80 and the plain one 40, together 120, so the doubling follows
    // the latest ShowPanel and both buttons credit.
    inventory->playerInfo->Cash = 0;
    panel->ShowPanel(true);
    panel->OnQuitBtnPress();
    panel->ShowPanel(false);
    panel->OnRejoinBtnPress();
    EXPECT_EQ(inventory->playerInfo->Cash, 120);

    // In team battle the free-for-all panel stays closed.
    room->RoomOption->set_mode(static_cast<uint32_t>(Zestrun::RoomMode::ROOM_MODE_TEAM_BATTLE));
    // The body is closed when this runs, so the check shows that ShowPanel does not open it in
    // this mode.
    panel->ShowPanel(true);
    EXPECT_FALSE(panel->m_PanelObj->activeSelf());
}

// Rows come in ranking order. The first three places have a mark of their own and no number; from
// the fourth on a shared mark goes with the place as text. The own row is coloured orange and has
// no like button.
TEST_F(ResultPanelsTest, FreeForAllRowsAndTabs) {
    Zestrun::UIResultPanel* panel = FreeForAllPanel();
    room->RankData = Ranking({{8, 90}, {9, 70}, {7, 40}, {10, 20}, {11, 5}});
    Join(8, "Rival");
    panel->ShowPanel(false);
    EXPECT_TRUE(panel->m_PanelToggle[0]->isOn()) << "the current tab's toggle is turned on";
    // These point at the list's own cells, which the tab changes further down fill again, so they
    // are read before that.
    const auto rows = Rows<Zestrun::UIResultRankingSlot>(panel->m_ScrollRect.Get());
    ASSERT_EQ(rows.size(), 5u);
    // Each line is the mark, the number or "-" when it is empty, the name, the score, and "like"
    // while that button is active. "4 5 P11 5 like" is fifth place with the shared mark.
    const char* const expected[] = {"1 - P8 90 like", "2 - P9 70 like", "3 - <color=orange>P7</color> <color=orange>40</color>",
                                    "4 4 P10 20 like", "4 5 P11 5 like"};
    for (size_t i = 0; i < rows.size(); ++i) {
        const Zestrun::UIResultRankingSlot* row = rows[i];
        int mark = 0;
        const engine::GameObject* marks[] = {row->m_No1_Icon.Get(), row->m_No2_Icon.Get(), row->m_No3_Icon.Get(),
                                             row->m_OtherIcon.Get()};
        for (int m = 0; m < 4; ++m)
            if (marks[m]->activeSelf()) mark = mark == 0 ? m + 1 : -1;
        const std::string num = row->m_RankingNum->text().empty() ? "-" : row->m_RankingNum->text();
        EXPECT_EQ(std::to_string(mark) + " " + num + " " + row->m_PlayerName->text() + " " +
                      row->m_RankingScore->text() + (row->m_LikeBtn->gameObject()->activeSelf() ? " like" : ""),
                  expected[i])
            << i;
    }
    EXPECT_EQ(rows[0]->m_PlayerIcon->sprite(), face) << "a member's face";
    EXPECT_EQ(rows[1]->m_PlayerIcon->sprite(), nullptr) << "no member: the picture is left";
    // No check follows these two presses; they only have to return.
    rows[0]->OnLikeBtnPress();
    rows[0]->OnShareBtnPress();

    for (const auto type : {Zestrun::UIResultPanel::PanelType::History, Zestrun::UIResultPanel::PanelType::Weekend}) {
        // Both tabs list nothing although RankData still holds five entries. Changing tabs touches
        // the list only, so the reward worked out by ShowPanel(false) remains 40.
        panel->SetupPanel(type);
        EXPECT_TRUE(Rows<Zestrun::UIResultRankingSlot>(panel->m_ScrollRect.Get()).empty());
        EXPECT_EQ(Read(panel), "m3 3 reward 40 score 40") << "the own place, reward and score stay";
    }
    // A toggle reports going off as well as going on. The list is still empty from the Weekend
    // tab, so a wrong refill would show here.
    panel->OnCurRankingToggle(false);
    EXPECT_TRUE(Rows<Zestrun::UIResultRankingSlot>(panel->m_ScrollRect.Get()).empty()) << "turning off does nothing";
    panel->OnCurRankingToggle(true);
    EXPECT_EQ(Rows<Zestrun::UIResultRankingSlot>(panel->m_ScrollRect.Get()).size(), 5u);
}

TEST_F(ResultPanelsTest, TopScoreKeptOnlyWhenGreater) {
    Zestrun::UIResultPanel* panel = FreeForAllPanel();
    // The stored score is 150 before each case: 120 is lower and leaves it, 160 replaces it, and
    // two to the power of 40 does not fit the preference's int and is stored as the greatest one.
    const struct {
        int64_t score;
        int32_t stored;
    } cases[] = {{120, 150}, {160, 160}, {int64_t{1} << 40, std::numeric_limits<int32_t>::max()}};
    for (const auto& c : cases) {
        engine::Preferences::SetInt(Zestrun::InventoryNet::kFreeForAllTopScoreKey, 150);
        room->RankData = Ranking({{7, c.score}});
        // Showing the panel is enough to store the score; neither button is pressed.
        panel->ShowPanel(false);
        EXPECT_EQ(engine::Preferences::GetInt(Zestrun::InventoryNet::kFreeForAllTopScoreKey), c.stored) << c.score;
    }
}

// Puts the own player 7 and player 8 in team 1, and players 9 and 10 in team 2, with a fully wired
// team panel. Tests only have to set the ranking and show the panel.
class TeamResultTest : public ResultPanelsTest {
protected:
    void SetUp() override {
        // Has to run first: it sets the own index and fetches the inventory before the members
        // join and the panel is built.
        ResultPanelsTest::SetUp();
        room->RoomOption->set_mode(static_cast<uint32_t>(Zestrun::RoomMode::ROOM_MODE_TEAM_BATTLE));
        Join(7, "Me", 1);
        Join(8, "Mate", 1);
        Join(9, "Foe", 2);
        Join(10, "Foe2", 2);
        panel = Object("TeamResult")->AddComponent<Zestrun::UITeamResultPanel>();
        panel->m_CurScoreText = Text("CurScore");
        panel->m_RewardCountText = Text("Reward");
        panel->m_TeamScoreText = Text("TeamScore");
        panel->m_WinTitle = Object("WinTitle");
        panel->m_LoseTitle = Object("LoseTitle");
        panel->m_WinBg = Object("WinBg");
        panel->m_LoseBg = Object("LoseBg");
        panel->m_PanelObj = Object("Body");
        panel->m_PanelToggle = Toggles(2);
        auto* row = Template<Zestrun::UITeamResultSlot>("TeamRow");
        row->m_PlayerName = Text("Name");
        row->m_RankingScore = Text("Score");
        row->m_LikeBtn = Object("Like")->AddComponent<engine::Button>();
        row->m_MvpIcon = Object("Mvp");
        row->m_LoseBg = Object("RowLoseBg");
        row->m_PlayerIcon = Picture("Face");
        for (engine::GameObject* part : {row->m_LikeBtn->gameObject(), row->m_MvpIcon.Get(), row->m_LoseBg.Get(),
                                         row->m_PlayerName->gameObject(), row->m_RankingScore->gameObject(),
                                         row->m_PlayerIcon->gameObject()})
            part->transform()->SetParent(row->transform());
        panel->m_ScrollRect = List(row);
        Frame();
    }
    // The rows of the tab shown: name, score, then "mvp" and "lose" marks.
    std::string Listed() const {
        // Rows are joined in list order, so a comparison checks the sorting too; an empty string
        // means that the tab lists nobody.
        std::string s;
        for (const Zestrun::UITeamResultSlot* row : Rows<Zestrun::UITeamResultSlot>(panel->m_ScrollRect.Get()))
            s += (s.empty() ? "" : ", ") + row->m_PlayerName->text() + " " + row->m_RankingScore->text() +
                 (row->m_MvpIcon->activeSelf() ? " mvp" : "") + (row->m_LoseBg->activeSelf() ? " lose" : "");
        return s;
    }
    // Title and background are read separately because they follow different things: the title
    // tells how the own team did, the background which tab is on show. Two active titles would
    // read "winlose" and fail the comparison.
    std::string Titles() const {
        return std::string(panel->m_WinTitle->activeSelf() ? "win" : "") + (panel->m_LoseTitle->activeSelf() ? "lose" : "") +
               "/" + (panel->m_WinBg->activeSelf() ? "winbg" : "") + (panel->m_LoseBg->activeSelf() ? "losebg" : "") +
               " team " + panel->m_TeamScoreText->text() + " reward " + panel->m_RewardCountText->text() + " score " +
               panel->m_CurScoreText->text();
    }

    Zestrun::UITeamResultPanel* panel = nullptr;
};

// The own team's 200 + 100 equals the other team's 250 + 50, and the tie counts as a win for the
// own team. The 999 points of player 11 would upset either total if they were counted.
TEST_F(TeamResultTest, TieGoesToTheOwnTeamWithMvpAndLoseBackgrounds) {
    EXPECT_FALSE(panel->m_PanelObj->activeSelf()) << "starts hidden";
    // 11 is no member: ignored.
    room->RankData = Ranking({{9, 250}, {7, 200}, {8, 100}, {10, 50}, {11, 999}});
    inventory->playerInfo->Cash = 0;
    panel->ShowPanel(true);
    EXPECT_TRUE(panel->m_IsTeamAWin);
    EXPECT_TRUE(panel->m_PanelToggle[0]->isOn());
    // The reward is the own 200 points doubled, not the team's 300.
    EXPECT_EQ(Titles(), "win/winbg team 300 reward 400 score 200");
    // Cyan marks the own player, and "mvp" the best player of the winning team.
    EXPECT_EQ(Listed(), "<color=cyan>P7</color> <color=cyan>200</color> mvp, P8 100");
    panel->OnLoseToggle(true);
    EXPECT_EQ(Titles(), "win/losebg team 300 reward 400 score 200") << "team A's total on every tab";
    // P9 has the highest score of all the members but gets no "mvp", because that mark stays with
    // the winning side.
    EXPECT_EQ(Listed(), "P9 250 lose, P10 50 lose");
    panel->OnQuitBtnPress();
    EXPECT_FALSE(panel->m_PanelObj->activeSelf());
    EXPECT_EQ(inventory->playerInfo->Cash, 400);
}

// Player 8's 100 points lose against 250, so the panel opens on the lose tab. Members without an
// entry are still listed, with 0 points and the name they joined with, which is why Me and Foe2
// stand among the P names.
TEST_F(TeamResultTest, MemberWithoutEntryCountsZeroAndALosingOwnTeamShowsOnTheLoseTab) {
    room->RankData = Ranking({{9, 250}, {8, 100}});
    panel->ShowPanel(false);
    EXPECT_FALSE(panel->m_IsTeamAWin);
    EXPECT_TRUE(panel->m_PanelToggle[1]->isOn());
    EXPECT_EQ(Titles(), "lose/losebg team 100 reward 0 score 0");
    EXPECT_EQ(Listed(), "P8 100 lose, <color=cyan>Me</color> <color=cyan>0</color> lose");
    panel->OnWinToggle(true);
    // The win tab holds the other team here: the tabs go by result and not by side.
    EXPECT_EQ(Listed(), "P9 250 mvp, Foe2 0");
    inventory->playerInfo->Cash = 10;
    panel->OnRejoinBtnPress();
    EXPECT_EQ(inventory->playerInfo->Cash, 10) << "no own entry credits nothing";
    // The stored top score follows the own entry.
    engine::Preferences::SetInt(Zestrun::InventoryNet::kTeamBattleTopScoreKey, 150);
    // Player 7 now has an entry, and 160 replaces the stored 150 under team battle's own key.
    room->RankData = Ranking({{7, 160}});
    panel->ShowPanel(false);
    EXPECT_EQ(engine::Preferences::GetInt(Zestrun::InventoryNet::kTeamBattleTopScoreKey), 160);
}

}  // namespace
