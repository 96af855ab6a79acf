// The ladder screen against the stand-in friend server: the event load and
// the rival request as real requests, and the outside input they may bring
// (items in any order, an empty rival list, a rival without party, a rival
// at any level).

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "engine/core/app/Log.h"
#include "tests/social/FriendServerFixture.h"
#include "tests/social/ladder/LadderFixture.h"

namespace ladder_test {
namespace {

using backendpeer::BackendServer;

const char* kHeader = R"(["FriendCode","Nickname","PlayerType","Level","VipLevel","LadderRank","LeaderCharId","PackedData","LastUpdateTime"])";

// An enemy list of the rows given (each a JSON array after the header).
std::string EnemyList(const std::string& rows) {
    return std::string(R"({"status":"ok","enemyList":[)") + kHeader + (rows.empty() ? "" : "," + rows) + "]}";
}
// A row of one character of definition 1001 at the level, or without party.
std::string Row(const std::string& code, const std::string& level, bool party = true) {
    const std::string packed = party ? "1,1001," + level + ",1,1\\n1,1001," + level + ",1,1,0,0,0,0\\n" : "";
    return "[\"" + code + "\",\"R" + code + "\",1,5,0,40,1001,\"" + packed + "\",\"2026-12-20 09:30:00\"]";
}

class LadderRoadTest : public friends_test::FriendServerFixture, protected LadderScreens {
protected:
    void SetUp() override {
        FriendServerFixture::SetUp();
        m_Loader = std::make_unique<engine::ContentLoader>(BD_CONTENT_DIR);
        m_Loader->Install();
        TextResLang::findTextResInstance(engine::Resources::Load<LanguageString>("textres/TextRes"));
    }
    void TearDown() override {
        server->SetDocument(BackendServer::kFriendSystem, "");
        m_Loader.reset();
        FriendServerFixture::TearDown();
    }
    // A started, active screen (its first activation loaded nothing).
    UILadderPanel* Started() {
        UILadderPanel* s = Screen();
        s->gameObject()->SetActive(true);
        Frame();
        return s;
    }
    // Presses the fight button and waits for the rival reply (the panel shown or the profile untouched).
    void Fight(UILadderPanel* s) {
        s->OnGoFightBtnPressed();
        const int32_t before = m_Inv->ladderLastEnemyId;
        Until([&] { return s->m_BattleReadyPanel->gameObject()->activeSelf() || m_Inv->ladderLastEnemyId != before; });
        for (int i = 0; i < 20; ++i) Frame();  // a reply that changes nothing: let it land
    }

