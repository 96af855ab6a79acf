/*
 * Drives the ranking rows, the ranking board and the team panel with made-up rankings and compares
 * what they show with short strings. A test joins the players it needs, builds a panel from bare
 * scene objects, runs Frame so that the panel fills its first state and listens, then invokes
 * OnRankDataChange or OnMyRankDataChange. Parts have to be assigned before Frame and rankings
 * invoked after it. Readers such as Face and TeamTexts fold texts, marks and icons into one line,
 * so a failed check prints the whole state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "arena/hud/ranking/RankPanel.h"
#include "arena/hud/ranking/RankSlot.h"
#include "arena/hud/ranking/UITeamRankPanel.h"
#include "engine/ui/PointerEventData.h"
#include "realtime/messages/RoomMode.h"
#include "tests/arena/hud/ResultFixture.h"

namespace {

using arena_hud::ResultFixture;

// GoogleTest makes a new instance for every test, so the set-up and tear-down of the base fixtures
// run around each one.
class RankingPanelsTest : public ::testing::Test, public ResultFixture {
protected:
    // A row with its texts, face, `marks` rank marks and popup.
    Zestrun::RankSlot* Row(const std::string& name, int marks = 4) {
        auto* slot = Object(name.c_str())->AddComponent<Zestrun::RankSlot>();
        slot->m_RankText = Text("Rank");
        slot->m_NameText = Text("Name");
        slot->m_ScoreText = Text("Score");
        slot->m_HeadIcon = Picture("Head");
        for (int i = 0; i < marks; ++i) slot->m_RankIcon.emplace_back(Picture("Mark"));
        slot->m_PopupInfo = Object("Popup");
        slot->m_DeadCountText = Text("Deaths");
        return slot;
    }
    // The mark shown, -1 for none, -2 for more than one.
    static int Mark(const Zestrun::RankSlot* slot) {
        // The start value doubles as "none so far": the first active mark stores its index, and a
        // second one finds it changed and turns it into -2, where it stays. Marks 0 and 2 active
        // give 0, then -2.
        int shown = -1;
        for (size_t i = 0; i < slot->m_RankIcon.size(); ++i)
            if (slot->m_RankIcon[i]->gameObject()->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown;
    }
    static std::string Face(const Zestrun::RankSlot* slot) {
        // Reads rank:name:score:mark, then ":face" while the head icon is enabled, so
        // "2:P7:40:m1:face" is the second row with mark 1. The enabled flag does not tell which
        // sprite is set; the tests check that separately.
        return slot->m_RankText->text() + ":" + slot->m_NameText->text() + ":" + slot->m_ScoreText->text() + ":m" +
               std::to_string(Mark(slot)) + (slot->m_HeadIcon->enabled() ? ":face" : "");
    }
    Zestrun::RankPanel* Board(int rows) {
        auto* panel = Object("RankPanel")->AddComponent<Zestrun::RankPanel>();
        for (int i = 0; i < rows; ++i) panel->m_RankSlots.emplace_back(Row("Row" + std::to_string(i)));
        // The own row stands outside m_RankSlots, and the tests feed it through
        // OnMyRankDataChange.
        panel->m_MyRankSlot = Row("Mine");
        return panel;
    }
    engine::PointerEventData pointer;
};

// Entry i goes to row i; rows past the last entry keep their place number but show dashes and the
// last mark. Names come from the entry and not from the member, hence P8 where the joined player
// is called Rival.
TEST_F(RankingPanelsTest, TenRowsOverThreeEntriesAndTheOwnRow) {
    ASSERT_NE(room, nullptr);
    room->PlayerIndex = 7;
    Join(7, "Me");
    Join(8, "Rival");
    Zestrun::RankPanel* panel = Board(10);
    Frame();
    ASSERT_TRUE(panel->Subscribed());
    EXPECT_EQ(Face(panel->m_RankSlots[0].Get()), "1:-:-:m3") << "no ranking yet: every row without entry";
    EXPECT_EQ(Face(panel->m_MyRankSlot.Get()), "-:-:-:m3") << "the own row before the first own rank";

    room->RankData = Ranking({{8, 90}, {7, 40}, {9, 10}});
    Zestrun::NetworkManager::I()->OnRankDataChange.Invoke(room->RankData);
    const std::vector<std::string> expected = {"1:P8:90:m0:face", "2:P7:40:m1:face", "3:P9:10:m2:face",
                                               "4:-:-:m3",        "5:-:-:m3",        "6:-:-:m3",
                                               "7:-:-:m3",        "8:-:-:m3",        "9:-:-:m3",
                                               "10:-:-:m3"};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Face(panel->m_RankSlots[i].Get()), expected[i]) << i;
    // Entry 9 has no member: the face is on but keeps the scene's picture.
    EXPECT_EQ(panel->m_RankSlots[0]->m_HeadIcon->sprite(), face);
    EXPECT_EQ(panel->m_RankSlots[2]->m_HeadIcon->sprite(), nullptr);

    // The rank passed in is zero-based and the text adds one: 0 reads "1" with mark 0. Rank 4 lies
    // past the four marks and takes the last, reading "5" with m3, and -1 reads "-" with that same
    // mark.
    const struct {
        int32_t rank;
        const char* face;
    } own[] = {{0, "1:P7:40:m0:face"}, {4, "5:P7:40:m3:face"}, {-1, "-:P7:40:m3:face"}};
    for (const auto& c : own) {
        // Entry 1 is P7 with 40 points. The rank is given apart from it, so the place shown must
        // come from the event and not from the entry's position.
        Zestrun::NetworkManager::I()->OnMyRankDataChange.Invoke(
            c.rank, std::make_shared<Pb::RankInfo>(room->RankData->rankinfos(1)));
        EXPECT_EQ(Face(panel->m_MyRankSlot.Get()), c.face) << c.rank;
    }
    // A null ranking empties every row.
    Zestrun::NetworkManager::I()->OnRankDataChange.Invoke(nullptr);
    // RankData still holds three entries here, so the empty row shows that the board goes by the
    // ranking it is handed.
    EXPECT_EQ(Face(panel->m_RankSlots[0].Get()), "1:-:-:m3");
}

TEST_F(RankingPanelsTest, RowWithFewerThanFourMarksSetsThoseItHas) {
    ASSERT_NE(room, nullptr);
    // A row shows no mark when it lacks the one its rank calls for. With three marks, rank 1 shows
    // mark 1, while rank 5 and a missing entry both call for mark 3, which is not there. A single
    // mark is enough for rank 0.
    const struct {
        int marks;
        int32_t rank;
        bool entry;
        int shown;
    } cases[] = {{3, 1, true, 1}, {3, 5, true, -1}, {3, 0, false, -1}, {0, 0, true, -1}, {1, 0, true, 0}};
    for (const auto& c : cases) {
        Zestrun::RankSlot* slot = Row("Short", c.marks);
        Pb::RankInfo entry;
        entry.set_id(8);
        slot->Setup(c.rank, c.entry ? &entry : nullptr);
        EXPECT_EQ(Mark(slot), c.shown) << c.marks << " marks, rank " << c.rank;
    }
}

// The popup takes its numbers from the lobby player and not from the ranking entry, so they are
// set on player 8 before the press.
TEST_F(RankingPanelsTest, PopupShowsDeathsAndLostScoreWhileHeld) {
    ASSERT_NE(room, nullptr);
    Join(8, "Rival");
    room->GetLobbyPlayer(8)->m_DieCount = 3;
    room->GetLobbyPlayer(8)->m_LoseScore = 12;
    Zestrun::RankPanel* panel = Board(2);
    Frame();
    room->RankData = Ranking({{8, 90}, {9, 10}});
    Zestrun::NetworkManager::I()->OnRankDataChange.Invoke(room->RankData);
    Zestrun::RankSlot* row = panel->m_RankSlots[0].Get();
    // Closed by hand, so that finding it open afterwards proves the press opened it.
    row->m_PopupInfo->SetActive(false);
    row->OnPointerDown(pointer);
    EXPECT_TRUE(row->m_PopupInfo->activeSelf());
    EXPECT_EQ(row->m_DeadCountText->text(), "Deaths 3\nLost 12");
    // Rankings arriving while held leave the popup open.
    Zestrun::NetworkManager::I()->OnRankDataChange.Invoke(Ranking({{9, 200}}));
    // Row 0 now holds player 9, who has not joined: its entry changes during the press, but the
    // popup waits for the release.
    EXPECT_TRUE(row->m_PopupInfo->activeSelf());
    row->OnPointerUp(pointer);
    EXPECT_FALSE(row->m_PopupInfo->activeSelf());

    // A row without entry, and one whose player is unknown, open nothing.
    for (Zestrun::RankSlot* quiet : {panel->m_RankSlots[1].Get(), row}) {
        // The last ranking had one entry, so row 1 is empty and row 0 belongs to player 9, who has
        // no lobby player. Closing the popup first makes an unwanted opening visible.
        quiet->m_PopupInfo->SetActive(false);
        quiet->OnPointerDown(pointer);
        EXPECT_FALSE(quiet->m_PopupInfo->activeSelf()) << quiet->m_RankText->text();
    }
}

// A ranking can still list a player who has gone. The row keeps the picture it got while player 8
// was present, but the popup needs the lobby player and stays shut.
TEST_F(RankingPanelsTest, RowOfALeftPlayerKeepsItsFaceAndOpensNoPopup) {
    ASSERT_NE(room, nullptr);
    Join(8, "Rival");
    Zestrun::RankPanel* panel = Board(1);
    Frame();
    room->RankData = Ranking({{8, 90}});
    Zestrun::NetworkManager::I()->OnRankDataChange.Invoke(room->RankData);
    Zestrun::RankSlot* row = panel->m_RankSlots[0].Get();
    ASSERT_EQ(row->m_HeadIcon->sprite(), face);
    room->DestroyDummuUnit(8);
    Frame();
    // Sending the same ranking again makes the row set itself up with the player gone; without it
    // the kept face would prove nothing.
    Zestrun::NetworkManager::I()->OnRankDataChange.Invoke(room->RankData);
    EXPECT_EQ(row->m_HeadIcon->sprite(), face);
    EXPECT_EQ(Face(row), "1:P8:90:m0:face");
    row->m_PopupInfo->SetActive(false);
    row->OnPointerDown(pointer);
    EXPECT_FALSE(row->m_PopupInfo->activeSelf());
}

// Folds the team panel into one line: own and enemy totals, each side's best player as name:score
// with "+" while the top icon is active, then the own score.
struct TeamTexts {
    Zestrun::UITeamRankPanel* panel;
    std::string Read() const {
        return panel->m_CurTeamScoreText->text() + "/" + panel->m_EnemyTeamScoreText->text() + " " +
               panel->m_PlayerNameText_Cur->text() + ":" + panel->m_PlayerScoreText_Cur->text() +
               (panel->m_CurTeamTopIcon->gameObject()->activeSelf() ? "+" : "") + " " +
               panel->m_PlayerNameText_Enemy->text() + ":" + panel->m_PlayerScoreText_Enemy->text() +
               (panel->m_EnemyTeamTopIcon->gameObject()->activeSelf() ? "+" : "") + " own " +
               panel->m_CurScoreText->text();
    }
};

TEST_F(RankingPanelsTest, TeamPanelTotalsAndBestPlayers) {
    ASSERT_NE(room, nullptr);
    room->RoomOption->set_mode(static_cast<uint32_t>(Zestrun::RoomMode::ROOM_MODE_TEAM_BATTLE));
    room->PlayerIndex = 7;
    Join(7, "Me", 1);
    Join(8, "Mate", 1);
    Join(9, "Foe", 2);
    Join(10, "Foe2", 2);
    auto* panel = Object("TeamRank")->AddComponent<Zestrun::UITeamRankPanel>();
    panel->m_CurTeamScoreText = Text("CurTeam");
    panel->m_EnemyTeamScoreText = Text("EnemyTeam");
    panel->m_PlayerNameText_Cur = Text("CurName");
    panel->m_PlayerNameText_Enemy = Text("EnemyName");
    panel->m_PlayerScoreText_Cur = Text("CurScore");
    panel->m_PlayerScoreText_Enemy = Text("EnemyScore");
    panel->m_CurScoreText = Text("Own");
    panel->m_CurTeamTopIcon = Picture("CurTop");
    panel->m_EnemyTeamTopIcon = Picture("EnemyTop");
    TeamTexts texts{panel};
    Frame();
    ASSERT_TRUE(panel->Subscribed());
    EXPECT_EQ(texts.Read(), "0/0 ---:--- ---:--- own 0") << "no ranking yet";

    // Totals add the scores of a team's members: 50 + 30 = 80 against 70 + 5 = 75. The later cases
    // follow a fuller one, so they also show that old names and icons are cleared. The own score
    // stays 0 although player 7 has 30, because it follows OnMyRankDataChange.
    const struct {
        std::shared_ptr<Pb::TopRankInfo> ranking;
        const char* read;
    } cases[] = {
        {Ranking({{9, 70}, {8, 50}, {7, 30}, {10, 5}}), "80/75 P8:50+ P9:70+ own 0"},
        {Ranking({{7, 30}, {8, 20}}), "50/0 P7:30+ ---:--- own 0"},  // only the own team
        {nullptr, "0/0 ---:--- ---:--- own 0"},
    };
    for (const auto& c : cases) {
        Zestrun::NetworkManager::I()->OnRankDataChange.Invoke(c.ranking);
        EXPECT_EQ(texts.Read(), c.read);
    }
    // The best players' faces: a member's from its character, an unknown
    // player's left as it was.
    panel->m_CurTeamTopIcon->SetSprite(nullptr);
    // With both sprites cleared, a face found below must come from the next ranking.
    panel->m_EnemyTeamTopIcon->SetSprite(nullptr);
    Zestrun::NetworkManager::I()->OnRankDataChange.Invoke(Ranking({{8, 20}, {11, 5}}));
    EXPECT_EQ(panel->m_CurTeamTopIcon->sprite(), face);
    EXPECT_EQ(panel->m_EnemyTeamTopIcon->sprite(), nullptr);
    auto mine = std::make_shared<Pb::RankInfo>();
    mine->set_score(30);
    Zestrun::NetworkManager::I()->OnMyRankDataChange.Invoke(3, mine);
    EXPECT_EQ(panel->m_CurScoreText->text(), "30");
    Zestrun::NetworkManager::I()->OnMyRankDataChange.Invoke(3, nullptr);
    EXPECT_EQ(panel->m_CurScoreText->text(), "0");
}

TEST_F(RankingPanelsTest, EachPanelHidesForTheOtherModeAndListensToNothing) {
    ASSERT_NE(room, nullptr);
    for (const uint32_t mode : {0u, 1u}) {
        room->RoomOption->set_mode(mode);
        Zestrun::RankPanel* board = Board(1);
        auto* team = Object("TeamRank")->AddComponent<Zestrun::UITeamRankPanel>();
        // Only one text is assigned, so the panel has to start with its other parts unset.
        team->m_CurTeamScoreText = Text("CurTeam");
        Frame();
        EXPECT_EQ(board->gameObject()->activeSelf(), mode == 0) << mode;
        EXPECT_EQ(board->Subscribed(), mode == 0) << mode;
        EXPECT_EQ(team->gameObject()->activeSelf(), mode == 1) << mode;
        EXPECT_EQ(team->Subscribed(), mode == 1) << mode;
        // DestroyImmediate removes the panels at once, so the invokes below run with them already
        // gone.
        engine::Object::DestroyImmediate(board->gameObject());
        engine::Object::DestroyImmediate(team->gameObject());
        // Destroyed panels were unsubscribed: a ranking reaches nothing freed.
        Zestrun::NetworkManager::I()->OnRankDataChange.Invoke(Ranking({{7, 1}}));
        Zestrun::NetworkManager::I()->OnMyRankDataChange.Invoke(0, nullptr);
    }
}

}  // namespace
