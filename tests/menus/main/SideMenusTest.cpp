// The side menus on the main menu scene: the events sub-menu's dots and
// gates (with the wishing pool's stage in chapter order), the
// cross-promotion carousel with its addresses as outside input, the
// customer service contacts and the credits.

#include <memory>
#include <string>
#include <vector>

#include "MainMenuFixture.h"
#include "engine/anim/Animator.h"
#include "engine/content/assets/Texture2D.h"
#include "engine/core/app/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDriver.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/LanguageStringContent.h"
#include "menus/main/UICreditPanel.h"
#include "menus/main/UICrossExtensionPanel.h"
#include "menus/main/UICustomerServicePanel.h"
#include "menus/main/UIExtraMenuPanel.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/defs/StageInfo.h"
#include "profile/records/RewardItemRec.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/CrossExtensionGroupData.h"
#include "profile/services/CrossExtensionGroupDataFormatted.h"
#include "profile/shop/TokenEventDetailData.h"
#include "profile/shop/WishingPoolData.h"
#include "ui/popups/ConfirmPanel.h"
#include "ui/popups/PopupPanel.h"

namespace menus_test {
namespace {

// Each value is its own bit, so a row can combine features with |: LUCKY | TOKEN is 1 + 4 = 5, and
// RunFeatures tests the bits one by one. A mask of 0 runs nothing.
enum Feature { LUCKY = 1, WISHING = 2, TOKEN = 4, PROMOTE = 8 };

// Server data that makes each feature of the mask run.
void RunFeatures(int features) {
    // This only adds data: a bit left out of the mask does not remove what an earlier call added,
    // so the tables that call it restart the engine before each row.
    ConnectionManager* c = ConnectionManager::Instance();
    if (features & LUCKY) {
        c->LuckyDrawDetail.emplace(1);
        c->LuckyDrawDataList.emplace();
        (*c->LuckyDrawDataList)[1] = {};
    }
    if (features & WISHING) {
        c->WishingPoolData = std::make_shared<WishingPoolData>();
        c->WishingPoolData->Id = 1;
    }
    if (features & TOKEN) {
        c->TokenEventDetail = std::make_shared<TokenEventDetailData>();
        // The end lies a day ahead of the current time, so the event cannot run out while the test
        // steps its frames.
        c->TokenEventDetail->EndTime = engine::DateTime::Now().AddDays(1);
        c->TokenEventDataList.emplace(1);
    }
    if (features & PROMOTE) c->NetPromoteCharDataList.emplace(1);
}

// Tests prepare the profile and the server data first, load the menu, then change screens through
// m_Middle and call Settle before they read anything. The readers below look at the live scene
// objects, so they need a loaded menu.
class SideMenusTest : public MainMenuFixture {
protected:
    // Screen also finds inactive objects, so this works before the sub-menu was ever shown. Its
    // result is used without a null check: the menu must be loaded and the screen must exist in
    // the scene.
    UIExtraMenuPanel* Extra() { return Screen("ExtraMenuPanel")->gameObject()->GetComponent<UIExtraMenuPanel>(); }
    // The events sub-menu, shown and ready.
    UIExtraMenuPanel* OpenExtra() {
        m_Middle->ShowPanel(Screen("ExtraMenuPanel"));
        // Callers read the dots and call the handlers right after this returns, so the change of
        // screens has to be finished here.
        Settle();
        return Extra();
    }
    // The one-button confirmation's text while it shows, else "".
    static std::string Confirmation() {
        // Unlike the fixture's TakePopup this leaves the panel open, so a test that goes on
        // afterwards has to close it itself. The popup hub must exist, which means the menu scene
        // is loaded.
        ConfirmPanel* confirm = PopupPanel::Instance()->GetConfirmPanel();
        return confirm && confirm->IsDisplay() ? confirm->m_Text->text() : std::string();
    }
    // There is no guard for a negative index, unlike in the fixture's PopupText, so rows that use
    // -1 for "no message" must be sorted out before the call.
    static std::string Popup(int index) { return TextResLang::get(TextResGroupEnum::Popup, index); }
    // An unset reference counts as hidden. activeSelf is the object's own switch, so a dot that is
    // on below a hidden parent still counts as shown.
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
    // Until the shown screen is in and every other screen has faded out.
    void Settle() {
        // FramesUntil gives up after 600 frames, ten seconds of game time, and returns -1, which
        // fails the assertion. A fatal failure here leaves only Settle; the test that called it
        // carries on.
        ASSERT_GE(FramesUntil([&] {
                      if (!Ready(m_Middle->ShowingPanel())) return false;
                      // Two screens can be active at once while one fades out and the other fades
                      // in, so the shown panel being ready is not enough. A leftover screen would
                      // make the next step act on a half-finished change.
                      for (UIFadePanel* p : m_Middle->gameObject()->GetComponentsInChildren<UIFadePanel>(true))
                          if (p != m_Middle->ShowingPanel() && p->gameObject()->activeSelf()) return false;
                      return true;
                  }),
                  0);
    }
    // Hides the fixture's Restart, which keeps the data folder. Going through TearDown deletes the
    // folder and SetUp makes a new one, so no save or preference of one table row reaches the
    // next. The last row's engine is stopped by the test's normal TearDown.
    void Restart() {
        TearDown();
        SetUp();
    }
};

// Every marker gets the same value within a row, so any difference between the dots comes from the
// running features alone. In the last row all markers are 2 and the mask is 5, and just the lucky
// draw and token dots may show.
TEST_F(SideMenusTest, EachDotShowsForARunningFeatureNotVisitedToday) {
    struct Row {
        const char* what;
        int running;
        int marker;  // every day marker's value
        bool lucky, wishing, token, promote;
    };
    const std::vector<Row> rows = {
        {"all running, not visited", LUCKY | WISHING | TOKEN | PROMOTE, 2, true, true, true, true},
        {"all running, visited today", LUCKY | WISHING | TOKEN | PROMOTE, 1, false, false, false, false},
        {"nothing running", 0, 3, false, false, false, false},
        {"the lucky draw and the token event", LUCKY | TOKEN, 2, true, false, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Restart();
        // The markers are set once the profile's start-up (its day logic) is done.
        MakeProfile();
        for (IntFlagEnum f : {IntFlagEnum::RedAlertLuckyDraw, IntFlagEnum::RedAlertWishingPool,
                              IntFlagEnum::RedAlertTokenEvent, IntFlagEnum::RedAlertPromoteChar,
                              IntFlagEnum::RedAlertBossChallenge})
            m_Inv->SetIntFlag(f, r.marker);
        RunFeatures(r.running);
        // The profile comes first because the markers are written through m_Inv. Markers and
        // server data are both in place before the load, so the menu starts with them already
        // there.
        LoadMenuReady();
        UIExtraMenuPanel* extra = OpenExtra();
        EXPECT_EQ(Shown(extra->m_LuckyDrawHints), r.lucky);
        EXPECT_EQ(Shown(extra->m_WishingPoolHints), r.wishing);
        EXPECT_EQ(Shown(extra->m_TokenHints), r.token);
        EXPECT_EQ(Shown(extra->m_PromoteCharRedAlert), r.promote);
        EXPECT_FALSE(Shown(extra->m_BossChallengeHints));  // no timed challenge arrived
        // The top-up event has no server data yet: no button, no dot.
        EXPECT_FALSE(Shown(extra->m_RmbRewardButton));
        EXPECT_FALSE(Shown(extra->m_RmbRewardHints));
    }
}

// The server data stays as it is for the whole test, so the lucky draw is still running at the
// end. The dot can then be gone only because opening the screen took the marker from 2 to 0.
TEST_F(SideMenusTest, OpeningTheLuckyDrawClearsItsMarkerAndTheDotStaysHiddenOnTheNextVisit) {
    MakeProfile();
    m_Inv->SetIntFlag(IntFlagEnum::RedAlertLuckyDraw, 2);
    RunFeatures(LUCKY);
    LoadMenuReady();
    UIExtraMenuPanel* extra = OpenExtra();
    // Without this the final check could pass for a dot that was never shown at all.
    ASSERT_TRUE(Shown(extra->m_LuckyDrawHints));
    extra->OnBtnLuckyDraw(Screen("LuckyDrawPanel"));
    Settle();
    EXPECT_EQ(NameOf(m_Middle->ShowingPanel()), "LuckyDrawPanel");
    EXPECT_EQ(m_Inv->GetIntFlag(IntFlagEnum::RedAlertLuckyDraw), 0);
    m_Middle->BackToLastPanel();
    // The dot is read again only once the sub-menu is back in, since it is the return visit that
    // has to leave it hidden.
    Settle();
    EXPECT_EQ(NameOf(m_Middle->ShowingPanel()), "ExtraMenuPanel");
    EXPECT_FALSE(Shown(extra->m_LuckyDrawHints));
}

// Message 38 answers a missing network and 36 a feature that is not running. The offline top-up
// row has neither and expects 38, which fixes the order: the network is asked about first.
TEST_F(SideMenusTest, EachGateAsksForTheNetworkThenItsFeature) {
    using Handler = void (UIExtraMenuPanel::*)(UIFadePanel*);
    struct Row {
        const char* what;
        Handler handler;      // null: the top-up reward button
        const char* target;   // the screen it opens
        bool online;
        int running;
        // This flag decides only the boss challenge rows: with nothing running, false gives
        // message 36 and true opens the screen. The lucky draw, token and promotion rows open with
        // it false, so their own data is enough.
        bool serverData;      // ConnectionManager::loadServerDataOk
        int popup;            // the message shown, or -1
        bool opens;
        // COUNT stands for "no marker" and is used by the top-up rows; it must not reach
        // SetIntFlag or GetIntFlag, hence the checks before both.
        IntFlagEnum marker;
        bool cleanStack;      // back from the screen leads to the index screen
    };
    const std::vector<Row> rows = {
        {"lucky draw offline", &UIExtraMenuPanel::OnBtnLuckyDraw, "LuckyDrawPanel", false, LUCKY, true, 38, false, IntFlagEnum::RedAlertLuckyDraw, false},
        {"lucky draw not running", &UIExtraMenuPanel::OnBtnLuckyDraw, "LuckyDrawPanel", true, 0, true, 36, false, IntFlagEnum::RedAlertLuckyDraw, false},
        {"lucky draw", &UIExtraMenuPanel::OnBtnLuckyDraw, "LuckyDrawPanel", true, LUCKY, false, -1, true, IntFlagEnum::RedAlertLuckyDraw, false},
        {"token event not running", &UIExtraMenuPanel::OnBtnTokenEvent, "TokenEventPanel", true, LUCKY, true, 36, false, IntFlagEnum::RedAlertTokenEvent, false},
        {"token event", &UIExtraMenuPanel::OnBtnTokenEvent, "TokenEventPanel", true, TOKEN, false, -1, true, IntFlagEnum::RedAlertTokenEvent, false},
        {"promoted character", &UIExtraMenuPanel::OnBtnPromoteChar, "PromoteCharPanel", true, PROMOTE, false, -1, true, IntFlagEnum::RedAlertPromoteChar, true},
        {"boss challenge without server data", &UIExtraMenuPanel::OnBtnBossChanllenge, "BossChallengePanel", true, 0, false, 36, false, IntFlagEnum::RedAlertBossChallenge, false},
        {"boss challenge not running, server data there", &UIExtraMenuPanel::OnBtnBossChanllenge, "BossChallengePanel", true, 0, true, -1, true, IntFlagEnum::RedAlertBossChallenge, false},
        {"boss challenge offline", &UIExtraMenuPanel::OnBtnBossChanllenge, "BossChallengePanel", false, 0, true, 38, false, IntFlagEnum::RedAlertBossChallenge, false},
        {"top-up reward offline", nullptr, "", false, 0, true, 38, false, IntFlagEnum::COUNT, false},
        {"top-up reward not running", nullptr, "", true, 0, true, 36, false, IntFlagEnum::COUNT, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Restart();
        MakeProfile();
        // Starting from 2 makes both outcomes visible: an opened screen leaves 0, and a refusal
        // must leave the 2 untouched so that the dot stays.
        if (r.marker != IntFlagEnum::COUNT) m_Inv->SetIntFlag(r.marker, 2);
        RunFeatures(r.running);
        ConnectionManager::Instance()->loadServerDataOk = r.serverData;
        LoadMenuReady();
        UIExtraMenuPanel* extra = OpenExtra();
        // The network state changes only after the sub-menu is open, so it is the button's handler
        // that meets it and not the loading of the menu. Each row sets it explicitly, online or
        // offline.
        engine::Application::SetInternetReachability(r.online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                              : engine::NetworkReachability::NotReachable);
        // The top-up handler takes no target screen, so it does not fit the Handler type and is
        // marked by a null pointer in the table.
        if (r.handler)
            (extra->*r.handler)(Screen(r.target));
        else
            extra->OnBtnRmbReward();
        Step();
        EXPECT_EQ(Confirmation(), r.popup < 0 ? std::string() : Popup(r.popup));
        // Confirmation returns "" when no panel shows, so an empty text in the table would make
        // the comparison above pass without any popup. This rules that out.
        if (r.popup >= 0) EXPECT_FALSE(Popup(r.popup).empty());
        Settle();
        EXPECT_EQ(NameOf(m_Middle->ShowingPanel()), r.opens ? r.target : "ExtraMenuPanel");
        // The marker is read after the screen change has finished, and before going back, so the
        // value is the one the handler and the opened screen left.
        if (r.marker != IntFlagEnum::COUNT) EXPECT_EQ(m_Inv->GetIntFlag(r.marker), r.opens ? 0 : 2);
        if (r.opens) {
            m_Middle->BackToLastPanel();
            Settle();
            // The promoted character's screen is the one row that does not return to the sub-menu:
            // going back from it lands on the index screen. The other opened screens go back one
            // step.
            EXPECT_EQ(NameOf(m_Middle->ShowingPanel()), r.cleanStack ? "IndexPanel" : "ExtraMenuPanel");
        }
    }
}

// A stage table made in the test: stages by chapter, number, type and
// whether they drop the wishing stone or the red pocket.
class WishingPoolTest : public SideMenusTest {
protected:
    struct StageRow {
        int32_t chapter, number;
        StageType type;
        int32_t drops;  // item id in its random rewards, 0 none
    };
    // Builds the objects for the rows and puts them in place of the profile's stage table, so a
    // profile must exist. The engine owns the objects; m_Stages and m_Items hold plain pointers
    // that are good only until the next Restart, and are emptied here without being followed.
    void Table(const std::vector<StageRow>& rows) {
        m_Stages.clear();
        m_Items.clear();
        engine::GameObject* go = engine::GameObject::Create("TestStages");
        auto* res = go->AddComponent<StageInfoRes>();
        for (int32_t id : {GameConfig::WISHING_STONE_ITEMID, GameConfig::WISHING_RED_POCKET_ITEMID}) {
            auto* item = engine::GameObject::Create("Item" + std::to_string(id), go->transform())->AddComponent<InvItemInfo>();
            item->itemId = id;
            m_Items.push_back(item);
        }
        for (size_t i = 0; i < rows.size(); ++i) {
            auto* s = engine::GameObject::Create("Stage" + std::to_string(i), go->transform())->AddComponent<StageInfo>();
            // Ids run on from FIRST_STAGE_ID in row order, so row 2 gets FIRST_STAGE_ID + 2,
            // whatever its chapter and number are.
            s->stageId = int32_t(StageInfoRes::FIRST_STAGE_ID + i);
            s->chapterNameId = rows[i].chapter;
            s->chapterStageNumber = rows[i].number;
            s->stageType = rows[i].type;
            // MakeProfile starts at king level 1, so every stage made here is locked at first, and
            // raising the level to exactly 10 unlocks it.
            s->reqKingLevel = 10;
            // A stage gets a random reward only when its drops value is one of the two item ids.
            // With 0 neither matches and the reward list stays empty.
            for (InvItemInfo* item : m_Items)
                if (item->itemId == rows[i].drops) {
                    auto reward = std::make_shared<RewardItemRec>();
                    reward->itemInfo = engine::Ref<InvItemInfo>(item);
                    s->rewardRandomItems.push_back(reward);
                }
            res->stageInfoArray.emplace_back(s);
            m_Stages.push_back(s);
        }
        m_Inv->stageInfoRes = engine::Ref<StageInfoRes>(res);
    }
    std::vector<StageInfo*> m_Stages;
    std::vector<InvItemInfo*> m_Items;
};

TEST_F(WishingPoolTest, TheFirstNormalStageInChapterOrderThatDropsTheItemUnlocksThePool) {
    const int32_t stone = GameConfig::WISHING_STONE_ITEMID, pocket = GameConfig::WISHING_RED_POCKET_ITEMID;
    // The flag is static and outlives a row, so its value is kept here and put back at the end of
    // each row.
    const bool newYear = GameConfig::HasNewsYearEvent;
    struct Row {
        const char* what;
        bool newYear;
        std::vector<StageRow> stages;
        int expect;  // index of the unlocking stage, -1 none
    };
    // In the first row, index 2 is out as a boss stage and index 4 drops nothing. Index 0 has the
    // lowest number left but lies in chapter 2, so chapter 1 wins. Indices 1 and 3 are both stage
    // 3 of that chapter, and the earlier one, 1, is expected.
    const std::vector<Row> rows = {
        {"chapter, then number, then the first met",
         false,
         {{2, 1, StageType::Normal, stone}, {1, 3, StageType::Normal, stone}, {1, 2, StageType::BossChallenge, stone},
          {1, 3, StageType::Normal, stone}, {1, 1, StageType::Normal, 0}},
         1},
        {"the new-year event asks for the red pocket",
         true,
         {{1, 1, StageType::Normal, stone}, {3, 5, StageType::Normal, pocket}},
         1},
        {"no normal stage drops it", false, {{1, 1, StageType::TimedBossChallenge, stone}, {1, 2, StageType::Normal, pocket}}, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Restart();
        MakeProfile();
        m_Inv->SetIntFlag(IntFlagEnum::RedAlertWishingPool, 2);
        RunFeatures(WISHING);
        LoadMenuReady();
        Table(r.stages);
        // This has to come after Restart, because StartEngine loads GameConfig again.
        GameConfig::HasNewsYearEvent = r.newYear;
        UIExtraMenuPanel* extra = OpenExtra();
        // The capture starts right before the click, so the error counted below belongs to the
        // button and not to the loading of the menu.
        engine::LogCapture log;
        extra->OnBtnWishingPool(Screen("WishingPoolPanel"));
        Step();
        EXPECT_EQ(m_Inv->GetIntFlag(IntFlagEnum::RedAlertWishingPool), 0);  // cleared before the stage's check
        if (r.expect < 0) {
            // With no matching stage the handler logs one error and shows no popup, since there is
            // no stage to name.
            EXPECT_EQ(log.Count(engine::LogLevel::Error, "WishingPoolStoneItemId stage drop not exist"), 1);
            EXPECT_EQ(Confirmation(), "");
        } else {
            // The king level is below the stage's: the popup names the stage.
            StageInfo* stage = m_Stages[size_t(r.expect)];
            // The lookup is also checked directly, with the item the event flag selects: the red
            // pocket during the new-year event, the stone otherwise.
            EXPECT_EQ(UIExtraMenuPanel::WishingStage(r.newYear ? pocket : stone), stage);
            EXPECT_EQ(Confirmation(), CompositeFormat::Format(Popup(46), stage->DisplayName()));
            // The refusal's popup is closed before the second try, which then has to open the
            // screen. The level now equals the required 10, so reaching it is enough and exceeding
            // it is not needed.
            PopupPanel::Instance()->GetConfirmPanel()->Hide();
            m_Inv->kingLevel = 10;
            extra->OnBtnWishingPool(Screen("WishingPoolPanel"));
            Settle();
            EXPECT_EQ(NameOf(m_Middle->ShowingPanel()), "WishingPoolPanel");
        }
        GameConfig::HasNewsYearEvent = newYear;
    }
}

// The entry refers to the banner but the caller owns it, so the texture must be kept alive for as
// long as the carousel may show it.
std::shared_ptr<CrossExtensionGroupDataFormatted> App(const std::string& url, engine::Texture2D* banner) {
    auto app = std::make_shared<CrossExtensionGroupDataFormatted>();
    app->m_CrossExtensionGroupData = std::make_shared<CrossExtensionGroupData>();
    app->m_CrossExtensionGroupData->AppURL = url;
    app->m_ImgTexture = engine::Ref<engine::Texture2D>(banner);
    return app;
}

class CarouselTest : public SideMenusTest {
protected:
    void Open(int apps) {
        MakeProfile();
        LoadMenuReady();
        for (int i = 0; i < apps; ++i) {
            m_Banners.push_back(std::make_unique<engine::Texture2D>(8 + i, 8));
            // Each address ends in the app's index, so the opened address tells which page was
            // selected when the start button was pressed.
            ConnectionManager::Instance()->m_CrossExtensionGroupDataList.push_back(
                App("https://apps.example/" + std::to_string(i), m_Banners.back().get()));
        }
        m_Panel = Find<UICrossExtensionPanel>("/2DCanvas/CrossExtensionPanel");
        if (!m_Panel) {
            // The carousel can be hidden when the menu loads. Searching from the canvas's
            // transform also reaches inactive children, which covers the case where the lookup by
            // path finds nothing.
            engine::Transform* t = engine::GameObject::Find("/2DCanvas")->transform()->Find("CrossExtensionPanel");
            m_Panel = t ? t->gameObject()->GetComponent<UICrossExtensionPanel>() : nullptr;
        }
        ASSERT_NE(m_Panel, nullptr);
        m_Panel->gameObject()->SetActive(true);
        // The list is filled before this call, because the page dots and the first banner are made
        // from it.
        m_Panel->SetupPanel(0);
    }
    // The page dots shown, and which of them is lit ("o" off, "O" on).
    std::string Dots() const {
        // Hidden dots are skipped, so the length of the result is the number of visible pages. A
        // dot is "O" only with its on image active and its off image inactive; three apps on the
        // last page read "ooO".
        std::string dots;
        for (const auto& ref : m_Panel->m_CrossExtensionPagePointList) {
            const UICrossExtensionPagePoint* dot = ref.Get();
            if (!dot || !dot->gameObject()->activeSelf()) continue;
            dots += dot->m_PagePoint_On->activeSelf() && !dot->m_PagePoint_Off->activeSelf() ? "O" : "o";
        }
        return dots;
    }
    engine::Texture2D* Banner() const { return m_Panel->m_BannerImg->texture(); }

    // The test object is destroyed after TearDown has stopped the engine, so the banners outlive
    // the panel that shows them.
    std::vector<std::unique_ptr<engine::Texture2D>> m_Banners;
    UICrossExtensionPanel* m_Panel = nullptr;
};

// The index goes from 0 left to 2, right to 0, and right again to 1, so the start button opens the
// address ending in 1. The dot list still holds three entries after all the moves, which shows
// that they are reused.
TEST_F(CarouselTest, LeftAndRightWrapAroundThreeAppsAndTheDotsAreMadeOnce) {
    Open(3);
    EXPECT_EQ(Dots(), "Ooo");
    EXPECT_EQ(Banner(), m_Banners[0].get());
    m_Panel->OnLeftBtnPress();
    EXPECT_EQ(m_Panel->m_SelectIndex, 2);
    EXPECT_EQ(Dots(), "ooO");
    EXPECT_EQ(Banner(), m_Banners[2].get());
    m_Panel->OnRightBtnPress();
    EXPECT_EQ(m_Panel->m_SelectIndex, 0);
    EXPECT_EQ(Dots(), "Ooo");
    m_Panel->OnRightBtnPress();
    m_Panel->OnStartGameBtnPress();
    EXPECT_EQ(engine::Application::openedURLs(), std::vector<std::string>{"https://apps.example/1"});
    EXPECT_EQ(m_Panel->m_CrossExtensionPagePointList.size(), 3u);
    m_Panel->OnCloseBtnPress();
    EXPECT_FALSE(m_Panel->gameObject()->activeSelf());
    EXPECT_EQ(m_Panel->m_SelectIndex, 1);  // kept while hidden
}

TEST_F(CarouselTest, AShrunkListWrapsTheIndexIntoRangeAndAnEmptyOneDoesNothing) {
    Open(3);
    // Selecting the last of three pages makes the index stale once the list shrinks to one app.
    // The start button must then open nothing, and the next move must bring the index back to 0.
    m_Panel->SetupPanel(2);
    auto& list = ConnectionManager::Instance()->m_CrossExtensionGroupDataList;
    list.resize(1);
    m_Panel->OnStartGameBtnPress();  // index 2 is past the list now
    EXPECT_TRUE(engine::Application::openedURLs().empty());
    m_Panel->OnLeftBtnPress();
    EXPECT_EQ(m_Panel->m_SelectIndex, 0);
    EXPECT_EQ(Dots(), "O");
    EXPECT_EQ(m_Panel->m_CrossExtensionPagePointList.size(), 3u);  // reused, the rest hidden

    // An empty list leaves no range to wrap an index into, so each handler has to stop before it
    // does. The index and the banner keep their last values, while no dot is left visible.
    list.clear();
    engine::Texture2D* before = Banner();
    m_Panel->OnLeftBtnPress();
    m_Panel->OnRightBtnPress();
    m_Panel->SetupPanel(0);
    m_Panel->OnStartGameBtnPress();
    EXPECT_EQ(m_Panel->m_SelectIndex, 0);
    EXPECT_EQ(Dots(), "");
    EXPECT_EQ(Banner(), before);
    EXPECT_TRUE(engine::Application::openedURLs().empty());
}

// The last two refused rows check that capitals and leading spaces do not hide a scheme: the
// warning still names it in lower case and without the spaces.
TEST_F(CarouselTest, AnAddressWithALocalOrScriptSchemeOpensNothing) {
    struct Row {
        const char* url;
        const char* refused;  // the scheme named in the warning, or null when it opens
    };
    const std::vector<Row> rows = {
        {"https://apps.example/robot", nullptr},
        {"market://details?id=com.example.robot", nullptr},
        {"itms-apps://apps.example/id1", nullptr},
        {"file:///sdcard/Download/robot.apk", "file"},
        {"content://downloads/public/1", "content"},
        {"data:text/html,<b>hi</b>", "data"},
        {"javascript:alert(1)", "javascript"},
        {"JavaScript:alert(1)", "javascript"},
        {"  intent://scan/#Intent;scheme=zxing;end", "intent"},
    };
    Open(1);
    auto& list = ConnectionManager::Instance()->m_CrossExtensionGroupDataList;
    // The engine's list of opened addresses grows over the whole test, so the expected one grows
    // with it: it has three entries after the third row and must stay at three through the refused
    // ones.
    std::vector<std::string> opened;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.url);
        // The address is changed in place without setting the panel up again, so the press must
        // read it from the list at that moment.
        list[0]->m_CrossExtensionGroupData->AppURL = r.url;
        engine::LogCapture log;
        m_Panel->OnStartGameBtnPress();
        if (!r.refused) opened.push_back(r.url);
        EXPECT_EQ(engine::Application::openedURLs(), opened);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), r.refused ? 1 : 0);
        // The count above allows exactly one warning and this one finds the quoted scheme in it,
        // so together they show that the sole warning names the right scheme.
        if (r.refused) EXPECT_EQ(log.Count(engine::LogLevel::Warning, std::string("\"") + r.refused + "\""), 1);
    }
}

TEST_F(SideMenusTest, CustomerServiceShowsTheQQLinesOnlyForType2) {
    struct Row {
        int32_t type;
        bool server;
        bool qq;
    };
    // The row without a manager comes last because it destroys the ConnectionManager, which the
    // other rows write to. Its type is used only for the trace.
    const std::vector<Row> rows = {{1, true, false}, {2, true, true}, {0, false, false}};
    MakeProfile();
    LoadMenuReady();
    UIFadePanel* screen = Screen("CustomerServicePanel");
    auto* panel = screen->gameObject()->GetComponent<UICustomerServicePanel>();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        if (r.server)
            ConnectionManager::Instance()->m_EnableCsBtnType = r.type;
        else if (ConnectionManager* c = ConnectionManager::Registered())
            engine::Object::DestroyImmediate(c->gameObject());
        m_Middle->ShowPanel(screen);
        Settle();
        EXPECT_EQ(NameOf(m_Middle->ShowingPanel()), "CustomerServicePanel");
        EXPECT_TRUE(Shown(panel->m_PhoneNumberGroup));
        EXPECT_EQ(Shown(panel->m_QQNumberGroup), r.qq);
        // Leaving the screen after each row makes the next ShowPanel a real opening, in which the
        // contacts are set up for the new type.
        m_Middle->BackToLastPanel();
        Settle();
    }
}