    std::unique_ptr<engine::ContentLoader> m_Loader;  // the content pack (the text table)
};

TEST_F(LadderRoadTest, AReloadLoadsTheEventWithItsRowsInRankOrder) {
    Profile();
    server->SetDocument(BackendServer::kFriendSystem,
                        R"({"status":"ok","detailList":[["EventId","EndTimeLeft","ItemGroupId","RankDecay","RankCrystalReward","DayTryCount"],[3,600,0,2,50,5]],)"
                        R"("itemList":[["ResourceType","Qty","Rank"],["cash",5,40],["goldcoin",1,1],["goldcoin",2,20],["cash",3,10],["cash",4,40]]})");
    UILadderPanel* s = Started();
    s->ReloadDisplay();
    EXPECT_FALSE(s->m_FightBtn->activeSelf());
    ASSERT_TRUE(Until([&] { return s->m_FightBtn->activeSelf(); }));
    EXPECT_EQ(m_Inv->ladderEventId, 3);
    EXPECT_EQ(m_Inv->ladderRank, 40);
    EXPECT_EQ(s->m_DetailText->text(), "5/5");
    std::vector<int32_t> ranks;
    for (const auto& g : *s->m_RewardItemGroup) ranks.push_back(g.m_Rank);
    EXPECT_EQ(ranks, (std::vector<int32_t>{1, 10, 20, 40}));
    EXPECT_EQ(s->m_RewardItemGroup->back().m_RewardItemList.size(), 2u);
    EXPECT_FALSE(s->m_RetryConnectionPanel->activeSelf());

    // The server refuses the page: the retry overlay, the profile as it was.
    server->SetDocument(BackendServer::kFriendSystem, "not json");
    s->ReloadDisplay();
    ASSERT_TRUE(Until([&] { return s->m_RetryConnectionPanel->activeSelf(); }));
    EXPECT_FALSE(s->m_FightBtn->activeSelf());
    EXPECT_EQ(m_Inv->ladderEventId, 3);

    // Amounts beyond 32 bits: the reader refuses the cell (it keeps 0, with a
    // warning) and the rest of the event loads.
    struct Case {
        const char* document;
        const char* column;
        int32_t event;
    };
    const Case cases[] = {
        {R"({"status":"ok","detailList":[["EventId","RankDecay","DayTryCount"],[4,4294967296,5]],"itemList":[["Rank"],[1]]})",
         "RankDecay", 4},
        {R"({"status":"ok","detailList":[["EventId","DayTryCount"],[5,5]],"itemList":[["ResourceType","Qty","Rank"],["cash",9999999999,1]]})",
         "Qty", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        engine::LogCapture log;
        server->SetDocument(BackendServer::kFriendSystem, c.document);
        s->ReloadDisplay();
        ASSERT_TRUE(Until([&] { return s->m_FightBtn->activeSelf(); }));
        EXPECT_EQ(m_Inv->ladderEventId, c.event);
        EXPECT_EQ(m_Inv->ladderRank, 40);  // no decay, never a wrapped one
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, c.column), 1);
    }
}

TEST_F(LadderRoadTest, TheWorldsRivalsAreOfferedAndTheNamedOneKept) {
    Profile();
    m_Inv->kingLevel = 12;
    m_Inv->ladderRank = 40;
    UILadderPanel* s = Started();
    Fight(s);
    UILadderBattlePanel* ready = s->m_BattleReadyPanel.Get();
    ASSERT_TRUE(ready->gameObject()->activeSelf());
    ASSERT_TRUE(ready->HasEnemyData());
    const std::string code = ready->m_EnemyAttrib->m_PlayerFriendCode;
    EXPECT_EQ(std::to_string(m_Inv->ladderLastEnemyId), code);
    EXPECT_GT(ready->m_PlayerAttrib->m_RefBattlePoint, 0);
    EXPECT_EQ(ready->m_EnemySlot->m_PlayerName->text(), ready->m_EnemyAttrib->m_PlayerName);

    // A fresh panel holds no rival: the request names the last one and the world gives it again.
    UILadderPanel* again = Started();
    Fight(again);
    ASSERT_TRUE(again->m_BattleReadyPanel->m_EnemyAttrib);
    EXPECT_EQ(again->m_BattleReadyPanel->m_EnemyAttrib->m_PlayerFriendCode, code);
}

TEST_F(LadderRoadTest, RivalRepliesFromOutsideNeverBreakTheFight) {
    Profile();
    m_Inv->kingLevel = 12;
    m_Inv->ladderRank = 40;
    struct Case {
        const char* what;
        std::string document;
        bool offered;
        bool heldAfter;  // the panel keeps it for reuse
    };
    const Case cases[] = {
        {"an empty rival list", EnemyList(""), false, false},
        {"a failed reply", R"({"status":"WRONG"})", false, false},
        {"a rival without party", EnemyList(Row("200001", "1", false)), true, false},
        {"a rival at level 2,000,000,000", EnemyList(Row("200002", "2000000000")), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Inv->ladderLastEnemyId = 100004;
        server->SetDocument(BackendServer::kFriendSystem, c.document);
        UILadderPanel* s = Started();
        Fight(s);
        UILadderBattlePanel* ready = s->m_BattleReadyPanel.Get();
        EXPECT_EQ(ready->gameObject()->activeSelf(), c.offered);
        EXPECT_EQ(ready->HasEnemyData(), c.heldAfter);
        if (!c.offered) {
            EXPECT_EQ(m_Inv->ladderLastEnemyId, 100004);
            continue;
        }
        // The fight is decided either way; a giant rival wins without wrapping.
        const int32_t stars = m_Inv->ladderStar;
        ready->OnBtnFightPressed();
        EXPECT_EQ(m_Inv->ladderLastEnemyId, 0);
        if (c.heldAfter) {
            EXPECT_GT(ready->m_EnemyAttrib ? ready->m_EnemyAttrib->m_RefBattlePoint : 1, 0);
            EXPECT_EQ(m_Inv->ladderStar, stars);  // lost
        } else {
            EXPECT_EQ(m_Inv->ladderStar, stars + 1);  // nobody against the player's side
        }
    }
}

}  // namespace
}  // namespace ladder_test
