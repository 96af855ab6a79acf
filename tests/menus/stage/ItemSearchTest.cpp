// The item search screen built in code on tables built in code: the go
// target among dropping stages, one button per dropping stage, the
// lucky-draw source over the stage source, items without sources or
// definitions, the count after a grant, and where the go button leads.

#include "StageFixture.h"

#include <optional>

#include "menus/stage/UIInvItemSearchPanel.h"
#include "profile/services/ConnectionManager.h"
#include "profile/shop/LuckyDrawDetailData.h"
#include "profile/shop/LuckyDrawItemData.h"

namespace menus_test {
namespace {

class ItemSearch : public StageFixture {
public:
    void SetUp() override {
        StageFixture::SetUp();
        m_Screen = Screen();
    }

    // An item definition at its id (from 4001) in the profile's table.
    InvItemInfo* Item(int id) {
        engine::GameObject* go = engine::GameObject::Create("Item" + std::to_string(id), m_Tables->transform());
        auto* info = go->AddComponent<InvItemInfo>();
        info->itemId = id;
        info->itemClass = InvItemClass::MATERIAL;
        info->maxQty = 999;
        InvItemInfoRes* items = m_Inv->invItemInfoRes.Get();
        const size_t at = size_t(id - items->firstInfoId);
        if (items->itemInfoArray.size() <= at) items->itemInfoArray.resize(at + 1);
        items->itemInfoArray[at] = engine::Ref<InvItemInfo>(info);
        return info;
    }
    // A stage of `type` whose random rewards are `items` in order; a locked
    // one needs a king level out of reach (each is the first of its series,
    // which a boss challenge needs to be playable without records).
    StageInfo* Dropping(int id, StageType type, const std::vector<InvItemInfo*>& items, bool playable = true) {
        StageInfo* s = Stage(id, 1, 1);
        s->stageType = type;
        if (!playable) s->reqKingLevel = 99;
        for (InvItemInfo* item : items) {
            auto r = std::make_shared<RewardItemRec>();
            r->itemInfo = engine::Ref<InvItemInfo>(item);
            r->qtyMin = r->qtyMax = 1;
            r->probability = 1;
            s->rewardRandomItems.push_back(r);
        }
        return s;
    }
    // A menu button counting its presses.
    engine::Button* MenuButton(const std::string& name, int* presses) {
        auto* b = RectWith<engine::Button>(name, nullptr);
        b->onClick().AddListener([presses] { ++*presses; });
        return b;
    }

