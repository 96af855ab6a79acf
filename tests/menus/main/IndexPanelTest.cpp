// The home screen's index page: the world boss's week and day resets on a
// fixed clock and zone, its red dots, the full-screen advert on returns,
// the entry gates, the friends entry through the account upload, the
// cross-promotion icon's cycle and carousel, the swipe handler, and the
// top bar's index-only buttons.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MainMenuFixture.h"
#include "engine/android/AndroidStandIns.h"
#include "engine/core/app/Log.h"
#include "engine/core/time/Clock.h"
#include "engine/core/time/DateTime.h"
#include "engine/net/HttpRequest.h"
#include "foundation/config/GameConfig.h"
#include "engine/ui/PointerEventData.h"
#include "foundation/text/CompositeFormat.h"
#include "menus/main/UICrossExtensionPanel.h"
#include "menus/main/UIIndexDragHandler.h"
#include "menus/main/UIIndexPanel.h"
#include "menus/main/UIMainMenuTopBar.h"
#include "menus/party/UIPlayerChangeNamePanel.h"
#include "profile/offline/OfflineResourceLoader.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/CrossExtensionGroupDataFormatted.h"
#include "profile/services/DownloadDayGiftData.h"
#include "profile/services/HorseLightData.h"
#include "profile/services/advert/MobManager.h"
#include "profile/services/advert/NewTarvoData.h"
#include "profile/records/CharAttrib.h"
#include "progression/boxes/UICharacterUnlockPanelBase.h"
#include "profile/shop/WishingPoolData.h"
#include "social/friends/FriendManager.h"
#include "ui/popups/ConfirmPanel.h"
#include "ui/popups/PopupPanel.h"
#include "tests/servers/backend/BackendServer.h"

namespace menus_test {
namespace {

// An advert wrapper that records the full-screen requests.
class RecordingMob : public MobBase {
public:
    std::vector<ShowPlace> fullScreen;  // requests in order
    // Recording is all this override does: no advert is displayed and nothing is reported back, so
    // a test reads the number and order of requests straight from the vector.
    void showFullScreenAd(ShowPlace place) override { fullScreen.push_back(place); }
};

// An advert wrapper with a video ready at the places a test names.
class VideoMob : public MobBase {
public:
    std::vector<ShowPlace> ready;  // places with a video
    int rewardsAsked = 0;
    // A place counts as having a video just while it stands in the list, so a test switches a
    // button's advert on and off by assigning the vector, without any loading step.
    bool canShowVideoAd(ShowPlace place) override {
        return std::find(ready.begin(), ready.end(), place) != ready.end();
    }
    // The watched place leaves the list before the reward runs, so a button refreshed from inside
    // the reward callback already finds no video. The reward arrives within the same call, which
    // lets a test check the result without stepping a frame. The display callback is ignored.
    void showVideoAd(ShowPlace place, RewardCallback onReward, DisplayUpdateCallback) override {
        ++rewardsAsked;
        ready.erase(std::remove(ready.begin(), ready.end(), place), ready.end());  // watched
        if (onReward) onReward();
    }
};

// A friend manager whose upload and list load answer scripted outcomes.
class ScriptedFriends : public FriendManager {
public:
    // Both scripted outcomes start as success, so a test that sets nothing walks the whole path
    // from upload to list load, and a table row has to change just the outcome it wants refused.
    FriendNetCode upload = FriendNetCode::NET_SUCCESS;
    std::string message;
    FriendNetCode list = FriendNetCode::NET_SUCCESS;
    int uploads = 0, lists = 0, registrations = 0;
    // Registration has no scripted failure. Like the two methods below, it answers before it
    // returns, so a chain of register, upload and list load can finish inside one button press.
    void RegisterAccount(ResultHandler handler) override {
        ++registrations;
        if (handler) handler(FriendNetCode::NET_SUCCESS);
    }
    // The message goes along with the code whatever the code is. An empty message beside a failure
    // is a case of its own, in which the page has to find its own text.
    void UploadAccountData(MessageHandler handler) override {
        ++uploads;
        if (handler) handler(upload, message);
    }
    void InitFriendList(ResultHandler handler) override {
        ++lists;
        if (handler) handler(list);
    }
};

// Fixture for the index page. SetUp provides the zone, the network state and a connection manager,
// but the menu itself loads only when a test calls LoadIndex. That gap is where a test places what
// the page should find on its first show: a profile, an advert wrapper, a friend manager or
// promotion groups.
class IndexPanelTest : public MainMenuFixture {
protected:
    void SetUp() override {
        MainMenuFixture::SetUp();
        // The reset tests compare local times of day, so the zone must not depend on the machine
        // that runs them. A failed assertion here also keeps the test body from running.
        ASSERT_TRUE(engine::DateTime::SetLocalTimeZone("Asia/Shanghai"));
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        m_Connection = engine::GameObject::Create("ConnectionManager")->AddComponent<ConnectionManager>();
    }
    // Reachability is global state. A test that switches the network off and then stops at a
    // failed assertion would hand an offline network to the next one, so it is put back here
    // before the base fixture is torn down.
    void TearDown() override {
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        MainMenuFixture::TearDown();
    }
    // The local clock at a date and time of the fixed zone.
    static void SetLocalNow(const engine::DateTime& local) {
        // A tick is 100 nanoseconds, so 10000 of them make a millisecond. One second past the Unix
        // epoch is 10,000,000 ticks and becomes 1000 ms. The conversion to UTC comes first because
        // the epoch is a UTC moment: 10:00 in the fixed zone, eight hours ahead, is set as 02:00
        // UTC.
        engine::Clock::SetWallClockMs((local.ToUniversalTime().Ticks() - engine::Clock::UnixEpochTicks) / 10000);
    }
    // Loads the menu and then looks the page up by its path in the scene, so renaming or moving a
    // node on that path fails here first. State that should influence the page's first show has to
    // be set before the call.
    void LoadIndex() {
        LoadMenuReady();
        m_Index = Find<UIIndexPanel>("/2DCanvas/MiddlePanel/IndexPanel/Index");
        ASSERT_NE(m_Index, nullptr);
    }
    // Waits until the named screen is ready and every other screen is gone.
    bool Settled(const std::string& name) {
        // A negative result from FramesUntil means the condition was not met in time, hence the
        // comparison with 0.
        return FramesUntil([&] {
                   if (!Ready(m_Middle->ShowingPanel()) || NameOf(m_Middle->ShowingPanel()) != name) return false;
                   // The showing panel alone is not enough: the screen being left can still be
                   // active during its fade. Waiting until the others are inactive lets the next
                   // ShowPanel or BackToLastPanel start from a finished transition.
                   for (UIFadePanel* p : m_Middle->gameObject()->GetComponentsInChildren<UIFadePanel>(true))
                       if (p != m_Middle->ShowingPanel() && p->gameObject()->activeSelf()) return false;
                   return true;
               }) >= 0;
    }
    // Looks at the object's own active flag and not at its parents, so a dot counts as shown even
    // if something above it is hidden. A null pointer counts as not shown. The overload below does
    // the same for references to objects.
    static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }

