// The chapter star box: totals and thresholds, claims and the taken
// rewards, the mode without stages (its bar at 1), and the egg's sounds.

#include "StageFixture.h"

#include "campaign/config/GameConfigManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/time/Time.h"
#include "shop/widgets/DrawEggEffectSlot.h"

namespace menus_test {
namespace {

// Checks the chapter star box from the outside: stored stars go in, and the label, bar, button and
// cash come out. A star box test builds chapter 401 and its records first, then has the box read
// them through SetInfo, and presses GetReward to claim. A claim pays the current reward, stores it
// in the chapter's process record and moves the box on to the next one, so the checks after it
// depend on those before it. The last two tests follow the claim into the reward panel and its
// egg, where time matters and frames are stepped by hand.
class StarReward : public StageFixture {
public:
    // A chapter of `stages` stages with three conditions each, star rewards
    // of 100, 200 and 300 cash in normal mode, and `stars` quests met,
    // three a stage from the first.
    ChapterInfo* ChapterWithStars(int stages, int stars) {
        ChapterInfo* c = Chapter(401, 1);
        std::vector<StageInfo*> list;
        for (int i = 0; i < stages; ++i) list.push_back(Stage(601 + i, 1, i + 1));
        Group(c, 0, list, 100);
        // Deals the stars out in threes until none are left: 14 become 3, 3, 3, 3 and 2 for stages
        // 601 to 605. Nothing stops the loop at the last stage, so keep `stars` at or below three
        // times `stages`.
        for (int i = 0; stars > 0; ++i, stars -= 3) Record(601 + i, 1, std::min(3, stars));
        return c;
    }
    UIStageStarReward* Box(int hardMode = 0) {
        UIStageStarReward* box = StarBox();
        // ChapterWithStars fills mode 0 only, so with hardMode 1 the same chapter gives a mode
        // without stages.
        box->SetInfo(401, hardMode);
        return box;
    }
    static std::string Count(UIStageStarReward* b) { return b->m_ChapterRewardNextStarCount->text(); }
    static bool Claimable(UIStageStarReward* b) { return b->m_ChapterRewardGetBtn->interactable(); }
};

TEST_F(StarReward, ThirtyStarsDueAtTenTwentyAndThirtyShowTheFirstRewardNotTaken) {
    ChapterWithStars(10, 14);
    UIStageStarReward* box = Box();
    // The count is capped at the threshold: 14 stars against 10 read 10/10, not 14/10.
    EXPECT_EQ(Count(box), "10/10");
    EXPECT_TRUE(Claimable(box));
    EXPECT_TRUE(box->m_ChapterRewardGetBtnFX->activeSelf());
    EXPECT_EQ(box->m_RewardIndex, 0);
    EXPECT_EQ(box->m_ChapterRewardCrystalCount->text(), "100");
    EXPECT_FLOAT_EQ(box->m_ChapterRewardProgressBar->fillAmount(), 1.0f);

    const int cash = m_Inv->cash;
    box->GetReward();
    EXPECT_EQ(m_Inv->cash, cash + 100);
    // The process record appears with the first successful claim; a claim that finds no reward
    // leaves it absent.
    ASSERT_TRUE(m_Inv->getChapterProcess(401));
    EXPECT_EQ(Count(box), "14/20");
    EXPECT_FALSE(Claimable(box));
    EXPECT_FALSE(box->m_ChapterRewardGetBtnFX->activeSelf());
    EXPECT_EQ(box->m_RewardIndex, 1);
    EXPECT_EQ(box->m_ChapterRewardCrystalCount->text(), "200");
    // The bar measures from zero, not from the threshold already passed: 14 of 20, not 4 of 10.
    EXPECT_FLOAT_EQ(box->m_ChapterRewardProgressBar->fillAmount(), 14.0f / 20.0f);
    // A second press while the button is off grants nothing.
    box->GetReward();
    EXPECT_EQ(m_Inv->cash, cash + 100);
}

TEST_F(StarReward, AllRewardsTakenHideTheRow) {
    // Three stages make 9 stars in total, so the thresholds are 3, 6 and 9 and all are reached at
    // once. Each claim must bring up the next reward by itself, as nothing reloads the box in
    // between.
    ChapterWithStars(3, 9);
    UIStageStarReward* box = Box();
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(Claimable(box)) << "reward " << k;
        box->GetReward();
    }
    // An index of -1 stands for no reward left.
    EXPECT_EQ(box->m_RewardIndex, -1);
    EXPECT_FALSE(box->m_ChapterRewardBase->activeSelf());
}

TEST_F(StarReward, AStageWithFiveConditionsAddsFiveToTheTotalAndAtMostThreeStars) {
    ChapterInfo* c = Chapter(401, 1);
    // The last argument is the number of conditions. The stage with one still counts as three,
    // which gives 5 + 3; the thirds of 8 are rounded down, 2.67 to 2 and 5.33 to 5.
    Group(c, 0, {Stage(601, 1, 1, 0, 5), Stage(602, 1, 2, 0, 1)}, 100);
    Record(601, 1, 3);
    UIStageStarReward* box = Box();
    // Total 5 + 3 = 8: thresholds 2, 5, 8; three stars pass the first.
    EXPECT_EQ(Count(box), "2/2");
    box->GetReward();
    EXPECT_EQ(Count(box), "3/5");
    EXPECT_FLOAT_EQ(box->m_ChapterRewardProgressBar->fillAmount(), 3.0f / 5.0f);
}

// A mode without stages has every threshold 0: the first reward counts as
// reached (the bar full, not 0 / 0), and claiming it finds no reward record
// and changes nothing.
TEST_F(StarReward, AModeWithoutStagesShowsAFullBarAndItsClaimChangesNothing) {
    ChapterWithStars(3, 4);
    UIStageStarReward* box = Box(1);
    const float fill = box->m_ChapterRewardProgressBar->fillAmount();
    // Only a NaN differs from itself, so this names a 0 / 0 before the comparison with 1.
    EXPECT_FALSE(fill != fill) << "the bar's fill is not a number";
    EXPECT_FLOAT_EQ(fill, 1.0f);
    EXPECT_EQ(Count(box), "0/0");
    EXPECT_TRUE(Claimable(box));
    EXPECT_EQ(box->m_RewardIndex, 0);
    const int cash = m_Inv->cash;
    box->GetReward();
    EXPECT_EQ(m_Inv->cash, cash);
    EXPECT_FALSE(m_Inv->getChapterProcess(401));
    EXPECT_TRUE(Claimable(box));
}

TEST_F(StarReward, AClaimOpensTheEggWithItsStartSoundAndTheBreakOneSecondsLater) {
    // Three stars reach the first threshold of 3 and no more, which leaves the second reward for
    // the silent claim at the end.
    ChapterWithStars(3, 3);
    UIStageStarReward* box = Box();
    engine::GameObject* panelGo = Rect("RewardPanel", nullptr);
    // Hidden at first, so that finding it active later proves the claim opened it.
    panelGo->SetActive(false);
    auto* panel = panelGo->AddComponent<UIStageChapterRewardPanel>();
    engine::GameObject* eggGo = Rect("Egg", panelGo);
    auto* egg = eggGo->AddComponent<DrawEggEffectSlot>();
    engine::GameObject* prizeTemplate = Rect("Prize", eggGo);
    // The template stays inactive; the claim must put a copy of it in the egg's slot and fill
    // that.
    prizeTemplate->SetActive(false);
    egg->m_InvItem = engine::Ref<UIInvItemSlot>(prizeTemplate->AddComponent<UIInvItemSlot>());
    egg->m_RareMarker = engine::Ref<engine::GameObject>(Rect("Rare", eggGo));
    panel->m_EggSlot = engine::Ref<DrawEggEffectSlot>(egg);
    // The test owns both clips, so they have to outlive every step in which the panel may play
    // them.
    auto start = std::make_unique<engine::AudioClip>();
    start->SetName("EggStart");
    auto crack = std::make_unique<engine::AudioClip>();
    crack->SetName("EggBreak");
    panel->m_EggStartSound = engine::Ref<engine::AudioClip>(start.get());
    panel->m_EggBreakSound = engine::Ref<engine::AudioClip>(crack.get());
    box->m_EvilRewardPanel = engine::Ref<UIStageChapterRewardPanel>(panel);

    engine::AudioRecorder::Clear();
    const float t0 = engine::Time::time();
    box->GetReward();
    EXPECT_TRUE(panelGo->activeSelf());
    EXPECT_FALSE(egg->m_RareMarker->activeSelf());
    ASSERT_TRUE(panel->m_RewardItemSlot);
    EXPECT_NE(panel->m_RewardItemSlot->gameObject(), prizeTemplate);
    EXPECT_EQ(egg->m_InvItem.Get(), panel->m_RewardItemSlot.Get());
    ASSERT_TRUE(panel->m_RewardItemSlot->m_Data);
    EXPECT_EQ(*panel->m_RewardItemSlot->m_Data->ResourceType, "cash");
    EXPECT_EQ(panel->m_RewardItemSlot->m_Data->Qty, 100);
    EXPECT_FALSE(panel->m_RewardItemSlot->gameObject()->activeSelf());
    for (int i = 0; i < 90; ++i) Step();  // 1.5 s

    std::vector<engine::AudioRecord> shots;
    for (const engine::AudioRecord& r : engine::AudioRecorder::records())
        if (r.oneShot()) shots.push_back(r);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].clip, "EggStart");
    EXPECT_NEAR(shots[0].time - t0, 0.0f, 1e-4f);
    EXPECT_EQ(shots[1].clip, "EggBreak");
    // The delay can only be noticed on a frame, so the sound may come up to one frame of 1/60 s
    // late.
    EXPECT_NEAR(shots[1].time - t0, UIStageChapterRewardPanel::BreakSoundDelay, 1.0f / 60.0f + 1e-4f);
    EXPECT_TRUE(panel->m_RewardItemSlot->gameObject()->activeSelf());

    // With effect sounds off the egg opens in silence.
    engine::AudioRecorder::Clear();
    GameConfigManager::I()->TurnOffSFX();
    // Three more stars make 6, the second threshold, and the reload lets the box see them.
    Record(602, 1, 3);
    box->ReloadDisplay();
    // Without this check a dead button would also give silence, and the test would pass for
    // nothing.
    ASSERT_TRUE(Claimable(box));
    box->GetReward();
    for (int i = 0; i < 90; ++i) Step();
    for (const engine::AudioRecord& r : engine::AudioRecorder::records()) EXPECT_FALSE(r.oneShot()) << r.clip;
}

}  // namespace
}  // namespace menus_test

