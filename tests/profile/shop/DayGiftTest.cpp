// Daily login and VIP day gifts: the pick statuses in their order, picks
// that record and grant once, the VIP level a VIP track needs, and a
// missing server list.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "profile/services/DownloadDayGiftData.h"
#include "profile/shop/DayGiftLoginAgent.h"
#include "profile/shop/DayGiftTrack.h"
#include "profile/shop/DayGiftVipAgent.h"
#include "profile/shop/ItemmallAgent.h"
#include "tests/profile/shop/GrantsFixture.h"

namespace profile_test {
namespace {

using L = DayGiftLoginStatus;
using V = DayGiftVipStatus;

class DayGift : public GrantsFixture {
protected:
    void SetUp() override {
        GrantsFixture::SetUp();
        m_Server->DownloadDayGiftDataList.emplace();
        for (int32_t day = 1; day <= 3; ++day) {
            Row("DayLogin", day, "cash", 100 * day);
            Row("Vip1", day, "goldcoin", day);
            Row("Vip2", day, "goldcoin", 10 * day);
        }
        m_Inv->gotDayLoginGiftCount = 0;
        m_Inv->gotVip1LoginGiftCount = 0;
        m_Inv->gotVip2LoginGiftCount = 0;
        m_Inv->lastGotDayLoginGiftDate = engine::DateTime::MinValue();
        m_Inv->IsDirty(false);
    }
    void Row(const char* type, int32_t day, const char* kind, int32_t qty) {
        auto row = std::make_shared<DownloadDayGiftData>();
        row->Type = std::string(type);
        row->Day = day;
        row->ResourceType = std::string(kind);
        row->Qty = qty;
        m_Server->DownloadDayGiftDataList->push_back(row);
    }
    static L Login(int32_t day) { return DayGiftLoginAgent(day).CheckPickStatus(); }
    void NextServerDay(int days = 1) { m_Server->ServerDate = m_Server->ServerDate.AddDays(days); }
    // Buys VIP level `level` as the store delivers it.
    void BuyVip(int32_t id) {
        ItemmallAgent vip(id);
        m_Grants->PayItemmallResultOK(vip);
    }
};

TEST_F(DayGift, TheStatusOfADayFollowsTheTrackCountAndTheLastPickDate) {
    struct Case {
        int32_t taken;         // gifts-taken count
        int lastPickDaysAgo;   // the last pick's server day before today; -1: never
        int32_t day;
        L expected;
    };
    const Case cases[] = {
        {0, -1, 1, L::Ok},             // a fresh profile
        {0, -1, 2, L::PreviousNotPick},
        {0, -1, 4, L::NotFound},       // no row
        {0, -1, 0, L::NotFound},
        {1, 0, 1, L::AlreadyPick},
        {1, 0, 2, L::TimeNotReach},    // one gift a server day
        {1, 1, 2, L::Ok},
        {1, 5, 2, L::Ok},              // skipped days cost nothing
        {1, 5, 3, L::PreviousNotPick},
        {3, 1, 2, L::AlreadyPick},     // taken counts win over the date
        {2, -2, 3, L::TimeNotReach},   // a pick dated after the server date
    };
    for (const Case& c : cases) {
        m_Inv->gotDayLoginGiftCount = c.taken;
        m_Inv->lastGotDayLoginGiftDate =
            c.lastPickDaysAgo == -1 ? engine::DateTime::MinValue() : m_Server->ServerDate.AddDays(-c.lastPickDaysAgo).AddHours(10);
        EXPECT_EQ(Login(c.day), c.expected) << "taken " << c.taken << ", day " << c.day << ", " << c.lastPickDaysAgo;
    }
}

TEST_F(DayGift, APickRecordsGrantsAnswersAndReportsOnce) {
    std::vector<std::pair<L, std::optional<int32_t>>> answers;
    const auto record = [&](L s, const ResourceData* gift) {
        answers.emplace_back(s, gift ? std::optional<int32_t>(gift->Qty) : std::nullopt);
    };
    EXPECT_TRUE(m_Grants->PickDayGiftLogin(1, record));
    EXPECT_EQ(m_Inv->cash, 100);
    EXPECT_EQ(m_Inv->gotDayLoginGiftCount, 1);
    EXPECT_EQ(m_Inv->lastGotDayLoginGiftDate, m_Server->ServerDate);
    EXPECT_TRUE(m_Inv->IsDirty());
    // The same day again, and the next day on the same server day: refused, nothing granted.
    EXPECT_FALSE(m_Grants->PickDayGiftLogin(1, record));
    DayGiftLoginAgent second(2);
    EXPECT_FALSE(m_Grants->PickDayGiftLogin(second, record));
    EXPECT_EQ(m_Inv->cash, 100);
    NextServerDay();
    EXPECT_TRUE(m_Grants->PickDayGiftLogin(second, record));  // the agent serves again once the day moved
    EXPECT_EQ(m_Inv->cash, 300);
    EXPECT_EQ(answers, (std::vector<std::pair<L, std::optional<int32_t>>>{
                           {L::Ok, 100}, {L::AlreadyPick, std::nullopt}, {L::TimeNotReach, std::nullopt}, {L::Ok, 200}}));
    EXPECT_EQ(Events("DayGiftLogin"), (std::vector<std::string>{"GotReward=1", "GotReward=2"}));
    EXPECT_EQ(Events("AddResourceData"), (std::vector<std::string>{"AddCash=PickDayGiftLogin;100", "AddCash=PickDayGiftLogin;200"}));
}

TEST_F(DayGift, TheLastTakenDayIsTheCurrentDatePick) {
    m_Grants->PickDayGiftLogin(1);
    EXPECT_TRUE(DayGiftLoginAgent(1).IsCurrentDatePick());   // AlreadyPick, and the last one taken
    EXPECT_FALSE(DayGiftLoginAgent(2).IsCurrentDatePick());  // TimeNotReach
    NextServerDay();
    EXPECT_TRUE(DayGiftLoginAgent(2).IsCurrentDatePick());   // Ok
    m_Grants->PickDayGiftLogin(2);
    EXPECT_FALSE(DayGiftLoginAgent(1).IsCurrentDatePick());  // taken, but not the last
}

TEST_F(DayGift, AVipTrackNeedsItsLevelBeforeEveryCheckButNotFound) {
    EXPECT_EQ(DayGiftVip2Agent(1).CheckPickStatus(), V::ReqVipLevel2);
    EXPECT_EQ(DayGiftVip2Agent(3).CheckPickStatus(), V::ReqVipLevel2);
    EXPECT_EQ(DayGiftVip2Agent(9).CheckPickStatus(), V::NotFound);
    EXPECT_EQ(DayGiftVip1Agent(1).CheckPickStatus(), V::ReqVipLevel1);
    std::vector<V> answers;
    EXPECT_FALSE(m_Grants->PickDayGiftVip2(1, [&](V s, const ResourceData* gift) {
        answers.push_back(s);
        EXPECT_EQ(gift, nullptr);
    }));
    EXPECT_EQ(m_Inv->goldcoin, 0);

    BuyVip(22);  // VIP 2: its product bought and the level owned
    EXPECT_EQ(DayGiftVip2Agent(1).CheckPickStatus(), V::Ok);
    EXPECT_EQ(DayGiftVip2Agent(2).CheckPickStatus(), V::PreviousNotPick);
    EXPECT_EQ(DayGiftVip1Agent(1).CheckPickStatus(), V::ReqVipLevel1);  // level 2 is not track 1's purchase
    const int32_t coins = m_Inv->goldcoin;
    EXPECT_TRUE(m_Grants->PickDayGiftVip2(1, [&](V s, const ResourceData*) { answers.push_back(s); }));
    EXPECT_EQ(m_Inv->goldcoin, coins + 10);
    EXPECT_EQ(m_Inv->gotVip2LoginGiftCount, 1);
    EXPECT_EQ(m_Inv->gotDayLoginGiftCount, 0);
    EXPECT_EQ(answers, (std::vector<V>{V::ReqVipLevel2, V::Ok}));
    EXPECT_EQ(Events("DayGiftVip2"), std::vector<std::string>{"GotReward=1"});
    EXPECT_EQ(Events("DayGiftVip1").size(), 0u);

    // Once the VIP period has ended the track is closed again.
    m_Inv->vipLevelAvailableTime = engine::DateTime::Today();
    NextServerDay();
    EXPECT_EQ(DayGiftVip2Agent(2).CheckPickStatus(), V::ReqVipLevel2);
}

TEST_F(DayGift, TheAgentFormTakesTheAgentsOwnTrack) {
    BuyVip(21);
    DayGiftVip1Agent track1(1);
    DayGiftVipAgent& base = track1;
    EXPECT_TRUE(m_Grants->PickDayGiftVip1(base));
    EXPECT_EQ(m_Inv->gotVip1LoginGiftCount, 1);
    EXPECT_FALSE(base.CanPickGift());
    EXPECT_EQ(Events("AddResourceData").back(), "AddGoldcoin=PickDayGiftVip1;1");
}

TEST_F(DayGift, WithoutTheServerListEveryDayIsNotFoundAndNothingChanges) {
    DayGiftLoginAgent early(1);
    m_Server->DownloadDayGiftDataList.reset();
    EXPECT_EQ(early.CheckPickStatus(), L::NotFound);
    EXPECT_EQ(early.DayGiftData(), nullptr);
    EXPECT_FALSE(m_Grants->PickDayGiftLogin(early));
    EXPECT_FALSE(m_Grants->PickDayGiftVip3(1));
    EXPECT_EQ(m_Inv->gotDayLoginGiftCount, 0);
    EXPECT_EQ(m_Inv->cash, 0);
    EXPECT_FALSE(m_Inv->IsDirty());
    EXPECT_TRUE(EventNames().empty());

    // A row that arrives later is found by the same agent.
    m_Server->DownloadDayGiftDataList.emplace();
    Row("DayLogin", 1, "cash", 7);
    EXPECT_EQ(early.CheckPickStatus(), L::Ok);
    EXPECT_TRUE(m_Grants->PickDayGiftLogin(early));
    EXPECT_EQ(m_Inv->cash, 7);
}

TEST_F(DayGift, AGiftOfAnUnknownKindIsRecordedButGrantsNothing) {
    m_Server->DownloadDayGiftDataList->front()->ResourceType = std::string("diamonds");
    m_Server->DownloadDayGiftDataList->front()->Qty = -5;
    EXPECT_TRUE(m_Grants->PickDayGiftLogin(1));
    EXPECT_EQ(m_Inv->gotDayLoginGiftCount, 1);
    EXPECT_EQ(m_Inv->cash, 0);
    EXPECT_TRUE(Events("AddResourceData").empty());
    EXPECT_FALSE(m_Grants->PickDayGiftLogin(1));  // taken once only
}

TEST_F(DayGift, AFinishedTrackStartsAgainOnALaterServerDay) {
    // Login: all three days taken, the last yesterday; VIP 1: all taken today;
    // VIP 2: two of three taken long ago.
    m_Inv->gotDayLoginGiftCount = 3;
    m_Inv->lastGotDayLoginGiftDate = m_Server->ServerDate.AddDays(-1).AddHours(23);
    m_Inv->gotVip1LoginGiftCount = 3;
    m_Inv->lastGotVip1LoginGiftDate = m_Server->ServerDate.AddHours(1);
    m_Inv->gotVip2LoginGiftCount = 2;
    m_Inv->lastGotVip2LoginGiftDate = m_Server->ServerDate.AddDays(-30);
    m_Inv->gotVip3LoginGiftCount = 5;  // a track without rows is left alone
    RestartFinishedDayGiftTracks();
    EXPECT_EQ(m_Inv->gotDayLoginGiftCount, 0);
    EXPECT_EQ(m_Inv->gotVip1LoginGiftCount, 3);
    EXPECT_EQ(m_Inv->gotVip2LoginGiftCount, 2);
    EXPECT_EQ(m_Inv->gotVip3LoginGiftCount, 5);
    EXPECT_TRUE(m_Inv->IsDirty());
    EXPECT_EQ(Login(1), L::Ok);  // the same day

    NextServerDay();
    m_Inv->IsDirty(false);
    RestartFinishedDayGiftTracks();
    EXPECT_EQ(m_Inv->gotVip1LoginGiftCount, 0);
    EXPECT_TRUE(m_Inv->IsDirty());

    m_Inv->IsDirty(false);
    m_Server->DownloadDayGiftDataList.reset();  // no list: nothing restarts
    m_Inv->gotDayLoginGiftCount = 3;
    RestartFinishedDayGiftTracks();
    EXPECT_EQ(m_Inv->gotDayLoginGiftCount, 3);
    EXPECT_FALSE(m_Inv->IsDirty());
}

}  // namespace
}  // namespace profile_test
