// The try battle's finish panel: shown at the end of a demonstration only,
// the goldcoin unlock once, and the reveal's close leaving the battle once.

#include <memory>

#include "UnlockFixture.h"
#include "campaign/driver/BattleLogicController.h"
#include "progression/cards/UICardGetEffectPanel.h"
#include "progression/unlock/UICharTryFinishPanel.h"

namespace progression_test {
namespace {

// Raises the battle driver's win and lose events by hand and follows the finish panel that answers
// them. SetUp puts a demonstration stage and a one-character array in the inventory, then makes
// the driver, the panel and the reveal. An event shows the panel with the tried character and its
// price, UnlockCharacter takes the price and adds the character, and the reveal's close event
// empties the demonstration array, which the tests read as leaving the battle.
class TryFinish : public UnlockFixture {
protected:
    void SetUp() override {
        UnlockFixture::SetUp();
        m_Try = Def(1003, 2);
        m_Try->crystalUnlockCost = 50;
        m_Stage = Stage(841, StageType::CharacterDemonstration, nullptr);
        m_Inv->battleStageInfo = m_Stage;
        m_Inv->battleDemonstrationCharArray = {CharAttrib::createCharAttrib(m_Try)};
        m_Driver = engine::GameObject::Create("BattleLogicController")->AddComponent<BattleLogicController>();
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>("TryFinish");
        m_Panel2 = go->AddComponent<UICharTryFinishPanel>();
        m_Panel2->m_CurrentCrystal = Child(m_Panel2, "Current")->AddComponent<engine::UIText>();
        m_Panel2->m_CostCrystal = Child(m_Panel2, "Cost")->AddComponent<engine::UIText>();
        m_Panel2->m_CharName = Child(m_Panel2, "Name")->AddComponent<engine::UIText>();
        m_Reveal = engine::GameObject::Create<engine::RectTransform>("Reveal")->AddComponent<UICardGetEffectPanel>();
        m_Panel2->m_CardGetEffectPanel = m_Reveal;
        // The frame runs last, once the driver, the battle data and the panel's references are all
        // in place; the panel is expected to be hidden after it.
        Frame();
    }

    CharInfo* m_Try = nullptr;
    StageInfo* m_Stage = nullptr;
    BattleLogicController* m_Driver = nullptr;
    // Named apart from the base fixture's m_Panel, which is the unlock panel and would be hidden
    // by a member of the same name.
    UICharTryFinishPanel* m_Panel2 = nullptr;
    UICardGetEffectPanel* m_Reveal = nullptr;
};

TEST_F(TryFinish, WinOrLossOfADemonstrationShowsTheCardWithThePrice) {
    m_Inv->goldcoin = 100;
    EXPECT_FALSE(m_Panel2->gameObject()->activeSelf());  // hidden from the first frame
    // The stage object stays the same and just its type changes, so the type alone decides whether
    // the panel shows.
    m_Stage->stageType = StageType::Normal;
    m_Driver->battleWinEvent.Invoke();
    EXPECT_FALSE(m_Panel2->gameObject()->activeSelf());  // not a demonstration
    m_Stage->stageType = StageType::CharacterDemonstration;
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "loss");
        // Hidden again before each event, so the loss pass cannot succeed on what the win left
        // visible.
        m_Panel2->gameObject()->SetActive(false);
        (win ? m_Driver->battleWinEvent : m_Driver->battleLoseEvent).Invoke();
        EXPECT_TRUE(m_Panel2->gameObject()->activeSelf());
        EXPECT_EQ(m_Panel2->m_CharInfo.Get(), m_Try);
        EXPECT_EQ(m_Panel2->m_CurrentCrystal->text(), "100");
        EXPECT_EQ(m_Panel2->m_CostCrystal->text(), "50");
    }
}

TEST_F(TryFinish, UnlockTakesThePriceOnceAndTheRevealsCloseLeavesTheBattleOnce) {
    // One short of the price of 50. Adding 51 makes 100, the first unlock leaves 50, and a second
    // charge would show as 0.
    m_Inv->goldcoin = 49;
    m_Driver->battleWinEvent.Invoke();
    m_Panel2->UnlockCharacter();  // too little goldcoin
    EXPECT_EQ(m_Inv->getCharAttrib(1003), nullptr);
    // Added while the panel is open and without another battle event, so the label has to update
    // by itself.
    m_Inv->addQuantityResource(QuantityResourceEnum::GOLDCOIN, 51, "test");
    EXPECT_EQ(m_Panel2->m_CurrentCrystal->text(), "100");  // follows the goldcoin
    m_Panel2->UnlockCharacter();
    m_Panel2->UnlockCharacter();  // owned now
    EXPECT_EQ(m_Inv->goldcoin, 50);
    ASSERT_NE(m_Inv->getCharAttrib(1003), nullptr);
    EXPECT_EQ(m_Inv->getCharAttrib(1003)->charRare, 2);
    // Unlocking alone must not end the battle; that waits for the reveal to close.
    EXPECT_FALSE(m_Inv->battleDemonstrationCharArray.empty());
    m_Reveal->onPanelClosed.Invoke();
    EXPECT_TRUE(m_Inv->battleDemonstrationCharArray.empty());  // the battle was left
    // Filled again so that a second leave would be visible as an emptied array.
    m_Inv->battleDemonstrationCharArray = {CharAttrib::createCharAttrib(m_Try)};
    m_Reveal->onPanelClosed.Invoke();
    EXPECT_EQ(m_Inv->battleDemonstrationCharArray.size(), 1u);  // not left twice
}

}  // namespace
}  // namespace progression_test