    // The screen with every part, inactive; its button template is that of
    // a page template (inactive, outside the screen).
    UIInvItemSearchPanel* Screen() {
        engine::GameObject* go = Rect("ItemSearchPanel", nullptr);
        go->SetActive(false);
        auto* p = go->AddComponent<UIInvItemSearchPanel>();
        p->m_ItemName = engine::Ref<engine::UIText>(RectWith<engine::UIText>("Name", go));
        p->m_ItemCount = engine::Ref<engine::UIText>(RectWith<engine::UIText>("Count", go));
        p->m_DropStageParent = engine::Ref<engine::GameObject>(Rect("Drops", go));
        p->m_BtnTemplate = PageTemplate(1)->m_StageBtnTemplate;
        p->m_NotImplementedGroup = engine::Ref<engine::GameObject>(Rect("NotImplemented", go));
        p->m_LuckyDrawGroup = engine::Ref<engine::GameObject>(Rect("LuckyDraw", go));
        p->m_LadderGroup = engine::Ref<engine::GameObject>(Rect("Ladder", go));
        p->m_FriendChallengeGroup = engine::Ref<engine::GameObject>(Rect("Friend", go));
        p->m_GachaUnlockGroup = engine::Ref<engine::GameObject>(Rect("Gacha", go));
        p->m_ShopUnlockGroup = engine::Ref<engine::GameObject>(Rect("Shop", go));
        p->m_StageGroup = engine::Ref<engine::GameObject>(Rect("StageGroup", go));
        p->m_BossChallengeBtn = engine::Ref<engine::Button>(MenuButton("BossMenuButton", &m_BossPresses));
        p->m_StageInfoBtn = engine::Ref<engine::Button>(MenuButton("StageMenuButton", &m_StagePresses));
        return p;
    }
    // The live stage buttons below the screen's stage parent, in order.
    std::vector<UIStageBtn*> Buttons() const {
        return m_Screen->m_DropStageParent->GetComponentsInChildren<UIStageBtn>(true);
    }
    std::vector<int> ButtonStages() const {
        std::vector<int> ids;
        for (UIStageBtn* b : Buttons()) ids.push_back(b->stageInfo() ? b->stageInfo()->stageId : 0);
        return ids;
    }
    int TargetId() const { return m_Screen->m_TargetStage ? m_Screen->m_TargetStage->stageId : 0; }
    // Opens the screen on the item, as the caller does.
    void Search(int itemId, int amount) {
        m_Screen->SetItemInfo(itemId, amount);
        m_Screen->gameObject()->SetActive(true);
    }
    // The server's lucky-draw tables: prize groups of items and the
    // settings rows' groups.
    static void LuckyDraw(const std::map<int, std::vector<int>>& groups, const std::vector<int>& rows) {
        ConnectionManager* c = ConnectionManager::Instance();
        std::map<int32_t, std::vector<std::shared_ptr<LuckyDrawItemData>>> table;
        for (const auto& [group, items] : groups)
            for (int item : items) {
                auto prize = std::make_shared<LuckyDrawItemData>();
                prize->ResourceType = std::string("item");
                prize->ItemOrCharInfoId = item;
                prize->Qty = 1;
                prize->GroupId = group;
                table[group].push_back(prize);
            }
        c->LuckyDrawDataList = std::move(table);
        std::vector<std::shared_ptr<LuckyDrawDetailData>> detail;
        for (int group : rows) {
            auto row = std::make_shared<LuckyDrawDetailData>();
            row->ItemGroupId = group;
            detail.push_back(row);
        }
        c->LuckyDrawDetail = std::move(detail);
    }

