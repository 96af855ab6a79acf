#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/Log.h"
#include "engine/core/time/Time.h"
#include "tests/profile/services/PavikFixture.h"

namespace {

using engine::AndroidBridge;
using pavik_test::PavikFixture;
using M = PavikPluginMsgManager;
using PluginManagerTest = PavikFixture;

// The manager on an object of its own, started (none when it destroyed itself).
PluginManager* StartedManager() {
    // The Ref reads null once its object is destroyed, so a copy that removes itself during the
    // step comes back as nullptr; a plain pointer kept across the step would dangle.
    engine::Ref<PluginManager> manager(engine::GameObject::Create("Managers")->AddComponent<PluginManager>());
    PavikFixture::Step();
    return manager.Get();
}

TEST_F(PluginManagerTest, FlurryStartsWithTheKeyOfTheBuildTarget) {
    // Targets 1 and 32 have keys of their own, while 2 and 7 both expect the default key, so the
    // fallback is checked with more than one value.
    const std::vector<std::pair<int32_t, const char*>> cases = {
        {1, "flurry_api_key_debug"}, {32, "flurry_api_key_apple_store"}, {2, "flurry_api_key_default"},
        {7, "flurry_api_key_default"}};
    for (const auto& [target, key] : cases) {
        SCOPED_TRACE(target);
        GameConfig::GameBuildTarget = static_cast<GameConfig::BuildTarget>(target);
        // The old application is destroyed before the new one is built; assigning straight away
        // would construct the second while the first still lived.
        m_App.reset();
        m_App = std::make_unique<engine::Application>();
        m_Flurry = engine::FlurryAgentStandIn::Install();
        m_TalkingData = engine::TalkingDataStandIn::Install();
        StartedManager();
        const auto inits = AndroidBridge::CallsOf(engine::FlurryAgentStandIn::ClassName);
        ASSERT_FALSE(inits.empty());
        EXPECT_EQ(inits[0].method, "init");
        EXPECT_EQ(engine::JavaTextArg(inits[0].args.at(1)), GameConfig::GetBuildSetting(key));
        EXPECT_EQ(m_Flurry->sessionsStarted(), 1);
        EXPECT_EQ(FlurryEvents(), std::vector<std::string>{"AppStart"});
        EXPECT_EQ(m_TalkingData->channel(), GameConfig::BuildTargetName(GameConfig::GameBuildTarget));
    }
}

TEST_F(PluginManagerTest, TheSimCardTypeIsMappedStoredAndLogged) {
    PluginManager* manager = PluginManager::Instance();
    // 3 is stored as 4, and the values tried outside 1 to 3, which are -1, 0 and 7, are stored as
    // 8.
    const std::vector<std::pair<int32_t, int32_t>> cases = {{1, 1}, {2, 2}, {3, 4}, {-1, 8}, {0, 8}, {7, 8}};
    for (const auto& [sdk, stored] : cases) {
        SCOPED_TRACE(sdk);
        // A new capture for each case: three inputs store 8, so a shared one would count that line
        // up to three times.
        engine::LogCapture log;
        GameConfig::SimcardType = -100;
        manager->SetSimcardType(sdk);
        EXPECT_EQ(GameConfig::SimcardType, stored);
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "SimcardType: " + std::to_string(stored)), 1);
    }
}

TEST_F(PluginManagerTest, TheChannelWaitEndsWithTheChannelOrAfterSixtySecondsOfGameTime) {
    struct Case {
        const char* name;
        double channelAt;   // game seconds after the start when the channel arrives; < 0: never
        float timeScale;
        bool logged;        // the channel events are logged by 70 s of real steps
        const char* channel;
    };
    const Case cases[] = {
        {"a channel after 10 s", 10.0, 1.0f, true, "CH0042"},
        {"no channel", -1.0, 1.0f, true, "EMPTY000000"},
        {"time stands still", -1.0, 0.0f, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_App.reset();
        m_App = std::make_unique<engine::Application>();
        m_Flurry = engine::FlurryAgentStandIn::Install();
        // The first case leaves CH0042 in this static field; without clearing it, the next case
        // would have nothing to wait for.
        GameConfig::PluginChannelId.clear();
        LoadedProfile();
        PluginManager* manager = StartedManager();
        engine::Time::SetTimeScale(c.timeScale);
        const double start = engine::Time::timeAsDouble();
        double loggedAt = -1.0;
        // 280 steps of 0.25 s make 70 s, ten more than the longest wait, and the loop ends early
        // once the events are logged. With time scale 0 it runs all 280.
        for (int i = 0; i < 280 && loggedAt < 0; ++i) {
            // The channel is handed over before the step: after 40 steps game time stands at 10 s,
            // and step 41 lets the manager see it, so logging is expected at about 10.25 s.
            if (c.channelAt >= 0 && engine::Time::timeAsDouble() - start >= c.channelAt && GameConfig::PluginChannelId.empty())
                manager->SetPluginChannelId("CH0042");
            Step(1, 0.25);
            if (manager->channelEventsLogged()) loggedAt = engine::Time::timeAsDouble() - start;
        }
        // Restored before the continue below, so the frozen case does not leave its zero scale
        // behind.
        engine::Time::SetTimeScale(1.0f);
        EXPECT_EQ(manager->channelEventsLogged(), c.logged);
        if (!c.logged) continue;
        const double expectedAt = c.channelAt >= 0 ? c.channelAt : PluginManager::ChannelWaitSeconds;
        EXPECT_NEAR(loggedAt, expectedAt, 0.51) << "the wait ends within a step or two of its cause";
        const auto events = m_Flurry->events();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[1].id, "ChannelAppStart");
        EXPECT_EQ(events[1].parameters, (std::vector<std::pair<std::string, std::string>>{{"ChannelId", c.channel}}));
    }
}

