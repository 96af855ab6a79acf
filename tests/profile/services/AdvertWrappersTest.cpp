// The advert front's wrappers against the two plug-in stand-ins: which
// wrapper the front chooses, the promotion adverts' load-then-show road, and
// the rewarded video's road from the server's row to the granted prize.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/android/AndroidJava.h"
#include "engine/android/AndroidStandIns.h"
#include "engine/core/app/Log.h"
#include "engine/core/random/Random.h"
#include "engine/core/random/RandomScript.h"
#include "profile/records/ResourceData.h"
#include "profile/rewards/ItemmallPurchased.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/FlurryPluginHelper.h"
#include "profile/services/PopupHostSeam.h"
#include "profile/services/advert/MobManager.h"
#include "profile/services/advert/NewTarvoData.h"
#include "profile/services/advert/PavikMob.h"
#include "profile/services/advert/PavikNewTarvo.h"
#include "profile/services/advert/PavikNewTarvoPlugin.h"
#include "profile/services/advert/TarvoSettings.h"
#include "tests/profile/inventory/InventoryFixture.h"

namespace profile_test {

// A popup hub that keeps what it was asked to show.
class AdvertHubProbe : public engine::Component, public PopupHostSeam {
    BD_REFLECT_OBJECT(AdvertHubProbe)
public:
    std::vector<std::string> shown;  // "reward n", "got n", or the message
    engine::Component* Confirm(const std::string& tips) override { return Keep(tips); }
    // The action is dropped, so no test gets past a confirmation by way of this hub.
    engine::Component* ConfirmOk(const std::string& tips, Action) override { return Keep(tips); }
    engine::Component* ConfirmItemmallStatus(ItemmallStatus, ResourceList) override { return Keep("status"); }
    engine::Component* PopupBuyCash() override { return Keep("buy cash"); }
    // Just the number of resources is kept; what they are is checked on the profile instead.
    engine::Component* ConfirmGotResources(ResourceList r) override { return Keep("got " + std::to_string(r.size())); }
    engine::Component* ConfirmRewardGetResources(ResourceList r) override {
        return Keep("reward " + std::to_string(r.size()));
    }
    void PopupRealNameNevigate(PavikRealNameStatus, const std::string&) override {}

private:
    // Hands back the hub itself as the popup, so callers get a live component instead of null.
    engine::Component* Keep(std::string what) {
        shown.push_back(std::move(what));
        return this;
    }
};

}  // namespace profile_test

// Stands at global scope with the type's full name. The Reflect defined here is declared by the
// macro inside the class.
BD_REGISTER_TYPE(profile_test::AdvertHubProbe)
void profile_test::AdvertHubProbe::Reflect(engine::TypeBuilder<AdvertHubProbe>& type) {
    type.Base<engine::Component>();
}

