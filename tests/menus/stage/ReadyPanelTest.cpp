// The stage ready panel: rewards (VIP, duplicates, the token slot), quest
// rows, the boss model of the latest refresh, and the start's silent
// refusal without a leader.

#include "StageFixture.h"

#include "engine/android/AndroidJava.h"
#include "engine/core/time/DateTime.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/services/ConnectionManager.h"
#include "profile/shop/TokenEventDetailData.h"
#include "profile/shop/TokenEventItemData.h"

namespace menus_test {
namespace {

// Opens the stage ready panel on stages built in code and checks what it draws and what its start
// does. Open puts the stage into the profile and then activates the panel, which takes its stage
// from there. Reward, Item and TokenEvent prepare the input, while Shown turns a drawn slot into
// text that can be compared. The token event lives in the ConnectionManager singleton and the
// battle stage in the profile, so tests that loop over cases set both anew and destroy the panel
// after each one.
class ReadyPanel : public StageFixture {
public:
    // The panel opened on `stage` as the battle stage.
    UIStageReadyPanel* Open(StageInfo* stage, int rows = 3) {
        // The qualifier is needed: inside this class a plain ReadyPanel names the class itself,
        // which hides the fixture's method.
        UIStageReadyPanel* panel = StageFixture::ReadyPanel(rows);
        // This has to come before the activation, since opening the panel already draws the battle
        // stage.
        m_Inv->battleStageInfo = engine::Ref<StageInfo>(stage);
        panel->gameObject()->SetActive(true);
        return panel;
    }
    static std::shared_ptr<RewardItemRec> Reward(QuantityResourceEnum type, InvItemInfo* item = nullptr) {
        auto r = std::make_shared<RewardItemRec>();
        r->resourceType = type;
        r->itemInfo = engine::Ref<InvItemInfo>(item);
        // Equal bounds fix the quantity at 1. Item rewards are made with type NONE and an item,
        // counted ones with a type and no item.
        r->qtyMin = r->qtyMax = 1;
        return r;
    }
    InvItemInfo* Item(int id) {
        auto* item = engine::GameObject::Create("Item" + std::to_string(id), m_Tables->transform())->AddComponent<InvItemInfo>();
        item->itemId = id;
        return item;
    }
    // Gives the resource type, followed by the id for items only, such as "item 5" or "cash". A
    // slot without data or type gives "?", which matches no expected entry.
    static std::string Shown(UIInvItemSlot* slot) {
        const ResourceData* d = slot->m_Data.get();
        if (!d || !d->ResourceType) return "?";
        return *d->ResourceType + (d->IsType("item") ? " " + std::to_string(d->ItemOrCharInfoId) : "");
    }
    static void TokenEvent(bool running) {
        ConnectionManager* connection = ConnectionManager::Instance();
        // Both parts are cleared first because the singleton keeps them between cases. A running
        // event then needs an end time still ahead, here 600 seconds from now, and a list that is
        // not empty.
        connection->TokenEventDetail.reset();
        connection->TokenEventDataList.reset();
        if (!running) return;
        connection->TokenEventDetail = std::make_shared<TokenEventDetailData>();
        connection->TokenEventDetail->EndTime = engine::DateTime::Now().AddSeconds(600);
        connection->TokenEventDataList.emplace();
        connection->TokenEventDataList->push_back(std::make_shared<TokenEventItemData>());
    }
};

TEST_F(ReadyPanel, VipDoublesTheRewardsInYellowWithItsNote) {
    StageInfo* stage = Stage(601, 1, 1);
    stage->rewardExp = 120;
    stage->rewardCash = 300;
    struct Case {
        int vip;
        const char* exp;
        const char* cash;
        engine::Color colour;
    };
    for (const Case& c : {Case{0, "120", "300", engine::Color(1, 1, 1, 1)}, Case{1, "240", "600", engine::Color(1, 1, 0, 1)}}) {
        SCOPED_TRACE("VIP " + std::to_string(c.vip));
        m_Inv->vipLevelSave = c.vip;
        // The expiry lies 30 days ahead in both cases, so only the level differs: level 0 keeps
        // 120 and 300 in white, level 1 shows 240 and 600 in yellow.
        m_Inv->vipLevelAvailableTime = engine::DateTime::Today().AddDays(30);
        UIStageReadyPanel* panel = Open(stage);
        EXPECT_EQ(panel->m_RewardExp->text(), c.exp);
        EXPECT_EQ(panel->m_RewardCash->text(), c.cash);
        EXPECT_EQ(panel->m_RewardExp->color(), c.colour);
        EXPECT_EQ(panel->m_RewardCash->color(), c.colour);
        EXPECT_EQ(panel->m_VIPHints->activeSelf(), c.vip > 0);
        engine::Object::Destroy(panel->gameObject());
        Step();
    }
}

TEST_F(ReadyPanel, RewardsShowOneSlotPerItemOrCountedResourceAfterTheTokenOfARunningEvent) {
    InvItemInfo* ruby = Item(5);
    InvItemInfo* stone = Item(9);
    struct Case {
        const char* name;
        StageType type;
        bool token;
        std::vector<std::string> slots;
    };
    const Case cases[] = {
        {"normal stage", StageType::Normal, true, {"item 5", "cash", "item 9"}},
        {"boss challenge, no event", StageType::BossChallenge, false, {"item 5", "cash", "item 9"}},
        {"boss challenge, event", StageType::BossChallenge, true, {"token", "item 5", "cash", "item 9"}},
        {"timed boss challenge, event", StageType::TimedBossChallenge, true, {"token", "item 5", "cash", "item 9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StageInfo* stage = Stage(601, 1, 1);
        stage->stageType = c.type;
        // Seven entries give three slots: the second ruby and the second cash are duplicates, gold
        // coins get no slot and the null entry is skipped. The rest keep the order of first
        // appearance: item 5, cash, item 9.
        stage->rewardRandomItems = {Reward(QuantityResourceEnum::NONE, ruby), Reward(QuantityResourceEnum::NONE, ruby),
                                    Reward(QuantityResourceEnum::CASH), Reward(QuantityResourceEnum::GOLDCOIN),
                                    nullptr, Reward(QuantityResourceEnum::NONE, stone),
                                    Reward(QuantityResourceEnum::CASH)};
        TokenEvent(c.token);
        UIStageReadyPanel* panel = Open(stage);
        // A save of the profile redraws the rewards: the old slots go first.
        m_Inv->dirtyUpdateEvent.Invoke();
        Step();
        std::vector<std::string> shown;
        for (UIInvItemSlot* slot : Slots(panel)) shown.push_back(Shown(slot));
        // If the redraw added to the old slots, the list would hold every entry twice. The normal
        // stage has a running event too, yet shows no token, because that slot also needs a boss
        // challenge.
        EXPECT_EQ(shown, c.slots);
        engine::Object::Destroy(panel->gameObject());
        Step();
    }
}

TEST_F(ReadyPanel, QuestRowsShowTheConditionsAndTheStarsMet) {
    // The stage has two conditions and the record meets the first, so row 0 gets the full star,
    // row 1 the empty one with its text, and row 2 is hidden.
    StageInfo* stage = Stage(601, 1, 1, 0, 2);
    Record(601, 1, 1);
    UIStageReadyPanel* panel = Open(stage);
    EXPECT_TRUE(panel->m_NeedResume());
    EXPECT_TRUE(panel->m_PassedIndicator->activeSelf());
    const auto& rows = panel->m_QuestGroup;
    EXPECT_EQ(rows[0].m_StarImage->sprite(), m_FullSprite);
    EXPECT_EQ(rows[1].m_StarImage->sprite(), m_EmptySprite);
    EXPECT_TRUE(rows[1].m_QuestDesc->gameObject()->activeSelf());
    EXPECT_EQ(rows[1].m_QuestDesc->text(), stage->stageStarArray[1].DisplayName());
    EXPECT_FALSE(rows[2].m_StarImage->gameObject()->activeSelf());
    EXPECT_FALSE(rows[2].m_QuestDesc->gameObject()->activeSelf());
    panel->OnClosePressed();
    EXPECT_FALSE(panel->m_NeedResume());
}

TEST_F(ReadyPanel, FewerThanThreeQuestRowsSkipTheRestWithOneErrorNamingThePanel) {
    StageInfo* stage = Stage(601, 1, 1, 0, 3);
    Record(601, 0, 3);
    engine::LogCapture log;
    UIStageReadyPanel* panel = Open(stage, 2);
    // Opening has already filled the rows once, so this second pass checks that the error is not
    // logged again.
    panel->RefreshDetails();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "ReadyPanel"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "m_QuestGroup"), 1);
    EXPECT_EQ(panel->m_QuestGroup[1].m_StarImage->sprite(), m_FullSprite);
}

TEST_F(ReadyPanel, TwoQuickRefreshesEndWithOneBossModelOfTheLatest) {
    CharInfo* warden = Warden();
    ASSERT_NE(warden, nullptr);
    StageInfo* first = Stage(601, 1, 1);
    StageInfo* second = Stage(602, 1, 2);
    for (StageInfo* s : {first, second}) s->bossModelInfo = engine::Ref<CharInfo>(warden);
    // Both stages use the same boss, so the scale is what tells which refresh the surviving model
    // belongs to.
    second->modelScale = 0.5f;
    UIStageReadyPanel* panel = Open(first);
    panel->m_PlayerUnitTemplate = engine::Ref<Unit>(RobotBody());
    ASSERT_TRUE(panel->m_PlayerUnitTemplate);
    panel->RefreshDetails();  // the first routine with the body set
    // No frame passes between the two refreshes, so the second one starts while the first may
    // still be building its model.
    m_Inv->battleStageInfo = engine::Ref<StageInfo>(second);
    panel->RefreshDetails();
    auto models = [&] { return panel->m_BossModelBase->gameObject()->GetComponentsInChildren<Unit>(true); };
    ASSERT_GE(FramesUntil([&] { return panel->m_BossUnitTransform && panel->m_BossUnitTransform->activeSelf(); }), 0);
    // The extra frames give a late model from the first refresh time to appear before the models
    // are counted.
    Step(3);
    ASSERT_EQ(models().size(), 1u);
    engine::GameObject* model = panel->m_BossUnitTransform.Get();
    EXPECT_EQ(models()[0]->gameObject(), model);
    EXPECT_FLOAT_EQ(model->transform()->localScale().x, 0.5f);
    // The height is subtracted as defined, without the 0.5 scale, so a taller boss is placed
    // lower.
    EXPECT_FLOAT_EQ(model->transform()->localPosition().y, UIStageReadyPanel::BossModelTop - warden->bodyHeight);
    EXPECT_EQ(model->layer(), panel->gameObject()->layer());
    EXPECT_NE(panel->m_BossName->text().find(warden->DisplayName()), std::string::npos);
    ASSERT_TRUE(panel->m_BossCharAttrib);
    EXPECT_TRUE(panel->m_bossCharAttribLoadRes);
    // Closing the panel takes the model away and keeps the record.
    panel->gameObject()->SetActive(false);
    Step();
    EXPECT_TRUE(models().empty());
    EXPECT_TRUE(panel->m_BossCharAttrib);
}

TEST_F(ReadyPanel, AStartWithoutAPartyLeaderIsRefusedSilently) {
    UIStageReadyPanel* panel = Open(Stage(601, 1, 1));
    // A marker value: a start that went through could overwrite it, so finding it unchanged at the
    // end shows the refusal came first.
    m_Inv->battleEndLevelName = std::string("Elsewhere");
    // Taken as a baseline, because the bridge may already have recorded calls. An equal count
    // afterwards means the refusal made no call to Android.
    const size_t calls = engine::AndroidBridge::Calls().size();
    const std::string scene = engine::SceneManager::GetActiveScene().name();
    panel->StartStage();
    // Two frames pass so that a scene change requested by the start would have time to show.
    Step(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), scene);
    EXPECT_EQ(engine::AndroidBridge::Calls().size(), calls);
    EXPECT_EQ(m_Inv->battleEndLevelName, std::string("Elsewhere"));
}

}  // namespace
}  // namespace menus_test
