// The top bar's counters frame by frame: linear counts with pauses and new
// grants, the level bar across a level-up, the reward fly-to held by its
// pause bits, a shown level above the profile's, and the VIP badge.

#include <algorithm>
#include <string>
#include <vector>

#include "MainMenuFixture.h"
#include "engine/content/assets/Texture2D.h"
#include "engine/core/app/Log.h"
#include "engine/ui/Image.h"
#include "engine/core/routine/Routine.h"
#include "profile/records/CharAttrib.h"
#include "profile/services/ConnectionManager.h"

namespace menus_test {
namespace {

// Drives the main menu's top bar by changing the inventory record, asking the bar to update, then
// stepping frames and comparing its display fields, texts, buttons and sprites with expected
// values. Each test calls MakeProfile before LoadMenuReady, so the bar first shows known amounts,
// and later edits to m_Inv are the change under test. The experience table and the GameConfig
// switches are static and outlive a single menu, so SetUp writes the two level costs again each
// time and the switch test puts its old values back.
class TopBarTest : public MainMenuFixture {
protected:
    void SetUp() override {
        MainMenuFixture::SetUp();
        // The experience to leave levels 5 and 6.
        auto& table = *CharAttrib::expTable;
        // Grows a short table so that indexes 5 and 6 exist; a longer one keeps its length and its
        // other entries.
        if (table.size() < 8) table.resize(8, 100);
        table[5] = 100;
        table[6] = 200;
    }
    // Grants and lets the bar count toward the profile's new values.
    void Grant(int32_t cash, int32_t gold = -1) {
        m_Inv->cash = cash;
        // A negative gold leaves the profile's gold as it is, while 0 is a real amount and is
        // written.
        if (gold >= 0) m_Inv->goldcoin = gold;
        m_Top->UpdatePlayerDetail();
    }
    std::string Shown(const engine::Ref<engine::UIText>& t) const { return t->text(); }
};

TEST_F(TopBarTest, CashCountsLinearlyForTwoSecondsPausesAndRestartsOnANewGrant) {
    struct Row {
        const char* what;
        float pauseAt, pauseFor;  // bit 4 held from that game second for that long (0: never)
        float grantAt;            // a second grant of 500 then (0: none)
        // The shown cash at game seconds after the first grant.
        std::vector<std::pair<float, int>> expect;
    };
    // From 100 to 300 in two seconds is 100 a second, so 150 at 0.5 s. A one-second pause shifts
    // the rest, so the end moves from 2 s to 3 s. A grant of 500 at 1 s finds 200 shown and
    // spreads the remaining 300 over a new two seconds, 150 a second: 350 at 2 s, 500 at 3 s.
    const std::vector<Row> rows = {
        {"100 to 300", 0, 0, 0, {{0.5f, 150}, {1.0f, 200}, {1.5f, 250}, {1.95f, 295}, {2.05f, 300}, {3.0f, 300}}},
        {"paused for a second at 0.5 s", 0.5f, 1.0f, 0, {{1.0f, 150}, {1.45f, 150}, {2.0f, 200}, {3.05f, 300}}},
        {"500 granted at 1 s", 0, 0, 1.0f, {{1.0f, 200}, {2.0f, 350}, {3.05f, 500}, {3.5f, 500}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // GoogleTest runs SetUp and TearDown once around the whole test, so each row rebuilds the
        // menu itself to start again from 100.
        TearDown();
        SetUp();
        MakeProfile([](Inventory& inv) { inv.cash = 100; });
        LoadMenuReady();
        ASSERT_EQ(Shown(m_Top->m_CashText), "100");
        Grant(300);
        const float t0 = engine::Time::time();
        std::vector<std::pair<float, int>> seen{{0.0f, m_Top->m_DisplayCash}};
        bool paused = false, resumed = false, granted = false;
        while (engine::Time::time() - t0 < 4.0f) {
            const float t = engine::Time::time() - t0;
            // The flags make each event happen once, on the first frame at or past its time, and
            // before Step so that this frame already counts with it.
            if (r.pauseFor > 0 && !paused && t >= r.pauseAt) m_Top->PauseUIUpdate(4), paused = true;
            if (r.pauseFor > 0 && !resumed && t >= r.pauseAt + r.pauseFor) m_Top->ResumeUIUpdate(4), resumed = true;
            if (r.grantAt > 0 && !granted && t >= r.grantAt) Grant(500), granted = true;
            Step();
            seen.emplace_back(engine::Time::time() - t0, m_Top->m_DisplayCash);
        }
        for (const auto& [at, value] : r.expect) {
            // Samples are in time order, so this finds the first frame at or after the wanted
            // time. The tolerance of 6 covers frame rounding: at 150 a second it is 0.04 s.
            const auto it = std::find_if(seen.begin(), seen.end(), [&](const auto& p) { return p.first >= at; });
            ASSERT_NE(it, seen.end());
            EXPECT_NEAR(it->second, value, 6) << "at " << at << " s";
        }
        // The shown cash may stand still during a pause but must not drop, not even on the frame
        // of a new grant.
        for (size_t f = 1; f < seen.size(); ++f) EXPECT_GE(seen[f].second, seen[f - 1].second) << "frame " << f;
        EXPECT_EQ(Shown(m_Top->m_CashText), std::to_string(m_Inv->cash));
    }
}

TEST_F(TopBarTest, TheLevelBarRunsToTheEndOfTheLevelThenOnInTheNext) {
    MakeProfile([](Inventory& inv) {
        inv.kingLevel = 5;
        inv.exp = 80;
    });
    LoadMenuReady();
    ASSERT_EQ(Shown(m_Top->m_ExpLeftNextLevelText), "80/100");
    m_Inv->kingLevel = 6;
    m_Inv->exp = 30;
    m_Top->UpdatePlayerDetail();
    // Holds only changes of the level and experience pair, so frames where the bar rests add
    // nothing, and more than four entries prove it moved in steps instead of jumping.
    std::vector<std::pair<int, int>> seen{{5, 80}};
    for (int f = 0; f < 200; ++f) {
        Step();
        if (seen.back() != std::make_pair(m_Top->m_DisplayLevel, m_Top->m_DisplayExp))
            seen.emplace_back(m_Top->m_DisplayLevel, m_Top->m_DisplayExp);
    }
    ASSERT_GT(seen.size(), 4u);
    EXPECT_EQ(seen.back(), std::make_pair(6, 30));
    bool rose = false;
    for (size_t i = 1; i < seen.size(); ++i) {
        // The one level change allowed is 5 to 6; between other neighbours the level must stay and
        // the experience may not fall.
        if (seen[i].first == 6 && seen[i - 1].first == 5) {
            rose = true;
            EXPECT_GE(seen[i - 1].second, 95);  // the bar ran to the end of level 5
            EXPECT_LE(seen[i].second, 5);       // and level 6 starts from the bottom
        } else {
            EXPECT_EQ(seen[i].first, seen[i - 1].first);
            EXPECT_GE(seen[i].second, seen[i - 1].second);
        }
    }
    EXPECT_TRUE(rose);
    EXPECT_EQ(Shown(m_Top->m_LevelText), "6");
    EXPECT_EQ(Shown(m_Top->m_ExpLeftNextLevelText), "30/200");
    // 30 of the 200 needed to leave level 6 is 0.15.
    EXPECT_FLOAT_EQ(m_Top->m_ExpBarImage->fillAmount(), 0.15f);
}

TEST_F(TopBarTest, AShownLevelAboveTheProfilesJumpsToIt) {
    MakeProfile([](Inventory& inv) {
        inv.kingLevel = 3;
        inv.exp = 10;
    });
    LoadMenuReady();
    // A profile restored to a lower level than the bar shows.
    m_Top->m_DisplayLevel = 7;
    // Written straight into the display fields after loading, so the bar disagrees with the
    // profile in both level and experience.
    m_Top->m_DisplayExp = 50;
    m_Top->UpdatePlayerDetail();
    EXPECT_GE(FramesUntil([&] { return m_Top->m_DisplayLevel == 3 && m_Top->m_DisplayExp == 10; }, 300), 0);
    Step(10);
    EXPECT_EQ(m_Top->m_DisplayLevel, 3);
    EXPECT_EQ(Shown(m_Top->m_LevelText), "3");
    EXPECT_EQ(Shown(m_Top->m_ExpLeftNextLevelText), "10/" + std::to_string(CharAttrib::GetLevelUpRequireExp(3)));
}

TEST_F(TopBarTest, RewardIconsFlyWhileTheCountersHoldUntilResumedWithSix) {
    MakeProfile();
    LoadMenuReady();
    // 6 joins the bits 4 and 2, holding cash and gold together. It comes before the grant so that
    // neither count starts while the icons fly.
    m_Top->PauseUIUpdate(6);
    Grant(5200, 150);
    using T = UIMainMenuTopBarBase::RewardTargetType;
    std::vector<UIMainMenuTopBarBase::UIRewardGetEffect> effects = {{{100, 100, 0}, T::CASH}, {{200, 100, 0}, T::CRYSTAL}};
    engine::RoutineHandle fly = m_Top->StartRoutine(m_Top->StartRewardGetAnimation(effects, 0));
    Step(3);
    ASSERT_EQ(m_Top->m_EffectList.size(), 2u);
    EXPECT_EQ(m_Top->m_EffectList[0]->m_TargetTransform.Get(), m_Top->m_CashText->transform());
    EXPECT_EQ(m_Top->m_EffectList[1]->m_TargetTransform.Get(), m_Top->m_GoldCoinText->transform());
    EXPECT_TRUE(m_Top->m_EffectList[0]->gameObject()->activeSelf());
    ASSERT_GE(FramesUntil([&] { return !fly.IsRunning(); }, 120), 0);
    Step();
    EXPECT_TRUE(m_Top->m_EffectList.empty());
    EXPECT_EQ(m_Top->m_DisplayCash, 5000);
    EXPECT_EQ(m_Top->m_DisplayGoldCoin, 100);
    m_Top->ResumeUIUpdate(6);
    // Sixty frames are half of the two-second count: 5000 to 5200 passes 5100, and 100 to 150
    // passes 125. The next 70 frames run past the end.
    Step(60);
    EXPECT_NEAR(m_Top->m_DisplayCash, 5100, 3);
    EXPECT_NEAR(m_Top->m_DisplayGoldCoin, 125, 2);
    Step(70);
    EXPECT_EQ(Shown(m_Top->m_CashText), "5200");
    EXPECT_EQ(Shown(m_Top->m_GoldCoinText), "150");
    // ForceUIUpdate jumps at once and stops the counts.
    Grant(9000, 900);
    // Ten frames in, both counts are under way but far from 9000 and 900, so the jump below can be
    // told from a count that finished.
    Step(10);
    m_Top->ForceUIUpdate();
    EXPECT_EQ(Shown(m_Top->m_CashText), "9000");
    EXPECT_EQ(Shown(m_Top->m_GoldCoinText), "900");
}

TEST_F(TopBarTest, ServerSwitchesShowTheForumCustomerServiceAndSettingsHint) {
    struct Row {
        const char* what;
        bool server;          // server data arrived
        bool social, sdk;     // the server's social switch, the build's SDK switch
        int32_t cs;           // the server's customer-service type
        int32_t bind;         // the server's binding switch
        bool indexShown;      // OnIndexPanel's argument
        bool forum, service, hint;
    };
    // The forum needs server data, both switches and the index screen. Customer service needs a
    // nonzero type and the index screen, but not the SDK. The hint follows the binding switch and
    // stays off the index screen too.
    const std::vector<Row> rows = {
        {"no server data", false, true, true, 2, 1, true, false, false, false},
        {"every switch on", true, true, true, 1, 1, true, true, true, true},
        {"off the index screen", true, true, true, 1, 1, false, false, false, true},
        {"the build without the SDK", true, true, false, 2, 0, true, false, true, false},
        {"the server's switches off", true, false, true, 0, 0, true, false, false, false},
    };
    // Saved here and restored at the end for later tests. The checks in the loop are EXPECTs,
    // which carry on after a failure, so the restoring lines are still reached.
    const bool sdk = GameConfig::EnablePavikSocialSDK, cs = GameConfig::ShowOptionCS, basic = GameConfig::BasicFunctionOnly;
    MakeProfile();
    LoadMenuReady();
    GameConfig::ShowOptionCS = true;
    GameConfig::BasicFunctionOnly = false;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        GameConfig::EnablePavikSocialSDK = r.sdk;
        if (r.server) {
            ConnectionManager* c = ConnectionManager::Instance();
            c->enableSocial = r.social;
            c->m_EnableCsBtnType = r.cs;
            c->BindAccountButtonData->EnableBindButton = r.bind;
        } else if (ConnectionManager* c = ConnectionManager::Registered()) {
            // Removed at once, not at the end of a frame, so the update below already finds no
            // server data.
            engine::Object::DestroyImmediate(c->gameObject());
        }
        m_Top->ForceUIUpdate();
        m_Top->OnIndexPanel(r.indexShown);
        EXPECT_EQ(m_Top->m_SocialButton->gameObject()->activeSelf(), r.forum);
        EXPECT_EQ(m_Top->m_CSButton->gameObject()->activeSelf(), r.service);
        EXPECT_EQ(m_Top->m_SettingHints->activeSelf(), r.hint);
    }
    GameConfig::EnablePavikSocialSDK = sdk;
    GameConfig::ShowOptionCS = cs;
    GameConfig::BasicFunctionOnly = basic;
}

TEST_F(TopBarTest, TheVipBadgeShowsTheHighestValidLevelAndKeepsItsPicturePastTheTable) {
    struct Row {
        const char* what;
        int32_t validBits;  // bit k-1: level k owned
        int shown;          // picture index shown after the update, -1: the picture before it
        int warnings;       // warnings of this update
    };
    // Row order matters: -1 expects the picture left by the row before. Bits 0b111 give level 3,
    // index 2, which two pictures don't have, so the level 2 picture stays; the next row is still
    // level 3 and must not warn again.
    const std::vector<Row> rows = {
        {"level 1", 0b1, 0, 0},
        {"levels 1 and 2", 0b11, 1, 0},
        {"level 2 alone", 0b10, 1, 0},
        {"level 3, past two pictures", 0b111, -1, 1},
        {"level 3 again: said once", 0b100, -1, 0},
        {"back to level 1", 0b1, 0, 0},
    };
    MakeProfile();
    LoadMenuReady();
    engine::Texture2D atlas{4, 4};
    std::vector<engine::Sprite*> pictures;
    for (int i = 0; i < 2; ++i)
        pictures.push_back(engine::Sprite::Create(&atlas, engine::Rect(0, 0, 4, 4), engine::Vector2(0.5f, 0.5f)));
    m_Top->m_VIPBtnImg.assign(pictures.begin(), pictures.end());
    m_Inv->vipLevel(3);
    m_Inv->buyVipDate = engine::DateTime::Today().AddDays(-1);
    // Bought yesterday and valid for ten more days, so the purchase is in date for every row and
    // only the flag bits change between them.
    m_Inv->vipLevelAvailableTime = engine::DateTime::Today().AddDays(10);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        m_Inv->SetIntFlag(IntFlagEnum::ValidDayVipPurchasedFlag, r.validBits);
        engine::Sprite* before = m_Top->m_VIPBtn->sprite();
        // Created anew for each row, so the count covers this update's warnings alone.
        engine::LogCapture log;
        m_Top->UpdatePlayerDetail();
        EXPECT_TRUE(m_Top->m_VIPBtn->gameObject()->activeSelf());
        EXPECT_FALSE(m_Top->m_VIPNoneBtn->gameObject()->activeSelf());
        EXPECT_EQ(m_Top->m_VIPBtn->sprite(), r.shown < 0 ? before : pictures[size_t(r.shown)]);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "VIP badge"), r.warnings);
    }
}

}  // namespace
}  // namespace menus_test
