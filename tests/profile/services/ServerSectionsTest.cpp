// The server-data sections without pictures: the row rules of the switch
// and list agents, the day-gift order, the loaders' profile rules and the
// date-based resets after the dispatch, on a real profile and against the
// stand-in backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/android/AndroidStandIns.h"
#include "engine/core/app/Log.h"
#include "foundation/json/JSONObjectParser.h"
#include "foundation/util/Util.h"
#include "profile/services/agents/SocialAgent.h"
#include "profile/rewards/AchievementQuest.h"
#include "profile/rewards/AchievementQuestData.h"
#include "profile/services/DownloadItemmallData.h"
#include "profile/services/X7093KeycodeData.h"
#include "profile/services/CrossExtensionGroupDataFormatted.h"
#include "profile/services/sections/SectionAgents.h"
#include "profile/services/sections/DownloadBossChallengeData.h"
#include "profile/services/sections/ShopData.h"
#include "profile/shop/RmbRewardData.h"
#include "profile/shop/RmbRewardEventDetailData.h"
#include "profile/shop/TokenEventDetailData.h"
#include "profile/shop/TokenEventItemData.h"
#include "tests/profile/services/AgentFixture.h"
#include "tests/profile/services/ServerRoadFixture.h"

namespace {

// Tests the server-data sections in two layers: agents fed with parsed JSON, then
// ConnectionManager's loaders and date resets working on a real profile. A section's table is an
// array whose first entry is the header and whose later entries are rows. Tests that call a loader
// directly use QuietManager, so no server-data reply interferes; each case sets the profile fields
// and the dirty flag, makes one call and reads them back. The last tests send whole documents
// through HTTP, where frames must run before anything can be read.
JSONObjectPtr Parse(const std::string& json) { return JSONObjectParser::parseJSONObject(json); }

// Runs one switch agent on a section: its result and whether it stored a row.
template <class Agent, class Field>
std::function<std::pair<bool, bool>(const JSONObjectPtr&)> Switch(Field Agent::*field) {
    // Each call builds its own agent, so a row stored for one section cannot be mistaken for the
    // result of the next.
    return [field](const JSONObjectPtr& section) {
        Agent agent;
        int calls = 0;
        bool result = false;
        // The callback writes to locals of this call, so the agent has to run it before DoWorkSync
        // returns. The count checks that it runs exactly once, on failure as well.
        agent.DoWorkSync(section, [&](bool ok) {
            ++calls;
            result = ok;
        });
        EXPECT_EQ(calls, 1);
        // Reports the stored row apart from the result, so an agent that fails but still keeps a
        // row is caught.
        return std::make_pair(result, agent.*field != nullptr);
    };
}

TEST(ServerSectionsTest, SwitchSectionsStoreExactlyOneRowOfAnOkSection) {
    // The seven agents have different types and row fields; wrapping each in the same function
    // type lets one table of cases test them all.
    const std::pair<const char*, std::function<std::pair<bool, bool>(const JSONObjectPtr&)>> agents[] = {
        {"boss challenge", Switch(&DownloadBossChallengeDataAgent::DownloadBossChallengeData)},
        {"world boss", Switch(&WorldBossAgent::worldBossData)},
        {"customer service", Switch(&CsBtnDisplayAgent::CsBtnDisplayData)},
        {"buy buttons", Switch(&BuyButtonRegionAgent::BuyButtonRegionData)},
        {"hints popup", Switch(&HintsPopupAgent::hintsPopupData)},
        {"bind account", Switch(&BindAccountButtonAgent::BindAccountButtonData)},
        {"social", Switch(&SocialAgent::SocialData)},
    };
    struct Case {
        const char* what;
        const char* section;
        bool ok;
    };
    // Rows are counted, not cells: an empty array after the header is still one row, and its
    // fields keep their defaults. The status is compared with case, so "OK" fails, and a string
    // that looks like a table is not parsed as one.
    const Case cases[] = {
        {"one row", R"({"status":"ok","data":[["X"],[1]]})", true},
        {"a row shorter than its header", R"({"status":"ok","data":[["X","Y"],[]]})", true},
        {"no row", R"({"status":"ok","data":[["X"]]})", false},
        {"two rows", R"({"status":"ok","data":[["X"],[1],[2]]})", false},
        {"no table", R"({"status":"ok"})", false},
        {"a table that is no array", R"({"status":"ok","data":"[[1],[2]]"})", false},
        {"another status", R"({"status":"OK","data":[["X"],[1]]})", false},
        {"no status", R"({"data":[["X"],[1]]})", false},
        {"a section that is no object", R"([1,2])", false},
    };
    engine::LogCapture log;  // the header names no field: the reader's own errors
    for (const auto& [name, run] : agents)
        for (const Case& c : cases) {
            const auto [ok, stored] = run(Parse(c.section));
            EXPECT_EQ(ok, c.ok) << name << ": " << c.what;
            EXPECT_EQ(stored, c.ok) << name << ": " << c.what;
        }
    // No section at all is a failure too, never a crash.
    for (const auto& [name, run] : agents) EXPECT_FALSE(run(nullptr).first) << name;
}

TEST(ServerSectionsTest, SwitchRowsReadTheirFields) {
    DownloadBossChallengeDataAgent boss;
    // No callback is needed; the result is then read from the agent's field.
    boss.DoWorkSync(Parse(R"({"status":"ok","data":[["UniqueId","StageId1","StageId2","StageId3"],[7,101,"x",103]]})"),
                    nullptr);
    ASSERT_NE(boss.DownloadBossChallengeData, nullptr);
    EXPECT_EQ(boss.DownloadBossChallengeData->UniqueId, 7);
    EXPECT_EQ(boss.DownloadBossChallengeData->StageId1, 101);
    EXPECT_EQ(boss.DownloadBossChallengeData->StageId2, 0);  // a cell that does not fit keeps the default
    EXPECT_EQ(boss.DownloadBossChallengeData->StageId3, 103);
    // Covers a negative value too: -1 has to arrive as it is, neither clamped to 0 nor treated as
    // missing.
    for (const auto& [cell, shown] : std::vector<std::pair<std::string, int>>{{"2", 2}, {"0", 0}, {"-1", -1}}) {
        CsBtnDisplayAgent cs;
        cs.DoWorkSync(Parse(R"({"status":"ok","data":[["displayType"],[)" + cell + "]]}"), nullptr);
        ASSERT_NE(cs.CsBtnDisplayData, nullptr);
        EXPECT_EQ(cs.CsBtnDisplayData->displayType, shown);
    }
}

using SectionRoutineTest = agents_test::AgentFixture;

TEST_F(SectionRoutineTest, DayGiftsSortByTypeInByteOrderThenByDayInTheirFirstStep) {
    auto agent = std::make_shared<DownloadDayGiftAgent>();
    int calls = 0;
    // Starting a routine runs it at once up to its first wait. The agent sorts and reports before
    // any wait, so the callback has already run when StartRoutine returns.
    m_Host->StartRoutine(agent->DoWork(
        Parse(R"({"status":"ok","daygift":[["Type","Day","Qty"],["Vip2",2,1],["DayLogin",3,1],["daylogin",1,9],)"
              R"(["Vip2",1,1],["DayLogin",1,1],["DayLogin",1,2]]})"),
        [&](bool ok) {
            ++calls;
            EXPECT_TRUE(ok);
        }));
    ASSERT_EQ(calls, 1);  // no frame needed
    ASSERT_TRUE(agent->DownloadDayGiftDataList.has_value());
    std::vector<std::string> order;
    // Writes each row as "Type Day/Qty". The quantity is not part of the sort, so it tells apart
    // rows that tie on type and day.
    for (const auto& row : *agent->DownloadDayGiftDataList)
        order.push_back(row->Type.value_or("?") + " " + std::to_string(row->Day) + "/" + std::to_string(row->Qty));
    // Byte order puts upper case before lower case, so "Vip2" precedes "daylogin". The two
    // DayLogin rows of day 1 tie and stay in table order, 1/1 before 1/2.
    const std::vector<std::string> expected = {"DayLogin 1/1", "DayLogin 1/2", "DayLogin 3/1",
                                               "Vip2 1/1",     "Vip2 2/1",     "daylogin 1/9"};
    EXPECT_EQ(order, expected);
}

TEST_F(SectionRoutineTest, ListSectionsKeepTableOrderAndFailWithoutRows) {
    struct Case {
        const char* section;
        size_t rows;  // 0: fails
    };
    const Case cases[] = {
        {R"({"status":"ok","data":[["Id","Identifier"],[3,"b"],[1,"a"]]})", 2},
        {R"({"status":"ok","data":[["Id","Identifier"]]})", 0},
        {R"({"status":"no","data":[["Id","Identifier"],[3,"b"]]})", 0},
    };
    // The same section goes through an agent that works as a routine and one that works
    // synchronously; both must follow the same rule.
    for (const Case& c : cases) {
        auto tarvo = std::make_shared<DownloadNewTarvoAgent>();
        bool tarvoOk = false;
        // The callback refers to a local of this round, which works because the reading ends
        // inside StartRoutine.
        m_Host->StartRoutine(tarvo->DoWork(Parse(c.section), [&](bool ok) { tarvoOk = ok; }));
        HorseLightAgent horse;
        bool horseOk = false;
        horse.DoWorkSync(Parse(c.section), [&](bool ok) { horseOk = ok; });
        EXPECT_EQ(tarvoOk, c.rows > 0) << c.section;
        EXPECT_EQ(horseOk, c.rows > 0) << c.section;
        // Failure leaves no list at all, not an empty one.
        EXPECT_EQ(tarvo->NewTarvoDataList.has_value(), c.rows > 0);
        EXPECT_EQ(horse.horseLightData.has_value(), c.rows > 0);
        if (c.rows == 0) continue;
        ASSERT_EQ(tarvo->NewTarvoDataList->size(), c.rows);
        // Id 3 comes before id 1, as in the table: unlike the day gifts, these lists are not
        // sorted.
        EXPECT_EQ((*tarvo->NewTarvoDataList)[0]->Identifier, "b");
        EXPECT_EQ((*horse.horseLightData)[1]->Id, 1);
    }
}

}  // namespace