    UIInvItemSearchPanel* m_Screen = nullptr;
    int m_BossPresses = 0;
    int m_StagePresses = 0;
};

TEST_F(ItemSearch, TheGoTargetIsTheLastPlayableNormalStageElseChallengeElseTheFirstDropping) {
    struct Case {
        const char* name;
        std::vector<StageType> types;  // stages 602, 603, ... in table order
        std::vector<bool> playable;
        int target;
    };
    using T = StageType;
    const Case cases[] = {
        {"two normal, only the first playable", {T::Normal, T::Normal}, {true, false}, 602},
        {"two normal, both playable", {T::Normal, T::Normal}, {true, true}, 603},
        {"one locked normal", {T::Normal}, {false}, 602},
        {"locked normals", {T::Normal, T::Normal}, {false, false}, 602},
        {"boss challenges only", {T::BossChallenge, T::TimedBossChallenge}, {true, true}, 603},
        {"a playable challenge over a locked normal", {T::Normal, T::BossChallenge}, {false, true}, 603},
        {"a playable normal over a later playable challenge", {T::Normal, T::TimedBossChallenge}, {true, true}, 602},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Stages->stageInfoArray.clear();
        InvItemInfo* item = Item(4001);
        InvItemInfo* other = Item(4002);
        Dropping(601, T::Normal, {other});  // drops something else
        std::vector<int> dropping;
        for (size_t i = 0; i < c.types.size(); ++i) {
            Dropping(602 + int(i), c.types[i], {other, item}, c.playable[i]);
            dropping.push_back(602 + int(i));
        }
        Search(4001, 5);
        EXPECT_EQ(ButtonStages(), dropping);
        for (UIStageBtn* b : Buttons()) {
            EXPECT_TRUE(b->miniMode());
            EXPECT_TRUE(b->gameObject()->activeSelf());
        }
        EXPECT_EQ(TargetId(), c.target);
        EXPECT_TRUE(m_Screen->m_StageGroup->activeSelf());
        EXPECT_FALSE(m_Screen->m_LuckyDrawGroup->activeSelf());
        m_Screen->gameObject()->SetActive(false);
        Step();
    }
}

TEST_F(ItemSearch, AStageListingTheItemTwiceGetsOneButtonAndOtherKindsOfStageNone) {
    InvItemInfo* item = Item(4001);
    Dropping(601, StageType::Normal, {item, item});
    Dropping(602, StageType::FriendChallenge, {item});
    Dropping(603, StageType::StarChallenge, {item});
    Dropping(604, StageType::CharacterDemonstration, {item});
    Search(4001, 1);
    EXPECT_EQ(ButtonStages(), std::vector<int>{601});
    EXPECT_EQ(TargetId(), 601);
}

// A template placed below the stage parent is not one of the buttons a
// reset destroys: every later refresh still copies it.
TEST_F(ItemSearch, AButtonTemplateKeptBelowTheStageParentOutlivesEveryRefresh) {
    InvItemInfo* item = Item(4001);
    Dropping(601, StageType::Normal, {item});
    UIStageBtn* templ = m_Screen->m_BtnTemplate.Get();
    templ->transform()->SetParent(m_Screen->m_DropStageParent->transform());
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE("search " + std::to_string(pass + 1));
        Search(4001, 1);
        Step();
        ASSERT_TRUE(m_Screen->m_BtnTemplate);
        std::vector<int> copies;
        for (UIStageBtn* b : Buttons())
            if (b != templ) copies.push_back(b->stageInfo() ? b->stageInfo()->stageId : 0);
        EXPECT_EQ(copies, std::vector<int>{601});
        m_Screen->gameObject()->SetActive(false);
    }
}

TEST_F(ItemSearch, ALuckyDrawGroupOfferingTheItemShowsTheLuckyDrawSourceAndNoStageSource) {
    struct Case {
        const char* name;
        std::map<int, std::vector<int>> groups;
        std::vector<int> rows;
        bool lucky;
    };
    const Case cases[] = {
        {"the second row's group offers it", {{7, {4002}}, {8, {4002, 4001}}}, {7, 8}, true},
        {"a group no row names", {{7, {4002}}, {8, {4001}}}, {7}, false},
        {"a row whose group is not in the tables", {{7, {4002}}}, {7, 9}, false},
        {"no rows", {{8, {4001}}}, {}, false},
    };
    InvItemInfo* item = Item(4001);
    Item(4002);
    Dropping(601, StageType::Normal, {item});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LuckyDraw(c.groups, c.rows);
        Search(4001, 1);
        EXPECT_EQ(m_Screen->m_LuckyDrawGroup->activeSelf(), c.lucky);
        EXPECT_EQ(m_Screen->m_StageGroup->activeSelf(), !c.lucky);
        // The stages are still listed and the go target still set.
        EXPECT_EQ(ButtonStages(), std::vector<int>{601});
        EXPECT_EQ(TargetId(), 601);
        m_Screen->gameObject()->SetActive(false);
        Step();
    }
    // Without the server's tables the stage source shows.
    ConnectionManager::Instance()->LuckyDrawDataList.reset();
    Search(4001, 1);
    EXPECT_FALSE(m_Screen->m_LuckyDrawGroup->activeSelf());
    EXPECT_TRUE(m_Screen->m_StageGroup->activeSelf());
}

