// Day-gift picks across runs: the taken count and the pick date come back
// with the saved profile, so a new run on the same server date still
// answers TimeNotReach for the next day and a later server date opens it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "profile/services/DownloadDayGiftData.h"
#include "profile/shop/DayGiftLoginAgent.h"
#include "tests/profile/shop/GrantsFixture.h"

namespace profile_test {
namespace {

using L = DayGiftLoginStatus;

class DayGiftRestart : public GrantsFixture {
protected:
    // A run's server data: the login track of three days, on `date`.
    void ServerRun(engine::DateTime date) {
        ConnectionManager* server = ConnectionManager::Instance();
        server->loadServerDataOk = true;
        server->ServerDate = date;
        server->DownloadDayGiftDataList.emplace();
        for (int32_t day = 1; day <= 3; ++day) {
            auto row = std::make_shared<DownloadDayGiftData>();
            row->Type = std::string("DayLogin");
            row->Day = day;
            row->ResourceType = std::string("cash");
            row->Qty = 10 * day;
            server->DownloadDayGiftDataList->push_back(row);
        }
    }
    // Saves the profile and starts a new run that loads it.
    void NewRun(engine::DateTime date) {
        m_Inv->saveGame();
        Restart();
        m_Inv = MakeProfile([](Inventory& p) { p.initLoadGame = true; });
        Frame();
        ServerRun(date);
    }
    static bool Pick(int32_t day) { return OfflineManager::Instance()->PickDayGiftLogin(day); }
};

TEST_F(DayGiftRestart, PicksSurviveARestartAndTheServerDateDecidesTheNextDay) {
    const engine::DateTime today(2026, 12, 27);
    m_Inv->gotDayLoginGiftCount = 0;
    m_Inv->lastGotDayLoginGiftDate = engine::DateTime::MinValue();
    ServerRun(today);
    ASSERT_EQ(DayGiftLoginAgent(1).CheckPickStatus(), L::Ok);
    Pick(1);
    const int32_t cash = m_Inv->cash;

    NewRun(today);  // the same server date
    EXPECT_EQ(m_Inv->gotDayLoginGiftCount, 1);
    EXPECT_EQ(m_Inv->cash, cash);
    EXPECT_EQ(DayGiftLoginAgent(1).CheckPickStatus(), L::AlreadyPick);
    EXPECT_EQ(DayGiftLoginAgent(2).CheckPickStatus(), L::TimeNotReach);
    Pick(2);
    EXPECT_EQ(m_Inv->gotDayLoginGiftCount, 1);  // refused: nothing recorded

    NewRun(today.AddDays(4));  // days skipped cost nothing
    EXPECT_EQ(DayGiftLoginAgent(2).CheckPickStatus(), L::Ok);
    Pick(2);
    EXPECT_EQ(m_Inv->cash, cash + 20);

    NewRun(today.AddDays(4));
    EXPECT_EQ(m_Inv->gotDayLoginGiftCount, 2);
    EXPECT_EQ(m_Inv->lastGotDayLoginGiftDate.Date(), today.AddDays(4));
    EXPECT_EQ(DayGiftLoginAgent(3).CheckPickStatus(), L::TimeNotReach);
}

}  // namespace
}  // namespace profile_test
