// The ending bar: quick upgrade slots from the party, the retry and next
// buttons by the result and the stages, the currencies following the
// profile, and the win's advert.
#include "campaign/hud/UIEndingPanel.h"
#include "engine/content/Resources.h"
#include "engine/core/object/Object.h"
#include "foundation/text/LanguageString.h"
#include "progression/boxes/UIBattleQuickUpgradeSlot.h"
#include "tests/campaign/hud/PanelFixture.h"

namespace campaign_test {
namespace {

using Place = MobBase::ShowPlace;

// Fixture for tests that call Battle, then Win or Lose, then Panel. The order matters because the
// panel is built against a battle that is already decided, and what it shows depends on that
// result.
class EndingPanel : public PanelFixture {
protected:
    // A running battle of the party in a Normal stage 601, with stage 602
    // after it (locked behind king level `nextLevel`).
    BattleLogicController* Battle(int nextLevel, StageType type = StageType::Normal) {
        // The second argument is the unique id that Party and getCharAttrib use to name the same
        // character later.
        Own(m_Striker, "101");
        Own(m_Tinker, "102");
        Party("101", "102");
        m_Stage = Stage(type);
        m_Stage->rewardExp = 10;
        m_Stage->rewardCash = 500;
        // The table sits on the inventory's own object, so it lives as long as the inventory that
        // points to it.
        auto* table = m_Inv->gameObject()->AddComponent<StageInfoRes>();
        m_Inv->stageInfoRes = table;
        engine::GameObject* go = engine::GameObject::Create("Stage602");
        // The table keeps a plain pointer to this stage, so the object must survive the scene load
        // that starting a battle brings.
        engine::GameObject::DontDestroyOnLoad(go);
        StageInfo* next = go->AddComponent<StageInfo>();
        next->stageId = 602;
        // This link makes 602 the stage after 601. With the king level at 5, a `nextLevel` of 0
        // leaves it open and 99 locks it.
        next->reqStageId = 601;
        next->reqKingLevel = nextLevel;
        table->stageInfoArray = {m_Stage, next};
        BattleLogicController* d = StartBattle();
        EXPECT_NE(d, nullptr);
        return d;
    }
    // The bar as the scene shows it at the end: three slots, started in the next frame.
    UIEndingPanel* Panel() {
        engine::GameObject* root = Rect("EndingPanel", Canvas(), {0, 0}, {800, 200});
        // The object stays inactive while its components are added and their fields filled, so
        // nothing wakes on a half-filled panel. Activating it at the end wakes the complete set,
        // and the frame after that starts it.
        root->SetActive(false);
        auto* panel = root->AddComponent<UIEndingPanel>();
        panel->m_CrystalCount = Text("Goldcoin", root);
        panel->m_CashCount = Text("Cash", root);
        panel->m_BtnRetryStage = Rect("Retry", root);
        panel->m_BtnNextStage = Rect("Next", root);
        panel->m_BtnBPIncrease = Rect("BPIncrease", root);
        panel->textRes = engine::Resources::Load<LanguageString>("textres/TextRes");
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* slot = Rect("Slot" + std::to_string(i), root);
            auto* s = slot->AddComponent<UIBattleQuickUpgradeSlot>();
            s->m_UnitSlot.m_Level = Text("Level", slot);
            s->m_UnitSlot.m_Cost = Text("LevelUpCost", slot);
            panel->m_QuickUpgradeSlot.push_back(s);
        }
        root->SetActive(true);
        Frames(1);
        return panel;
    }
    // A missing text reads as "(none)", so a comparison fails with a readable message instead of
    // dereferencing null.
    static std::string Shown(const engine::Ref<engine::UIText>& t) { return t ? t->text() : "(none)"; }