namespace server_road_test {
namespace {

// Plain functions with static counters, because a listener is removed by passing an equal
// delegate, and one can be built again from the same function.
int s_TarvoEvents = 0;
void CountTarvoEvent() { ++s_TarvoEvents; }
int s_SocialEvents = 0;
void CountSocialEvent() { ++s_SocialEvents; }
int s_CrossEvents = 0;
void CountCrossEvent() { ++s_CrossEvents; }

class ServerSectionsRoadTest : public ServerRoadFixture {
protected:
    // A manager that sends no request of its own, over a started profile.
    ConnectionManager* QuietManager() {
        Profile();
        ConnectionManager* manager = Manager();
        // Marks the run's request as already used, before any frame could send it. The next two
        // lines give the loaders and resets what an accepted reply would have given: the success
        // flag and a date.
        manager->m_LoadedServerData = true;
        manager->loadServerDataOk = true;
        // Midnight of the day, like the date taken from a reply. The daily resets compare stored
        // times with exactly this value.
        manager->ServerDate = engine::DateTime(2023, 11, 15);
        return manager;
    }
};

TEST_F(ServerSectionsRoadTest, EveryDailyCounterRestartsWhenItsDateIsNotTheServerDate) {
    using Field = engine::DateTime Inventory::*;
    struct Counter {
        const char* what;
        // A pointer to member, so that one loop can set and check the date of every counter.
        Field resetTime;
        std::function<void(Inventory&, int)> set;  // the counter(s) the reset clears
        // Adds up all counters of the group. They are never negative here, so a sum of 0 means
        // that every one of them was cleared: two counters set to 2 give 4, and clearing only one
        // would leave 2.
        std::function<int(const Inventory&)> get;
    };
    const Counter counters[] = {
        {"normal boss", &Inventory::normalBossChallengeResetTime,
         [](Inventory& p, int v) { p.normalBossChallengeResetCount = v; },
         [](const Inventory& p) { return p.normalBossChallengeResetCount; }},
        {"lucky draw", &Inventory::luckyDrawResetTime, [](Inventory& p, int v) { p.luckyDrawCount = v; },
         [](const Inventory& p) { return p.luckyDrawCount; }},
        {"dig gold", &Inventory::friendDigGoldBonusResetTime,
         [](Inventory& p, int v) { p.friendDigGoldBonusCount = p.friendDigGoldDailyCount = v; },
         [](const Inventory& p) { return p.friendDigGoldBonusCount + p.friendDigGoldDailyCount; }},
        {"ladder", &Inventory::ladderFightResetTime, [](Inventory& p, int v) { p.ladderFightCount = v; },
         [](const Inventory& p) { return p.ladderFightCount; }},
        {"star challenge", &Inventory::starChallengeResetTime,
         [](Inventory& p, int v) {
             p.starChallengePlayCount = p.starChallengeResetCount = p.starChallengeRefreshCount = v;
             // The reset also empties the stage list, so its length is counted along with the
             // three counters.
             p.starChallengeStageId.assign(static_cast<size_t>(v), 5);
         },
         [](const Inventory& p) {
             return p.starChallengePlayCount + p.starChallengeResetCount + p.starChallengeRefreshCount +
                    static_cast<int>(p.starChallengeStageId.size());
         }},
    };
    ConnectionManager* manager = QuietManager();
    // The profile the manager works on. QuietManager has to run first, because it creates this
    // instance.
    Inventory& p = *Inventory::mainInstance();
    const engine::DateTime server = manager->ServerDate;
    struct Stored {
        const char* what;
        engine::DateTime date;
        bool resets;
    };
    // A counter is kept only when its stored time equals the server date exactly. A date in the
    // future restarts it as well, so a device clock set ahead cannot block the resets, and so does
    // 03:00 on the same day, because the time of day counts.
    const Stored dates[] = {
        {"the server date", server, false},
        {"yesterday", server.AddDays(-1), true},
        {"tomorrow (device clock ahead)", server.AddDays(1), true},
        {"later the same day", server.AddHours(3), true},
    };
    for (const Stored& d : dates) {
        for (const Counter& c : counters) {
            p.*c.resetTime = d.date;
            c.set(p, 2);
        }
        // Setting up the case must not count as a change; from here on only the resets can mark
        // the profile.
        p.IsDirty(false);
        manager->HandleLoadServerDataOk();
        for (const Counter& c : counters) {
            // Checked in both directions: the value set above must be gone when a reset is due and
            // still be there when it is not.
            EXPECT_EQ(c.get(p) == 0, d.resets) << c.what << " stored " << d.what;
            EXPECT_EQ(p.*c.resetTime, d.resets ? server : d.date) << c.what << " stored " << d.what;
        }
        // With the server date stored everywhere nothing changes, so no save is asked for.
        EXPECT_EQ(p.IsDirty(), d.resets) << d.what;
    }
    // Without server data nothing restarts.
    p.luckyDrawResetTime = server.AddDays(-1);
    p.luckyDrawCount = 4;
    // The stored date is a day old and would cause a reset; only this flag holds it back.
    manager->loadServerDataOk = false;
    manager->HandleLoadServerDataOk();
    EXPECT_EQ(p.luckyDrawCount, 4);
}

TEST_F(ServerSectionsRoadTest, TheTimedBossChallengeTakesANewPeriodAndRestartsOnANewDay) {
    ConnectionManager* manager = QuietManager();
    Inventory& p = *Inventory::mainInstance();
    const engine::DateTime server = manager->ServerDate;
    struct Case {
        const char* what;
        // Whether the manager holds a challenge record from the server.
        bool held;
        int32_t storedId;
        engine::DateTime storedDate;
        std::vector<int32_t> stages;  // expected
        int32_t count;                // expected reset count
    };
    // The server's record has id 7. The same id on another day only restarts the count; another id
    // also replaces the stages, even on the same date. Without a record nothing is touched,
    // although the stored date is old.
    const Case cases[] = {
        {"same id, same date", true, 7, server, {1, 2, 3}, 2},
        {"same id, yesterday", true, 7, server.AddDays(-1), {1, 2, 3}, 0},
        {"new id, same date", true, 6, server, {101, 102, 103}, 0},
        {"no challenge held", false, 6, server.AddDays(-1), {1, 2, 3}, 2},
    };
    for (const Case& c : cases) {
        // Cleared first, so a record from the previous round cannot reach the case that holds
        // none.
        manager->DownloadBossChallengeData = nullptr;
        if (c.held) {
            manager->DownloadBossChallengeData = std::make_shared<DownloadBossChallengeData>();
            *manager->DownloadBossChallengeData = {7, 101, 102, 103};
        }
        p.timedBossChallengeUniqueId = c.storedId;
        p.timedBossChallengeStageId = {1, 2, 3};
        p.timedBossChallengeResetTime = c.storedDate;
        // Starts at 2, so that 0 can only come from a restart.
        p.timedBossChallengeResetCount = 2;
        manager->HandleLoadServerDataOk();
        EXPECT_EQ(p.timedBossChallengeStageId, c.stages) << c.what;
        EXPECT_EQ(p.timedBossChallengeResetCount, c.count) << c.what;
        if (c.held) EXPECT_EQ(p.timedBossChallengeUniqueId, 7) << c.what;
        // Every restart stamps the server date, and this is what keeps the next call on the same
        // day from restarting again.
        if (c.count == 0) EXPECT_EQ(p.timedBossChallengeResetTime, server) << c.what;
    }
}

TEST_F(ServerSectionsRoadTest, LoadersApplyTheirProfileRulesOnSuccessOnly) {
    ConnectionManager* manager = QuietManager();
    Inventory& p = *Inventory::mainInstance();
    const engine::DateTime server = manager->ServerDate;
    int& tarvoEvents = s_TarvoEvents;
    tarvoEvents = 0;
    // The event is static and outlives this manager, so the listener is taken off again at the end
    // of the test.
    ConnectionManager::OnNewTarvoDataLoaded->Add(engine::Delegate<void()>(&CountTarvoEvent));
    const JSONObjectPtr tarvo = Parse(R"({"status":"ok","data":[["Id","Identifier"],[1,"a"]]})");
    // Advert flags: a reset time of today keeps them, of yesterday clears them.
    for (const auto& [stored, cleared] : {std::pair{server.AddHours(5), false}, std::pair{server.AddDays(-1), true}}) {
        // Here only the day is compared: five hours past midnight still counts as today. The daily
        // counters above would restart on such a time.
        p.dailyNewTarvoFlagResetTime = stored;
        p.dailyNewTarvoFlagArray = {0x105};
        p.IsDirty(false);
        manager->loadNewTarvo(tarvo);
        EXPECT_EQ(p.dailyNewTarvoFlagArray.empty(), cleared);
        EXPECT_EQ(p.IsDirty(), cleared);
        // When the flags are kept, the stored time keeps its five hours too; it is not rounded to
        // the server date.
        EXPECT_EQ(p.dailyNewTarvoFlagResetTime, cleared ? server : stored);
    }
    // The event follows each successful load, whether or not the flags were cleared.
    EXPECT_EQ(tarvoEvents, 2);
    EXPECT_EQ(manager->NewTarvoDataList.size(), 1u);
    // A failed section applies nothing.
    p.dailyNewTarvoFlagResetTime = server.AddDays(-1);
    // A header without rows is a failure. The date was set to yesterday first, so the flags would
    // be cleared if the loader went on regardless.
    manager->loadNewTarvo(Parse(R"({"status":"ok","data":[["Id"]]})"));
    EXPECT_EQ(tarvoEvents, 2);
    EXPECT_EQ(p.dailyNewTarvoFlagResetTime, server.AddDays(-1));

    // The boss-challenge red dot: 1 rises to 2, 0 stays; a failed section touches nothing.
    for (const auto& [before, after] : {std::pair{1, 2}, std::pair{0, 0}}) {
        // Calls with 1 and with 0 separate "raise an existing dot" from "set the dot": only the
        // first may end at 2.
        p.SetIntFlag(IntFlagEnum::RedAlertBossChallenge, before);
        p.IsDirty(false);
        manager->loadBossChallenge(Parse(R"({"status":"ok","data":[["UniqueId"],[9]]})"));
        EXPECT_EQ(p.GetIntFlag(IntFlagEnum::RedAlertBossChallenge), after);
        // A successful load marks the profile in both rounds, even when the dot stays at 0.
        EXPECT_TRUE(p.IsDirty());
    }
    p.SetIntFlag(IntFlagEnum::RedAlertBossChallenge, 1);
    p.IsDirty(false);
    // Two rows make the section unusable, so the dot, the dirty flag and the stored record must
    // all stay as they were.
    manager->loadBossChallenge(Parse(R"({"status":"ok","data":[["UniqueId"],[9],[10]]})"));
    EXPECT_EQ(p.GetIntFlag(IntFlagEnum::RedAlertBossChallenge), 1);
    EXPECT_FALSE(p.IsDirty());
    EXPECT_EQ(manager->DownloadBossChallengeData->UniqueId, 9);  // the earlier record stays
    ConnectionManager::OnNewTarvoDataLoaded->Remove(engine::Delegate<void()>(&CountTarvoEvent));
}

// The social switch follows each readable section (a cell "0" is off,
// anything else on) and raises its event; an unreadable one changes nothing.
TEST_F(ServerSectionsRoadTest, TheSocialSwitchFollowsReadableSectionsOnly) {
    ConnectionManager* manager = QuietManager();
    s_SocialEvents = 0;
    ConnectionManager::OnEnableSocialEvent->Add(engine::Delegate<void()>(&CountSocialEvent));
    struct Case {
        const char* section;
        bool enabled;
        int events;
    };
    // The cases build on each other and must run in this order: the two unreadable sections come
    // while the switch is on and carry 0, so obeying either would turn it off. The event count is
    // a running total.
    const Case cases[] = {
        {R"({"status":"ok","data":[["Enable"],["1"]]})", true, 1},
        {R"({"status":"ok","data":[["Enable"],[0]]})", false, 2},
        {R"({"status":"ok","data":[["Enable"],["yes"]]})", true, 3},
        {R"({"status":"ok","data":[["Enable"],[0],[0]]})", true, 3},  // two rows: ignored
        {R"({"status":"MAINTAINANCE","data":[["Enable"],[0]]})", true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        manager->loadSocial(Parse(c.section));
        EXPECT_EQ(manager->enableSocial, c.enabled);
        EXPECT_EQ(s_SocialEvents, c.events);
    }
    ConnectionManager::OnEnableSocialEvent->Remove(engine::Delegate<void()>(&CountSocialEvent));
}

TEST_F(ServerSectionsRoadTest, ANewAchievementBatchRestartsEveryServerAchievementOnceAndTheSameBatchNothing) {
    ConnectionManager* manager = QuietManager();
    Inventory& p = *Inventory::mainInstance();
    struct Load {
        const char* what;
        // The group number of a row names the batch it belongs to.
        std::vector<std::pair<int32_t, int32_t>> rows;  // achievement id, group; none: a section without rows
        std::vector<int32_t> restarted;                // ids whose progress restarts
        int32_t stored;                                // the batch remembered after
        size_t held;                                   // server definitions held after
    };
    // One load per run, in this order, from a stored batch 0.
    const Load loads[] = {
        {"batch 3 over none", {{901, 3}, {902, 3}}, {901, 902}, 3, 2},
        {"batch 3 again", {{901, 3}, {902, 3}}, {}, 3, 2},
        {"batch 4 after 3", {{901, 4}, {902, 4}}, {901, 902}, 4, 2},
        {"several groups: the last differing one is kept", {{901, 6}, {902, 4}, {903, 7}}, {901, 903}, 7, 3},
        {"a section without rows keeps the list and applies nothing", {}, {}, 7, 3},
    };
    for (const Load& load : loads) {
        SCOPED_TRACE(load.what);
        for (const int32_t id : {901, 902, 903}) {
            // Works for an id the server has not defined yet, as 903 in the first loads. Every
            // round gives all three quests progress and a claimed reward, so a restart is visible
            // on each.
            const auto quest = p.getAchievementQuest(id);
            quest->_counter = 3;
            quest->_gotReward = true;
        }
        std::string section = R"({"status":"ok","data":[["Id","Type","ReqCounter","GroupId"])";
        for (const auto& [id, group] : load.rows)
            section += ",[" + std::to_string(id) + R"(,"CharGe",5,)" + std::to_string(group) + "]";
        section += "]}";
        p.IsDirty(false);
        manager->loadAchievement(Parse(section));  // the reading ends in the routine's first step
        for (const int32_t id : {901, 902, 903}) {
            const bool restarted = std::count(load.restarted.begin(), load.restarted.end(), id) > 0;
            // A restart clears the counter and the claimed mark together.
            EXPECT_EQ(p.getAchievementQuest(id)->_counter, restarted ? 0 : 3) << id;
            EXPECT_EQ(p.getAchievementQuest(id)->_gotReward, !restarted) << id;
        }
        EXPECT_EQ(p.achievementLastUniqueId, load.stored);
        // A load with rows marks the profile even when it restarts nothing, as "batch 3 again"
        // does.
        EXPECT_EQ(p.IsDirty(), !load.rows.empty());
        ASSERT_TRUE(manager->NetAchievementDataList);
        // The section without rows leaves the three definitions of the load before it.
        EXPECT_EQ(manager->NetAchievementDataList->size(), load.held);
        // The group of the reply serves only the comparison with the stored batch; it is not left
        // in the rows that are kept.
        for (const auto& row : *manager->NetAchievementDataList)
            EXPECT_EQ(row->GroupId, 0) << "server rows keep group 0 for the run";
    }
    // Another status changes nothing either.
    p.IsDirty(false);
    // Group 9 differs from the stored 7, so these rows would change the batch if the status were
    // not checked first.
    manager->loadAchievement(Parse(R"({"status":"error","data":[["Id","GroupId"],[905,9]]})"));
    EXPECT_FALSE(p.IsDirty());
    EXPECT_EQ(p.achievementLastUniqueId, 7);
    EXPECT_EQ(manager->NetAchievementDataList->size(), 3u);
}

TEST_F(ServerSectionsRoadTest, TheTokenEventKeepsItsRowsAndANewIdStartsWithoutTokens) {
    ConnectionManager* manager = QuietManager();
    Inventory& p = *Inventory::mainInstance();
    // Holds two event rows, of which only the first is used: the row with id 99 must not reach the
    // profile. %ID% is filled in for each case.
    const std::string event =
        R"({"status":"ok","detailList":[["Id","EndTimeLeft","TokenImgUrl"],[%ID%,3600,""],[99,1,""]],)"
        R"("itemList":[["CostToken","IsBoxItem","ResourceType","Qty"],[5,1,"cash",10],[8,0,"char",1]]})";
    auto section = [&](int id) {
        std::string text = event;
        // The 4 is the length of the marker. The replacement works on a copy, so the template can
        // be used again.
        text.replace(text.find("%ID%"), 4, std::to_string(id));
        return Parse(text);
    };
    struct Case {
        const char* what;
        JSONObjectPtr section;
        int32_t redDot;       // before; after it is 2 when above 0 on success
        bool ok;
        int32_t tokensAfter;  // stored id 4 with 7 tokens
    };
    // The profile holds event 4 with 7 tokens. Loading id 4 keeps them, and id 5 drops them to 0.
    // The third case has an item row but no event row and fails as a whole, so items alone never
    // start an event.
    const Case cases[] = {
        {"the same id", section(4), 1, true, 7},
        {"a new id", section(5), 0, true, 0},
        {"no event row", Parse(R"({"status":"ok","detailList":[["Id"]],"itemList":[["Qty"],[1]]})"), 1, false, 7},
        {"another status", Parse(R"({"status":"error","detailList":[["Id"],[5]]})"), 1, false, 7},
    };
    for (const Case& c : cases) {
        // Cleared so that a record found after the call must come from this case.
        manager->TokenEventDetail = nullptr;
        manager->TokenEventDataList.reset();
        p.tokenEventId = 4;
        p.tokenCount = 7;
        p.SetIntFlag(IntFlagEnum::RedAlertTokenEvent, c.redDot);
        p.IsDirty(false);
        // The end time is the device's time at loading plus the seconds left. Taking the clock
        // before and after the call gives bounds that hold however long the call takes.
        const engine::DateTime before = engine::DateTime::Now();
        manager->loadTokenEvent(c.section);  // the reading ends in the routine's first step
        EXPECT_EQ(p.tokenCount, c.tokensAfter) << c.what;
        // Success marks the profile even when the id is unchanged.
        EXPECT_EQ(p.IsDirty(), c.ok) << c.what;
        // The dot goes from 1 to 2 only on success; in the new-id case it starts at 0 and stays
        // there.
        EXPECT_EQ(p.GetIntFlag(IntFlagEnum::RedAlertTokenEvent), c.ok && c.redDot > 0 ? 2 : c.redDot) << c.what;
        ASSERT_EQ(manager->TokenEventDetail != nullptr, c.ok) << c.what;
        if (!c.ok) continue;
        EXPECT_EQ(p.tokenEventId, manager->TokenEventDetail->Id) << c.what;
        EXPECT_GE(manager->TokenEventDetail->EndTime, before.AddSeconds(3600)) << c.what;
        EXPECT_LE(manager->TokenEventDetail->EndTime, engine::DateTime::Now().AddSeconds(3600)) << c.what;
        ASSERT_EQ(manager->TokenEventDataList->size(), 2u) << c.what;
        EXPECT_EQ((*manager->TokenEventDataList)[0]->CostToken, 5);
        EXPECT_EQ((*manager->TokenEventDataList)[1]->IsBoxItem, 0);
    }
}

TEST_F(ServerSectionsRoadTest, TheTopUpEventSortsItsTiersAndANewIdClearsTheTotalAndClaims) {
    ConnectionManager* manager = QuietManager();
    Inventory& p = *Inventory::mainInstance();
    // Like the token event, it has a second event row that must be ignored. The item rows are out
    // of order, with two tiers at 50.
    auto section = [](int id) {
        return Parse(R"({"status":"ok","detailList":[["Id","StartTime","EndTime"],[)" + std::to_string(id) +
                     R"(,"2026-01-01","2026-02-01"],[99,"",""]],)"
                     R"("itemList":[["ReqAccRMB","ResourceType","Qty"],[100,"cash",1],[50,"cash",2],[50,"goldcoin",3],[20,"exp",4]]})");
    };
    struct Case {
        const char* what;
        JSONObjectPtr section;
        bool ok;
        bool cleared;  // stored event 9 with a total and two claims
    };
    // The profile holds event 9. Only another id clears the total and the claims; a failed
    // section, or none at all, leaves both alone, although the fourth case carries the new id 10.
    const Case cases[] = {
        {"the same id", section(9), true, false},
        {"a new id", section(10), true, true},
        {"no event row", Parse(R"({"status":"ok","detailList":[["Id"]],"itemList":[["Qty"],[1]]})"), false, false},
        {"another status", Parse(R"({"status":"error","detailList":[["Id"],[10]]})"), false, false},
        {"no section", nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager->RmbRewardEventDetail = nullptr;
        manager->RmbRewardDataList.reset();
        p.rmbRewardEventId = 9;
        p.rmbAccCount = 9999;
        // Two tiers already claimed. A new event has to drop them, or their rewards would count as
        // taken there too.
        p.rmbRewardGainArray = {20, 50};
        p.IsDirty(false);
        manager->loadRmbRewardEvent(c.section);
        EXPECT_EQ(p.rmbAccCount, c.cleared ? 0 : 9999);
        EXPECT_EQ(p.rmbRewardGainArray, (c.cleared ? std::vector<int32_t>() : std::vector<int32_t>({20, 50})));
        // Unlike the token event, the same id changes nothing in the profile and asks for no save.
        EXPECT_EQ(p.IsDirty(), c.cleared);
        ASSERT_EQ(manager->RmbRewardEventDetail != nullptr, c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(p.rmbRewardEventId, manager->RmbRewardEventDetail->Id);
        EXPECT_EQ(*manager->RmbRewardEventDetail->StartTime, "2026-01-01");
        std::vector<std::pair<int32_t, int32_t>> tiers;  // requirement, quantity: ties keep their row order
        for (const auto& reward : *manager->RmbRewardDataList) tiers.emplace_back(reward->ReqAccRMB, reward->Qty);
        // Sorted by requirement, lowest first. The two tiers at 50 keep the order of their rows,
        // quantity 2 before 3, so the sort has to be stable.
        EXPECT_EQ(tiers, (std::vector<std::pair<int32_t, int32_t>>{{20, 4}, {50, 2}, {50, 3}, {100, 1}}));
    }
}

TEST_F(ServerSectionsRoadTest, AFinishedLoginGiftListRestartsOnlyWhenItsLastGiftWasBeforeTheServerDate) {
    ConnectionManager* manager = QuietManager();
    Inventory& p = *Inventory::mainInstance();
    const engine::DateTime server = manager->ServerDate;
    std::string rows = R"({"status":"ok","daygift":[["Type","Day"])";
    // Written from day 7 down to day 1, so that finding day 1 in front below proves the sort. The
    // seven rows are also the length the taken count is measured against.
    for (int day = 7; day >= 1; --day) rows += R"(,["DayLogin",)" + std::to_string(day) + "]";
    rows += R"(,["Vip1",1]]})";
    const JSONObjectPtr document = Parse(rows);
    struct Case {
        const char* what;
        int32_t got;
        engine::DateTime last;
        int32_t gotAfter;
    };
    // A restart needs both conditions: as many gifts taken as the list has rows, and the last one
    // before the server date. With 7 of 7 taken yesterday the count returns to 0; with the last
    // taken today, or with only 6 taken, it stays.
    const Case cases[] = {
        {"all taken, last yesterday", 7, server.AddDays(-1), 0},
        {"all taken, last today", 7, server, 7},
        {"six of seven taken", 6, server.AddDays(-1), 6},
    };
    for (const Case& c : cases) {
        p.gotDayLoginGiftCount = c.got;
        p.lastGotDayLoginGiftDate = c.last;
        p.gotVip2LoginGiftCount = 3;  // a list without rows is not touched
        // The date is old and 3 is more than the zero rows of this track, so only the rule for
        // empty lists protects the count.
        p.lastGotVip2LoginGiftDate = server.AddDays(-3);
        p.IsDirty(false);
        manager->loadDayGift(document);
        EXPECT_EQ(p.gotDayLoginGiftCount, c.gotAfter) << c.what;
        EXPECT_EQ(p.IsDirty(), c.gotAfter != c.got) << c.what;
        EXPECT_EQ(p.gotVip2LoginGiftCount, 3) << c.what;
        ASSERT_TRUE(manager->DownloadDayGiftDataList.has_value());
        EXPECT_EQ(manager->DownloadDayGiftDataList->front()->Day, 1);
        // Byte order puts "DayLogin" before "Vip1", so the single Vip1 row is last.
        EXPECT_EQ(*manager->DownloadDayGiftDataList->back()->Type, "Vip1");
    }
}

int s_ShopEvents = 0;
bool s_LastShop = false;
// Keeps the number of events and the last outcome apart, so a repeated event and a wrong result
// can both be seen.
void CountShopEvent(bool ok) {
    ++s_ShopEvents;
    s_LastShop = ok;
}

TEST_F(ServerSectionsRoadTest, TheShopListIsReadFromItsSignedPageAndEveryReadRaisesItsEvent) {
    using backendpeer::BackendServer;
    using backendpeer::ReplyFault;
    ConnectionManager* manager = QuietManager();
    manager->OnShopDataLoaded.Add(engine::Delegate<void(bool)>(&CountShopEvent));
    const std::string page = BackendServer::kShop;
    const std::string twoOffers =
        R"({"status":"ok","shop":[["UniqueId","Type","CostCash","Name","Consumable","ResourceType","Qty"],)"
        R"([5,"exchange",30,"Gem pack",1,"cash",10],[2,"exchange",0,"\u540d",0,"item",1]]})";
    server->SetDocument(page, twoOffers);
    s_ShopEvents = 0;
    // The shop has its own page and is asked for by this call, so it works although the run's
    // server-data request is marked as used.
    manager->loadShop();
    Frames(3);
    ASSERT_EQ(s_ShopEvents, 1);
    EXPECT_TRUE(s_LastShop);
    ASSERT_TRUE(manager->ShopDataList.has_value());
    ASSERT_EQ(manager->ShopDataList->size(), 2u);
    // Id 5 comes before id 2: the offers stay in table order.
    const ShopData& first = *(*manager->ShopDataList)[0];
    EXPECT_EQ(first.UniqueId, 5);
    EXPECT_EQ(first.CostCash, 30);
    // The cells hold 1 and 0, which the reader turns into true and false.
    EXPECT_TRUE(first.Consumable);
    EXPECT_EQ(first.ResourceType, std::optional<std::string>("cash"));
    EXPECT_EQ((*manager->ShopDataList)[1]->Name, std::optional<std::string>("\xE5\x90\x8D"));
    EXPECT_FALSE((*manager->ShopDataList)[1]->Consumable);
    EXPECT_EQ(server->CountOf(page), 1u);

    // Every failed read raises the event with false and keeps the last list.
    struct Case {
        const char* what;
        std::function<void()> arm;
    };
    const Case cases[] = {
        {"no rows", [&] { server->SetDocument(page, R"({"status":"ok","shop":[["UniqueId"]]})"); }},
        {"status not ok", [&] { server->SetReplyFault(page, ReplyFault::StatusNotOk); }},
        {"flipped digest", [&] { server->SetReplyFault(page, ReplyFault::FlippedDigest); }},
        {"not JSON", [&] { server->SetReplyFault(page, ReplyFault::NotJson); }},
        {"status 500", [&] { server->SetFault(page, httppeer::Fault::Status(500)); }},
    };
    for (const Case& c : cases) {
        // Each round starts from the good document and then breaks one thing. arm() has to come
        // second, because the first case replaces the document itself.
        server->SetDocument(page, twoOffers);
        c.arm();
        s_ShopEvents = 0;
        manager->loadShop();
        Frames(3);
        EXPECT_EQ(s_ShopEvents, 1) << c.what;
        EXPECT_FALSE(s_LastShop) << c.what;
        EXPECT_EQ(manager->ShopDataList->size(), 2u) << c.what;
        // A fault stays set until it is cleared and would otherwise carry over into the next case.
        server->ClearFaults();
    }
}

TEST_F(ServerSectionsRoadTest, TheDispatchOfTheStandInsSectionsSetsTheManagersFields) {
    engine::LogCapture log;
    // The day gifts are a bare table beside the document's own status, while the other sections
    // bring a status and a data table of their own. This is why loadDayGift is given the whole
    // document in the test above.
    server->SetDocument(backendpeer::BackendServer::kServerData, R"({"status":"ok",
      "daygift":[["Type","Day","Qty"],["Vip1",1,1],["DayLogin",2,1],["DayLogin",1,1]],
      "bosschallenge":{"status":"ok","data":[["UniqueId","StageId1","StageId2","StageId3"],[3,11,12,13]]},
      "newtarvo":{"status":"ok","data":[["Id","Type","Identifier"],[1,"video","StageVideoRevive"]]},
      "worldBoss":{"status":"ok","data":[["Enable"],[1]]},
      "csbtndisplay":{"status":"ok","data":[["displayType"],[2]]},
      "buybuttonregion":{"status":"ok","data":[["EnableImgButton"],[1]]},
      "hintsPopup":{"status":"ok","data":[["Enable"],[1]]},
      "bindaccountbutton":{"status":"ok","data":[["EnableBindButton"],[1]]},
      "horseLight":{"status":"ok","data":[["Id","Paragraph1","LoopWaitSecond"],[1,"hi",30],[2,"there",40]]}})");
    Profile();
    ConnectionManager* manager = Manager();
    Frames(4);
    ASSERT_TRUE(manager->loadServerDataOk);
    ASSERT_TRUE(manager->DownloadDayGiftDataList.has_value());
    ASSERT_EQ(manager->DownloadDayGiftDataList->size(), 3u);
    // After sorting the order is DayLogin 1, DayLogin 2, Vip1, so index 1 holds day 2.
    EXPECT_EQ((*manager->DownloadDayGiftDataList)[1]->Day, 2);
    ASSERT_NE(manager->DownloadBossChallengeData, nullptr);
    // The reply reaches the profile in two steps: the loader stores the record, and the resets
    // after the dispatch see an id the profile does not have and copy the three stages.
    EXPECT_EQ(Inventory::mainInstance()->timedBossChallengeStageId, (std::vector<int32_t>{11, 12, 13}));
    EXPECT_EQ(Inventory::mainInstance()->timedBossChallengeResetTime, manager->ServerDate);
    EXPECT_EQ(manager->NewTarvoDataList.size(), 1u);
    EXPECT_TRUE(manager->m_EnableWorldBoss);
    EXPECT_EQ(manager->m_EnableCsBtnType, 2);
    ASSERT_NE(manager->BuyButtonRegionData, nullptr);
    EXPECT_EQ(manager->BuyButtonRegionData->EnableImgButton, 1);
    EXPECT_TRUE(manager->enableHintsPopup);
    EXPECT_EQ(manager->BindAccountButtonData->EnableBindButton, 1);
    ASSERT_EQ(manager->m_HorseLightDataList.size(), 2u);
    EXPECT_EQ(manager->m_HorseLightDataList[1]->LoopWaitSecond, 40);
    // The document leaves out several sections, such as the rebates and the social switch; their
    // absence is not logged as an error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
}

TEST_F(ServerSectionsRoadTest, TheContentDocumentFillsEverySectionWithItsPicturesAndOneSaveKeepsItsChanges) {
    engine::LogCapture log;
    // Installed before the reply arrives, since the cross-promotion section looks at the installed
    // apps while it is being read.
    engine::AppInstalledStandIn::Install({"com.nembo.brawlracer"});
    s_CrossEvents = 0;
    ConnectionManager::OnUpdateCrossExtensionEvent->Add(engine::Delegate<void()>(&CountCrossEvent));
    Inventory* profile = Profile();
    ConnectionManager* manager = Manager();
    Frames(40);  // the reply, then one picture a frame
    // Taken off before the first ASSERT, which would end the test early and leave the listener on
    // a static event.
    ConnectionManager::OnUpdateCrossExtensionEvent->Remove(engine::Delegate<void()>(&CountCrossEvent));
    ASSERT_TRUE(manager->loadServerDataOk);
    ASSERT_TRUE(manager->DownloadDayGiftDataList.has_value());
    std::map<std::string, int> tracks;
    for (const auto& row : *manager->DownloadDayGiftDataList) ++tracks[row->Type.value_or("?")];
    // The per-track totals prove that no row was lost, and the missing "?" entry that every row
    // has a type.
    EXPECT_EQ(tracks, (std::map<std::string, int>{{"DayLogin", 7}, {"Vip1", 3}, {"Vip2", 3}, {"Vip3", 3}, {"Vip4", 3}}));
    ASSERT_TRUE(manager->DownloadItemmallDataFormatedDict.has_value());
    ASSERT_EQ(manager->DownloadItemmallDataFormatedDict->size(), 3u);
    for (const auto& [key, group] : *manager->DownloadItemmallDataFormatedDict) {
        // Each group carries one picture for all its rows.
        ASSERT_TRUE(group->m_Texture) << key;
        EXPECT_EQ(group->m_Texture->width(), 32);
    }
    // Rows that share a key are gathered in one group: two offers under goldcoin60.
    EXPECT_EQ(manager->DownloadItemmallDataFormatedDict->at("goldcoin60")->m_DownloadItemmallDataList.size(), 2u);
    ASSERT_EQ(manager->X7093KeycodeDataList.size(), 2u);
    EXPECT_TRUE(manager->X7093KeycodeDataList[0]->Texture);
    EXPECT_FALSE(manager->X7093KeycodeDataList[1]->Texture);  // its picture is missing on purpose
    ASSERT_NE(manager->TokenEventDetail, nullptr);
    ASSERT_TRUE(manager->TokenEventDetail->TokenImage);
    EXPECT_EQ(manager->TokenEventDetail->TokenImage->width(), 64);
    EXPECT_EQ(manager->TokenEventDetail->TokenImage->height(), 64);
    EXPECT_EQ(manager->TokenEventDataList->size(), 4u);
    ASSERT_EQ(manager->m_CrossExtensionGroupDataList.size(), 2u);
    EXPECT_EQ(manager->m_CrossExtensionGroupDataList[0]->m_CrossExtensionGroupData->Id, 3);  // sortOrder 1 before 2
    // Raised once for the finished list, not once for each picture.
    EXPECT_EQ(s_CrossEvents, 1);
    EXPECT_EQ(server->CountOf("img/cross_icon2.png"), 0u);  // the installed app's row fetches nothing
    EXPECT_TRUE(manager->m_EnableWorldBoss);
    EXPECT_EQ(manager->m_EnableCsBtnType, 2);
    // The picture that is missing on purpose is tolerated without an error in the log.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
    // The profile's changes: one save of the frame after, read back by a new run.
    EXPECT_EQ(profile->tokenEventId, 3);
    EXPECT_EQ(profile->timedBossChallengeStageId, (std::vector<int32_t>{612, 612, 612}));
    // Copied now, because the restart below does away with this manager.
    const engine::DateTime serverDate = manager->ServerDate;
    // The resets and loaders left the profile dirty; this frame writes the save and clears the
    // flag. The second run reads that file, so the frame has to come before NewRun.
    Frame();
    EXPECT_FALSE(profile->IsDirty());
    EXPECT_GT(manager->ProfileResets, 0);  // a new profile: every counter and the event start afresh
    // A second run on the same server date restarts nothing.
    NewRun();
    engine::AppInstalledStandIn::Install({"com.nembo.brawlracer"});
    Inventory* again = Profile();
    ConnectionManager* second = Manager();
    Frames(40);
    ASSERT_TRUE(second->loadServerDataOk);
    ASSERT_TRUE(again->loadGameFinished);
    // The server clock is the same constant in both runs, so the saved dates and ids match the
    // reply and no reset is due.
    EXPECT_EQ(second->ProfileResets, 0);
    EXPECT_EQ(again->tokenEventId, 3);
    // With no reset made in this run, these values can only come from the save: the ids, stages
    // and dates all survived the restart.
    EXPECT_EQ(again->timedBossChallengeUniqueId, 1);
    EXPECT_EQ(again->timedBossChallengeStageId, (std::vector<int32_t>{612, 612, 612}));
    EXPECT_EQ(again->timedBossChallengeResetTime, serverDate);
    EXPECT_EQ(again->luckyDrawResetTime, serverDate);
}

}  // namespace
}  // namespace server_road_test
