// The ladder screen's rules on a profile: the event load (first event,
// rank-up, event change with its rewards and decay, the 64-bit mend), the
// reward groups and rows, the texts and stars, the overlays, and the rival
// choice.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/app/Log.h"
#include "foundation/config/GameConfig.h"
#include "profile/records/ResourceData.h"
#include "social/friends/FriendAgents.h"
#include "tests/social/ladder/LadderFixture.h"

namespace ladder_test {
namespace {

using Groups = std::vector<UILadderPanel::LadderRankRewardGroup>;

// Reward groups at these ranks, each one gold-coin reward whose amount is its rank times 1000.
Groups GroupsAt(std::initializer_list<int32_t> ranks) {
    Groups groups;
    // The amount names its group: 20000 in a grant can come only from the group at rank 20. None
    // of these amounts can be mistaken for the 50 gold that Detail sets as the rank-up reward.
    for (int32_t r : ranks) groups.push_back({r, {ResourceData::GetGoldCoinInst(r * 1000)}});
    return groups;
}

// The defaults suit cases that don't test them: 50 is the gold a rank-up grants, and 5 is the
// number of fights a day, shown as "5/5".
LadderDetailData Detail(int32_t eventId, int32_t decay, int32_t gold = 50, int32_t tries = 5) {
    LadderDetailData d;
    d.EventId = eventId;
    d.RankDecay = decay;
    d.RankCrystalReward = gold;
    d.DayTryCount = tries;
    return d;
}

class LadderPanelTest : public LadderFixture {};

// Each case checks one call of ApplyEvent against a fresh profile state. The order inside the call
// shows in the first case: three stars at rank 12 first move the player to 11 and grant 50, then
// the groups are judged at 11 (20 and 40 pay), and only then the decay of 2 gives rank 13. Decay
// before rewards, or rewards before the rank-up, would change the numbers or the order of the
// grants.
TEST_F(LadderPanelTest, AnEventLoadAppliesFirstEventRankUpRewardsAndDecay) {
    struct Case {
        const char* what;
        int32_t storedEvent, rank, stars;
        LadderDetailData detail;
        int32_t wantEvent, wantRank, wantStars;
        // In this table 72 goes with an event that paid group rewards and 71 with every other
        // outcome, including a rank-up alone.
        int titleIndex;
        std::vector<int32_t> granted;  // gold amounts in order
    };
    const int32_t MAX = INT32_MAX, MIN = INT32_MIN;
    // Decay counts once for each event passed: 5 to 8 at decay 2 adds 6, so 12 becomes 18 and 35
    // stops at 40 instead of 41. Going from the lowest to the highest id is 4294967295 events; a
    // 32-bit difference would be -1, and decay 3 would then lift rank 12 to 9 instead of dropping
    // it to 40.
    const Case cases[] = {
        {"5 to 6 at rank 12 with 3 stars", 5, 12, 3, Detail(6, 2), 6, 13, 0, 72, {50, 20000, 40000}},
        {"5 to 8: decay for three, no rewards", 5, 12, 1, Detail(8, 2), 8, 18, 1, 71, {}},
        {"5 to 8: capped at 40", 5, 35, 0, Detail(8, 2), 8, 40, 0, 71, {}},
        {"9 to 3: taken over alone", 9, 12, 2, Detail(3, 2), 3, 12, 2, 71, {}},
        {"a rank-up alone", 6, 12, 3, Detail(6, 2), 6, 11, 0, 71, {50}},
        {"rank 1 keeps three stars", 6, 1, 3, Detail(6, 2), 6, 1, 3, 71, {}},
        {"the first event starts at 40", 0, 0, 0, Detail(4, 2), 4, 40, 0, 71, {}},
        {"at rank 1 the next event pays every group", 5, 1, 0, Detail(6, 0), 6, 1, 0, 72, {1000, 5000, 10000, 20000, 40000}},
        // 32-bit arithmetic wrapped in each of these.
        {"near the top: the next id still pays", MAX - 1, 12, 0, Detail(MAX, 2), MAX, 14, 0, 72, {20000, 40000}},
        {"the top to the bottom is no next event", MAX, 12, 0, Detail(MIN, 2), MIN, 12, 0, 71, {}},
        {"a huge elapsed count and decay cap at 40", 1, 12, 0, Detail(MAX, MAX), MAX, 40, 0, 71, {}},
        {"from the bottom to the top", MIN, 12, 0, Detail(MAX, 3), MAX, 40, 0, 71, {}},
    };
    // A lower rank number is better, and a group pays when its rank is at or below the player's
    // standing. Rank 12 therefore earns 20 and 40, and rank 1 earns all five in list order.
    const Groups groups = GroupsAt({1, 5, 10, 20, 40});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Inv->ladderEventId = c.storedEvent;
        m_Inv->ladderRank = c.rank;
        m_Inv->ladderStar = c.stars;
        // A nonzero rival id, so that the check below can tell a cleared rival from one left
        // alone.
        m_Inv->ladderLastEnemyId = 100004;
        // Both flags are cleared after the profile is set up, so what they show later comes from
        // ApplyEvent alone.
        m_Inv->IsDirty(false);
        m_Inv->IsOnlineInfoDirty(false);
        const UILadderPanel::LoadGrant grant = UILadderPanel::ApplyEvent(*m_Inv, c.detail, groups);
        EXPECT_EQ(m_Inv->ladderEventId, c.wantEvent);
        EXPECT_EQ(m_Inv->ladderRank, c.wantRank);
        EXPECT_EQ(m_Inv->ladderStar, c.wantStars);
        EXPECT_EQ(grant.titleIndex, c.titleIndex);
        std::vector<int32_t> got;
        for (const auto& r : grant.granted) got.push_back(r->Qty);
        EXPECT_EQ(got, c.granted);
        // A new event or a new rank must forget the last rival and mark the profile for both kinds
        // of saving. A load that alters neither, such as event 6 again at rank 1, must leave all
        // three as they were.
        const bool changed = c.storedEvent != c.wantEvent || c.rank != c.wantRank || c.storedEvent == 0;
        EXPECT_EQ(m_Inv->ladderLastEnemyId, changed ? 0 : 100004);
        EXPECT_EQ(m_Inv->IsDirty(), changed);
        EXPECT_EQ(m_Inv->IsOnlineInfoDirty(), changed);
    }
}

TEST_F(LadderPanelTest, ItemsGroupWhereTheRankChangesAndSortAscending) {
    LadderAgent agent;
    // The 20 stands before the 5, so the groups must be sorted and not just cut where the rank
    // changes. The two items at 1 and the two at 40 must each end in one group with their own
    // order kept.
    for (auto [rank, qty] : {std::pair{1, 10}, {1, 11}, {20, 20}, {5, 50}, {40, 40}, {40, 41}}) {
        LadderItemData item;
        item.ResourceType = std::string("goldcoin");
        item.Rank = rank;
        item.Qty = qty;
        agent.itemInfoArray.push_back(item);
    }
    const Groups groups = UILadderPanel::GroupItems(agent);
    std::vector<std::pair<int32_t, std::vector<int32_t>>> got;
    for (const auto& g : groups) {
        got.push_back({g.m_Rank, {}});
        for (const auto& r : g.m_RewardItemList) got.back().second.push_back(r->Qty);
    }
    const std::vector<std::pair<int32_t, std::vector<int32_t>>> want{
        {1, {10, 11}}, {5, {50}}, {20, {20}}, {40, {40, 41}}};
    EXPECT_EQ(got, want);
}

TEST_F(LadderPanelTest, RowSkinsFollowTheRankBands) {
    // Both ends of each band of ten are tried, since an off-by-one shows there: rank 10 still has
    // skin 0 and rank 11 has skin 1.
    for (auto [rank, skin] : {std::pair{1, 0}, {10, 0}, {11, 1}, {20, 1}, {21, 2}, {30, 2}, {31, 3}, {40, 3}})
        EXPECT_EQ(UILadderRewardItemSlot::SkinIndex(rank), skin) << rank;
    UILadderPanel* screen = Screen();
    UILadderRewardItemSlot* row = screen->m_RewardItemSlotTemplate.Get();
    // The red part of each colour tells the skin's index: rank 31 falls in band 3, so the text
    // must turn 0.3 red.
    for (int i = 0; i < 4; ++i) row->m_SkinArray.push_back({nullptr, engine::Color(0.1f * float(i), 0, 0, 1)});
    row->SetInfo(31, {});
    EXPECT_FLOAT_EQ(row->m_RankText->color().r, 0.3f);
}

// The replies are built here and handed straight to the screen's handlers, so these tests cover
// what a reply does and not how it is requested.
class LadderReplyTest : public LadderFixture {
protected:
    // A started screen, active, with one reply handled.
    UILadderPanel* Started() {
        UILadderPanel* s = Screen();
        // The order matters: the activation comes before the screen's start, which runs in the
        // frame that follows. Tests then call the reply handler on a screen that is already set
        // up.
        s->gameObject()->SetActive(true);
        m_App->StepFrame(0.02);
        return s;
    }
    static std::unique_ptr<LadderAgent> Reply(int32_t eventId, std::initializer_list<int32_t> ranks, int32_t tries = 5) {
        auto agent = std::make_unique<LadderAgent>();
        agent->m_EventDetail = std::make_shared<LadderDetailData>(Detail(eventId, 2, 50, tries));
        for (int32_t r : ranks) {
            LadderItemData item;
            item.ResourceType = std::string("goldcoin");
            item.Qty = r;
            // Amount and rank are the same number, so a row can be traced to its item by either.
            item.Rank = r;
            agent->itemInfoArray.push_back(item);
        }
        return agent;
    }
    static int Rows(UILadderPanel* s) {
        int n = 0;
        // Passing true also finds switched-off rows, and the activity test then leaves them out.
        // The count is of rows a player would see.
        for (auto* row : s->m_RewardItemSlotParent->GetComponentsInChildren<UILadderRewardItemSlot>(true))
            n += row->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(LadderReplyTest, TheRowsAreBuiltOnceAndTheFightsLeftShow) {
    UILadderPanel* s = Started();
    // Event 3 is the first event for this profile, hence rank 40, whatever ranks the items carry.
    s->OnLadderReply(true, *Reply(3, {1, 10, 20, 40}));
    EXPECT_EQ(Rows(s), 4);
    EXPECT_EQ(m_Inv->ladderRank, 40);
    EXPECT_EQ(s->m_DetailText->text(), "5/5");
    EXPECT_TRUE(s->m_FightBtn->activeSelf());
    EXPECT_EQ(s->m_RankUpRewardText->text(), "50");
    m_App->StepFrame(0.02);
    // Another event with other items: the same rows.
    s->OnLadderReply(true, *Reply(4, {2, 3}));
    m_App->StepFrame(0.02);
    EXPECT_EQ(Rows(s), 4);
    // The group list is checked as well as the rows: it must still start at rank 1 from the first
    // reply, not at 2 from the second.
    ASSERT_EQ(s->m_RewardItemGroup->size(), 4u);
    EXPECT_EQ(s->m_RewardItemGroup->front().m_Rank, 1);

    // More fights used than the day allows must show as none left, "0/5" and not "-2/5". Event 4
    // is already stored, so this reply brings no event change.
    m_Inv->ladderFightCount = 7;
    s->OnLadderReply(true, *Reply(4, {}));
    EXPECT_EQ(s->m_DetailText->text(), "0/5");
    EXPECT_FALSE(s->m_FightBtn->activeSelf());
}

TEST_F(LadderReplyTest, AFailedOrClosedLoadShowsItsOverlayAndChangesNothing) {
    for (const bool success : {false, true}) {
        SCOPED_TRACE(success);
        UILadderPanel* s = Started();
        m_Inv->ladderEventId = 5;
        m_Inv->ladderRank = 12;
        // The overlays, the button and the text are put in known states first, so that whatever is
        // found afterwards was set by this reply and not left by the start.
        s->m_RetryConnectionPanel->SetActive(false);
        s->m_NotOpenedPanel->SetActive(false);
        s->m_FightBtn->SetActive(false);
        s->m_DetailText->SetText("stale");
        // An agent without event detail. With a successful reply it means that no event is open;
        // with a failed one the retry overlay takes precedence.
        LadderAgent closed;
        s->OnLadderReply(success, closed);
        EXPECT_EQ(s->m_RetryConnectionPanel->activeSelf(), !success);
        EXPECT_EQ(s->m_NotOpenedPanel->activeSelf(), success);
        EXPECT_FALSE(s->m_FightBtn->activeSelf());
        EXPECT_EQ(s->m_DetailText->text(), "");
        EXPECT_EQ(m_Inv->ladderEventId, 5);
        EXPECT_EQ(m_Inv->ladderRank, 12);
        EXPECT_EQ(Rows(s), 0);
    }
}

TEST_F(LadderReplyTest, TheFirstActivationLoadsNothingAndLaterOnesReload) {
    UILadderPanel* s = Screen();
    s->gameObject()->SetActive(true);  // before its start: nothing loads
    // A load would have hidden the fight button, so its being visible shows that no load began.
    EXPECT_TRUE(s->m_FightBtn->activeSelf());
    EXPECT_FALSE(s->m_Inited);
    m_App->StepFrame(0.02);
    ASSERT_TRUE(s->m_Inited);
    ASSERT_TRUE(s->m_RewardItemGroup);
    s->gameObject()->SetActive(false);
    s->gameObject()->SetActive(true);
    EXPECT_FALSE(s->m_FightBtn->activeSelf());  // a load hides it until its reply
}

// At rank 1 there is no further rank to reach: all three stars are lit even with 0 stored, and the
// rank text and the rank-up reward disappear. At other ranks the stars light from the left, so 2
// gives two lit and one dark.
TEST_F(LadderReplyTest, StarsAndTextsFollowTheRank) {
    UILadderPanel* s = Screen();
    struct Case {
        int32_t rank, stars;
        std::vector<bool> lit;
        bool toGo;
    };
    const Case cases[] = {{15, 0, {false, false, false}, true},
                          {15, 2, {true, true, false}, true},
                          {1, 3, {true, true, true}, false},
                          {1, 0, {true, true, true}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rank) + " " + std::to_string(c.stars));
        m_Inv->ladderRank = c.rank;
        m_Inv->ladderStar = c.stars;
        s->ReloadClientDisplay();
        std::vector<bool> lit;
        for (const auto& star : s->m_StarArray) lit.push_back(star->activeSelf());
        EXPECT_EQ(lit, c.lit);
        EXPECT_EQ(s->m_RankText->gameObject()->activeSelf(), c.toGo);
        EXPECT_EQ(s->m_RankUpRewardGroup->activeSelf(), c.toGo);
    }
}

// A rival whose code matches the stored id is offered again without a draw; otherwise a drawn
// index picks from the list, so 2 out of three gives "100006". The chosen code is stored as a
// 32-bit number. A code that can't be one is still offered, but costs a warning and leaves the
// stored id at 0.
TEST_F(LadderReplyTest, TheRivalIsTheNamedOneOrADrawAndABadCodeIsNotKept) {
    CharInfo* info = PartyOfOne();
    struct Case {
        const char* what;
        int32_t last;
        std::vector<std::string> codes;
        int draw;
        std::string chosen;  // "" : none offered
        int32_t wantLast;
        int warnings;
    };
    const Case cases[] = {
        {"the named rival", 100005, {"100004", "100005", "100006"}, -1, "100005", 100005, 0},
        {"a draw without the named one", 7, {"100004", "100005", "100006"}, 2, "100006", 100006, 0},
        {"a code beyond 32 bits", 0, {"99999999999"}, 0, "99999999999", 0, 1},
        {"a code with letters", 0, {"12ab"}, 0, "12ab", 0, 1},
        {"an empty list", 100004, {}, -1, "", 100004, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UILadderPanel* s = Screen();
        m_Inv->ladderLastEnemyId = c.last;
        std::vector<std::shared_ptr<FriendAttrib>> list;
        for (const std::string& code : c.codes) list.push_back(Rival(code, {info}));
        // The cases with -1 script no draw at all, because a named rival and an empty list must be
        // settled without one.
        auto script = Draws(c.draw >= 0 ? std::initializer_list<int>{c.draw} : std::initializer_list<int>{});
        engine::LogCapture log;
        s->OnEnemyReply(true, &list);
        UILadderBattlePanel* ready = s->m_BattleReadyPanel.Get();
        EXPECT_EQ(ready->gameObject()->activeSelf(), !c.chosen.empty());
        // With an empty list the panel holds no rival, so the null pointer is read as "" to match
        // the empty expected code.
        EXPECT_EQ(ready->m_EnemyAttrib ? ready->m_EnemyAttrib->m_PlayerFriendCode : "", c.chosen);
        EXPECT_EQ(m_Inv->ladderLastEnemyId, c.wantLast);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "ladder"), c.warnings);
        EXPECT_EQ(script->Misses(), 0);
    }
    // A failed request changes nothing either.
    UILadderPanel* s = Screen();
    m_Inv->ladderLastEnemyId = 100004;
    // The failed request has no list to pass, so the handler must look at the flag before it
    // touches the pointer.
    s->OnEnemyReply(false, nullptr);
    EXPECT_FALSE(s->m_BattleReadyPanel->gameObject()->activeSelf());
    EXPECT_EQ(m_Inv->ladderLastEnemyId, 100004);
}

TEST_F(LadderReplyTest, TheFightButtonGatesTheLevelAndReusesAHeldRival) {
    CharInfo* info = PartyOfOne();
    UILadderPanel* s = Screen();
    UILadderBattlePanel* ready = s->m_BattleReadyPanel.Get();
    ready->SetInfo(Rival("100005", {info}));
    // The held rival and the stored id agree, as they do after a rival was offered. The panel
    // could thus be reopened at once, and only the level can keep it closed.
    m_Inv->ladderLastEnemyId = 100005;
    m_Inv->kingLevel = GameConfig::LADDER_LV_LIMIT - 1;
    s->OnGoFightBtnPressed();
    EXPECT_FALSE(ready->gameObject()->activeSelf());  // the level gate stops it

    // The limit itself is enough: one level below is refused, exactly the limit is let in.
    m_Inv->kingLevel = GameConfig::LADDER_LV_LIMIT;
    s->OnGoFightBtnPressed();
    EXPECT_TRUE(ready->gameObject()->activeSelf());  // reopened without a request
    EXPECT_EQ(ready->m_EnemyAttrib->m_PlayerFriendCode, "100005");

    // A rival without party has battle point 0: never reused.
    auto empty = Rival("100006", {});
    ready->SetInfo(empty);
    EXPECT_FALSE(ready->HasEnemyData());
}

}  // namespace
}  // namespace ladder_test