    ConnectionManager* m_Connection = nullptr;
    UIIndexPanel* m_Index = nullptr;
};

// ---- world boss resets ------------------------------------------------------

TEST_F(IndexPanelTest, WorldBossWeekAndDayResetOnTheServerDateAtThree) {
    using engine::DateTime;
    // The expected week start follows date + (8 - weekday) with Sunday as 0: Wednesday the 23rd
    // gives 23 + 5, Monday the 28th, and Sunday the 27th gives 27 + 8, Monday 4 January. The
    // expected login moment is 03:00 on the day after the server's date.
    struct Row {
        const char* what;
        DateTime server, local;             // the server's date; the local clock
        DateTime startTime, loginTime;      // the profile's reset moments before
        DateTime expectStart, expectLogin;  // and after
        // The two resets are independent. The entry just after 03:00 on the 24th passes the login
        // moment of that day but not the week's moment on the 28th, so energy is refilled while
        // the points stay.
        bool weekly, daily;                 // the week's points cleared; energy refilled
    };
    // 2026-12-23 is a Wednesday, 2026-12-27 a Sunday.
    const std::vector<Row> rows = {
        {"first entry on Wednesday 10:00", DateTime(2026, 12, 23), DateTime(2026, 12, 23, 10, 0, 0), DateTime(),
         DateTime(), DateTime(2026, 12, 28, 3, 0, 0), DateTime(2026, 12, 24, 3, 0, 0), true, true},
        {"02:30 before the day's 03:00 reset", DateTime(2026, 12, 24), DateTime(2026, 12, 24, 2, 30, 0),
         DateTime(2026, 12, 28, 3, 0, 0), DateTime(2026, 12, 24, 3, 0, 0), DateTime(2026, 12, 28, 3, 0, 0),
         DateTime(2026, 12, 24, 3, 0, 0), false, false},
        {"the first entry after 03:00", DateTime(2026, 12, 24), DateTime(2026, 12, 24, 3, 0, 1),
         DateTime(2026, 12, 28, 3, 0, 0), DateTime(2026, 12, 24, 3, 0, 0), DateTime(2026, 12, 28, 3, 0, 0),
         DateTime(2026, 12, 25, 3, 0, 0), false, true},
        {"a weekly reset on a Sunday", DateTime(2026, 12, 27), DateTime(2026, 12, 27, 9, 0, 0),
         DateTime(2026, 12, 21, 3, 0, 0), DateTime(2026, 12, 27, 3, 0, 0), DateTime(2027, 1, 4, 3, 0, 0),
         DateTime(2026, 12, 28, 3, 0, 0), true, true},
        {"the server's date with the local time of day", DateTime(2026, 12, 28), DateTime(2026, 12, 27, 23, 0, 0),
         DateTime(2026, 12, 28, 3, 0, 0), DateTime(2026, 12, 28, 3, 0, 0), DateTime(2027, 1, 4, 3, 0, 0),
         DateTime(2026, 12, 29, 3, 0, 0), true, true},
    };
    LoadIndex();
    m_Connection->loadServerDataOk = true;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The last row tells the two clocks apart. The server's 28th joined with the local 23:00
        // is past both moments at 03:00 on the 28th. With the local date, the 27th at 23:00,
        // neither would have passed and nothing would reset.
        m_Connection->ServerDate = r.server;
        SetLocalNow(r.local);
        m_Inv->worldBossStartTime = r.startTime;
        m_Inv->worldBossLoginTime = r.loginTime;
        // The starting values make both outcomes visible: energy and reset count begin at 0 and
        // must rise on a daily reset, while points and taken rewards begin non-empty and must
        // vanish on a weekly one.
        m_Inv->worldBossEnergy = 0;
        m_Inv->worldBossResetCount = 0;
        m_Inv->weeklyWorldBossTopPoint = 700;
        m_Inv->weeklyWorldBossAccPoint = 900;
        m_Inv->SaveWorldBossTopReward(100);
        m_Inv->SaveWorldBossAccReward(200);
        // The lines above may themselves mark the profile as changed. Clearing the flag last means
        // that the dirty check at the end of the row speaks for CheckWorldBossReset alone.
        m_Inv->IsDirty(false);
        m_Index->CheckWorldBossReset();
        EXPECT_EQ(m_Inv->worldBossStartTime, r.expectStart) << m_Inv->worldBossStartTime.ToString();
        EXPECT_EQ(m_Inv->worldBossLoginTime, r.expectLogin) << m_Inv->worldBossLoginTime.ToString();
        EXPECT_EQ(m_Inv->weeklyWorldBossTopPoint, r.weekly ? 0 : 700);
        EXPECT_EQ(m_Inv->weeklyWorldBossAccPoint, r.weekly ? 0 : 900);
        EXPECT_EQ(m_Inv->m_WorldBossTopReward.empty(), r.weekly);
        EXPECT_EQ(m_Inv->m_WorldBossAccReward.empty(), r.weekly);
        EXPECT_EQ(m_Inv->worldBossEnergy, r.daily ? GameConfig::WORLD_BOSS_MAX_ENERGY : 0);
        EXPECT_EQ(m_Inv->worldBossResetCount, r.daily ? GameConfig::WORLD_BOSS_MAX_RESET : 0);
        EXPECT_EQ(m_Inv->IsDirty(), r.weekly || r.daily);
    }
    // Without the server's data nothing is reset.
    m_Connection->loadServerDataOk = false;
    // A default login time is what the first row started from, and there it led to a reset. Here
    // the same value has to survive, so the missing server data is what holds the reset back.
    m_Inv->worldBossLoginTime = DateTime();
    m_Index->CheckWorldBossReset();
    EXPECT_EQ(m_Inv->worldBossLoginTime, DateTime());
}