namespace menus_test {
namespace {

// The egg alone: the rare marker by ball type, and the prize held back
// for the long opening's 1.2 s or any other opening's 0.3 s.
TEST_F(StarReward, TheEggShowsItsPrizeAfterItsOpening) {
    struct Case {
        int mode;
        int ball;
        float reveal;
    };
    for (const Case c : {Case{DrawEggEffectSlot::LongOpenMode, 0, 1.2f}, Case{DrawEggEffectSlot::ShortOpenMode, 2, 0.3f},
                         Case{0, 1, 0.3f}}) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        engine::GameObject* eggGo = Rect("Egg", nullptr);
        auto* egg = eggGo->AddComponent<DrawEggEffectSlot>();
        engine::GameObject* prize = Rect("Prize", eggGo);
        // The prize object itself sits in the slot here, not a copy, so its own active state shows
        // the reveal.
        egg->m_InvItem = engine::Ref<UIInvItemSlot>(prize->AddComponent<UIInvItemSlot>());
        egg->m_RareMarker = engine::Ref<engine::GameObject>(Rect("Rare", eggGo));
        egg->SetBallType(c.ball);
        EXPECT_EQ(egg->m_RareMarker->activeSelf(), c.ball > 0);
        // Prepare sets the opening and hides the prize; the wait runs from Animate.
        egg->Prepare(c.mode);
        EXPECT_FALSE(prize->activeSelf());
        egg->Animate();
        const float t0 = engine::Time::time();
        // A negative result means the prize did not appear within 200 frames, far beyond the
        // longest opening.
        ASSERT_GE(FramesUntil([&] { return prize->activeSelf(); }, 200), 0);
        EXPECT_NEAR(engine::Time::time() - t0, c.reveal, 1.0f / 60.0f + 1e-4f);
        engine::Object::Destroy(eggGo);
        // Lets the destruction take effect before the next case builds another egg.
        Step();
    }
}

}  // namespace
}  // namespace menus_test
