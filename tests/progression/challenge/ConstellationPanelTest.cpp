// The constellation page and its ready panel: which constellations are
// drawn and kept, buy-backs and redraws with their prices, the play count
// taken at the start, the hell stage's power check, and the lines and
// events of each showing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/config/GameConfig.h"
#include "profile/records/PartyGroup.h"
#include "progression/challenge/ConstellationSlot.h"
#include "progression/challenge/UIConstellationPanel.h"
#include "progression/challenge/UIConstellationReadyPanel.h"
#include "tests/progression/challenge/ChallengeFixture.h"

namespace progression_test {
namespace {

using Names = std::vector<std::string>;

// Drives a constellation page built in code, from the showing that picks constellations, through a
// slot press, to the ready panel that starts the battle. Each test fills the stage table and,
// where the picks matter, queues the draws before showing the page, because the showing uses both.
// Picks, play count, buy-backs and redraws live in the inventory, so they outlast a hide and tests
// can change them there directly. A second showing needs HidePage() first.
class Constellation : public ChallengeFixture {
protected:
    // Constellation c gets a hard and a hell stage (ids 700 + 2c, 701 + 2c) when listed in `pairs`, else one stage.
    void Stages(const std::vector<int32_t>& pairs, int32_t hellPower = 0) {
        // One entry per constellation, so its number is its index here; constellation 9, for
        // example, owns stage 718 and, when paired, 719.
        m_Page->m_ConstellationStageList.resize(12);
        for (int32_t c = 0; c < 12; ++c) {
            auto& list = m_Page->m_ConstellationStageList[size_t(c)].stageInfoArray;
            list.clear();
            list.emplace_back(Stage(700 + 2 * c, StageType::StarChallenge, 1));
            if (std::find(pairs.begin(), pairs.end(), c) == pairs.end()) continue;
            StageInfo* hell = Stage(701 + 2 * c, StageType::StarChallenge, 1);
            hell->hardMode = 1;
            hell->starStageRecommandBattlePoint = hellPower;
            list.emplace_back(hell);
        }
    }
    void BuildPage() {
        engine::GameObject* root = engine::GameObject::Create<engine::RectTransform>("ConstellationPage");
        // The page stays inactive while its parts are wired and is left so, which makes the first
        // ShowPage() its first showing, with the fields already set.
        root->SetActive(false);
        m_Page = root->AddComponent<UIConstellationPanel>();
        for (const char* name : {"Slot0", "Slot1", "Slot2"}) {
            auto* slot = Child(m_Page, name)->AddComponent<ConstellationSlot>();
            slot->m_BossName = Child(slot, "Name")->AddComponent<engine::UIText>();
            m_Page->m_ConstellationSlot.emplace_back(slot);
        }
        m_Page->m_PlayCountText = Child(m_Page, "Plays")->AddComponent<engine::UIText>();
        m_Page->m_ResetButtonText = Child(m_Page, "ResetButton")->AddComponent<engine::UIText>();
        m_Page->m_RefreshButtonText = Child(m_Page, "RefreshButton")->AddComponent<engine::UIText>();
        engine::GameObject* ready = Child(m_Page, "Ready");
        ready->SetActive(false);
        m_Ready = ready->AddComponent<UIConstellationReadyPanel>();
        m_Ready->m_HardBtn = Child(m_Ready, "Hard")->AddComponent<engine::Image>();
        m_Ready->m_HellBtn = Child(m_Ready, "Hell")->AddComponent<engine::Image>();
        m_Ready->m_ReqPowerGp = Child(m_Ready, "Power");
        m_Ready->m_ReqPowerText = Child(m_Ready, "ReqPower")->AddComponent<engine::UIText>();
        m_Ready->m_CurrPowerText = Child(m_Ready, "CurrPower")->AddComponent<engine::UIText>();
        m_Ready->m_RewardItemGroup = Child(m_Ready, "Rewards");
        // The icon template hangs under the ready panel, not under the Rewards group, so it is not
        // counted among that group's children.
        engine::GameObject* icon = Child(m_Ready, "Icon");
        icon->SetActive(false);
        m_Ready->m_ItemTemplate = icon->AddComponent<UIInvItemSlot>();
        m_Page->m_ConstellationReadyPanel = m_Ready;
        m_Page->firstEnterConstellationEvent.Add(engine::Delegate<void()>([this] { ++m_Entered; }));
    }
    void Leader() {
        auto hero = m_Inv->addCharAttrib(Def(1001), -1, -1, 1, false);
        auto party = std::make_shared<PartyGroup>();
        party->m_LeaderCharUniqueId = hero->charUniqueId;
        m_Inv->partyGroupArray = {party};
    }
    void ShowPage() {
        m_Page->gameObject()->SetActive(true);
        Frame();
    }
    void HidePage() {
        m_Page->gameObject()->SetActive(false);
        Frame();
    }
    // Lists names in slot order and skips hidden slots, so a page with two picks gives two names.
    Names Shown() const {
        Names out;
        for (const auto& slot : m_Page->m_ConstellationSlot)
            if (slot->gameObject()->activeSelf())
                out.push_back(UIConstellationPanel::Name(UIConstellationPanel::ConstellationName(slot->m_ConstellationType)));
        return out;
    }
    void SetUp() override {
        ChallengeFixture::SetUp();
        BuildPage();
    }

