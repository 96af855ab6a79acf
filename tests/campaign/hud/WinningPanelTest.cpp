// The win screen: the count-up through the king levels on the frame time,
// the unlock text at levels 10 and 20, the stars lit after their waits,
// the reward eggs, and the stage types that end elsewhere.
#include <cmath>

#include "campaign/hud/UIWinningPanel.h"
#include "engine/core/time/Time.h"
#include "foundation/text/TextResLang.h"
#include "profile/records/RewardItemRec.h"
#include "profile/records/StageProgress.h"
#include "shop/widgets/DrawEggEffectSlot.h"
#include "tests/campaign/hud/PanelFixture.h"
#include "ui/widgets/UIInvItemSlot.h"

namespace campaign_test {
namespace {

StageStarInfo Star(StarTypeEnum type, int32_t para = 0) {
    StageStarInfo star;
    star.starType = type;
    star.para = para;
    return star;
}

// What the panel shows in one frame after the win event.
struct Snapshot {
    float at = 0;            // game seconds since the win event
    std::string level;       // level text
    std::string exp;         // experience text
    float fill = 0;          // bar
    bool next = false;       // continue button shown
    bool unlock = false;     // unlock text shown
    float unlockX = 0;       // its anchored x
    bool stars[3] = {};      // the big stars shown
};

class WinningPanel : public PanelFixture {
protected:
    // A running battle of two members in a stage of the type, the king at
    // the level and experience, the stage worth `reward` experience.
    BattleLogicController* Battle(int level, int exp, int reward, StageType type = StageType::Normal) {
        Own(m_Striker, "101");
        Own(m_Tinker, "102");
        Party("101", "102");
        m_Stage = Stage(type);
        m_Stage->rewardExp = reward;
        m_Stage->rewardCash = 300;
        m_Inv->kingLevel = level;
        m_Inv->exp = exp;
        BattleLogicController* d = StartBattle();
        EXPECT_NE(d, nullptr);
        return d;
    }
    // The panel as the scene holds it, created now and started in the next frame.
    UIWinningPanel* Panel() {
        engine::GameObject* root = Rect("WinningPanel", Canvas(), {0, 0}, {1000, 700});
        auto* p = root->AddComponent<UIWinningPanel>();
        p->m_ExpGain = Text("ExpGain", root);
        p->m_LevelText = Text("Level", root);
        p->m_CashGain = Text("CashGain", root);
        p->m_ExpText = Text("Exp", root);
        p->m_ExpBar = Rect("ExpBar", root)->AddComponent<engine::Image>();
        p->m_RewardItemGroup = Rect("Rewards", root)->transform();
        engine::GameObject* item = Rect("ItemTemplate", root);
        item->transform()->SetLocalScale(engine::Vector3(0.8f, 0.8f, 1));
        item->SetActive(false);
        p->m_ItemTemplate = item->AddComponent<UIInvItemSlot>();
        engine::GameObject* egg = Rect("EggTemplate", root);
        egg->SetActive(false);
        p->m_DrawEggTemplate = egg->AddComponent<DrawEggEffectSlot>();
        p->m_NextBtn = Rect("Next", root);
        p->m_StarDetailGroup = Rect("StarDetail", root);
        p->m_StarGroup = Rect("Stars", root);
        p->m_EmptyStar = engine::Sprite::Create(nullptr, {0, 0, 1, 1}, {0.5f, 0.5f});
        p->m_NormalStar = engine::Sprite::Create(nullptr, {0, 0, 2, 2}, {0.5f, 0.5f});
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            p->m_QuestGroup.push_back({Rect("QuestStar" + n, root)->AddComponent<engine::Image>(), Text("Quest" + n, root)});
            p->m_StageQuestStar.push_back(Rect("BigStar" + n, root)->AddComponent<engine::Image>());
            p->m_StageQuestStarGroup.push_back(Rect("QuestLine" + n, root));
        }
        p->m_LevelUpUnlockText = Rect("Unlock", root, {0, 120}, {400, 40})->AddComponent<engine::UIText>();
        Frames(1);
        EXPECT_FALSE(root->activeSelf());  // hidden until the win
        return p;
    }
    // Wins, then records every frame from the win event until the
    // continue button shows (or 30 s).
    std::vector<Snapshot> WinAndWatch(BattleLogicController* d, UIWinningPanel* p) {
        d->OnLastEnemyDie(nullptr, true);
        for (int i = 0; i < 500 && !p->gameObject()->activeSelf(); ++i) Frames(1);
        EXPECT_TRUE(p->gameObject()->activeSelf());
        const float t0 = engine::Time::time();
        std::vector<Snapshot> out;
        while (engine::Time::time() - t0 < 30) {
            Frames(1);
            Snapshot s;
            s.at = engine::Time::time() - t0;
            s.level = p->m_LevelText->text();
            s.exp = p->m_ExpText->text();
            s.fill = p->m_ExpBar->fillAmount();
            s.next = p->m_NextBtn->activeSelf();
            s.unlock = p->m_LevelUpUnlockText->gameObject()->activeSelf();
            s.unlockX = static_cast<engine::RectTransform*>(p->m_LevelUpUnlockText->transform())->anchoredPosition().x;
            for (int i = 0; i < 3; ++i) s.stars[i] = p->m_StageQuestStar[size_t(i)]->gameObject()->activeSelf();
            out.push_back(s);
            if (s.next) break;
        }
        return out;
    }
    // The level texts in the order shown, each once.
    static std::vector<std::string> Levels(const std::vector<Snapshot>& shots) {
        std::vector<std::string> out;
        for (const Snapshot& s : shots)
            if (out.empty() || out.back() != s.level) out.push_back(s.level);
        return out;
    }
    // When the experience text first showed `exp` (-1: never).
    static float FirstAt(const std::vector<Snapshot>& shots, const std::string& exp) {
        for (const Snapshot& s : shots)
            if (s.exp == exp) return s.at;
        return -1;
    }
    static int Need(int level) { return CharAttrib::GetLevelUpRequireExp(level); }

