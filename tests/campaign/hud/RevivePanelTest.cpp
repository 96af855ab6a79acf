// The revive offer at a loss: which cost line and buttons it shows by the
// purse, the video's readiness and the stage, the revives its buttons buy
// through the driver, and when it stays hidden.
#include "campaign/hud/UIResPanel.h"
#include "combat/unit/Unit.h"
#include "engine/core/object/Object.h"
#include "tests/campaign/hud/PanelFixture.h"

namespace campaign_test {
namespace {

using S = BattleLogicController::BattleState;
using Place = MobBase::ShowPlace;

constexpr const char* kPanel = "/Canvas/ResPanel";
constexpr const char* kDefault = "/Canvas/ResPanel/DefaultConfirm";
constexpr const char* kTarvoConfirm = "/Canvas/ResPanel/TarvoConfirm";
constexpr const char* kTarvoFree = "/Canvas/ResPanel/TarvoFree";

class RevivePanel : public PanelFixture {
protected:
    // A running battle of two members in a stage of the type, with the
    // first tutorial lesson done unless told otherwise.
    BattleLogicController* Battle(StageType type, int goldcoin, const std::string& scene = "DriverBattle") {
        Own(m_Striker, "101");
        Own(m_Tinker, "102");
        Party("101", "102");
        StageInfo* stage = Stage(type);
        stage->timeLimit = 300;
        m_Inv->goldcoin = goldcoin;
        m_Inv->tutorFlags.at(static_cast<size_t>(Inventory::TutorLesson::FIRST_ENTER_GAME)) = 1;
        BattleLogicController* d = StartBattle(scene);
        EXPECT_NE(d, nullptr);
        return d;
    }
    // The panel as the scene lays it out, started in the next frame.
    UIResPanel* Panel() {
        engine::GameObject* root = Rect("ResPanel", Canvas(), {0, 0}, {800, 600});
        auto* panel = root->AddComponent<UIResPanel>();
        panel->m_NormalGroup = Rect("NormalGroup", root);
        panel->m_CrystalCostText = Rect("CostLine", root);
        panel->m_CrystalCostText_WorldBoss = Rect("CostLineWorldBoss", root);
        panel->m_BtnDefaultConfirmRevive = ButtonAt("DefaultConfirm", root, {0, -150}, [panel] { panel->ConfirmPayToRes(); });
        panel->m_BtnTarvoConfirmRevive = ButtonAt("TarvoConfirm", root, {-200, -150}, [panel] { panel->ConfirmPayToRes(); });
        panel->m_BtnTarvoFreeRevive = ButtonAt("TarvoFree", root, {200, -150}, [panel] { panel->OnBtnTarvoFreeRevive(); });
        Frames(1);
        EXPECT_FALSE(root->activeSelf());  // hidden until the lose event
        return panel;
    }
    static bool Shown(const char* path) { return engine::UIDriver::Read(path).active; }
};

TEST_F(RevivePanel, TheCostLineAndTheVideoFollowThePurseAndTheAdvertService) {
    struct Case {
        int goldcoin;
        bool videoReady;
        bool costLine;  // and with it the video's chance
        bool video;     // the video buttons replace the default one
    };
    const Case cases[] = {
        {19, false, false, false},
        {19, true, false, false},  // a ready video needs the ordinary cost line
        {20, false, true, false},
        {20, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.goldcoin) + (c.videoReady ? " coins, video ready" : " coins, no video"));
        Fresh();
        Modules();
        ScriptedMob* mob = Mob();
        mob->videoReady = c.videoReady;
        BattleLogicController* d = Battle(StageType::Normal, c.goldcoin);
        ASSERT_NE(d, nullptr);
        UIResPanel* panel = Panel();
        Lose(d);
        ASSERT_TRUE(Shown(kPanel));
        EXPECT_TRUE(panel->m_NormalGroup->activeSelf());
        EXPECT_EQ(panel->m_CrystalCostText->activeSelf(), c.costLine);
        EXPECT_FALSE(panel->m_CrystalCostText_WorldBoss->activeSelf());
        EXPECT_EQ(Shown(kDefault), !c.video);
        EXPECT_EQ(Shown(kTarvoConfirm), c.video);
        EXPECT_EQ(Shown(kTarvoFree), c.video);

        if (c.video) {
            // The video pays at one of the wrapper's frames; the purse is untouched.
            Click(kTarvoFree);
            EXPECT_EQ(mob->videosShown, std::vector<Place>{Place::StageVideoRevive});
            Frames(1);
            EXPECT_EQ(mob->rewardsPaid, 1);
            EXPECT_EQ(d->m_GameState, S::RUNNING);
            EXPECT_EQ(m_Inv->goldcoin, c.goldcoin);
        } else if (c.costLine) {
            Click(kDefault);
            EXPECT_EQ(d->m_GameState, S::RUNNING);
            EXPECT_EQ(m_Inv->goldcoin, c.goldcoin - BattleLogicController::REVIVE_REQ_GOLDCOIN);
        } else {
            // Too few coins: the button buys nothing and the offer stays.
            Click(kDefault);
            EXPECT_EQ(d->m_GameState, S::LOSING);
            EXPECT_EQ(m_Inv->goldcoin, c.goldcoin);
            EXPECT_TRUE(Shown(kPanel));
            continue;
        }
        EXPECT_FALSE(Shown(kPanel));
        EXPECT_EQ(d->m_ReviveCount, 1);
        if (!c.video) EXPECT_TRUE(mob->videosShown.empty());
    }
}

TEST_F(RevivePanel, TheButtonsAreChosenAgainWhenTheGameReturnsFromTheBackground) {
    ScriptedMob* mob = Mob();
    BattleLogicController* d = Battle(StageType::Normal, 40);
    ASSERT_NE(d, nullptr);
    Panel();
    Lose(d);
    EXPECT_TRUE(Shown(kDefault));
    mob->videoReady = true;  // a video loaded while the game was away
    engine::Application::SetPaused(true);
    EXPECT_TRUE(Shown(kDefault));
    engine::Application::SetPaused(false);
    EXPECT_FALSE(Shown(kDefault));
    EXPECT_TRUE(Shown(kTarvoFree));
    EXPECT_TRUE(Shown(kTarvoConfirm));
    // The paid button beside the video takes the price.
    Click(kTarvoConfirm);
    EXPECT_EQ(d->m_GameState, S::RUNNING);
    EXPECT_EQ(m_Inv->goldcoin, 20);
}

TEST_F(RevivePanel, AWorldBossFightOffersOneReviveWithItsOwnCostLineAndNoVideo) {
    ScriptedMob* mob = Mob();
    mob->videoReady = true;
    BattleLogicController* d = Battle(StageType::WorldBossChallenge, 50, "DriverBattleWorldBoss");
    ASSERT_NE(d, nullptr);
    UIResPanel* panel = Panel();
    Lose(d);
    ASSERT_TRUE(Shown(kPanel));
    EXPECT_TRUE(panel->m_CrystalCostText_WorldBoss->activeSelf());
    EXPECT_FALSE(panel->m_CrystalCostText->activeSelf());
    EXPECT_TRUE(Shown(kDefault));
    EXPECT_FALSE(Shown(kTarvoFree));
    EXPECT_FALSE(Shown(kTarvoConfirm));
    Click(kDefault);
    ASSERT_EQ(d->m_GameState, S::RUNNING);
    EXPECT_EQ(m_Inv->goldcoin, 30);
    EXPECT_FALSE(Shown(kPanel));
    // The revive is used: the next loss offers nothing.
    Lose(d);
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_TRUE(mob->videosShown.empty());
}

TEST_F(RevivePanel, NoOfferBeforeTheFirstLessonOrAfterALostMissionOrARunOutClock) {
    struct Case {
        const char* name;
        StageType type;
        const char* scene;
        std::function<void(BattleLogicController*, Inventory*)> before;  // just before the loss
    };
    const Case cases[] = {
        {"first lesson not done", StageType::Normal, "DriverBattle",
         [](BattleLogicController*, Inventory* inv) { inv->tutorFlags[0] = 0; }},
        {"character demonstration", StageType::CharacterDemonstration, "DriverBattle", {}},
        {"friend challenge clock out", StageType::FriendChallenge, "DriverBattle",
         [](BattleLogicController* d, Inventory*) { d->m_TimeLimitSecond = 0; }},
        {"world boss clock out", StageType::WorldBossChallenge, "DriverBattleWorldBoss",
         [](BattleLogicController* d, Inventory*) { d->m_TimeLimitSecond = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Modules();
        if (c.type == StageType::CharacterDemonstration) {
            auto rec = CharAttrib::createCharAttrib(m_Tinker);
            rec->charUniqueId = std::string("120");
            m_Inv->battleDemonstrationCharArray.push_back(rec);
        }
        BattleLogicController* d = Battle(c.type, 50, c.scene);
        ASSERT_NE(d, nullptr);
        Panel();
        if (c.before) c.before(d, m_Inv);
        Lose(d);
        EXPECT_FALSE(Shown(kPanel));
    }
    // A defense challenge lost by its bases.
    Fresh();
    Modules();
    BattleLogicController* d = Battle(StageType::DefenseChallenge, 50);
    ASSERT_NE(d, nullptr);
    Panel();
    d->OnDefenseBaseAllDie();
    GameSeconds(3.1f);
    ASSERT_EQ(d->m_GameState, S::LOSING);
    EXPECT_FALSE(Shown(kPanel));
}

TEST_F(RevivePanel, APanelDestroyedLeavesTheLoseEvent) {
    BattleLogicController* d = Battle(StageType::Normal, 50);
    ASSERT_NE(d, nullptr);
    const size_t before = d->battleLoseEvent.Count();
    UIResPanel* panel = Panel();
    EXPECT_EQ(d->battleLoseEvent.Count(), before + 1);
    engine::Object::Destroy(panel->gameObject());
    Frames(1);
    EXPECT_EQ(d->battleLoseEvent.Count(), before);
    Lose(d);  // reaches no gone panel
}

}  // namespace
}  // namespace campaign_test