    StageInfo* m_Stage = nullptr;
};

TEST_F(EndingPanel, TheSlotsTakeThePartysOwnedMembersInOrder) {
    ScriptedMob* mob = Mob();
    m_Inv->kingLevel = 5;
    BattleLogicController* d = Battle(99);
    ASSERT_NE(d, nullptr);
    // Level 7 comes back twice in the first slot's checks: as the "07" before the slash and as the
    // argument of the expected cost.
    m_Inv->getCharAttrib(std::string("102"))->level = 7;
    Party("999", "102", "101");  // changed since the start; the leader is not owned
    Lose(d);
    UIEndingPanel* panel = Panel();
    // "999" is skipped without leaving a gap: "102" and "101" move up to slots 0 and 1, and slot 2
    // has no one left to take.
    const std::vector<std::string> shown = {"102", "101", ""};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        UIBattleQuickUpgradeSlot* slot = panel->m_QuickUpgradeSlot[i].Get();
        EXPECT_EQ(slot->m_TargetAttrib() ? *slot->m_TargetAttrib()->charUniqueId : "", shown[i]);
    }
    const UIBattleQuickUpgradeSlot* first = panel->m_QuickUpgradeSlot[0].Get();
    EXPECT_EQ(first->m_UnitSlot.m_Level->text(), "07/05");
    EXPECT_EQ(first->m_UnitSlot.m_Cost->text(), std::to_string(CharAttrib::GetLevelUpCashCost(7)));
    // A slot without a character still shows a level text, all zeros, but its cost is blank.
    EXPECT_EQ(panel->m_QuickUpgradeSlot[2]->m_UnitSlot.m_Level->text(), "00/00");
    EXPECT_EQ(panel->m_QuickUpgradeSlot[2]->m_UnitSlot.m_Cost->text(), "");
    EXPECT_FALSE(panel->m_BtnBPIncrease->activeSelf());
    EXPECT_TRUE(mob->fullScreenShown.empty());  // a loss asks for no advert
}

TEST_F(EndingPanel, RetryAndNextFollowTheResultAndTheStages) {
    struct Case {
        const char* name;
        bool win;
        int nextLevel;  // king level the next stage asks for
        StageType type;
        bool retry;
        bool next;
    };
    // Next needs both a win and an open stage, so each of the first three rows changes one of the
    // two. The last row has both and still shows neither button, because the stage type alone
    // hides them.
    const Case cases[] = {
        {"win, next stage open", true, 0, StageType::Normal, true, true},
        {"win, next stage locked", true, 99, StageType::Normal, true, false},
        {"loss, next stage open", false, 0, StageType::Normal, true, false},
        {"constellation win", true, 0, StageType::StarChallenge, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts over, so the buttons and the advert list come from this battle alone.
        // The modules, the advert recorder and the king level are therefore set up again after it.
        Fresh();
        Modules();
        ScriptedMob* mob = Mob();
        m_Inv->kingLevel = 5;
        BattleLogicController* d = Battle(c.nextLevel, c.type);
        ASSERT_NE(d, nullptr);
        if (c.win) {
            Win(d);
        } else {
            Lose(d);
        }
        UIEndingPanel* panel = Panel();
        EXPECT_EQ(panel->m_BtnRetryStage->activeSelf(), c.retry);
        EXPECT_EQ(panel->m_BtnNextStage->activeSelf(), c.next);
        // Every win asks for exactly one advert, even with the next stage locked or in a
        // constellation stage.
        EXPECT_EQ(mob->fullScreenShown, c.win ? std::vector<Place>{Place::WinStage} : std::vector<Place>{});
    }
}

TEST_F(EndingPanel, TheCurrenciesFollowEveryResourceChangeWhileThePanelLives) {
    BattleLogicController* d = Battle(0);
    ASSERT_NE(d, nullptr);
    // Gold coins are expected to stay at exactly 25 through the win. The cash is compared with the
    // profile's value after the win rather than with 300, since the stage carries a cash reward.
    m_Inv->goldcoin = 25;
    m_Inv->cash = 300;
    Win(d);
    UIEndingPanel* panel = Panel();
    EXPECT_EQ(Shown(panel->m_CrystalCount), "25");
    EXPECT_EQ(Shown(panel->m_CashCount), std::to_string(m_Inv->cash));
    // No frame runs between the change and the check, so the text has to be updated inside the
    // call itself.
    m_Inv->removeQuantityResource(QuantityResourceEnum::CASH, 200, std::string("Test"));  // a quick upgrade, say
    EXPECT_EQ(Shown(panel->m_CashCount), std::to_string(m_Inv->cash));
    m_Inv->addQuantityResource(QuantityResourceEnum::GOLDCOIN, 5, std::string("Test"));
    EXPECT_EQ(Shown(panel->m_CrystalCount), "30");

    // The panel and each of its quick upgrade slots listen until they are gone.
    const size_t listening = m_Inv->quantityResourceChanged.Count();
    // Read before the panel is destroyed. With three slots the count must fall by 1 + 3 = 4.
    const size_t slots = panel->m_QuickUpgradeSlot.size();
    engine::Object::Destroy(panel->gameObject());
    // Destruction is carried out in the frame, so the listeners are counted only after it.
    Frames(1);
    EXPECT_EQ(m_Inv->quantityResourceChanged.Count(), listening - 1 - slots);
    m_Inv->addQuantityResource(QuantityResourceEnum::GOLDCOIN, 5, std::string("Test"));  // reaches no gone panel
}

}  // namespace
}  // namespace campaign_test