TEST_F(SideMenusTest, TheCreditsFollowTheAuthoredTextLineByLineAndCrawl) {
    MakeProfile();
    engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>("Credits");
    // The object stays inactive while its parts are added, so the credits component has its text
    // and animator references before it first wakes.
    go->SetActive(false);
    auto* text = go->AddComponent<engine::UIText>();
    text->SetText("Made by\n");
    auto* scroll = go->AddComponent<engine::Animator>();
    auto* credits = go->AddComponent<UICreditPanel>();
    credits->m_CreditText = engine::Ref<engine::UIText>(text);
    credits->m_ScrollAnimation = engine::Ref<engine::Animator>(scroll);
    go->SetActive(true);
    Step();
    // The expected text is built from the language table itself, so the test holds for any
    // wording: the authored heading stays first and each producer line follows with its own line
    // break.
    std::string expect = "Made by\n";
    const LangStringContent* lang = TextResLang::textResInstance->Get()->getDefLangContent();
    const auto& producers = lang->_groupContent[size_t(TextResGroupEnum::Producer)]._textArray;
    ASSERT_FALSE(producers.empty());
    for (const std::string& line : producers) expect += line + "\n";
    EXPECT_EQ(text->text(), expect);
    EXPECT_FLOAT_EQ(scroll->speed(), 0.04f);
    Step();
    EXPECT_EQ(text->text(), expect);  // once, before the first frame
}