namespace profile_test {
namespace {

using At = MobBase::ShowPlace;

class AdvertWrappersTest : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        // Saved before it is changed, since the switch is static and tests flip it freely;
        // TearDown restores it whatever they left.
        m_Switch = GameConfig::EnablePavikMob;
        GameConfig::EnablePavikMob = true;
        m_Inv = MakeProfile();
        Frame();
        m_Inv->tutorFlags.assign(Inventory::TUTOR_LESSON_COUNT, 0);
        m_Inv->tutorFlags[size_t(Inventory::TutorLesson::PARTY_TUTOR)] = 1;
        m_Inv->dailyNewTarvoFlagArray.clear();
        m_Inv->purchasedItemmallArray.clear();
        m_Inv->cash = 0;
        // The item must be defined, because a grant of an unknown item id adds nothing and row
        // 12's second prize would be missing.
        Item(4001, InvItemClass::MATERIAL, 99);
        OfflineManager::Instance();
        m_Connection = engine::GameObject::Create("ConnectionManager")->AddComponent<ConnectionManager>();
        // The row is shared with the connection's list, so a test that edits m_Row changes what
        // the wrappers read.
        m_Row = Row(12, "video", "StageVideoRevive", "cash|0|0|500,item|4001|0|2");
        m_Connection->NewTarvoDataList = {Row(11, "fullscreen", "WinStage", ""), m_Row};
        m_Hub = engine::GameObject::Create("Hub")->AddComponent<AdvertHubProbe>();
        PopupHostSeam::Register(m_Hub);
        m_Promotion = engine::TarvoPromotionStandIn::Install();
        m_Video = engine::TarvoMobStandIn::Install();
    }
    void TearDown() override {
        // Takes the scripted draws away, so they cannot reach a later test.
        engine::Random::SetSource(nullptr);
        GameConfig::EnablePavikMob = m_Switch;
        InventoryFixture::TearDown();
    }
    // A row made here allows every display: -1 means no daily limit and both rates are 100. Tests
    // then narrow one value at a time. Extra holds the prize as comma-separated entries of
    // type|id|rarity|quantity.
    static std::shared_ptr<NewTarvoData> Row(int32_t id, const char* type, const char* identifier, const char* extra) {
        auto row = std::make_shared<NewTarvoData>();
        row->Id = id;
        row->Type = type;
        row->Identifier = identifier;
        row->DayMaxDisplayCount = -1;
        row->NonPayUserDisplayRate = 100;
        row->PayUserDisplayRate = 100;
        row->Extra = extra;
        return row;
    }
    // A front whose object carries a started PavikNewTarvo with its video placements registered.
    PavikNewTarvo* StartedVideoWrapper() {
        engine::GameObject* go = engine::GameObject::Create("MobManager");
        auto* wrapper = go->AddComponent<PavikNewTarvo>();
        GameConfig::EnablePavikMob = false;  // so the front takes the placed wrapper
        go->AddComponent<MobManager>();
        // Back on before any advert is asked for, because the wrapper refuses videos while the
        // switch is off.
        GameConfig::EnablePavikMob = true;
        // The front starts only a wrapper it adds itself, so a placed one has to be started by
        // hand.
        wrapper->init();
        // The rows are announced before the plug-in has started; placements are registered once
        // both have happened, which the next frame completes.
        ConnectionManager::OnNewTarvoDataLoaded->Invoke();
        Frame();  // OnVideoAdControlInitOK
        return wrapper;
    }
    // Replaces the whole random source with these draws, in order, so draws left over from an
    // earlier case are gone.
    static void Rolls(const std::vector<int>& draws) {
        auto script = std::make_shared<engine::RandomScript>();
        for (int d : draws) script->Then(d);
        engine::Random::SetSource(script);
    }
    int TodayCount(int32_t id) const {
        // An entry packs the row id above the low byte and today's count in it: 12 * 256 + 2 =
        // 3074, where 3074 >> 8 is 12 and 3074 & 0xFF is 2. A row without an entry has a count of
        // 0.
        for (int32_t e : m_Inv->dailyNewTarvoFlagArray)
            if ((e >> 8) == id) return e & 0xFF;
        return 0;
    }

    bool m_Switch = false;
    ConnectionManager* m_Connection = nullptr;
    std::shared_ptr<NewTarvoData> m_Row;
    AdvertHubProbe* m_Hub = nullptr;
    std::shared_ptr<engine::TarvoPromotionStandIn> m_Promotion;
    std::shared_ptr<engine::TarvoMobStandIn> m_Video;
};