    StageInfo* m_Stage = nullptr;
};

TEST_F(WinningPanel, TheCountUpClimbsOneLevelAFrameAndSlidesInTheUnlockTextAtTenAndTwenty) {
    struct Case {
        int from;
        int to;
        int unlockText;  // UIText index; 0: none
    };
    const Case cases[] = {{9, 10, 155}, {9, 11, 155}, {19, 20, 156}, {9, 25, 155}, {10, 20, 156}, {12, 14, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        Fresh();
        Modules();
        int reward = 40;  // beyond the last level's start
        for (int l = c.from; l < c.to; ++l) reward += Need(l);
        BattleLogicController* d = Battle(c.from, 0, reward);
        ASSERT_NE(d, nullptr);
        UIWinningPanel* p = Panel();
        EXPECT_EQ(p->m_LevelText->text(), std::to_string(c.from));
        EXPECT_EQ(p->m_ExpText->text(), "0/" + std::to_string(Need(c.from)));
        const std::vector<Snapshot> shots = WinAndWatch(d, p);
        ASSERT_FALSE(shots.empty());
        ASSERT_TRUE(shots.back().next);
        EXPECT_EQ(p->m_ExpGain->text(), std::to_string(reward));
        EXPECT_EQ(p->m_CashGain->text(), "300");
        std::vector<std::string> expected;
        for (int l = c.from; l <= c.to; ++l) expected.push_back(std::to_string(l));
        EXPECT_EQ(Levels(shots), expected);
        EXPECT_EQ(shots.back().exp, "40/" + std::to_string(Need(c.to)));
        EXPECT_EQ(m_Inv->kingLevel, c.to);  // the profile agrees
        // Half the amount a second: the count-up takes 2 s after the 1 s wait.
        EXPECT_NEAR(FirstAt(shots, shots.back().exp), 3.0f, 0.05f);
        if (c.unlockText == 0) {
            EXPECT_FALSE(shots.back().unlock);
            continue;
        }
        EXPECT_EQ(p->m_LevelUpUnlockText->text(), TextResLang::get(TextResGroupEnum::UIText, c.unlockText));
        // It comes in from the right and rests exactly where it was laid out
        // before the continue button shows.
        const auto slid = std::find_if(shots.begin(), shots.end(), [](const Snapshot& s) { return s.unlock; });
        ASSERT_NE(slid, shots.end());
        EXPECT_GT(slid->unlockX, 500.0f);
        EXPECT_FALSE(slid->next);
        EXPECT_EQ(shots.back().unlockX, 0.0f);
        EXPECT_GT(shots.back().at - slid->at, 0.5f);
    }
}

TEST_F(WinningPanel, OnePointCountsUpForASecondAndTheTablesEndEndsOnAFullBar) {
    {
        SCOPED_TRACE("one point");
        BattleLogicController* d = Battle(5, 10, 1);
        ASSERT_NE(d, nullptr);
        UIWinningPanel* p = Panel();
        const std::vector<Snapshot> shots = WinAndWatch(d, p);
        const std::string need = std::to_string(Need(5));
        EXPECT_NEAR(FirstAt(shots, "11/" + need), 2.0f, 0.05f);  // 1 s wait, then 1 point a second
        EXPECT_EQ(Levels(shots), std::vector<std::string>{"5"});
        EXPECT_NEAR(shots.back().fill, 11.0f / Need(5), 1e-4f);
    }
    {
        SCOPED_TRACE("the table's end");
        Fresh();
        Modules();
        const int last = static_cast<int>(CharAttrib::expTable->size()) - 1;
        BattleLogicController* d = Battle(last - 1, 0, Need(last - 1) + Need(last) * 3);
        ASSERT_NE(d, nullptr);
        UIWinningPanel* p = Panel();
        const std::vector<Snapshot> shots = WinAndWatch(d, p);
        ASSERT_TRUE(shots.back().next);
        EXPECT_EQ(Levels(shots), (std::vector<std::string>{std::to_string(last - 1), std::to_string(last)}));
        EXPECT_EQ(shots.back().fill, 1.0f);
        EXPECT_EQ(shots.back().exp, std::to_string(Need(last)) + "/" + std::to_string(Need(last)));
        for (const Snapshot& s : shots) EXPECT_TRUE(std::isfinite(s.fill));
    }
    {
        // Level 0 needs nothing (the table's placeholder): a full bar, no
        // division by zero, and the count-up moves on to level 1.
        SCOPED_TRACE("level 0");
        Fresh();
        Modules();
        BattleLogicController* d = Battle(0, 0, 10);
        ASSERT_NE(d, nullptr);
        m_Inv->kingLevel = 0;  // the win screen reads the profile as the battle started
        UIWinningPanel* p = Panel();
        EXPECT_EQ(p->m_ExpBar->fillAmount(), 1.0f);
        const std::vector<Snapshot> shots = WinAndWatch(d, p);
        ASSERT_TRUE(shots.back().next);
        for (const Snapshot& s : shots) EXPECT_TRUE(std::isfinite(s.fill) && s.fill >= 0 && s.fill <= 1);
        EXPECT_EQ(Levels(shots).back(), "1");
    }
}

TEST_F(WinningPanel, ANewlyEarnedStarLightsAfterItsWaitAndTheOthersPassWithout) {
    struct Case {
        const char* name;
        bool before[3];  // earned by an earlier win
        float wait;      // from the count-up's end to the continue button
    };
    const Case cases[] = {
        {"second star newly earned", {true, false, false}, 0.3f},
        {"nothing new", {true, true, false}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Modules();
        BattleLogicController* d = Battle(5, 0, 10);
        ASSERT_NE(d, nullptr);
        // Finish, all alive, a party of one: this battle earns the first two.
        m_Stage->stageStarArray = {Star(StarTypeEnum::STAGE_FINISH), Star(StarTypeEnum::ALL_UNIT_ALIVE),
                                   Star(StarTypeEnum::PARTY_SIZE_LE, 1)};
        m_Inv->updateStageProgress(m_Stage->stageId, true, true, 0, 0, 0, c.before[0], c.before[1], c.before[2], false);
        UIWinningPanel* p = Panel();
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(p->m_StageQuestStar[i]->gameObject()->activeSelf(), c.before[i]) << i;
            EXPECT_EQ(p->m_QuestGroup[i].m_QuestDesc->text(), m_Stage->stageStarArray[i].DisplayName());
        }
        const std::vector<Snapshot> shots = WinAndWatch(d, p);
        ASSERT_TRUE(shots.back().next);
        for (const Snapshot& s : shots) {
            EXPECT_TRUE(s.stars[0]);
            EXPECT_FALSE(s.stars[2]);
        }
        EXPECT_TRUE(shots.back().stars[1]);
        const float counted = FirstAt(shots, shots.back().exp);
        EXPECT_NEAR(shots.back().at - counted, c.wait, 0.03f);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(p->m_QuestGroup[i].m_StarImage->sprite(), i < 2 ? p->m_NormalStar.Get() : p->m_EmptyStar.Get()) << i;
    }
}

TEST_F(WinningPanel, EachRewardOpensInAnEggHalfASecondAfterTheOneBefore) {
    BattleLogicController* d = Battle(5, 0, 10);
    ASSERT_NE(d, nullptr);
    auto chestItem = std::make_shared<RewardItemRec>();
    chestItem->resourceType = QuantityResourceEnum::CASH;
    chestItem->qtyMin = chestItem->qtyMax = 7;
    chestItem->probability = 1;
    m_Stage->rewardRandomItems = {chestItem};
    for (int i = 0; i < 2; ++i) d->OnChestDie(nullptr);
    UIWinningPanel* p = Panel();
    d->OnLastEnemyDie(nullptr, true);
    for (int i = 0; i < 500 && !p->gameObject()->activeSelf(); ++i) Frames(1);
    engine::Transform* group = p->m_RewardItemGroup.Get();
    ASSERT_EQ(group->childCount(), 2u);
    std::vector<DrawEggEffectSlot*> eggs;
    for (size_t i = 0; i < 2; ++i) {
        auto* egg = group->GetChild(i)->gameObject()->GetComponent<DrawEggEffectSlot>();
        ASSERT_NE(egg, nullptr);
        EXPECT_TRUE(egg->gameObject()->activeSelf());
        ASSERT_TRUE(egg->m_InvItem);
        EXPECT_NE(egg->m_InvItem.Get(), p->m_ItemTemplate.Get());
        EXPECT_EQ(egg->m_InvItem->transform()->parent(), egg->transform());
        EXPECT_EQ(egg->m_InvItem->transform()->localScale(), engine::Vector3(0.8f, 0.8f, 1));
        EXPECT_FALSE(egg->m_InvItem->gameObject()->activeSelf());
        EXPECT_TRUE(egg->m_InvItem->m_Data);  // filled from the entry
        eggs.push_back(egg);
    }
    const float t0 = engine::Time::time();
    float shownAt[2] = {-1, -1};
    for (int i = 0; i < 1000 && !p->m_NextBtn->activeSelf(); ++i) {
        Frames(1);
        for (size_t e = 0; e < 2; ++e)
            if (shownAt[e] < 0 && eggs[e]->m_InvItem->gameObject()->activeSelf()) shownAt[e] = engine::Time::time() - t0;
    }
    for (DrawEggEffectSlot* egg : eggs) EXPECT_EQ(egg->mode(), UIWinningPanel::EGG_PREPARE_MODE);  // the short opening
    ASSERT_GT(shownAt[0], 0.0f);
    EXPECT_NEAR(shownAt[1] - shownAt[0], UIWinningPanel::EGG_WAIT_SECONDS, 0.03f);
    EXPECT_TRUE(p->m_NextBtn->activeSelf());
}

TEST_F(WinningPanel, StagesThatEndOnTheirOwnPanelsLeaveItHiddenAndOthersHideTheStars) {
    for (StageType type : {StageType::FriendChallenge, StageType::BossChallenge}) {
        const bool own = type == StageType::FriendChallenge;
        SCOPED_TRACE(own ? "friend challenge" : "boss challenge");
        Fresh();
        Modules();
        BattleLogicController* d = Battle(5, 0, 10, type);
        ASSERT_NE(d, nullptr);
        m_Stage->stageStarArray = {Star(StarTypeEnum::STAGE_FINISH)};
        UIWinningPanel* p = Panel();
        EXPECT_FALSE(p->m_StarGroup->activeSelf());
        EXPECT_FALSE(p->m_StarDetailGroup->activeSelf());
        Win(d);
        EXPECT_EQ(p->gameObject()->activeSelf(), !own);
    }
}

}  // namespace
}  // namespace campaign_test