// On the scene: the authored scroll plays at the crawl's speed.
TEST_F(SideMenusTest, TheCreditsScreenCrawlsItsTextUpward) {
    MakeProfile();
    LoadMenuReady();
    UIFadePanel* screen = Screen("CreditPanel");
    auto* credits = screen->gameObject()->GetComponent<UICreditPanel>();
    ASSERT_TRUE(credits->m_ScrollAnimation);
    m_Middle->ShowPanel(screen);
    Settle();
    auto* rect = dynamic_cast<engine::RectTransform*>(credits->m_CreditText->transform());
    ASSERT_NE(rect, nullptr);
    const auto& producers = TextResLang::textResInstance->Get()->getDefLangContent()
                                ->_groupContent[size_t(TextResGroupEnum::Producer)]._textArray;
    ASSERT_FALSE(producers.empty());
    // Finding the last producer line shows that the text was filled to its end on the real screen
    // too.
    EXPECT_NE(credits->m_CreditText->text().find(producers.back() + "\n"), std::string::npos);
    EXPECT_FLOAT_EQ(credits->m_ScrollAnimation->speed(), UICreditPanel::SCROLL_SPEED);
    // The start is taken after Settle, so the distance covers only the crawl and not the time the
    // screen took to fade in.
    const float from = rect->anchoredPosition().y;
    const float t0 = engine::Time::time();
    Step(60);
    // The clip moves 1,200 px a second at speed 1.
    const float expect = 1200.0f * UICreditPanel::SCROLL_SPEED * (engine::Time::time() - t0);
    // At speed 0.04 the text moves 1200 * 0.04 = 48 px a second. The 60 frames last one second, so
    // about 48 px are expected, give or take 4.8.
    EXPECT_NEAR(rect->anchoredPosition().y - from, expect, expect * 0.1f);
}