TEST_F(ItemSearch, ItemsWithoutADefinitionOrSourcesOrStageTableShowTheirResultsWithoutErrors) {
    InvItemInfo* item = Item(4001);
    InvItemInfo* retired = Item(4002);
    retired->gameObject()->SetActive(false);
    Dropping(601, StageType::Normal, {item, retired});
    engine::LogCapture log;

    // Outside the item table: nothing is drawn.
    Search(4100, 3);
    EXPECT_EQ(m_Screen->m_ItemName->text(), "");
    EXPECT_EQ(m_Screen->m_ItemCount->text(), "");
    EXPECT_TRUE(Buttons().empty());
    EXPECT_FALSE(m_Screen->m_NotImplementedGroup->activeSelf());
    EXPECT_FALSE(m_Screen->m_StageGroup->activeSelf());
    m_Screen->gameObject()->SetActive(false);

    // A definition whose object is inactive: only the not-implemented group.
    Search(4002, 3);
    EXPECT_TRUE(m_Screen->m_NotImplementedGroup->activeSelf());
    EXPECT_TRUE(Buttons().empty());
    EXPECT_FALSE(m_Screen->m_StageGroup->activeSelf());
    EXPECT_EQ(m_Screen->m_TargetStage.Get(), nullptr);
    m_Screen->gameObject()->SetActive(false);

    // No stage table: the name and count, no source.
    m_Inv->stageInfoRes = {};
    Search(4001, 3);
    EXPECT_EQ(m_Screen->m_ItemCount->text(), "0/3");
    EXPECT_FALSE(m_Screen->m_NotImplementedGroup->activeSelf());
    EXPECT_TRUE(Buttons().empty());
    EXPECT_FALSE(m_Screen->m_StageGroup->activeSelf());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(ItemSearch, AGrantOfTheSearchedItemUpdatesTheCountAtOnceAndRebuildsOnlyWhileEnabled) {
    InvItemInfo* item = Item(4001);
    InvItemInfo* other = Item(4002);
    Dropping(601, StageType::Normal, {item});
    Dropping(602, StageType::Normal, {item});
    Search(4001, 5);
    EXPECT_EQ(m_Screen->m_ItemCount->text(), "0/5");

    m_Inv->addInvItemQty(item, 2);
    EXPECT_EQ(m_Screen->m_ItemCount->text(), "2/5");
    EXPECT_EQ(ButtonStages(), (std::vector<int>{601, 602}));  // rebuilt, not added to

    // Another item's change leaves the buttons as they are.
    const std::vector<UIStageBtn*> before = Buttons();
    m_Inv->addInvItemQty(other, 1);
    EXPECT_EQ(Buttons(), before);

    // Disabled, the screen hears nothing; enabled again it rebuilds on the stored item.
    m_Screen->gameObject()->SetActive(false);
    m_Inv->addInvItemQty(item, 1);
    EXPECT_EQ(m_Screen->m_ItemCount->text(), "2/5");
    m_Screen->gameObject()->SetActive(true);
    EXPECT_EQ(m_Screen->m_ItemCount->text(), "3/5");
    EXPECT_EQ(m_Screen->m_SelectedItemInfoId, 4001);
    EXPECT_EQ(m_Screen->m_RequireAmount, 5);
    Step();
    EXPECT_EQ(ButtonStages(), (std::vector<int>{601, 602}));
}

TEST_F(ItemSearch, GoOpensTheStageScreenOnANormalStageAndTheBossChallengeScreenOnAChallenge) {
    InvItemInfo* item = Item(4001);
    Item(4002);
    UIStageReadyPanel* ready = ReadyPanel();
    engine::GameObject* stageGo = Rect("StageScreen", nullptr);
    stageGo->SetActive(false);
    auto* stageScreen = stageGo->AddComponent<UIStagePanel>();
    stageScreen->m_ChapterPanelParent = engine::Ref<engine::GameObject>(Rect("Pages", stageGo));
    stageScreen->m_StageReadyPanel = engine::Ref<UIStageReadyPanel>(ready);
    m_Screen->m_StagePanel = engine::Ref<UIStagePanel>(stageScreen);

    // Nothing to go to: nothing is pressed.
    Search(4002, 1);
    m_Screen->OnGoStagePressed();
    EXPECT_EQ(m_StagePresses + m_BossPresses, 0);
    m_Screen->gameObject()->SetActive(false);

    StageInfo* normal = Dropping(601, StageType::Normal, {item}, false);
    Search(4001, 1);
    m_Screen->OnGoStagePressed();
    EXPECT_EQ(m_StagePresses, 1);
    EXPECT_EQ(m_BossPresses, 0);
    EXPECT_EQ(m_Inv->battleStageInfo.Get(), normal);
    EXPECT_TRUE(ready->gameObject()->activeSelf());  // opened; its start refuses the locked stage
    m_Screen->gameObject()->SetActive(false);

    ready->gameObject()->SetActive(false);
    m_Inv->battleStageInfo = {};
    m_Stages->stageInfoArray.clear();
    Dropping(601, StageType::TimedBossChallenge, {item});
    Search(4001, 1);
    // Hidden menu buttons are pressed too: their handlers run.
    m_Screen->m_BossChallengeBtn->gameObject()->SetActive(false);
    m_Screen->OnGoStagePressed();
    EXPECT_EQ(m_BossPresses, 1);
    EXPECT_EQ(m_StagePresses, 1);
    EXPECT_EQ(m_Inv->battleStageInfo.Get(), nullptr);
    EXPECT_FALSE(ready->gameObject()->activeSelf());
}

}  // namespace
}  // namespace menus_test