TEST_F(AdvertWrappersTest, TheFrontChoosesItsWrapperByTheSwitchAndStartsOnlyOneItAdds) {
    struct Case {
        const char* what;
        bool pavikMob;      // GameConfig::EnablePavikMob at the front's creation
        bool placeVideo;    // a PavikNewTarvo sits on the object first
        const char* type;   // the wrapper's type
        bool started;       // the front called its init
    };
    const Case cases[] = {
        {"switch off, nothing placed", false, false, "MobBase", true},
        {"switch off, video wrapper placed", false, true, "PavikNewTarvo", false},
        {"switch on, nothing placed", true, false, "PavikMob", true},
        {"switch on, video wrapper placed: a new PavikMob beside it", true, true, "PavikMob", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        m_Promotion = engine::TarvoPromotionStandIn::Install();
        // Must exist before the front is added, since the plain wrapper's init line is logged
        // during that call.
        engine::LogCapture log;
        // Set before AddComponent<MobManager>, which reads the switch to pick the wrapper; a later
        // change would not replace it.
        GameConfig::EnablePavikMob = c.pavikMob;
        engine::GameObject* go = engine::GameObject::Create("MobManager");
        if (c.placeVideo) go->AddComponent<PavikNewTarvo>();
        MobManager* front = go->AddComponent<MobManager>();
        ASSERT_EQ(MobManager::Instance(), front);
        MobBase* mob = front->Mob();
        EXPECT_EQ(mob->GetType()->ShortName(), c.type);
        const bool promotionStarted = !m_Promotion->receiver().empty();
        const bool baseStarted = log.Contains("MobBase: init");
        EXPECT_EQ(promotionStarted || baseStarted, c.started);
        if (c.pavikMob) EXPECT_EQ(m_Promotion->receiver(), "MobManager");
        // Even with a PavikNewTarvo on the object, the video plug-in is not called, as nobody
        // started that wrapper.
        EXPECT_EQ(engine::AndroidBridge::CallsOf(PavikNewTarvoPlugin::PluginClassName).size(), 0u);
        // The front passes an app pause on to its wrapper, which hands it to the plug-in.
        front->OnAppPause(true);
        if (c.pavikMob) EXPECT_EQ(m_Promotion->journal().back(), "onApplicationPause true");
    }
}

TEST_F(AdvertWrappersTest, PromotionAdvertsWaitForTheStartThenLoadOnceAndShowFromTheCache) {
    GameConfig::EnablePavikMob = true;
    auto* mob = dynamic_cast<PavikMob*>(MobManager::Instance()->Mob());
    ASSERT_NE(mob, nullptr);
    const std::string dayLogin = TarvoSettings::PlacementId(TarvoSettings::Promotion1);
    {
        engine::LogCapture log;
        mob->showFullScreenAd(At::DayLogin);  // before OnInit
        EXPECT_TRUE(log.Contains("need init first"));
    }
    Frame();  // OnInit
    EXPECT_TRUE(mob->onInited);
    mob->showFullScreenAd(At::DayLogin);
    // The first request after the start merely begins the load; nothing can show until the plug-in
    // reports it done.
    EXPECT_EQ(m_Promotion->shown(dayLogin), 0);
    Frame();  // OnPromotionAdOk: shown as soon as loaded
    EXPECT_EQ(m_Promotion->shown(dayLogin), 1);
    mob->showFullScreenAd(At::DayLogin);  // from the cache, no second load
    EXPECT_EQ(m_Promotion->shown(dayLogin), 2);
    mob->OnPromotionAdOk(dayLogin);  // a repeated report shows nothing more
    EXPECT_EQ(m_Promotion->shown(dayLogin), 2);
    std::vector<std::string> loads;
    // rfind with position 0 tests for a prefix, so other journal lines are left out.
    for (const std::string& line : m_Promotion->journal())
        if (line.rfind("preloadPromotionAd", 0) == 0) loads.push_back(line);
    // The request refused before the start was not queued, and the later one used the cache, so
    // one load is all there is.
    EXPECT_EQ(loads, std::vector<std::string>{"preloadPromotionAd " + dayLogin});
    engine::LogCapture log;
    mob->showFullScreenAd(At::MainPage);  // no promotion id
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no handler"), 1);
    // This wrapper has no videos, even for a place that has a video row.
    EXPECT_FALSE(mob->canShowVideoAd(At::StageVideoRevive));
}

TEST_F(AdvertWrappersTest, VideoPlacementsRegisterOnceAfterTheStartAndAVideoRow) {
    engine::GameObject* go = engine::GameObject::Create("MobManager");
    auto* wrapper = go->AddComponent<PavikNewTarvo>();
    wrapper->init();
    // Leaves no video row, so the plug-in's start alone must not register any placements.
    m_Connection->NewTarvoDataList = {Row(11, "fullscreen", "WinStage", "")};
    engine::LogCapture log;
    ConnectionManager::OnNewTarvoDataLoaded->Invoke();  // no video row
    Frame();                                            // the plug-in's start
    EXPECT_TRUE(wrapper->m_IsVideoSdkInitOk);
    EXPECT_FALSE(wrapper->m_IsInitedVideoBlock);
    EXPECT_TRUE(log.Contains("initVideoBlockIds dont allow"));
    // The type in capitals is still taken as a video row, so the match ignores case.
    m_Connection->NewTarvoDataList = {Row(12, "VIDEO", "StageVideoRevive", "")};
    ConnectionManager::OnNewTarvoDataLoaded->Invoke();
    // The rows can be announced again during a run; the second announcement must not register the
    // placements twice.
    ConnectionManager::OnNewTarvoDataLoaded->Invoke();
    const std::vector<std::string> expected = {TarvoSettings::PlacementId(TarvoSettings::Video1),
                                               TarvoSettings::PlacementId(TarvoSettings::Video2),
                                               TarvoSettings::PlacementId(TarvoSettings::Video3)};
    EXPECT_EQ(m_Video->videoBlockIds(), expected);
    int registrations = 0;
    // The comparison adds 1 for a matching line and 0 for any other.
    for (const std::string& line : m_Video->journal()) registrations += line.rfind("initVideoBlockIds", 0) == 0;
    EXPECT_EQ(registrations, 1);
    EXPECT_FALSE(log.Contains(TarvoSettings::AppKey()));  // the key is never logged
}

// The button needs the switch, a row for the place, a count below the daily limit, a draw within
// the player's rate, and a ready placement. Each refused case breaks one of these and leaves the
// others in order, so a failure points at one rule.
TEST_F(AdvertWrappersTest, TheVideoButtonFollowsTheRowAndTheReadyPlacement) {
    PavikNewTarvo* wrapper = StartedVideoWrapper();
    struct Case {
        const char* what;
        bool pavikMob;
        int dayMax;
        int nonPayRate, payRate;
        // A purchase record in the profile selects payRate; without one, nonPayRate applies.
        bool paid;
        std::vector<int32_t> flags;
        // Draws handed to the case. A rate of 0 is refused without any draw.
        std::vector<int> rolls;
        At place;
        bool ready;      // the plug-in has the placement ready
        bool expected;
    };
    // With a limit of 2, a count of 2 is refused and a count of 1 still allowed; with -1 even 200
    // passes. A draw of 99 passes a rate of 100, while 51 misses a rate of 50.
    const std::vector<Case> cases = {
        {"allowed", true, -1, 100, 100, false, {}, {99}, At::StageVideoRevive, true, true},
        {"switch off", false, -1, 100, 100, false, {}, {}, At::StageVideoRevive, true, false},
        {"not ready", true, -1, 100, 100, false, {}, {1}, At::StageVideoRevive, false, false},
        {"two of two today", true, 2, 100, 100, false, {12 * 256 + 2}, {}, At::StageVideoRevive, true, false},
        {"one of two today", true, 2, 100, 100, false, {12 * 256 + 1}, {50}, At::StageVideoRevive, true, true},
        {"no limit, 200 today", true, -1, 100, 100, false, {12 * 256 + 200}, {5}, At::StageVideoRevive, true, true},
        {"non-pay rate 0", true, -1, 0, 100, false, {}, {}, At::StageVideoRevive, true, false},
        {"pay rate 0 after a purchase", true, -1, 100, 0, true, {}, {}, At::StageVideoRevive, true, false},
        {"pay rate 100 after a purchase", true, -1, 0, 100, true, {}, {99}, At::StageVideoRevive, true, true},
        {"rate 50 missed by 51", true, -1, 50, 50, false, {}, {51}, At::StageVideoRevive, true, false},
        {"NewRobotVideo has no placement", true, -1, 100, 100, false, {}, {}, At::NewRobotVideo, true, false},
    };
    // Gives NewRobotVideo a row of its own, so its refusal comes from the missing placement and
    // not from a missing row.
    m_Connection->NewTarvoDataList.push_back(Row(13, "video", "NewRobotVideo", "cash|0|0|1"));
    const std::string placement = TarvoSettings::PlacementId(TarvoSettings::Video2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameConfig::EnablePavikMob = c.pavikMob;
        m_Row->DayMaxDisplayCount = c.dayMax;
        m_Row->NonPayUserDisplayRate = c.nonPayRate;
        m_Row->PayUserDisplayRate = c.payRate;
        // Emptied on each round, or a paid case would turn the following ones into paying players.
        m_Inv->purchasedItemmallArray.clear();
        if (c.paid) m_Inv->purchasedItemmallArray.push_back(std::make_shared<ItemmallPurchased>());
        m_Inv->dailyNewTarvoFlagArray = c.flags;
        m_Video->SetReady(placement, c.ready);
        Rolls(c.rolls);
        EXPECT_EQ(wrapper->canShowVideoAd(c.place), c.expected);
    }
}

// Whether analytics was told of a grant with these parameters ("AddCash=source;qty").
bool Reported(const std::string& parameters) {
    for (const auto& call : engine::AndroidBridge::Calls())
        if (call.method == "logEvent" && engine::AndroidBridge::Describe(call).find("{" + parameters + "}") != std::string::npos)
            return true;
    return false;
}

// Follows one video through: showing it counts the display, the reward report grants the prize and
// pops it up, then the caller's reward callback runs, and the close runs the display update.
TEST_F(AdvertWrappersTest, ARewardedVideoCountsItsDisplayGrantsTheRowsPrizeThenRunsTheCallback) {
    const bool flurry = GameConfig::EnableFlurry;
    GameConfig::EnableFlurry = true;
    FlurryPluginHelper::Init("test-key");
    PavikNewTarvo* wrapper = StartedVideoWrapper();
    std::vector<std::string> order;
    m_Row->NonPayUserDisplayRate = 0;  // the rate would refuse; showing ignores it
    wrapper->showVideoAd(
        At::StageVideoRevive,
        [&] { order.push_back("reward: cash " + std::to_string(m_Inv->cash) + ", hub " + m_Hub->shown.back()); },
        [&] { order.push_back("update"); });
    // The display counts when the video is shown, before any reward, so a player who breaks it off
    // has still used one of the day's displays.
    EXPECT_EQ(TodayCount(12), 1);
    EXPECT_TRUE(m_Inv->IsDirty());
    EXPECT_TRUE(order.empty());
    engine::LogCapture log;
    Frame();  // started, reward, close
    EXPECT_FALSE(log.Contains(TarvoSettings::PlacementId(TarvoSettings::Video2)));  // ids are never logged
    EXPECT_TRUE(log.Contains("onVideoReward: <text"));
    EXPECT_EQ(order, (std::vector<std::string>{"reward: cash 500, hub reward 2", "update"}));
    EXPECT_EQ(m_Inv->getItemQtyX(4001), 2);
    EXPECT_TRUE(Reported("AddCash=TarvoVideoAd;500"));
    EXPECT_TRUE(Reported("AddItem=TarvoVideoAd;4001;0;0;2"));
    // Agent and callback are both dropped after a reward, so a second report cannot pay the prize
    // again.
    EXPECT_EQ(wrapper->m_NewTarvoAgent, nullptr);
    EXPECT_EQ(wrapper->m_RewardCallback, nullptr);

    // A reward reported with no video remembered grants nothing; the
    // display-update callback stays for later closes and failures.
    wrapper->onVideoReward("late");
    EXPECT_EQ(m_Inv->cash, 500);
    wrapper->onVideoPlayFailed("x");
    EXPECT_EQ(order.back(), "update");
    // The three entries are the reward, the update at the close, and the update after the failure.
    EXPECT_EQ(order.size(), 3u);
    GameConfig::EnableFlurry = flurry;
}

TEST_F(AdvertWrappersTest, TheLastVideoShownIsTheOneRewardedAndTheCallbackRunsWithoutAnAgent) {
    PavikNewTarvo* wrapper = StartedVideoWrapper();
    m_Connection->NewTarvoDataList.push_back(Row(14, "video", "MainPageVideoFreeGift", "cash|0|0|7"));
    int first = 0, second = 0;
    wrapper->showVideoAd(At::StageVideoRevive, [&] { ++first; });
    // There is one agent and one reward callback at a time, so this second show replaces those of
    // the first.
    wrapper->showVideoAd(At::MainPageVideoFreeGift, [&] { ++second; });
    EXPECT_EQ(wrapper->m_NewTarvoAgent->GetIdentifier(), "MainPageVideoFreeGift");
    wrapper->onVideoReward("one");
    // The 7 cash of row 14 and nothing of row 12's 500: the prize follows the remembered agent,
    // whatever text the plug-in sends.
    EXPECT_EQ(m_Inv->cash, 7);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // A remembered callback whose agent is gone still runs; nothing is granted.
    wrapper->m_RewardCallback = [&] { ++first; };
    wrapper->onVideoReward("two");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(m_Inv->cash, 7);

    // Refused displays remember nothing: switch off, and a placement that is not ready.
    GameConfig::EnablePavikMob = false;
    engine::LogCapture log;
    wrapper->showVideoAd(At::StageVideoRevive, [&] { ++first; });
    EXPECT_TRUE(log.Contains("Cant showVideoAd: agent display fail"));
    // The reward above had already cleared the agent, so null here shows that the refused display
    // did not set a new one.
    EXPECT_EQ(wrapper->m_NewTarvoAgent, nullptr);
    GameConfig::EnablePavikMob = true;
    m_Video->SetReady(TarvoSettings::PlacementId(TarvoSettings::Video2), false);
    wrapper->showVideoAd(At::StageVideoRevive, [&] { ++first; });
    EXPECT_EQ(wrapper->m_NewTarvoAgent, nullptr);
    EXPECT_EQ(TodayCount(12), 1);  // only the first show counted
}

// ParseExtra splits on commas, then on bars. An entry with fewer than four parts is skipped
// quietly; one with four parts but a bad number is skipped with a warning. Good entries beside it
// are still paid.
TEST_F(AdvertWrappersTest, APrizeComesOnlyFromWholeEntriesOfTheRowsExtra) {
    struct Case {
        const char* extra;
        std::vector<std::string> prize;  // "type id rarity qty"
        bool warned;
    };
    // Numbers must be whole: a leading blank, a trailing letter and 99999999999, which is above
    // the int32_t limit of 2147483647, are all refused. The type is passed on as it stands, even
    // if no such kind exists.
    const Case cases[] = {
        {"cash|0|0|500,item|4001|0|2", {"cash 0 0 500", "item 4001 0 2"}, false},
        {"cash|0|0|500,item|4001|2", {"cash 0 0 500"}, false},  // three parts: skipped
        {"cash|0|0|500|extra", {"cash 0 0 500"}, false},        // a fifth part is ignored
        {"", {}, false},
        {",,|||", {}, true},  // empty parts are not integers
        {"cash|0|0|lots,item|4001|0|2", {"item 4001 0 2"}, true},
        {"cash|0|0| 5,cash|0|0|5x,cash|0|0|99999999999", {}, true},
        {"\xff\xfe|1|2|3", {"\xff\xfe 1 2 3"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        engine::LogCapture log;
        std::vector<std::string> prize;
        for (const auto& r : PavikNewTarvo::ParseExtra(c.extra, 12))
            prize.push_back(*r->ResourceType + " " + std::to_string(r->ItemOrCharInfoId) + " " +
                            std::to_string(r->Rare) + " " + std::to_string(r->Qty));
        EXPECT_EQ(prize, c.prize);
        // One warning for the row however many entries are bad: the case with three bad quantities
        // still logs a single line.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "newtarvo row 12"), c.warned ? 1 : 0);
    }
}

TEST_F(AdvertWrappersTest, FullScreenAdvertsCountTheirDisplayAndPlacesWithoutOneShowNothing) {
    PavikNewTarvo* wrapper = StartedVideoWrapper();
    const std::string winStage = TarvoSettings::PlacementId(TarvoSettings::FullScreen3);
    Rolls({10});
    wrapper->showFullScreenAd(At::WinStage);
    EXPECT_EQ(m_Video->adsShown(winStage), 1);
    // Full-screen displays are counted in the same daily array as videos, under their own row's
    // id.
    EXPECT_EQ(TodayCount(11), 1);
    engine::LogCapture log;
    // DayLogin belongs to the promotion wrapper; this one has no placement for it and just logs
    // the place.
    wrapper->showFullScreenAd(At::DayLogin);
    EXPECT_TRUE(log.Contains("no handler: DayLogin"));
    wrapper->pause(true);
    EXPECT_EQ(m_Video->journal().back(), "onApplicationPause true");
}

}  // namespace
}  // namespace profile_test