TEST_F(PluginManagerTest, TheChannelEventsFollowTheProfileOnce) {
    struct Case {
        bool newGame, dailyEntry;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {true, false, {"AppStart", "ChannelAppStart", "ChannelNewGame"}},
        {false, true, {"AppStart", "ChannelAppStart", "ChannelDailyEnterGame"}},
        {true, true, {"AppStart", "ChannelAppStart", "ChannelDailyEnterGame", "ChannelNewGame"}},
        {false, false, {"AppStart", "ChannelAppStart"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.newGame) + std::to_string(c.dailyEntry));
        m_App.reset();
        m_App = std::make_unique<engine::Application>();
        m_Flurry = engine::FlurryAgentStandIn::Install();
        m_Trak = engine::TrakStandIn::Install();
        GameConfig::PluginChannelId = "CH0042";
        Inventory* profile = LoadedProfile(c.newGame, c.dailyEntry);
        profile->kingLevel = 6;
        StartedManager();
        // The extra frames give a repeated event time to show; both lists below are compared
        // whole, so a second entry fails.
        Step(5);
        EXPECT_EQ(FlurryEvents(), c.events);
        EXPECT_EQ(m_Trak->flows(), std::vector<std::string>{"playerExpFlow 0,6,6,0,0"});
    }
}

TEST_F(PluginManagerTest, TheRoutineWaitsForTheProfileForEver) {
    GameConfig::PluginChannelId = "CH0042";
    PluginManager* manager = StartedManager();
    // 200 steps of 0.5 s are 100 s of game time, well past the sixty-second channel limit, so that
    // limit must not end the wait for the profile.
    Step(200, 0.5);
    EXPECT_FALSE(manager->channelEventsLogged());
    EXPECT_EQ(FlurryEvents(), std::vector<std::string>{"AppStart"});
    LoadedProfile();
    Step();
    EXPECT_TRUE(manager->channelEventsLogged());
}

TEST_F(PluginManagerTest, LimitNoticesAreKeptUntilFinishedWithoutAHub) {
    Receiver();
    PluginManager* manager = StartedManager();
    EXPECT_EQ(manager->GetPavikRealnameStatus(), PavikRealNameStatus::None);
    const std::vector<std::pair<const char*, PavikRealNameStatus>> cases = {
        {"OnMinorsPlaytimeLimit", PavikRealNameStatus::MinorsPlaytimeLimit},
        {"OnNoAuthPlaytimeLimit", PavikRealNameStatus::NoAuthPlaytimeLimit},
        {"OnMinorsCurfewLimit", PavikRealNameStatus::MinorsCurfewLimit},
    };
    // No finish call comes between the cases, so each later notice must replace the one before.
    for (const auto& [callback, status] : cases) {
        SCOPED_TRACE(callback);
        m_Sdk->Notify(callback, std::string("status of ") + callback);
        Step();
        EXPECT_EQ(manager->GetPavikRealnameStatus(), status);
        EXPECT_EQ(manager->GetPavikLimitStatus(), std::string("status of ") + callback);
    }
    manager->FinishPavikRealnameStatus();
    EXPECT_EQ(manager->GetPavikRealnameStatus(), PavikRealNameStatus::None);
    EXPECT_EQ(manager->GetPavikLimitStatus(), "status of OnMinorsCurfewLimit") << "the text stays";
}

TEST_F(PluginManagerTest, OneManagerPerRunSubscribedWhileItLivesAndItsSessionsEndAtQuit) {
    Inventory* profile = LoadedProfile();
    PluginManager* first = StartedManager();
    EXPECT_EQ(StartedManager(), nullptr) << "a later copy destroys itself";
    EXPECT_EQ(PluginManager::Instance(), first);
    EXPECT_EQ(first->gameObject()->GetName(), "PluginManager");
    EXPECT_EQ(m_Flurry->sessionsStarted(), 1);
    EXPECT_EQ(FlurryEvents(), std::vector<std::string>{"AppStart"});
    EXPECT_EQ(M::onMinorsCurfewLimitEvent->Count(), 1u);

    engine::Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(M::onMinorsCurfewLimitEvent->Count() + M::userLoginEvent->Count(), 0u) << "unsubscribed at destruction";
    profile->kingLevelChanged.Invoke();  // reaches no destroyed manager (ASan would stop here)

    // With the first manager gone, asking for the instance makes a new one, whose session gives
    // Quit something to end.
    PluginManager::Instance();
    Step();
    ASSERT_TRUE(m_Flurry->sessionActive());
    engine::Application::Quit();
    EXPECT_FALSE(m_Flurry->sessionActive());
    EXPECT_FALSE(m_TalkingData->started());
}

TEST_F(PluginManagerTest, WithTheSdkOffTheManagerHearsNoSdkEvents) {
    GameConfig::EnablePavik = false;
    GameConfig::PluginChannelId.clear();
    LoadedProfile();
    PluginManager* manager = StartedManager();
    EXPECT_EQ(M::onMinorsCurfewLimitEvent->Count(), 0u);
    Step(2);
    EXPECT_TRUE(manager->channelEventsLogged()) << "no channel wait without the SDK";
    EXPECT_EQ(m_Flurry->events().at(1).parameters.at(0).second, GameConfig::DefaultChannelId);
}

}  // namespace