// ---- red dots ---------------------------------------------------------------

TEST_F(IndexPanelTest, TheWorldBossDotShowsForEnergyOrAReachedTierNotTaken) {
    LoadIndex();
    const WorldBossRewardMap top = OfflineResourceLoader::GetTopWorldBossRewardDataList();
    ASSERT_TRUE(top && !top->empty());
    // The first entry's threshold has to be the lowest in the list, since the last row uses tier -
    // 1 as a score that reaches no tier at all.
    const int32_t tier = (*top)[0].first;
    struct Row {
        const char* what;
        bool loaded, enabled;
        int32_t energy, points;
        bool taken;  // every tier up to the points taken
        bool dot;
    };
    const std::vector<Row> rows = {
        {"no server data", false, true, 3, 0, false, false},
        {"world boss switched off", true, false, 3, 0, false, false},
        {"energy left", true, true, 1, 0, false, true},
        {"no energy, a reached tier not taken", true, true, 0, tier, false, true},
        {"no energy, every reached tier taken", true, true, 0, tier, true, false},
        {"no energy, no tier reached", true, true, 0, tier - 1, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        m_Connection->loadServerDataOk = r.loaded;
        m_Connection->m_EnableWorldBoss = r.enabled;
        m_Inv->worldBossEnergy = r.energy;
        m_Inv->weeklyWorldBossTopPoint = r.points;
        // Keeping the accumulated points at 0 leaves the top-score track as the one source of
        // reached tiers, so the rows without energy test a single list.
        m_Inv->weeklyWorldBossAccPoint = 0;
        m_Inv->SaveWorldBossTopReward(-1);
        // Takes each tier whose threshold lies within the row's points, not just the first one. A
        // single reached tier left open would light the dot and spoil the row that expects it
        // dark.
        if (r.taken)
            for (const auto& [threshold, rewards] : *top)
                if (threshold <= r.points) m_Inv->SaveWorldBossTopReward(threshold);
        m_Index->UpdateDisplay();
        EXPECT_EQ(Shown(m_Index->m_WorldBossRedPoint), r.dot);
    }
}

TEST_F(IndexPanelTest, TheEventsDotNeedsARunningEventAndItsMarkerAtTwo) {
    LoadIndex();
    struct Row {
        const char* what;
        int32_t marker;  // the wishing pool's day marker
        int32_t poolId;  // 0: no pool runs
        bool dot;
    };
    // Markers 2 and 3 both light the dot and 1 does not, so the rule is a lower bound of two and
    // not an exact match. The last two rows keep marker 2 and take the pool away in different
    // ways.
    const std::vector<Row> rows = {
        {"running pool, marker 1", 1, 5, false},
        {"running pool, marker 2", 2, 5, true},
        {"running pool, marker 3", 3, 5, true},
        {"marker 2, the record's id 0", 2, 0, false},
        {"marker 2, no pool", 2, -1, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        m_Inv->SetIntFlag(IntFlagEnum::RedAlertWishingPool, r.marker);
        m_Connection->WishingPoolData.reset();
        // A pool id of 0 still creates a record, one whose Id is 0, while -1 leaves the pointer
        // null. The page has to treat both as no running pool, and has to cope with the null.
        if (r.poolId >= 0) {
            m_Connection->WishingPoolData = std::make_shared<WishingPoolData>();
            m_Connection->WishingPoolData->Id = r.poolId;
        }
        m_Index->UpdateDisplay();
        EXPECT_EQ(Shown(m_Index->m_ExtraRedAlert.Get()), r.dot);
    }
}

TEST_F(IndexPanelTest, TheDailyLoginDotShowsForTheFirstGiftThatCanBeTakenNow) {
    LoadIndex();
    const engine::DateTime today(2026, 12, 24);
    m_Connection->ServerDate = today;
    // Builds one server row. Type separates login gifts from other offers, so the list used below
    // carries a Promo row for day 1 that must not count as a login gift.
    auto row = [](const char* type, int32_t day) {
        auto r = std::make_shared<DownloadDayGiftData>();
        r->Type = std::string(type);
        r->Day = day;
        return r;
    };
    struct Row {
        const char* what;
        bool rows;           // the server sent its day-gift rows
        int32_t taken;       // login gifts taken so far
        engine::DateTime last;  // when the last was taken
        bool dot;
    };
    // The list holds two login gifts. With one taken, the date decides: taken today means the
    // second has to wait, taken yesterday means it is open. With two taken nothing is left,
    // although the last one was also taken yesterday.
    const std::vector<Row> rows = {
        {"no rows", false, 0, engine::DateTime(), false},
        {"the first day open", true, 0, engine::DateTime(), true},
        {"today's gift taken", true, 1, today, false},
        {"the next day open", true, 1, today.AddDays(-1), true},
        {"every day taken", true, 2, today.AddDays(-1), false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The list is cleared first so that a row without server data does not inherit the gifts
        // of the row before it.
        m_Connection->DownloadDayGiftDataList.reset();
        if (r.rows) m_Connection->DownloadDayGiftDataList = {{row("Promo", 1), row("DayLogin", 1), row("DayLogin", 2)}};
        m_Inv->gotDayLoginGiftCount = r.taken;
        m_Inv->lastGotDayLoginGiftDate = r.last;
        m_Index->CheckDailyLogin();
        EXPECT_EQ(Shown(m_Index->m_DailyLoginHints), r.dot);
    }
}

// ---- adverts ----------------------------------------------------------------

TEST_F(IndexPanelTest, EveryReturnAfterTheFirstShowAsksForOneFullScreenAdvert) {
    // The recorder has to be in place before the page loads. Otherwise the count of 0 after the
    // first show would prove nothing, because a request made during loading would have gone
    // unseen.
    engine::GameObject* front = engine::GameObject::Create("MobManager");
    auto* mob = front->AddComponent<RecordingMob>();
    front->AddComponent<MobManager>();
    LoadIndex();
    // Counts requests for the main page alone, so adverts asked for at other places do not disturb
    // the numbers.
    const auto mainPage = [&] {
        return std::count(mob->fullScreen.begin(), mob->fullScreen.end(), MobBase::ShowPlace::MainPage);
    };
    EXPECT_EQ(mainPage(), 0);  // the first show
    UIFadePanel* stage = Screen("StagePanel");
    for (int ret = 1; ret <= 3; ++ret) {
        SCOPED_TRACE(ret);
        m_Middle->ShowPanel(stage);
        ASSERT_TRUE(Settled("StagePanel"));
        m_Middle->BackToLastPanel();
        ASSERT_TRUE(Settled("IndexPanel"));
        // The count is cumulative: 1, 2 and 3 after the three returns. Comparing it with the loop
        // number catches a return that asks twice as well as one that does not ask.
        EXPECT_EQ(mainPage(), ret);
    }
}

TEST_F(IndexPanelTest, TheVideoButtonsShowWhileAVideoAndTheirRuleAllowIt) {
    // The flag is global and the rows below overwrite it, so its value is kept here and put back
    // at the end of the test.
    const bool plugin = GameConfig::EnablePavikMob;
    engine::GameObject* front = engine::GameObject::Create("MobManager");
    auto* mob = front->AddComponent<VideoMob>();
    front->AddComponent<MobManager>();
    auto rule = std::make_shared<NewTarvoData>();
    rule->Identifier = "NewRobotVideo";
    rule->DayMaxDisplayCount = -1;
    rule->NonPayUserDisplayRate = 100;
    // With this rule the robot button does appear in the third row. The fourth row has the same
    // video and the same rule and differs just in the plugin flag, so that flag causes the
    // refusal.
    m_Connection->NewTarvoDataList = {rule};
    MakeProfile([](Inventory& inv) { inv.tutorFlags[size_t(Inventory::TutorLesson::PARTY_TUTOR)] = 1; });
    LoadIndex();
    using P = MobBase::ShowPlace;
    struct Row {
        const char* what;
        std::vector<P> ready;
        bool plugin, ownsEveryRobot;
        bool freeGift, newRobot;
    };
    const std::vector<Row> rows = {
        {"no video", {}, true, false, false, false},
        {"free gift video", {P::MainPageVideoFreeGift}, true, false, true, false},
        {"robot video", {P::NewRobotVideo}, true, false, false, true},
        {"robot video, rule refuses", {P::NewRobotVideo}, false, false, false, false},
        {"robot video, every robot owned", {P::NewRobotVideo}, true, true, false, false},
    };
    std::vector<engine::GameObject*> defs;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        mob->ready = r.ready;
        GameConfig::EnablePavikMob = r.plugin;
        // Ownership is rebuilt for each row. Without the clearing, robots given in one row would
        // still be owned in the next.
        m_Inv->charAttribArray.clear();
        // Owning a robot means an entry whose character info carries its id, so one such pair is
        // made for each id in the list. The last row then has a video ready but no robot left to
        // offer, and the button must stay hidden.
        if (r.ownsEveryRobot)
            for (const int32_t id : UICharacterUnlockPanelBase::adFreeRobotList) {
                defs.push_back(engine::GameObject::Create("Robot" + std::to_string(id)));
                auto* info = defs.back()->AddComponent<CharInfo>();
                info->charInfoId = id;
                auto owned = std::make_shared<CharAttrib>();
                owned->charInfo = info;
                m_Inv->charAttribArray.push_back(owned);
            }
        // Returning from the background makes the page work out both video buttons again, which
        // lets each row change the adverts and the profile without reloading the menu.
        m_Index->OnAppPause(false);  // back from the background
        EXPECT_EQ(Shown(m_Index->m_BtnNewTarvoFreeGift.Get()), r.freeGift);
        EXPECT_EQ(Shown(m_Index->m_BtnTarvoNewRobotGift.Get()), r.newRobot);
    }
    // The robot button opens the unlock view on its robot while one is not owned.
    std::vector<int32_t> opened;
    m_Index->unlockCharEvent.AddListener([&](int32_t id) { opened.push_back(id); });
    // The table's last row left all the listed robots owned, so this press must stay silent.
    // Removing one entry makes the second press fire, and the list of received ids therefore holds
    // exactly one.
    m_Index->OnBtnTarvoNewRobot();  // every robot owned
    m_Inv->charAttribArray.pop_back();
    m_Index->OnBtnTarvoNewRobot();
    EXPECT_EQ(opened, std::vector<int32_t>{UIIndexPanel::TARVO_NEW_ROBOT_CHAR_ID});
    // The free gift's video: the button follows the reward and the request.
    mob->ready = {P::MainPageVideoFreeGift};
    m_Index->UpdateNewTarvoFreeGiftBtn();
    ASSERT_TRUE(Shown(m_Index->m_BtnNewTarvoFreeGift.Get()));
    // The wrapper removes the video and pays the reward inside this call, so the button has to be
    // hidden by the time it returns. No frame is stepped in between.
    m_Index->OnBtnNewTarvoFreeGift();
    EXPECT_EQ(mob->rewardsAsked, 1);
    EXPECT_FALSE(Shown(m_Index->m_BtnNewTarvoFreeGift.Get()));
    m_Inv->charAttribArray.clear();
    GameConfig::EnablePavikMob = plugin;
}

TEST_F(IndexPanelTest, TheCardGiftButtonFollowsTheServersSwitchesAndTodaysGift) {
    LoadIndex();
    const engine::DateTime today(2026, 12, 24);
    m_Connection->ServerDate = today;
    struct Row {
        const char* what;
        bool loaded, month, member;
        bool monthActive;  // a month card runs and today's gift is not taken
        bool button, hint;
    };
    // Before server data arrives the button shows even with both switches off, but without a hint.
    // Once data is there, the switches decide. The last row has a running month card with its gift
    // open, yet the month switch is off, so the hint stays dark.
    const std::vector<Row> rows = {
        {"no server data", false, false, false, true, true, false},
        {"both switched off", true, false, false, true, false, false},
        {"month card on, gift open", true, true, false, true, true, true},
        {"month card on, no card", true, true, false, false, true, false},
        {"member card on only, no member card", true, false, true, true, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        m_Connection->loadServerDataOk = r.loaded;
        m_Connection->enableMonthCard = r.month;
        m_Connection->enableMemberCard = r.member;
        // A default date stands for no card. The last gift is dated yesterday in each row, so the
        // card's end date and the switches are what change the hint.
        m_Inv->monthCardAvailableDate = r.monthActive ? today.AddDays(10) : engine::DateTime();
        m_Inv->monthCardLastGainGiftDate = today.AddDays(-1);
        // The page is refreshed through the event and not by a direct call, so the row also fails
        // if the page is not subscribed to it.
        ConnectionManager::OnEnableMonthCardEvent->Invoke();
        EXPECT_EQ(Shown(m_Index->m_BtnGoodiesGoldcoin.Get()), r.button);
        EXPECT_EQ(Shown(m_Index->m_GoodiesGoldcoinHints), r.hint);
    }
}

// ---- entry gates --------------------------------------------------------------

TEST_F(IndexPanelTest, EachGateAnswersWithItsPopupOrOpensItsScreen) {
    LoadIndex();
    enum Entry { WorldBoss, Constellation, MonthCard };
    struct Row {
        const char* what;
        Entry entry;
        bool network, loaded, enabled;
        int32_t level;
        std::string popup;   // the confirmation's text ("" none)
        const char* screen;  // the screen opened (nullptr none)
    };
    const int32_t bossLimit = GameConfig::WORLD_BOSS_LV_LIMIT, starLimit = GameConfig::CONSTELLATION_CHALLENGE_LV_LIMIT;
    const std::string below90 = CompositeFormat::Format(PopupText(90), bossLimit);
    const std::string below84 = CompositeFormat::Format(PopupText(84), starLimit);
    // The rows also fix the order of checks where two conditions fail together: the constellation
    // entry below its level and without network answers with the level text. That entry opens with
    // no server data and the boss switched off, so neither matters to it.
    const std::vector<Row> rows = {
        {"world boss without server data", WorldBoss, true, false, true, bossLimit, PopupText(91), nullptr},
        {"world boss switched off", WorldBoss, true, true, false, bossLimit, PopupText(91), nullptr},
        {"world boss below its level", WorldBoss, true, true, true, bossLimit - 1, below90, nullptr},
        {"world boss without network", WorldBoss, false, true, true, bossLimit, PopupText(38), nullptr},
        {"world boss open", WorldBoss, true, true, true, bossLimit, "", "WorldBossPanel"},
        {"constellation below its level", Constellation, false, false, false, starLimit - 1, below84, nullptr},
        {"constellation without network", Constellation, false, false, false, starLimit, PopupText(38), nullptr},
        {"constellation open", Constellation, true, false, false, starLimit, "", "BossChallengePanel"},
        {"card gifts without server data", MonthCard, true, false, false, 1, PopupText(38), nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        engine::Application::SetInternetReachability(r.network ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                               : engine::NetworkReachability::NotReachable);
        m_Connection->loadServerDataOk = r.loaded;
        m_Connection->m_EnableWorldBoss = r.enabled;
        m_Inv->kingLevel = r.level;
        if (r.entry == WorldBoss) m_Index->OnBtnWorldBoss(Screen("WorldBossPanel"));
        if (r.entry == Constellation) m_Index->OnBtnConstellation(Screen("BossChallengePanel"));
        if (r.entry == MonthCard) m_Index->OnMonthCardButton();
        // One frame passes before the popup is read. An empty text stands for no popup, which the
        // rows that open a screen rely on.
        Step();
        EXPECT_EQ(TakePopup(), r.popup);
        if (r.screen) {
            ASSERT_TRUE(Settled(r.screen));
            // Going back and waiting restores the index page for the next row, since the refused
            // entries expect to find it showing.
            m_Middle->BackToLastPanel();
            ASSERT_TRUE(Settled("IndexPanel"));
        } else {
            EXPECT_EQ(NameOf(m_Middle->ShowingPanel()), "IndexPanel");
        }
    }
}

// ---- friends ------------------------------------------------------------------

TEST_F(IndexPanelTest, TheFriendsEntryUploadsThenLoadsTheListsOrShowsWhyNot) {
    auto* friends = engine::GameObject::Create("FriendManager")->AddComponent<ScriptedFriends>();
    // An id and a friend code make this an account that is not offline only, as the assertion
    // after loading confirms. Without them the press would lead to the naming step tested further
    // below.
    MakeProfile([](Inventory& inv) {
        inv.playerUniqueId = std::string("4711");
        inv.playerFriendCode = std::string("KX9Q");
    });
    LoadIndex();
    ASSERT_FALSE(m_Inv->isOnlyOfflineAccount());
    struct Row {
        const char* what;
        bool network, ready;
        FriendNetCode upload;
        std::string message;
        FriendNetCode list;
        std::string popup;
        bool opened;
        int lists;
    };
    // The fallback text carries the player's id and friend code. It is expected when an upload is
    // refused without a message of its own; a refusal with one shows that message unchanged.
    const std::string popup60 = CompositeFormat::Format(PopupText(60), std::string("4711"), std::string("KX9Q"));
    // The row that opens the screen has to stay last. The loop does not go back to the index page
    // afterwards, so a row added behind it would start on the friends screen.
    const std::vector<Row> rows = {
        {"without network", false, true, FriendNetCode::NET_SUCCESS, "", FriendNetCode::NET_SUCCESS, PopupText(38), false, 0},
        {"upload refused with a message", true, true, FriendNetCode::NET_MAINTENANCE, "down\nfor an hour",
         FriendNetCode::NET_SUCCESS, "down\nfor an hour", false, 0},
        {"upload refused without one", true, true, FriendNetCode::NET_FAILED, "", FriendNetCode::NET_SUCCESS, popup60, false, 0},
        {"lists refused", true, true, FriendNetCode::NET_SUCCESS, "", FriendNetCode::NET_FAILED, PopupText(50), false, 1},
        {"manager busy", true, false, FriendNetCode::NET_SUCCESS, "", FriendNetCode::NET_SUCCESS, "", false, 0},
        {"lists loaded", true, true, FriendNetCode::NET_SUCCESS, "", FriendNetCode::NET_SUCCESS, "", true, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // A new capture for each row starts its counts at zero, so a warning from an earlier
        // refusal cannot be taken for one of this row.
        engine::LogCapture log;
        engine::Application::SetInternetReachability(r.network ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                               : engine::NetworkReachability::NotReachable);
        friends->m_IsReady = r.ready;
        friends->upload = r.upload;
        friends->message = r.message;
        friends->list = r.list;
        friends->lists = 0;
        m_Index->OnBtnFriendPanel(Screen("FriendPanel"));
        Step();
        EXPECT_EQ(TakePopup(), r.popup);
        // The list counter shows how far the chain got: 0 when the network, the upload or a busy
        // manager stopped it, 1 when the lists were asked for, whether or not they loaded.
        EXPECT_EQ(friends->lists, r.lists);
        const bool failedUpload = r.network && r.upload != FriendNetCode::NET_SUCCESS;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Warning UploadAccountData Failed : "), failedUpload ? 1 : 0);
        if (failedUpload) {
            // The expected log text uses the enum's name as found by reflection, so the test does
            // not repeat the names as strings and follows a renamed value.
            const std::string name = engine::TypeOf<FriendNetCode>()->EnumName(static_cast<int64_t>(r.upload));
            EXPECT_TRUE(log.Contains("Failed : " + name + " =" + engine::Log::EscapeForLine(r.message)));
        }
        // The refusal message contains a line break. The popup keeps it, but the log has to escape
        // it so that one entry stays on one line.
        for (const auto& e : log.Entries()) EXPECT_EQ(e.text.find('\n'), std::string::npos) << e.text;
        if (r.opened) {
            ASSERT_TRUE(Settled("FriendPanel"));
            // Opening the friends screen must leave nothing on the menu stack, so no earlier
            // screen waits there to be returned to.
            EXPECT_TRUE(m_Middle->m_MenuStack.empty());
        }
    }
}

TEST_F(IndexPanelTest, AnOfflineOnlyProfileNamesItselfBeforeItsFirstFriendList) {
    auto* friends = engine::GameObject::Create("FriendManager")->AddComponent<ScriptedFriends>();
    LoadIndex();
    // No profile was prepared here, and the assertion makes sure that the default one really is
    // offline only before the naming step is expected.
    ASSERT_TRUE(m_Inv->isOnlyOfflineAccount());
    UIPlayerChangeNamePanel* rename = m_Index->m_ChangeNamePanel.Get();
    ASSERT_NE(rename, nullptr);
    m_Index->OnBtnFriendPanel(Screen("FriendPanel"));
    Step();
    EXPECT_TRUE(rename->gameObject()->activeSelf());
    // The press may only bring up the naming panel. The upload has to wait until a name is
    // confirmed.
    EXPECT_EQ(friends->uploads, 0);
    rename->m_NameInput->SetText("NovaPike");
    rename->ConfirmChangeName();
    Step();
    // Confirming the name runs registration, upload and list load once each. The scripted manager
    // answers at once, so a single frame is enough before counting, and the screen itself still
    // needs its fade.
    EXPECT_EQ(friends->registrations, 1);
    EXPECT_EQ(friends->uploads, 1);
    EXPECT_EQ(friends->lists, 1);
    EXPECT_TRUE(Settled("FriendPanel"));
}

// ---- cross-promotion ----------------------------------------------------------

TEST_F(IndexPanelTest, ThreeGroupsOfFiveSecondsCycleWhileThePageIsUp) {
    for (int i = 0; i < 3; ++i) {
        auto group = std::make_shared<CrossExtensionGroupDataFormatted>();
        group->m_CrossExtensionGroupData = std::make_shared<CrossExtensionGroupData>();
        group->m_CrossExtensionGroupData->Duration = 5;
        // The groups are in the list before the page loads, so the icon and its timer start with
        // the first show and no update event is needed.
        m_Connection->m_CrossExtensionGroupDataList.push_back(group);
    }
    LoadIndex();
    EXPECT_TRUE(Shown(m_Index->m_CrossExtensionIcon.Get()));
    EXPECT_EQ(m_Index->m_CrossExtensionText->text(), TextResLang::get(TextResGroupEnum::UIText, 207));
    // The index shown at each change, with the game second it changed at.
    std::vector<std::pair<int, double>> changes;
    // The time is taken after loading, when the first group's five seconds are already running.
    // The first change can therefore come early, which is why only the gaps between later changes
    // are measured.
    const double t0 = engine::Time::time();
    int last = m_Index->m_CrossExtensionIndex;
    EXPECT_EQ(last, 0);
    while (engine::Time::time() - t0 < 60.0) {
        Step();
        if (m_Index->m_CrossExtensionIndex != last) {
            last = m_Index->m_CrossExtensionIndex;
            changes.emplace_back(last, engine::Time::time() - t0);
        }
    }
    ASSERT_GE(changes.size(), 4u);
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        // The index starts at 0, so the recorded changes must read 1, 2, 0, 1 and so on. A skipped
        // or repeated group breaks the match with (i + 1) % 3.
        EXPECT_EQ(changes[i].first, int((i + 1) % 3));
        // A change can only be seen on a frame. The tolerance of 0.05 seconds is three frames at
        // 60 frames a second.
        if (i > 0) EXPECT_NEAR(changes[i].second - changes[i - 1].second, 5.0, 0.05);
    }
    // Pressing the icon opens the carousel on the group shown.
    UICrossExtensionPanel* carousel = m_Index->m_CrossExtensionPanel.Get();
    ASSERT_NE(carousel, nullptr);
    ASSERT_FALSE(carousel->gameObject()->activeSelf());
    m_Index->OnCrossExtensionBtnPress();
    EXPECT_TRUE(carousel->gameObject()->activeSelf());
    EXPECT_EQ(carousel->m_SelectIndex, m_Index->m_CrossExtensionIndex);
    carousel->gameObject()->SetActive(false);
    // The list shrinks to one group while the timer runs: the index wraps.
    m_Connection->m_CrossExtensionGroupDataList.resize(1);
    // Six seconds at 60 frames a second outlast one five-second duration, so the timer expires at
    // least once against the shorter list, whatever index it stood on.
    Step(int(6 * 60));
    EXPECT_EQ(m_Index->m_CrossExtensionIndex, 0);
    // A group whose Duration is 0 moves on at the next frame, one step a frame.
    m_Connection->m_CrossExtensionGroupDataList[0]->m_CrossExtensionGroupData->Duration = 0;
    // The same group goes in a second time because a list of one would keep the index at 0 and
    // hide the movement. Both entries share the duration of 0.
    m_Connection->m_CrossExtensionGroupDataList.push_back(m_Connection->m_CrossExtensionGroupDataList[0]);
    // A five-second countdown from before the change may still be running. Six seconds let it run
    // out, so the single frame measured next already follows the zero duration.
    Step(int(6 * 60));
    const int before = m_Index->m_CrossExtensionIndex;
    Step();
    // With two entries one move flips the index between 0 and 1. Two moves in the same frame would
    // bring it back to where it was and fail here.
    EXPECT_NE(m_Index->m_CrossExtensionIndex, before);
    // No groups: the icon hides and the timer stops.
    m_Connection->m_CrossExtensionGroupDataList.clear();
    // Clearing the list does not tell the page anything by itself; the event does, and the icon
    // and the countdown flag are checked right after it.
    ConnectionManager::OnUpdateCrossExtensionEvent->Invoke();
    EXPECT_FALSE(Shown(m_Index->m_CrossExtensionIcon.Get()));
    EXPECT_FALSE(m_Index->m_CrossCountDowning);
}

// ---- swipes -----------------------------------------------------------------------

TEST_F(IndexPanelTest, ASwipeCountsOnlyBeyondTheOffset) {
    engine::GameObject* go = engine::GameObject::Create("Drag");
    auto* drag = go->AddComponent<UIIndexDragHandler>();
    drag->m_Offset = 80;
    int left = 0, right = 0;
    drag->OnDragLeft.AddListener([&] { ++left; });
    drag->OnDragRight.AddListener([&] { ++right; });
    struct Row {
        float dx, dy;
        int left, right;
    };
    // With an offset of 80, moves of -120 and 120 count and exactly -80 does not, so the limit
    // itself is excluded. The fourth row moves 200 down but just 50 across: only the horizontal
    // distance matters.
    const std::vector<Row> rows = {{-120, 0, 1, 0}, {120, 40, 0, 1}, {-80, 0, 0, 0}, {50, -200, 0, 0}, {0, 0, 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.dx);
        left = right = 0;
        engine::PointerEventData data;
        data.position = engine::Vector2(400, 300);
        drag->OnBeginDrag(data);
        data.position = engine::Vector2(400 + r.dx, 300 + r.dy);
        drag->OnDrag(data);
        // The drag event and the end event carry the same position. The expected count of 1 covers
        // both, so a handler that fired on each of them would be caught.
        drag->OnEndDrag(data);
        EXPECT_EQ(left, r.left);
        EXPECT_EQ(right, r.right);
    }
}

// ---- the top bar ----------------------------------------------------------------

TEST_F(IndexPanelTest, CustomerServiceShowsOnlyOnTheIndexScreen) {
    // Both switches are global and are put back at the end of the test. The values set here allow
    // the button, so what hides it later is the change of screen.
    const bool showCs = GameConfig::ShowOptionCS, basic = GameConfig::BasicFunctionOnly;
    GameConfig::ShowOptionCS = true;
    GameConfig::BasicFunctionOnly = false;
    m_Connection->m_EnableCsBtnType = 1;
    LoadIndex();
    Step(5);
    EXPECT_TRUE(Shown(m_Top->m_CSButton.Get()));
    m_Middle->ShowPanel(Screen("StagePanel"));
    // One frame is enough for the button to disappear, well before the transition is over. The
    // check after Settled makes sure that it does not come back when the new screen is ready.
    Step();
    EXPECT_FALSE(Shown(m_Top->m_CSButton.Get()));  // hidden as the fade-out starts
    ASSERT_TRUE(Settled("StagePanel"));
    EXPECT_FALSE(Shown(m_Top->m_CSButton.Get()));
    m_Middle->BackToLastPanel();
    ASSERT_TRUE(Settled("IndexPanel"));
    EXPECT_TRUE(Shown(m_Top->m_CSButton.Get()));
    GameConfig::ShowOptionCS = showCs;
    GameConfig::BasicFunctionOnly = basic;
}

}  // namespace
}  // namespace menus_test

// ---- against the stand-in backend ---------------------------------------------------

namespace menus_test {
namespace {

// The index screen of a new game booted against the stand-in backend: the
// real client's server data drives its dots, the top bar's marquee slots
// and the cross-promotion icon, pictures included.
TEST_F(IndexPanelTest, BootedAgainstTheStandInItsDotsMarqueeAndIconComeFromTheServer) {
    // A global switch, kept here and restored at the end together with the request setting changed
    // further down.
    const bool pavik = GameConfig::EnablePavik;
    GameConfig::EnablePavik = false;
    backendpeer::BackendServer server(BD_CONTENT_DIR "/backend",
                                      backendpeer::BackendServer::SaltOf(BD_CONTENT_DIR "/config/build.json"));
    // The server is started before its base address is read and handed to the game's
    // configuration, and both happen before any frame is stepped in this test.
    ASSERT_TRUE(server.Start());
    GameConfig::UseBackendBase(server.BaseUrl());
    engine::HttpRequest::SetFrameStartWaits(true);
    engine::AppInstalledStandIn::Install({"com.nembo.brawlracer"});
    engine::LogCapture log;
    // One point of energy gives the world boss dot its reason to show. The other half, the boss
    // being switched on, has to come from the server.
    MakeProfile([](Inventory& p) { p.worldBossEnergy = 1; });
    // Both groups must have arrived before the page loads. If they do not, the message tells
    // whether the server data as a whole was missing or just the groups.
    ASSERT_GE(FramesUntil([&] { return m_Connection->m_CrossExtensionGroupDataList.size() == 2; }, 120), 0)
        << "server data: " << m_Connection->loadServerDataOk;
    LoadIndex();
    // Waits out the marquee's start delay at 60 frames a second and adds 60 frames, so its slots
    // are filled before they are read.
    Step(int(UIMainMenuTopBar::MARQUEE_START_SECONDS * 60) + 60);
    // The cross-promotion icon shows the first banner's downloaded icon.
    const CrossExtensionGroupDataFormatted& first = *m_Connection->m_CrossExtensionGroupDataList[0];
    ASSERT_TRUE(Shown(m_Index->m_CrossExtensionIcon.Get()));
    engine::Texture2D* icon = m_Index->m_CrossExtensionIcon->texture();
    ASSERT_NE(icon, nullptr);
    // Either group's picture is accepted because the icon keeps cycling during the frames stepped
    // above and may have moved on to the second group.
    EXPECT_TRUE(icon == first.m_IconTexture.Get() || icon == m_Connection->m_CrossExtensionGroupDataList[1]->m_IconTexture.Get());
    EXPECT_EQ(icon->width(), 16);
    // The marquee's slots: three paragraphs of each of the server's two rows.
    ASSERT_NE(m_Top, nullptr);
    ASSERT_EQ(m_Top->msgList.size(), 6u);
    // The order matters as well as the number: the first slot has to hold the first paragraph of
    // the server's first row.
    EXPECT_EQ(m_Top->msgList[0].m_Msg, m_Connection->m_HorseLightDataList[0]->Paragraph1);
    // The dots: the world boss the server switched on (energy left) and the
    // first login gift of the server's rows.
    EXPECT_TRUE(m_Connection->m_EnableWorldBoss);
    EXPECT_TRUE(Shown(m_Index->m_WorldBossRedPoint));
    EXPECT_TRUE(Shown(m_Index->m_DailyLoginHints));
    // The capture was opened before the profile was made, so errors logged while the server data
    // was being fetched count here too, not just those of the page.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
    engine::HttpRequest::SetFrameStartWaits(false);
    GameConfig::EnablePavik = pavik;
}

}  // namespace
}  // namespace menus_test
