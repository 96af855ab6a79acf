// The promoted-character screen over a profile made in code and a list held
// by the connection manager: stepping that wraps both ways, the price and
// its button, the hint picture, the unlock of a new and of an owned
// character, the try battle's copy, and what an empty list or an unknown
// id leaves alone.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../ProgressionFixture.h"
#include "engine/content/Resources.h"
#include "engine/core/app/Log.h"
#include "engine/ui/UIModule.h"
#include "foundation/config/GameConfig.h"
#include "foundation/text/LanguageString.h"
#include "foundation/text/TextResLang.h"
#include "profile/defs/StageInfo.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/sections/PromoteCharData.h"
#include "progression/cards/UICardPanel.h"
#include "progression/preview/UICharModelRTLoader.h"
#include "progression/promote/UIPromoteCharPanel.h"
#include "tests/ui/PopupFixture.h"
#include "ui/popups/ConfirmPanel.h"
#include "ui/popups/MenuWalkReport.h"
#include "ui/popups/PopupPanel.h"

namespace progression_test {
namespace {

// Drives the promoted-character panel through its own calls and reads back what changed: card
// names, price, button, hint, inventory and reported lines. SetUp makes the profile, three
// characters and an inactive panel; a test then sets prices and rows and calls Open. From there
// NextCharInfo and PrevCharInfo move the position, and the other buttons act on the character
// shown first. The callbacks registered during set-up collect detail ids and report lines in the
// fixture's vectors. Popups re-exports two helpers of PopupFixture, so a fixture derived from
// BoxesTest can build a popup hub without inheriting from it.
struct Popups : popups_test::PopupFixture {
    using PopupFixture::ConfirmTemplate;
    using PopupFixture::Hub;
};

class PromotePanel : public BoxesTest {
protected:
    // The base runs first because m_App is used right after it, and Profile() comes before the
    // first use of m_Inv. The panel is built last, over a finished profile.
    void SetUp() override {
        BoxesTest::SetUp();
        m_App->AddModule<engine::UIModule>();
        Profile();
        m_Inv->goldcoin = 0;
        // The stage table starts without a demonstration stage; a test that wants one calls
        // DemoStage. The try battle test relies on this for its first press.
        m_Stages = m_Inv->gameObject()->AddComponent<StageInfoRes>();
        m_Inv->stageInfoRes = m_Stages;
        TextResLang::findTextResInstance(engine::Resources::Load<LanguageString>("textres/TextRes"));
        m_Popups = Popups::Hub({Popups::ConfirmTemplate()});
        for (int32_t id : {1001, 1002, 1003}) {
            CharInfo* d = Def(id, 2);
            // Distinct amounts make a wrong sum visible: a character of initial rarity 2 is worth
            // 5 + 15 = 20 shards, while one entry would give 5 and all three 50.
            d->rareReqShardCount = std::vector<int32_t>{5, 15, 30};
            d->charUniqueNameId = id - 1000;  // names that differ
        }
        Build();
        MenuWalkReport::Listen([this](const std::string& line) { m_Lines.push_back(line); });
    }
    // The listener's lambda holds this fixture's pointer, so it is replaced with an empty one
    // before the fixture goes away. Otherwise a later report would call into a destroyed object.
    void TearDown() override {
        MenuWalkReport::Listen({});
        BoxesTest::TearDown();
    }
    void Build() {
        engine::GameObject* root = engine::GameObject::Create<engine::RectTransform>("PromoteCharPanel");
        // The root stays inactive while the fields are wired, so the panel first becomes active in
        // Open, when its references and the test's list are in place.
        root->SetActive(false);
        m_Panel = root->AddComponent<UIPromoteCharPanel>();
        // Two cards show the current character and the one after it; Cards() reads them in this
        // order.
        for (const char* name : {"Card0", "Card1"}) {
            auto* card = Child(m_Panel, name)->AddComponent<UICardPanel>();
            card->m_CharName = Child(card, "Name")->AddComponent<engine::UIText>();
            m_Panel->m_CardArray.emplace_back(card);
        }
        m_Panel->m_ModelLoader = Child(m_Panel, "Model")->AddComponent<UICharModelRTLoader>();
        m_Panel->m_HintsIcon = Child(m_Panel, "Hint")->AddComponent<engine::RawImage>();
        m_Panel->m_CrystalCost = Child(m_Panel, "Cost")->AddComponent<engine::UIText>();
        m_Panel->m_CrystalBuyButton = Child(m_Panel, "Buy");
        m_Panel->showDetailEvent.AddListener([this](int32_t id) { m_Detail.push_back(id); });
    }
    // The list the server sent, already in Index order: (id, hint picture side or 0).
    void List(const std::vector<std::pair<int32_t, int>>& rows) {
        std::vector<std::shared_ptr<PromoteCharData>> list;
        int32_t index = 0;
        for (const auto& [id, side] : rows) {
            auto r = std::make_shared<PromoteCharData>();
            r->Index = ++index;
            r->CharInfoId = id;
            r->ScaleOffset = 150;
            // The record's shared owner keeps the texture alive for the raw iconImage pointer
            // beside it. A side of 0 leaves both unset, which is the case without a hint picture.
            if (side > 0) {
                r->iconOwner = std::make_shared<engine::Texture2D>(side, side);
                r->iconImage = r->iconOwner.get();
            }
            list.push_back(r);
        }
        // Replaces the whole list, so it has to run before Open for the first frame to find these
        // rows. A test that skips it starts with no list at all, which differs from an empty one.
        ConnectionManager::Instance()->NetPromoteCharDataList = std::move(list);
    }
    void Open() {
        m_Panel->gameObject()->SetActive(true);
        Frame();
    }
    // The names the two cards show ("-" for a hidden card).
    std::string Cards() const {
        // Two visible cards give "first,second"; with the first one hidden the result is
        // "-,second", so a position is never dropped. It reads each card's own active flag, not
        // that of its parents.
        std::string out;
        for (const auto& card : m_Panel->m_CardArray)
            out += (out.empty() ? "" : ",") + (card->gameObject()->activeSelf() ? card->m_CharName->text() : "-");
        return out;
    }
    static std::string Name(int32_t id) { return Char(id)->DisplayName(); }
    static CharInfo* Char(int32_t id) { return Inventory::mainInstance()->charInfoRes->getCharInfo(id); }
    // Registers the stage under the fixed demonstration id, so that a lookup by that id finds it;
    // the caller picks the type.
    StageInfo* DemoStage(StageType type) {
        auto* s = engine::GameObject::Create("Demo")->AddComponent<StageInfo>();
        s->stageId = GameConfig::DEMONSTRATION_STAGE_ID;
        s->stageType = type;
        Place(m_Stages->stageInfoArray, m_Stages->firstStageId, s->stageId, s);
        return s;
    }

