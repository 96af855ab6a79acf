// The world boss lobby in the main menu scene: its three states and texts,
// the bonus lists, the start button with the refill, the icons' events, the
// red point's open-tier test, and the reward popup with its rows and grants.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/Log.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/ui/UIDriver.h"
#include "foundation/config/GameConfig.h"
#include "foundation/text/CompositeFormat.h"
#include "profile/offline/WorldBossRewardData.h"
#include "social/screens/worldboss/WorldBossTiers.h"
#include "tests/social/worldboss/WorldBossFixture.h"
#include "ui/popups/MenuWalkReport.h"

namespace worldboss_test {
namespace {

constexpr const char* kLobby = "/2DCanvas/MiddlePanel/WorldBossPanel";

using WorldBossLobbyTest = WorldBossFixture;

// Energy decides first: any energy left gives the play state, whatever the refills. Only at 0
// energy do the refills matter, giving either the paid refill with its cost or the end text
// without a start button.
TEST_F(WorldBossLobbyTest, TheLobbyShowsOneOfThreeStatesWithItsTexts) {
    WorldBossProfile();
    ASSERT_NE(OpenLobby(), nullptr);
    const CharInfo* boss = m_Lobby->m_WorldBossStage->bossModelInfo.Get();
    ASSERT_NE(boss, nullptr);
    struct Case {
        const char* what;
        int32_t energy, resets;
        bool start, playCount, cost, end;
        std::string startText, endText;
    };
    const Case cases[] = {
        {"energy left", 3, 1, true, true, false, false, UIText(176), ""},
        {"the last fight", 1, 0, true, true, false, false, UIText(176), ""},
        {"no energy, a refill left", 0, 1, true, false, true, false, UIText(177), ""},
        {"no energy, no refill", 0, 0, false, false, false, true, "",
         CompositeFormat::Format(UIText(188), boss->DisplayName())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Inv->worldBossEnergy = c.energy;
        m_Inv->worldBossResetCount = c.resets;
        // Cleared so that the last case, which expects an empty text, shows that the end state
        // leaves the button's text alone instead of finding a leftover from the case before.
        m_Lobby->m_StartBtnText->SetText("");
        m_Lobby->SetupPanel();
        EXPECT_EQ(Shown(m_Lobby->m_StartBtn.Get()), c.start);
        EXPECT_EQ(Shown(m_Lobby->m_PlayCountText.Get()), c.playCount);
        EXPECT_EQ(Shown(m_Lobby->m_ResetCost.Get()), c.cost);
        EXPECT_EQ(Shown(m_Lobby->m_EndText.Get()), c.end);
        EXPECT_EQ(m_Lobby->m_StartBtnText->text(), c.startText);
        if (c.end) EXPECT_EQ(m_Lobby->m_EndText->text(), c.endText);
        if (c.cost) EXPECT_EQ(m_Lobby->m_ResetCost->text(), "30");
        // Both counters are written in every state, even where the play count is hidden: with 0
        // energy it still reads "0/3".
        EXPECT_EQ(m_Lobby->m_PlayCountText->text(), std::to_string(c.energy) + "/3");
        EXPECT_EQ(m_Lobby->m_ResetCountText->text(), UIText(180) + " " + std::to_string(c.resets) + "/1");
    }
    // The bonus figures are texts only.
    EXPECT_EQ(m_Lobby->m_BestUnitListTitle->text(), CompositeFormat::Format(UIText(179), 30));
    EXPECT_EQ(m_Lobby->m_SecUnitListTitle->text(), CompositeFormat::Format(UIText(179), 15));
    EXPECT_EQ(m_Lobby->m_BossName->text(), boss->DisplayName());

    // Without a stage, or with a stage without boss, the end text is empty.
    m_Lobby->m_WorldBossStage = engine::Ref<StageInfo>();
    // Energy and refills are still 0 from the last case, so the lobby is in its end state and the
    // text formatted with the boss's name has to be replaced, not just left unset.
    m_Lobby->SetupPanel();
    EXPECT_EQ(m_Lobby->m_EndText->text(), "");
}

TEST_F(WorldBossLobbyTest, TheBonusListsShowDefinedIdsInOrderWithOwnedNamesWhite) {
    WorldBossProfile();
    ASSERT_NE(OpenLobby(), nullptr);
    // The content defines 1077, 1076 and 1079 of the two lists.
    EXPECT_EQ(Ids(m_Lobby->m_BestUnitList), (std::vector<int32_t>{1077, 1076}));
    // Ids without a definition get no visible icon, so the second list shows a single entry at
    // this point.
    EXPECT_EQ(Ids(m_Lobby->m_SecUnitList), (std::vector<int32_t>{1079}));
    // The new profile owns neither character, so neither name is white.
    EXPECT_EQ(White(m_Lobby->m_BestUnitList), (std::vector<bool>{false, false}));

    // The second list in its order with every id defined; the icons are reused.
    for (int32_t id : GameConfig::WORLD_BOSS_SEC_UNIT_LIST)
        if (!m_Inv->charInfoRes->getCharInfo(id)) {
            // Fills the gaps with copies of an existing unit, so that the whole configured list
            // can be displayed. The table is indexed by distance from firstInfoId and grows when
            // the id lies past its end.
            CharInfo* copy = Copy("Striker", id, "Bonus" + std::to_string(id));
            auto& array = m_Inv->charInfoRes->charInfoArray;
            const size_t index = size_t(id - m_Inv->charInfoRes->firstInfoId);
            if (array.size() <= index) array.resize(index + 1);
            array[index] = copy;
        }
    // One owned character per list: 1076 is second in the first list, and 1070 is fourth in the
    // second list, which is where the white names are expected below.
    Own(*m_Inv, m_Inv->charInfoRes->getCharInfo(1076), "own1076");
    Own(*m_Inv, m_Inv->charInfoRes->getCharInfo(1070), "own1070");
    // Copies the references before the refresh. The comparison by index further down then proves
    // that SetupPanel kept the existing icons in place and added only the missing ones.
    const std::vector<engine::Ref<UIInvItemSlot>> before = m_Lobby->m_SecUnitList;
    m_Lobby->SetupPanel();
    EXPECT_EQ(Ids(m_Lobby->m_SecUnitList), GameConfig::WORLD_BOSS_SEC_UNIT_LIST);
    EXPECT_EQ(White(m_Lobby->m_SecUnitList), (std::vector<bool>{false, false, false, true, false, false, false, false}));
    EXPECT_EQ(White(m_Lobby->m_BestUnitList), (std::vector<bool>{false, true}));
    EXPECT_EQ(m_Lobby->m_SecUnitList.size(), 8u);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(m_Lobby->m_SecUnitList[i].Get(), before[i].Get());

    // An icon raises the owned character's event or the unlock event.
    std::vector<std::string> raised;
    // Both listeners write to one vector, so the check covers which event was raised, with which
    // id and in what order, and also that no second event came with it.
    m_Lobby->charInfoEvent.AddListener([&](int32_t id) { raised.push_back("info " + std::to_string(id)); });
    m_Lobby->unlockCharEvent.AddListener([&](int32_t id) { raised.push_back("unlock " + std::to_string(id)); });
    m_Lobby->m_BestUnitList[0]->OnIconBtnPress();
    m_Lobby->m_BestUnitList[1]->OnIconBtnPress();
    // The first icon is 1077, not owned, so it asks for the unlock; the second is 1076, owned
    // since above, so it asks for the character's info.
    EXPECT_EQ(raised, (std::vector<std::string>{"unlock 1077", "info 1076"}));
}

TEST_F(WorldBossLobbyTest, TheStartButtonStartsSpendsOrOffersTheRefill) {
    struct Case {
        const char* what;
        int32_t energy, resets, gold;
        bool stage;  // stage 1001 usable
        int32_t energyAfter, resetsAfter, goldAfter;
        int32_t popup;  // the Popup text of the confirmation shown, -1 for none
        bool confirm;   // its OK pressed
        bool loads;     // the loading scene requested
    };
    // A fight costs one energy, taken before the stage is looked at: without a stage 2 still
    // becomes 1 and nothing loads. A refill needs 30 gold coins: with 29 there is no popup and no
    // change, while 30 coins, once confirmed, leave 0 coins, 0 refills and 3 energy. An offer not
    // taken costs nothing.
    const Case cases[] = {
        {"a fight", 1, 1, 0, true, 0, 1, 0, -1, false, true},
        {"a fight without stage 1001: the energy stays spent", 2, 1, 0, false, 1, 1, 0, -1, false, false},
        {"no energy and no refill", 0, 0, 100, true, 0, 0, 100, 40, false, false},
        {"a refill with 29 gold coins does nothing", 0, 1, 29, true, 0, 1, 29, -1, false, false},
        {"a refill offered and not taken", 0, 1, 30, true, 0, 1, 30, 45, false, false},
        {"a refill with exactly 30 gold coins", 0, 1, 30, true, 3, 0, 0, 45, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh profile and menu, because a started fight leaves the menu scene;
        // Restart at the end of the loop clears the way for the next one.
        WorldBossProfile();
        ASSERT_NE(OpenLobby(), nullptr);
        // Set once the menu has applied the day's reset.
        m_Inv->worldBossEnergy = c.energy;
        m_Inv->worldBossResetCount = c.resets;
        m_Inv->goldcoin = c.gold;
        if (!c.stage) m_Lobby->m_WorldBossStage = engine::Ref<StageInfo>();
        // Emptied so that a stage found here afterwards can only have been set by the press.
        m_Inv->battleStageInfo = engine::Ref<StageInfo>();
        m_Lobby->OnStartBtnPress();
        ConfirmPanel* confirm = Confirm();
        // The confirmation may be absent or present but hidden; both count as no popup, and the
        // text is then compared as empty.
        const bool shown = confirm && confirm->IsDisplay();
        const int32_t figure = c.popup == 40 ? 1 : 30;  // the refills a day, or the refill's cost
        EXPECT_EQ(shown ? confirm->m_Text->text() : std::string(),
                  c.popup < 0 ? std::string() : CompositeFormat::Format(PopupText(c.popup), figure));
        if (shown && c.confirm) confirm->OnButton(1);  // the pair's second entry: OK
        // Closed without an answer; the figures checked next must then equal those from before the
        // press.
        if (shown && !c.confirm) confirm->Hide();
        EXPECT_EQ(m_Inv->worldBossEnergy, c.energyAfter);
        EXPECT_EQ(m_Inv->worldBossResetCount, c.resetsAfter);
        EXPECT_EQ(m_Inv->goldcoin, c.goldAfter);
        EXPECT_EQ(m_Inv->battleStageInfo.Get() != nullptr, c.loads);
        // Text 176 belongs to the state with energy left, while 177 offers the refill, so reading
        // 176 shows that the lobby was set up again after the purchase.
        if (c.confirm) EXPECT_EQ(m_Lobby->m_StartBtnText->text(), UIText(176)) << "the panel refreshed";
        // The requested scene becomes active only with a frame, so one has to pass before the
        // active scene is read.
        Step();
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), c.loads ? "Brawlden_LoadingNextBattle" : kScene);
        Restart();
    }
}

// A table of thresholds, each with one cash row.
WorldBossRewardMap Table(std::initializer_list<int32_t> thresholds) {
    // Keeps the thresholds in the order given and does not sort them, which lets the cases below
    // build unsorted tables on purpose.
    auto map = std::make_shared<std::vector<std::pair<int32_t, OfflineRows<WorldBossRewardData>>>>();
    for (int32_t t : thresholds) {
        auto row = std::make_shared<WorldBossRewardData>();
        row->ResourceType = std::string("cash");
        row->Qty = 10;
        // Same value as the entry's key, so the row and its threshold agree.
        row->Damage = t;
        map->emplace_back(t, OfflineRows<WorldBossRewardData>{row});
    }
    return map;
}

// The scan goes through the table in its own order, stops at the first threshold above the points,
// and reports a tier as open when it was reached but not taken.
TEST(WorldBossTierTest, AReachedTierNotTakenIsOpenUntilTheFirstThresholdAboveThePoints) {
    struct Case {
        const char* what;
        WorldBossRewardMap table;
        int32_t points;
        std::map<int32_t, bool> taken;
        bool open;
    };
    // With {5000, 1000} and 3000 points the scan stops at 5000 and never gets to 1000. With {1000,
    // 5000, 3000} and 6000 points all three are reached, so 3000 is found open behind the taken
    // 5000. Taken tiers outside the table must not count: three are taken against two reached, yet
    // 2000 is still open. A threshold equal to the points counts as reached, and a null table has
    // nothing open.
    const Case cases[] = {
        {"5000 open", Table({1000, 5000, 20000}), 6000, {{1000, true}}, true},
        {"every reached tier taken", Table({1000, 5000, 20000}), 6000, {{1000, true}, {5000, true}}, false},
        {"nothing reached", Table({1000, 5000}), 999, {}, false},
        {"exactly at the threshold", Table({1000}), 1000, {}, true},
        {"an unsorted table hides a met tier after a higher one", Table({5000, 1000}), 3000, {}, false},
        {"an unsorted table, every reached tier taken", Table({1000, 5000, 3000}), 6000,
         {{1000, true}, {3000, true}, {5000, true}}, false},
        {"an unsorted table, a tier open behind a taken higher one", Table({1000, 5000, 3000}), 6000,
         {{1000, true}, {5000, true}}, true},
        {"taken tiers outside the table", Table({1000, 2000}), 2500, {{500, true}, {1000, true}, {1500, true}}, true},
        {"no table", nullptr, 100000, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(worldboss::TierOpen(c.table, c.points, c.taken), c.open);
    }
}

TEST_F(WorldBossLobbyTest, TheRedPointShowsAnOpenTierOfEitherTable) {
    WorldBossProfile();
    ASSERT_NE(OpenLobby(), nullptr);
    // The content tables both start with a tier of 100.
    struct Case {
        const char* what;
        int32_t top, acc;
        std::vector<int32_t> takenTop, takenAcc;
        bool on;
    };
    // 150 points reach the tier of 100 in one table while the other stays at 0, so each table has
    // to light the point by itself. With 100 taken in both, it goes off although the points are
    // unchanged.
    const Case cases[] = {
        {"no points", 0, 0, {}, {}, false},
        {"a top tier open", 150, 0, {}, {}, true},
        {"an accumulated tier open", 0, 150, {}, {}, true},
        {"both taken", 150, 150, {100}, {100}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Inv->weeklyWorldBossTopPoint = c.top;
        m_Inv->weeklyWorldBossAccPoint = c.acc;
        m_Inv->SaveWorldBossTopReward(-1);
        m_Inv->SaveWorldBossAccReward(-1);
        for (int32_t t : c.takenTop) m_Inv->SaveWorldBossTopReward(t);
        for (int32_t t : c.takenAcc) m_Inv->SaveWorldBossAccReward(t);
        // The icon is updated by SetupPanel, so this call must come after the points and taken
        // tiers are set; the test then checks both the method's answer and the icon.
        m_Lobby->SetupPanel();
        EXPECT_EQ(m_Lobby->CheckRewardRedPoint(), c.on);
        EXPECT_EQ(Shown(m_Lobby->m_RewardRedPoint.Get()), c.on);
    }
}

}  // namespace
}  // namespace worldboss_test
