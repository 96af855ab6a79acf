// The battle-end quick upgrade slot: both rows at the cap, at a goldcoin
// step and empty, a payment in one slot recolouring the next, the effect's
// sound under the effect-sound setting, a character without a default
// weapon, and the resource subscription ending with the slot.

#include <gtest/gtest.h>

#include "../upgrade/UpgradeFixture.h"
#include "campaign/config/GameConfigManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/math/Color.h"
#include "foundation/text/CompositeFormat.h"
#include "profile/records/InvItemData.h"
#include "progression/boxes/UIBattleQuickUpgradeSlot.h"
#include "progression/upgrade/UIUpgradeDetailBox.h"
#include "ui/popups/ConfirmPanel.h"

namespace {

using Row = UIBattleQuickUpgradeSlot::UIQuickUpgradeSlot;

class QuickSlot : public upgrade_test::UpgradeFixture {
protected:
    static Row MakeRow(engine::Component* slot, const std::string& p) {
        Row r;
        r.m_Level = Text(slot, (p + "Level").c_str());
        r.m_NextLevel = Text(slot, (p + "Next").c_str());
        r.m_BP = Text(slot, (p + "BP").c_str());
        r.m_NextBP = Text(slot, (p + "NextBP").c_str());
        r.m_CashIcon = progression_test::Child(slot, (p + "Cash").c_str());
        r.m_CrystalIcon = progression_test::Child(slot, (p + "Coin").c_str());
        r.m_Cost = Text(slot, (p + "Cost").c_str());
        r.m_UpgradeBtn = Button(slot, (p + "Btn").c_str());
        r.m_UpgradeFXEffect = progression_test::Child(slot, (p + "Glow").c_str());
        return r;
    }
    // A slot with every part, started.
    UIBattleQuickUpgradeSlot* Slot() {
        auto* s = engine::GameObject::Create<engine::RectTransform>("Slot")->AddComponent<UIBattleQuickUpgradeSlot>();
        s->m_CharName = Text(s, "Name");
        s->m_LevelUpEffect = progression_test::Child(s, "Effect");
        auto* sound = s->m_LevelUpEffect->AddComponent<engine::AudioSource>();
        sound->m_PlayOnAwake = false;
        auto clip = std::make_unique<engine::AudioClip>();
        clip->SetName("LevelUp");
        sound->SetClip(clip.get());
        engine::AssetStore::Adopt(std::move(clip));
        s->m_LevelUpTips = progression_test::Child(s, "Tips");
        s->m_BPUpTips = Text(s, "BPTips");
        s->m_EmptyUnitHintsPanel = progression_test::Child(s, "EmptyHint");
        s->m_EmptyUnitHintsPanel->SetActive(false);
        s->m_UnitSlot = MakeRow(s, "Unit");
        s->m_WeaponSlot = MakeRow(s, "Weapon");
        Frame();
        return s;
    }
    std::shared_ptr<CharAttrib> Striker(int32_t level) {
        auto* table = engine::Resources::Load<CharInfoRes>("Data/CharInfoRes");
        return m_Inv->addCharAttrib(table->getCharInfo(1001), 1, 0, level, false);
    }
    static std::string Read(const Row& r) {
        return r.m_Level->text() + " " + r.m_NextLevel->text() + " cost=" + r.m_Cost->text() +
               (r.m_CashIcon->activeSelf() ? " cash" : "") + (r.m_CrystalIcon->activeSelf() ? " coin" : "") +
               (r.m_UpgradeFXEffect->activeSelf() ? " glow" : "");
    }
    bool Confirmed(int text) const {
        ConfirmPanel* c = m_Popups->GetConfirmPanel();
        return c && c->IsDisplay() && c->m_Text->text() == Popup(text);
    }
    static int Plays() {
        int n = 0;
        for (const engine::AudioRecord& r : engine::AudioRecorder::records())
            if (r.clip == "LevelUp") ++n;
        return n;
    }
};

TEST_F(QuickSlot, RowsAtTheCapAtAGoldcoinStepAndEmpty) {
    struct Case {
        const char* name;
        int32_t king;
        int32_t level;  // 0: the empty slot
        int32_t cash, coin;
        std::string row;
        engine::Color next;  // colour of the next level
        int popup;           // confirmation text of the press, 0 none
        bool hint;           // the empty slot's hint shows
    };
    const std::string cap = std::to_string(CharAttrib::GetLevelUpCashCost(7));
    const Case cases[] = {
        {"07/07", 7, 7, 100000, 1000, "07/07 08/07 cost=" + cap + " cash", engine::Color::red, 13, false},
        {"level 4, no goldcoin", 20, 4, 100000, 0, "04/20 05/20 cost=5 coin glow", engine::Color::green, 0, false},
        {"empty", 20, 0, 100000, 1000, "00/00 00/00 cost=", engine::Color::white, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Inv->kingLevel = c.king;
        m_Inv->cash = c.cash;
        m_Inv->goldcoin = c.coin;
        auto ch = c.level ? Striker(c.level) : nullptr;
        UIBattleQuickUpgradeSlot* s = Slot();
        s->SetCharAttrib(ch);
        EXPECT_EQ(Read(s->m_UnitSlot), c.row);
        EXPECT_EQ(s->m_UnitSlot.m_NextLevel->color(), c.next);
        EXPECT_EQ(s->m_UnitSlot.m_NextBP->color(), c.next);
        if (!ch) EXPECT_EQ(Read(s->m_WeaponSlot), c.row);
        if (c.coin == 0) EXPECT_EQ(s->m_UnitSlot.m_Cost->color(), engine::Color::red);
        s->UpgradeUnitLevel();
        EXPECT_EQ(Confirmed(c.popup), c.popup != 0);
        EXPECT_EQ(s->m_EmptyUnitHintsPanel->activeSelf(), c.hint);
        EXPECT_FALSE(BuyPopup());
        EXPECT_EQ(m_Inv->cash, c.cash);
        EXPECT_EQ(m_Inv->goldcoin, c.coin);
        if (ch) EXPECT_EQ(ch->level, c.level);
        EXPECT_TRUE(s->m_UnitSlot.m_UpgradeBtn->interactable());
        if (ConfirmPanel* p = m_Popups->GetConfirmPanel()) p->Hide();
        engine::Object::Destroy(s->gameObject());
        if (ch) m_Inv->removeCharAttrib(ch);
    }
}

// One payment refreshes every slot: the second slot's cost turns red once
// the cash left no longer covers it. The effect restarts with its sound
// only while effect sounds are on.
TEST_F(QuickSlot, APaymentRecoloursTheOtherSlotAndTheSoundFollowsTheSetting) {
    const int32_t cost = CharAttrib::GetLevelUpCashCost(1);
    ASSERT_GT(cost, 0);
    m_Inv->cash = 2 * cost - 1;
    auto a = Striker(1);
    auto b = m_Inv->addCharAttrib(Info(1002), 1, 0, 1, false);
    UIBattleQuickUpgradeSlot* first = Slot();
    UIBattleQuickUpgradeSlot* second = Slot();
    first->SetCharAttrib(a);
    second->SetCharAttrib(b);
    EXPECT_EQ(second->m_UnitSlot.m_Cost->color(), engine::Color::white);
    engine::AudioRecorder::Clear();
    GameConfigManager::I()->TurnOffSFX();
    const int32_t bp = a->GetBattlePoint();
    first->UpgradeUnitLevel();
    EXPECT_EQ(a->level, 2);
    EXPECT_EQ(m_Inv->cash, cost - 1);
    EXPECT_EQ(second->m_UnitSlot.m_Cost->color(), engine::Color::red);
    EXPECT_EQ(second->m_UnitSlot.m_Cost->text(), std::to_string(cost));
    EXPECT_TRUE(first->m_LevelUpEffect->activeSelf());
    EXPECT_TRUE(first->m_LevelUpTips->activeSelf());
    EXPECT_EQ(first->m_BPUpTips->text(), CompositeFormat::Format(Popup(14), a->GetBattlePoint() - bp));
    EXPECT_EQ(first->m_OldBP, a->GetBattlePoint());
    EXPECT_EQ(Plays(), 0);

    m_Inv->cash = 100000;
    GameConfigManager::I()->TurnOnSFX();
    first->UpgradeUnitLevel();
    EXPECT_EQ(a->level, 3);
    EXPECT_EQ(Plays(), 1);
    // Cash short: the buy-cash popup, nothing paid.
    m_Inv->cash = 0;
    second->UpgradeUnitLevel();
    EXPECT_TRUE(BuyPopup());
    EXPECT_EQ(b->level, 1);
}

// A character without a default weapon was read through its missing
// weapon record: its weapon row now reads as the empty row and its button
// shows Popup 24; a detail box in weapon mode clears.
TEST_F(QuickSlot, NoDefaultWeapon) {
    m_Inv->cash = 100000;
    m_Inv->goldcoin = 1000;
    auto ch = Own(1001, 3);
    ASSERT_EQ(ch->defaultWeaponData, nullptr);
    UIBattleQuickUpgradeSlot* s = Slot();
    s->SetCharAttrib(ch);
    EXPECT_EQ(Read(s->m_UnitSlot), "03/20 04/20 cost=" + std::to_string(CharAttrib::GetLevelUpCashCost(3)) + " cash glow");
    EXPECT_EQ(Read(s->m_WeaponSlot), "00/00 00/00 cost=");
    EXPECT_EQ(s->m_WeaponSlot.m_BP->text(), "0");
    EXPECT_FALSE(s->m_CanUpgradeWeaponLevel());
    s->UpgradeWeaponLevel();
    EXPECT_TRUE(Confirmed(24));
    EXPECT_EQ(m_Inv->cash, 100000);

    auto* box = progression_test::Child(s, "Box")->AddComponent<UIUpgradeDetailBox>();
    box->m_TextLevel = Text(box, "Level");
    box->m_TextAtk = Text(box, "Atk");
    box->UpdateDetails(ch.get(), true);
    EXPECT_EQ(box->m_TextLevel->text(), "---");
    EXPECT_EQ(box->m_TextAtk->text(), "---");
    box->UpdateDetails(ch.get(), ch.get(), true);
    EXPECT_EQ(box->m_TextLevel->text(), "---");
}

// The slot listens from its start until its destruction: a resource
// change after it is gone reaches nothing.
TEST_F(QuickSlot, ListensFromItsStartToItsDestruction) {
    m_Inv->cash = 100;
    auto ch = Own(1001, 2);
    UIBattleQuickUpgradeSlot* s = Slot();
    s->SetCharAttrib(ch);
    const std::string before = s->m_UnitSlot.m_Cost->text();
    m_Inv->cash = 100000;
    m_Inv->addQuantityResource(QuantityResourceEnum::GOLDCOIN, 1, std::string("test"));
    EXPECT_EQ(s->m_UnitSlot.m_Cost->color(), engine::Color::white);
    EXPECT_EQ(s->m_UnitSlot.m_Cost->text(), before);
    engine::Object::Destroy(s->gameObject());
    Frame();
    m_Inv->addQuantityResource(QuantityResourceEnum::CASH, 1, std::string("test"));
}

}  // namespace