    UIConstellationPanel* m_Page = nullptr;
    UIConstellationReadyPanel* m_Ready = nullptr;
    int m_Entered = 0;
};

TEST_F(Constellation, OnlyPairedConstellationsAreDrawnEachOnceAndKeptUntilARedraw) {
    Stages({1, 4, 7, 9});
    // Draws index the remaining candidates: 3 -> Capricorn, then 0 -> Taurus, then 1 -> Leo... of {Taurus, Leo, Scorpio}.
    m_Draws->Then(3).Then(0).Then(1);
    ShowPage();
    // Index 3 of {1, 4, 7, 9} takes 9, index 0 of {1, 4, 7} takes 1, and index 1 of {4, 7} takes
    // 7.
    EXPECT_EQ(Shown(), (Names{"Capricorn", "Taurus", "Scorpio"}));
    // The profile keeps constellation numbers, not stage ids.
    EXPECT_EQ(m_Inv->starChallengeStageId, (std::vector<int32_t>{9, 1, 7}));
    EXPECT_EQ(m_Lines.back(), "star: plays=0/3 buybacks=0 redraws=0 slots=Capricorn,Taurus,Scorpio");
    HidePage();
    ShowPage();  // kept: nothing drawn
    EXPECT_EQ(m_Draws->Draws(), 3);
    EXPECT_EQ(Shown(), (Names{"Capricorn", "Taurus", "Scorpio"}));
    EXPECT_EQ(m_Entered, 2);  // raised at every showing
    // A redraw may repeat what was shown; it takes 20 goldcoin each time.
    m_Inv->goldcoin = 45;
    // Each round draws from the full list again: 3 takes 9, 2 takes 7 out of {1, 4, 7}, and 0
    // takes 1. The 45 goldcoin pays for two rounds and leaves 5, too little for a third.
    for (int round = 0; round < 2; ++round) {
        m_Draws->Then(3).Then(2).Then(0);
        HidePopups();
        m_Page->OnRefreshPressed();
        ASSERT_TRUE(Confirming(Popup(88, 20)));
        // No Frame() follows, so the redraw has to be complete when this call returns.
        Confirm()->OnButton(1);
        EXPECT_EQ(Shown(), (Names{"Capricorn", "Scorpio", "Taurus"}));
    }
    EXPECT_EQ(m_Inv->goldcoin, 5);
    EXPECT_EQ(m_Inv->starChallengeRefreshCount, 2);
    HidePopups();
    m_Page->OnRefreshPressed();  // goldcoin short
    EXPECT_FALSE(Confirm()->IsDisplay());
    // A new server day empties the slots; the next showing draws again.
    m_Inv->starChallengeStageId.clear();
    m_Draws->Then(0).Then(0).Then(0);
    HidePage();
    ShowPage();
    EXPECT_EQ(Shown(), (Names{"Taurus", "Leo", "Scorpio"}));
}

TEST_F(Constellation, WithTwoQualifyingConstellationsTheThirdSlotIsHidden) {
    Stages({2, 11});
    // Index 1 of {2, 11} takes Pisces and index 0 takes the remaining Gemini, which leaves no
    // candidate for the third slot.
    m_Draws->Then(1).Then(0);
    ShowPage();
    EXPECT_EQ(Shown(), (Names{"Pisces", "Gemini"}));
    EXPECT_FALSE(m_Page->m_ConstellationSlot[2]->gameObject()->activeSelf());
    // A stored constellation that no longer qualifies (or is no constellation) is drawn again.
    m_Inv->starChallengeStageId = {5, 40};
    // Constellation 5 has a single stage and 40 lies beyond the twelve, so both stored picks are
    // replaced, at one draw each.
    m_Draws->Then(0).Then(0);
    HidePage();
    ShowPage();
    EXPECT_EQ(Shown(), (Names{"Gemini", "Pisces"}));
}

TEST_F(Constellation, BuyBacksCostTenTwentyThenThirtyAndReturnThePlays) {
    Stages({0, 1, 2});
    ShowPage();
    m_Inv->goldcoin = 80;
    // Starting from 80, the first three purchases leave 70, 50 and 20 goldcoin.
    const int32_t costs[] = {10, 20, 30, 30};  // the last one short by 10
    for (int32_t cost : costs) {
        SCOPED_TRACE(cost);
        // Used up again for each round, since an accepted buy-back sets the count to 0.
        m_Inv->starChallengePlayCount = 3;
        HidePopups();
        const int32_t before = m_Inv->goldcoin;
        m_Page->OnResetPressed();
        if (before < cost) {
            EXPECT_FALSE(Confirm()->IsDisplay());
            EXPECT_EQ(m_Inv->starChallengePlayCount, 3);
            continue;
        }
        ASSERT_TRUE(Confirming(Popup(45, cost)));
        Confirm()->OnButton(1);
        EXPECT_EQ(m_Inv->goldcoin, before - cost);
        EXPECT_EQ(m_Inv->starChallengePlayCount, 0);
    }
    EXPECT_EQ(m_Inv->starChallengeResetCount, 3);
    // The price stops rising at 30, so after three buy-backs the button still offers the next one
    // for 30.
    EXPECT_EQ(m_Page->m_ResetButtonText->text(), Popup(40, 30));
    HidePopups();
    // Goldcoin is still short at this point, yet the king level popup is the one expected.
    m_Inv->kingLevel = GameConfig::CONSTELLATION_CHALLENGE_LV_LIMIT - 1;
    m_Page->OnResetPressed();
    EXPECT_TRUE(KingPopup(Popup(82, GameConfig::CONSTELLATION_CHALLENGE_LV_LIMIT)));
}

TEST_F(Constellation, PlaysAreCountedAtTheStartAndTheFourthIsRefused) {
    Stages({0, 1, 2}, 999999);
    Leader();
    m_Draws->Then(0).Then(0).Then(0);
    ShowPage();
    ConstellationSlot* slot = m_Page->m_ConstellationSlot[0].Get();
    struct Case {
        const char* what;
        int32_t kingLevel;
        int32_t plays;
        int32_t difficult;       // -1: the page refuses before the ready panel
        std::string refusal;     // empty: the battle starts
    };
    // The first row is refused although its refusal is empty: its king level popup is checked
    // separately below.
    const Case cases[] = {
        {"below level 20", 19, 0, -1, ""},
        {"the hard stage has no power check", 30, 0, 0, ""},
        {"hell below its power", 30, 1, 1, Popup(79)},
        {"the third start", 30, 2, 0, ""},
        {"the fourth start at the ready panel", 30, 3, 0, Popup(80)},
        {"the fourth start at the page", 30, 3, -1, Popup(78, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HidePopups();
        // The rows share one page, so a ready panel left open by an earlier row would spoil the
        // check that the page refused.
        m_Ready->gameObject()->SetActive(false);
        m_Inv->kingLevel = c.kingLevel;
        m_Inv->starChallengePlayCount = c.plays;
        // The row's name selects this branch. Without the words "ready panel" in it, the slot
        // would be pressed with 3 plays used and the page would refuse before the panel opens.
        if (std::string(c.what).find("ready panel") != std::string::npos) {
            m_Inv->starChallengePlayCount = 2;  // open it first, then use the last play elsewhere
            slot->OnPress();
            m_Inv->starChallengePlayCount = 3;
        } else {
            slot->OnPress();
        }
        if (c.difficult < 0) {
            EXPECT_FALSE(m_Ready->gameObject()->activeSelf());
            if (c.kingLevel < GameConfig::CONSTELLATION_CHALLENGE_LV_LIMIT)
                EXPECT_TRUE(KingPopup(Popup(82, GameConfig::CONSTELLATION_CHALLENGE_LV_LIMIT)));
            else
                EXPECT_TRUE(Confirming(c.refusal));
            continue;
        }
        ASSERT_TRUE(m_Ready->gameObject()->activeSelf());
        EXPECT_TRUE(m_Ready->m_NeedResume);
        EXPECT_EQ(m_Inv->battleStageInfo->stageId, 700);  // the hard stage first
        // Index 0 is the hard stage and 1 the hell stage, hence the expected id of 700 + difficult
        // and a power group shown only for 1.
        m_Ready->UpdateSelectingStage(c.difficult);
        EXPECT_EQ(m_Ready->m_ReqPowerGp->activeSelf(), c.difficult == 1);
        EXPECT_EQ(m_Inv->battleStageInfo->stageId, 700 + c.difficult);
        // Read after the press, so the comparison covers StartStage() alone: the third start goes
        // from 2 to 3, while a refusal keeps the number.
        const int32_t before = m_Inv->starChallengePlayCount;
        m_Ready->StartStage();
        if (c.refusal.empty()) {
            EXPECT_FALSE(Confirm()->IsDisplay());
            EXPECT_EQ(m_Inv->starChallengePlayCount, before + 1);
        } else {
            EXPECT_TRUE(Confirming(c.refusal));
            EXPECT_EQ(m_Inv->starChallengePlayCount, before);
        }
    }
    m_Ready->OnClosePressed();
    EXPECT_FALSE(m_Ready->m_NeedResume);
}

TEST_F(Constellation, TheReadyPanelListsCashExperienceAndEachRewardItemOnce) {
    Stages({0, 1, 2});
    InvItemInfo* gem = Item(4301, InvItemClass::MATERIAL, 99);
    StageInfo* hard = m_Page->m_ConstellationStageList[0].stageInfoArray[0].Get();
    hard->rewardCash = 300;
    hard->rewardExp = 40;
    // The gem is listed twice on purpose: the expected icons hold 4301 once, at its first
    // position, followed by 4207.
    for (InvItemInfo* item : {gem, m_Shard, gem}) {
        auto rec = std::make_shared<RewardItemRec>();
        rec->itemInfo = item;
        rec->qtyMin = 2;
        hard->rewardRandomItems.push_back(rec);
    }
    hard->rewardRandomItems.push_back(std::make_shared<RewardItemRec>());  // no item: not listed
    // The first draw puts constellation 0 in slot 0, so pressing that slot opens the stage given
    // rewards above.
    m_Draws->Then(0).Then(0).Then(0);
    ShowPage();
    m_Page->m_ConstellationSlot[0]->OnPress();
    // With no Frame() between passes, icons of an earlier build must already have left the group
    // when its children are counted.
    for (int pass = 0; pass < 2; ++pass) {  // a rebuild in the same frame lists only its own
        m_Ready->RefreshRewardDetail();
        std::vector<std::string> icons;
        engine::Transform* group = m_Ready->m_RewardItemGroup->transform();
        for (size_t i = 0; i < group->childCount(); ++i) {
            const auto& data = group->GetChild(i)->gameObject()->GetComponent<UIInvItemSlot>()->m_Data;
            icons.push_back(*data->ResourceType + ":" + std::to_string(data->ItemOrCharInfoId));
        }
        EXPECT_EQ(icons, (std::vector<std::string>{"cash:0", "exp:0", "item:4301", "item:4207"}));
    }
}

}  // namespace
}  // namespace progression_test