// The scene's bindings, through clicks as the player's: the top bar's
// customer-service button, the events sub-menu's entry and back buttons,
// and the carousel's arrows, start and close buttons.
TEST_F(SideMenusTest, TheScreensButtonsReachTheirHandlersThroughClicks) {
    // Both flags are static settings shared with other tests, so they are kept here and put back
    // at the end. They are set before the load so that the menu starts with them.
    const bool cs = GameConfig::ShowOptionCS, basic = GameConfig::BasicFunctionOnly;
    GameConfig::ShowOptionCS = true;
    GameConfig::BasicFunctionOnly = false;
    MakeProfile();
    ConnectionManager::Instance()->m_EnableCsBtnType = 2;
    std::vector<std::unique_ptr<engine::Texture2D>> banners;
    for (int i = 0; i < 2; ++i) {
        banners.push_back(std::make_unique<engine::Texture2D>(4, 4));
        ConnectionManager::Instance()->m_CrossExtensionGroupDataList.push_back(
            App("https://apps.example/" + std::to_string(i), banners.back().get()));
    }
    LoadMenuReady();
    Step(100);  // the menu's fade-in and start-up popups are over
    auto click = [&](const std::string& path) {
        // A button cannot be hit while it is hidden or covered, so the click waits up to 600
        // frames for the hit test to reach it. A failure ends only this lambda, and the message
        // names the path and the hit test's reason.
        ASSERT_GE(FramesUntil([&] { return engine::UIDriver::HitTest(path).ok; }), 0) << path << ": " << engine::UIDriver::HitTest(path).error;
        ASSERT_TRUE(engine::UIDriver::Click(path).ok);
    };
    click("/2DCanvas/TopBar/CSButton");
    Settle();
    EXPECT_EQ(NameOf(m_Middle->ShowingPanel()), "CustomerServicePanel");
    click("/2DCanvas/MiddlePanel/CustomerServicePanel/BackButton");
    Settle();

    m_Middle->ShowPanel(Screen("ExtraMenuPanel"));
    Settle();
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    click("/2DCanvas/MiddlePanel/ExtraMenuPanel/LuckyDrawButton");
    EXPECT_EQ(Confirmation(), Popup(38));
    // The popup is closed through its own button before the sub-menu's back button below it is
    // clicked.
    click("/2DCanvas/Popups/ConfirmPanel/Single");  // the one-button confirmation
    click("/2DCanvas/MiddlePanel/ExtraMenuPanel/BackButton");
    Settle();
    EXPECT_EQ(NameOf(m_Middle->ShowingPanel()), "IndexPanel");

    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::Transform* t = engine::GameObject::Find("/2DCanvas")->transform()->Find("CrossExtensionPanel");
    auto* carousel = t->gameObject()->GetComponent<UICrossExtensionPanel>();
    t->gameObject()->SetActive(true);
    carousel->SetupPanel(0);
    click("/2DCanvas/CrossExtensionPanel/RightButton");
    EXPECT_EQ(carousel->m_SelectIndex, 1);
    // With two apps the first left goes from 1 to 0 and the second wraps from 0 back to 1, so the
    // start button below opens the second address.
    click("/2DCanvas/CrossExtensionPanel/LeftButton");
    click("/2DCanvas/CrossExtensionPanel/LeftButton");
    EXPECT_EQ(carousel->m_SelectIndex, 1);
    click("/2DCanvas/CrossExtensionPanel/StartButton");
    EXPECT_EQ(engine::Application::openedURLs(), std::vector<std::string>{"https://apps.example/1"});
    click("/2DCanvas/CrossExtensionPanel/CloseButton");
    EXPECT_FALSE(t->gameObject()->activeSelf());
    GameConfig::ShowOptionCS = cs;
    GameConfig::BasicFunctionOnly = basic;
}

}  // namespace
}  // namespace menus_test