    StageInfoRes* m_Stages = nullptr;
    PopupPanel* m_Popups = nullptr;
    UIPromoteCharPanel* m_Panel = nullptr;
    std::vector<int32_t> m_Detail;      // ids the detail event carried
    std::vector<std::string> m_Lines;   // walk reporter lines
};

TEST_F(PromotePanel, SteppingWrapsAroundTheListBothWays) {
    List({{1001, 0}, {1002, 0}, {1003, 0}});
    Open();
    const std::string a = Name(1001), b = Name(1002), c = Name(1003);
    EXPECT_EQ(Cards(), a + "," + b);
    struct Step {
        bool next;
        std::string cards;
    };
    // The first position goes 0, 1, 2, 0 on the three next steps and then 2, 1 on the two previous
    // ones. The second card is one further, modulo 3: at position 2 it shows position 0.
    const Step steps[] = {
        {true, b + "," + c}, {true, c + "," + a},   // next from the last position: the third and the first
        {true, a + "," + b}, {false, c + "," + a},  // previous from the first: the third and the first
        {false, b + "," + c},
    };
    for (const Step& s : steps) {
        s.next ? m_Panel->NextCharInfo() : m_Panel->PrevCharInfo();
        EXPECT_EQ(Cards(), s.cards);
        // The model has to follow the first card on every step, not just on opening.
        EXPECT_EQ(m_Panel->m_ModelLoader->m_TargetInfo(), m_Panel->GetTargetCharInfo(0));
    }
    m_Panel->ShowCharDetail();
    // The last step left 1002 first, so the event carries that id rather than the one the panel
    // opened with.
    EXPECT_EQ(m_Detail, (std::vector<int32_t>{1002}));
}

TEST_F(PromotePanel, ThePriceButtonAndHintFollowTheFirstCharacter) {
    Char(1001)->crystalUnlockCost = 120;
    Char(1002)->crystalUnlockCost = 0;
    List({{1001, 16}, {1002, 0}});
    Open();
    EXPECT_EQ(m_Panel->m_CrystalCost->text(), "120");
    EXPECT_TRUE(m_Panel->m_CrystalBuyButton->activeSelf());
    EXPECT_TRUE(m_Panel->m_HintsIcon->gameObject()->activeSelf());
    EXPECT_EQ(m_Panel->m_HintsIcon->texture()->width(), 16);
    m_Panel->NextCharInfo();
    EXPECT_FALSE(m_Panel->m_CrystalBuyButton->activeSelf());
    EXPECT_FALSE(m_Panel->m_HintsIcon->gameObject()->activeSelf());  // no picture: hidden
    // With 500 goldcoin at hand, the zero price is what stops the purchase, not a lack of money.
    m_Inv->goldcoin = 500;
    m_Panel->CrystalUnlock();  // cost 0: not for sale
    EXPECT_EQ(m_Inv->goldcoin, 500);
    EXPECT_EQ(m_Inv->getCharAttrib(1002), nullptr);
    // One line comes from opening and one from the step; the refused unlock adds none. The leading
    // 2 is the length of the list.
    EXPECT_EQ(m_Lines, (std::vector<std::string>{"promote: 2 first=1001 cost=120 hint=on",
                                                 "promote: 2 first=1002 cost=0 hint=off"}));
}

TEST_F(PromotePanel, UnlockingTakesThePriceAndAnOwnedCharacterGetsItsShards) {
    Char(1001)->crystalUnlockCost = 100;
    List({{1001, 0}});
    Open();
    struct Case {
        const char* what;
        int32_t goldcoin;
        bool owned;
        int32_t goldAfter;
        bool popup;
        int32_t shardsAfter;
    };
    // The price is 100. 99 is one short and changes nothing, 150 leaves 50, and the owned case
    // pays the same price but gets 20 shards and a popup instead of the character.
    const Case cases[] = {
        {"goldcoin short", 99, false, 99, false, 0},
        {"a new character", 150, false, 50, false, 0},
        {"an owned character", 150, true, 50, true, 5 + 15},  // the shards of its initial rarity 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one inventory, so ownership and shards left by the case before are
        // removed first. Without this the character bought in the second case would still be
        // owned.
        if (auto owned = m_Inv->getCharAttrib(1001)) m_Inv->removeCharAttrib(owned);
        if (const int32_t have = m_Inv->getItemQtyX(m_Shard->itemId)) m_Inv->removeInvItemQty(m_Shard, have);
        if (c.owned) m_Inv->addCharAttrib(Char(1001), -1, -1, 1, false);
        // Closes a popup that an earlier case may have left open, so the display check below
        // speaks for this case alone.
        m_Popups->GetConfirmPanel()->Hide();
        m_Inv->goldcoin = c.goldcoin;
        m_Panel->CrystalUnlock();
        EXPECT_EQ(m_Inv->goldcoin, c.goldAfter);
        // The character must be there if it was owned before or if goldcoin was spent: 99 to 99
        // unowned gives false, 150 to 50 gives true.
        EXPECT_EQ(m_Inv->getCharAttrib(1001) != nullptr, c.owned || c.goldAfter != c.goldcoin);
        EXPECT_EQ(m_Inv->getItemQtyX(m_Shard->itemId), c.shardsAfter);
        ConfirmPanel* confirm = m_Popups->GetConfirmPanel();
        ASSERT_EQ(confirm->IsDisplay(), c.popup);
        if (c.popup) EXPECT_TRUE(confirm->m_HasResources);  // the reward form, not a message
    }
}

TEST_F(PromotePanel, TheTryBattleUsesAStrongCopyWhateverThePlayerOwns) {
    Char(1002)->defaultWeaponInfo = Item(4501, InvItemClass::EQUIP);
    List({{1002, 0}, {1001, 0}});
    // The owned character gets level 40 and other values than the copy's 20, 3 and 3, so a try
    // battle that borrowed it would fail the checks below.
    auto owned = m_Inv->addCharAttrib(Char(1002), 5, 5, 40, false);
    Open();
    m_Panel->GoTryUse();  // no demonstration stage
    EXPECT_TRUE(m_Inv->battleDemonstrationCharArray.empty());
    StageInfo* stage = DemoStage(StageType::CharacterDemonstration);
    m_Panel->GoTryUse();
    ASSERT_EQ(m_Inv->battleDemonstrationCharArray.size(), 1u);
    const auto& demo = m_Inv->battleDemonstrationCharArray.front();
    EXPECT_NE(demo, owned);
    EXPECT_EQ(demo->charInfo.Get(), Char(1002));
    EXPECT_EQ(demo->level, 20);
    EXPECT_EQ(demo->charRare, 3);
    EXPECT_EQ(demo->charQuality, 3);
    ASSERT_NE(demo->defaultWeaponData, nullptr);
    EXPECT_EQ(demo->defaultWeaponData->modLevel, 50);
    EXPECT_EQ(m_Inv->battleStageInfo.Get(), stage);
    // The copy must be a separate object: giving it level 20 may not lower the player's own
    // character.
    EXPECT_EQ(owned->level, 40);
}

TEST_F(PromotePanel, WithoutAListTheButtonsDoNothing) {
    // Stage, price and goldcoin would all allow the buttons to act, so the lack of a row is the
    // one thing that holds them back.
    DemoStage(StageType::CharacterDemonstration);
    Char(1001)->crystalUnlockCost = 10;
    m_Inv->goldcoin = 100;
    // No list has to come first, because the emplace of the second pass is not undone.
    for (bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "an empty list" : "no list");
        if (empty) ConnectionManager::Instance()->NetPromoteCharDataList.emplace();
        Open();
        // A stale position past the end must not be used as an index into a list without rows.
        m_Panel->m_CharArrayIndex = 3;
        EXPECT_EQ(m_Panel->m_MaxIndex(), 0);
        EXPECT_EQ(m_Panel->GetTargetCharInfo(1), nullptr);
        EXPECT_EQ(m_Panel->m_TargetPromoteData(), nullptr);
        m_Panel->NextCharInfo();
        m_Panel->ShowCharDetail();
        m_Panel->GoTryUse();
        m_Panel->CrystalUnlock();
        EXPECT_TRUE(m_Detail.empty());
        EXPECT_TRUE(m_Inv->battleDemonstrationCharArray.empty());
        EXPECT_EQ(m_Inv->goldcoin, 100);
        EXPECT_TRUE(m_Lines.empty());
    }
}

TEST_F(PromotePanel, AnIdWithoutDefinitionHidesItsCardAndLeavesTheButtonsIdle) {
    DemoStage(StageType::CharacterDemonstration);
    m_Inv->goldcoin = 100;
    List({{9999, 0}, {1001, 0}});
    // The capture has to exist before Open, since showing the first row is what looks up the
    // unknown id.
    engine::LogCapture log;
    Open();
    EXPECT_EQ(Cards(), "-," + Name(1001));
    EXPECT_EQ(m_Panel->m_ModelLoader->m_TargetInfo(), nullptr);
    EXPECT_FALSE(m_Panel->m_CrystalBuyButton->activeSelf());
    // These presses come before the step back, while the row without a definition is still first.
    m_Panel->ShowCharDetail();
    m_Panel->GoTryUse();
    m_Panel->CrystalUnlock();
    // One step back from position 0 of two rows wraps to position 1, so 1001 comes first and the
    // unknown id moves to the second card.
    m_Panel->PrevCharInfo();
    EXPECT_EQ(Cards(), Name(1001) + ",-");
    EXPECT_TRUE(m_Detail.empty());
    EXPECT_TRUE(m_Inv->battleDemonstrationCharArray.empty());
    EXPECT_EQ(m_Inv->goldcoin, 100);
    // The id is looked up by several calls and on both cards, yet the warning may be logged just
    // once.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "9999"), 1);
    EXPECT_EQ(m_Lines.front(), "promote: 2 first=9999 cost=0 hint=off");
}

}  // namespace
}  // namespace progression_test
