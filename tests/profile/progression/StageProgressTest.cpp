// Stage records, battle results, both requirement checks, the next stage,
// challenge stage ids, the party's power and quick-play resets.
#include <gtest/gtest.h>

#include "profile/records/ChapterProgress.h"
#include "profile/records/StageProgress.h"
#include "tests/profile/inventory/InventoryFixture.h"

namespace profile_test {
namespace {

// Fixture with its own stage and chapter tables. Tests fill them with Stage() and then ask the
// profile about requirements and results.
class StageProgressTest : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        // The callback hangs both tables on the profile's game object while it is being made;
        // Stage() and the chapter test dereference them without a check.
        m_Inv = MakeProfile([](Inventory& inv) {
            inv.stageInfoRes = inv.gameObject()->AddComponent<StageInfoRes>();
            inv.chapterInfoRes = inv.gameObject()->AddComponent<ChapterInfoRes>();
        });
        Frame();
        m_Inv->stageProgressArray.clear();
        // The base for level requirements: a stage asking for 11 is just out of reach.
        m_Inv->kingLevel = 10;
    }
    // Places a new stage in the table at the position for its id. The table holds the same pointer
    // that is returned, so a test can set requirements after this call and the profile sees them.
    StageInfo* Stage(int32_t id, StageType type = StageType::Normal, int32_t hardMode = 0) {
        auto* s = engine::GameObject::Create("Stage" + std::to_string(id))->AddComponent<StageInfo>();
        s->stageId = id;
        s->stageType = type;
        s->hardMode = hardMode;
        Place(m_Inv->stageInfoRes->stageInfoArray, m_Inv->stageInfoRes->firstStageId, id, s);
        return s;
    }
    // A win with clear time 10, no knockouts or chain, no stage quests and no quick play.
    void Win(int32_t id) { m_Inv->updateStageProgress(id, true, true, 10, 0, 0, false, false, false, false); }
};

TEST_F(StageProgressTest, ResultsAreRecordedInOrderAndMarkTheProfile) {
    // The ids come out of order on purpose: the records must end up sorted by stage id, not by
    // time of arrival.
    for (int32_t id : {640, 605, 620}) {
        // Reset on each pass; otherwise the first result would leave the flag set for the others.
        m_Inv->IsDirty(false);
        m_Inv->updateStageProgress(id, true, false, 0, 4, 2, true, false, false, false);
        EXPECT_TRUE(m_Inv->IsDirty()) << id;  // a result is saved state
    }
    ASSERT_EQ(m_Inv->stageProgressArray.size(), 3u);
    EXPECT_EQ(m_Inv->stageProgressArray[0]->stageId, 605);
    EXPECT_EQ(m_Inv->stageProgressArray[2]->stageId, 640);

    const auto p = m_Inv->getStageProcess(605);
    EXPECT_EQ(p->playCount, 1);  // a loss: plays and bests only
    EXPECT_EQ(p->winCount, 0);
    EXPECT_EQ(p->bestKoCount, 4);
    // The loss was reported with the first quest met, yet quests are credited only for a win.
    EXPECT_FALSE(p->stageQuest1);
    // Read after the three losses, so the difference counts just the two wins below.
    const int32_t wins = m_Inv->battleWinCount;
    m_Inv->updateStageProgress(605, true, true, 35, 1, 9, true, false, false, true);
    m_Inv->updateStageProgress(605, true, true, 20, 0, 0, false, true, false, false);
    EXPECT_EQ(m_Inv->battleWinCount, wins + 2);
    // The larger value is the better one: 35 followed by 20 leaves 35.
    EXPECT_EQ(p->bestClearTime, 35);
    EXPECT_EQ(p->winCount, 2);
    // The 4 comes from the loss and beats the wins' 1 and 0, so bests are kept whatever the
    // outcome.
    EXPECT_EQ(p->bestKoCount, 4);
    EXPECT_EQ(p->bestChainCount, 9);
    EXPECT_EQ(p->quickPlayCount, 1);
    // Quests add up over several wins: the first win brought quest 1, the second quest 2, and
    // neither is lost again.
    EXPECT_TRUE(p->stageQuest1 && p->stageQuest2 && !p->stageQuest3);
    EXPECT_TRUE(m_Inv->isStageCleared(605));
    EXPECT_FALSE(m_Inv->isStageCleared(620));
    EXPECT_EQ(m_Inv->getStageProcess(606), nullptr);
}

// The check answers 1 for a pass and a negative code for the reason of refusal: -2 player level,
// -3 rank, -4 required stage not won, -5 one-time stage already won, -6 normal mode of the chapter
// unfinished.
TEST_F(StageProgressTest, RequirementCodes) {
    StageInfo* first = Stage(601);
    StageInfo* second = Stage(602);
    second->reqStageId = 601;
    StageInfo* level = Stage(603);
    level->reqKingLevel = 11;
    StageInfo* fame = Stage(604);
    fame->reqRank = 1;
    StageInfo* once = Stage(605);
    once->oneTimeStage = true;
    EXPECT_EQ(m_Inv->isStageRequirementPass(first), 1);
    EXPECT_EQ(m_Inv->isStageRequirementPass(second), -4);
    EXPECT_EQ(m_Inv->isStageRequirementPass(level), -2);
    EXPECT_EQ(m_Inv->isStageRequirementPass(fame), -3);
    Win(601);
    Win(605);
    EXPECT_EQ(m_Inv->isStageRequirementPass(second), 1);
    EXPECT_EQ(m_Inv->isStageRequirementPass(once), -5);
    // The quick-play check has its own numbering: the same one-time stage gives -6 here and -5
    // above, so codes of the two checks must not be mixed.
    EXPECT_EQ(m_Inv->isStageRequirementPassQuickPlay(once), -6);

    // A hard stage needs the whole normal mode of its chapter.
    auto* chapter = engine::GameObject::Create("Chapter")->AddComponent<ChapterInfo>();
    chapter->chapterId = 401;
    ChapterInfo::ChapterModeGroup normal;
    normal.stageInfoArray = {first, second};
    chapter->stageModeArray.push_back(normal);
    Place(m_Inv->chapterInfoRes->chapterInfoArray, m_Inv->chapterInfoRes->firstChapterId, 401, chapter);
    StageInfo* hard = Stage(610, StageType::Normal, 1);
    hard->reqChapterId = 401;
    // Stage 601 is already won, so the required stage is satisfied and the -6 comes from 602, the
    // chapter's other normal stage.
    hard->reqStageId = 601;
    EXPECT_EQ(m_Inv->isStageRequirementPass(hard), -6);
    Win(602);
    EXPECT_EQ(m_Inv->isStageRequirementPass(hard), 1);
}

// chapterStageNumber counts from 1 while the list of challenge ids counts from 0. Difficulty 3
// therefore looks for its predecessor at index 1, and difficulty 1 has none to wait for.
TEST_F(StageProgressTest, BossChallengeNeedsThePreviousDifficultyWon) {
    StageInfo* d1 = Stage(620, StageType::BossChallenge);
    d1->chapterStageNumber = 1;
    StageInfo* d3 = Stage(622, StageType::BossChallenge);
    d3->chapterStageNumber = 3;
    EXPECT_EQ(m_Inv->isStageRequirementPass(d1), 1);
    m_Inv->SetNormalBossChallengeStageId(0, 620);
    EXPECT_EQ(m_Inv->isStageRequirementPass(d3), -4);  // index 1 not there
    m_Inv->SetNormalBossChallengeStageId(1, 621);
    Stage(621, StageType::BossChallenge)->chapterStageNumber = 2;
    // The id and the definition now exist, but the stage has no win yet, so the code is unchanged.
    EXPECT_EQ(m_Inv->isStageRequirementPass(d3), -4);
    Win(621);
    EXPECT_EQ(m_Inv->isStageRequirementPass(d3), 1);
    // The number of the current difficulty is also the index of the next one: 1 leads to entry 1,
    // stage 621.
    EXPECT_EQ(m_Inv->getNextStageEnabled(d1, false), m_Inv->stageInfoRes->getStage(621));
    EXPECT_EQ(m_Inv->getNextStageEnabled(d3, false), nullptr);  // index 3 past the end
}

TEST_F(StageProgressTest, HardConstellationComparesThePowerWithTheStageAsked) {
    // No battle stage is set: a stage button asks about its own stage.
    ASSERT_EQ(m_Inv->battleStageInfo.Get(), nullptr);
    StageInfo* easy = Stage(650, StageType::StarChallenge, 1);
    // A recommendation of 0 is met by any party, while one billion is out of reach for this one.
    // The two stages thus give opposite answers whatever the party's exact power is.
    easy->starStageRecommandBattlePoint = 0;
    StageInfo* tough = Stage(651, StageType::StarChallenge, 1);
    tough->starStageRecommandBattlePoint = 1'000'000'000;
    StageInfo* normal = Stage(652, StageType::StarChallenge, 0);
    normal->starStageRecommandBattlePoint = 1'000'000'000;
    m_Inv->battleStageInfo = easy;  // the battle stage does not decide for another stage
    EXPECT_EQ(m_Inv->isStageRequirementPass(tough), -7);
    m_Inv->battleStageInfo = tough;
    EXPECT_EQ(m_Inv->isStageRequirementPass(easy), 1);
    m_Inv->battleStageInfo = nullptr;
    EXPECT_EQ(m_Inv->isStageRequirementPass(tough), -7);
    EXPECT_EQ(m_Inv->isStageRequirementPass(normal), 1);  // normal mode: no power check
    // At three plays the stage is refused with -8, even in normal mode where power does not
    // matter.
    m_Inv->starChallengePlayCount = 3;
    EXPECT_EQ(m_Inv->isStageRequirementPass(normal), -8);
}

// A stage waits until its required stage has used up its quick plays: 601 allows 2, so 602 opens
// after the second. Its own limit of 1 is then spent by one play.
TEST_F(StageProgressTest, QuickPlayCodes) {
    StageInfo* req = Stage(601);
    req->reqQuickPlayLimit = 2;
    StageInfo* s = Stage(602);
    s->reqStageId = 601;
    s->reqQuickPlayLimit = 1;
    EXPECT_EQ(m_Inv->isStageRequirementPassQuickPlay(s), -4);
    // The last argument marks a quick play. It is counted although the result is not a win.
    m_Inv->updateStageProgress(601, false, false, 0, 0, 0, false, false, false, true);
    EXPECT_EQ(m_Inv->isStageRequirementPassQuickPlay(s), -4);  // 1 of 2
    m_Inv->updateStageProgress(601, false, false, 0, 0, 0, false, false, false, true);
    EXPECT_EQ(m_Inv->isStageRequirementPassQuickPlay(s), 1);
    m_Inv->updateStageProgress(602, false, false, 0, 0, 0, false, false, false, true);
    EXPECT_EQ(m_Inv->isStageRequirementPassQuickPlay(s), -5);
}

TEST_F(StageProgressTest, NextStageIsTheLastInTheTableThatNamesIt) {
    StageInfo* from = Stage(601);
    // Both 602 and 603 name 601 as required; the later one in the table is returned, and the
    // hard-mode stage 604 is passed over.
    Stage(602)->reqStageId = 601;
    Stage(603)->reqStageId = 601;
    Stage(604, StageType::Normal, 1)->reqStageId = 601;  // other mode
    EXPECT_EQ(m_Inv->getNextStageEnabled(from, false)->stageId, 603);
    m_Inv->stageInfoRes->getStage(603)->reqKingLevel = 99;
    EXPECT_EQ(m_Inv->getNextStageEnabled(from), nullptr);  // checked and refused
    EXPECT_EQ(m_Inv->getNextStageEnabled(nullptr), nullptr);
}

TEST_F(StageProgressTest, ChallengeIdsGrowMarkTheProfileAndRefuseNegativeIndices) {
    m_Inv->starChallengeStageId.clear();
    m_Inv->IsDirty(false);
    EXPECT_TRUE(m_Inv->SetConstellationStageId(4, 615));
    EXPECT_TRUE(m_Inv->IsDirty());
    // Writing index 4 of an empty list fills the gap with zeros, so later indices keep their
    // meaning.
    EXPECT_EQ(m_Inv->starChallengeStageId, (std::vector<int32_t>{0, 0, 0, 0, 615}));
    EXPECT_EQ(m_Inv->GetConstellationStageId(4), 615);
    EXPECT_EQ(m_Inv->GetConstellationStageId(7), -1);
    EXPECT_EQ(m_Inv->GetConstellationStageId(-1), -1);
    // Cleared again to show that refused writes neither grow the list nor mark the profile for
    // saving.
    m_Inv->IsDirty(false);
    EXPECT_FALSE(m_Inv->SetConstellationStageId(-1, 615));
    EXPECT_FALSE(m_Inv->SetNormalBossChallengeStageId(-3, 620));
    EXPECT_FALSE(m_Inv->SetTimedBossChallengeStageId(-1, 630));
    EXPECT_FALSE(m_Inv->IsDirty());
    EXPECT_EQ(m_Inv->starChallengeStageId.size(), 5u);
    EXPECT_TRUE(m_Inv->SetTimedBossChallengeStageId(0, 630));
    // Having an id is not enough: the stage info comes from the stage table, which has no 630
    // until the next line.
    EXPECT_EQ(m_Inv->GetTimedBossChallengeStageInfo(0), nullptr);  // no definition
    Stage(630, StageType::TimedBossChallenge);
    EXPECT_EQ(m_Inv->GetTimedBossChallengeStageInfo(0)->stageId, 630);
    EXPECT_EQ(m_Inv->GetNormalBossChallengeStageInfo(-1), nullptr);
}

// Stages belong together through chapterNameId. Codes: -4 when no stage has a record, -3 while one
// is still waiting, 1 when the reset is possible.
TEST_F(StageProgressTest, QuickPlayResetWaitsForEveryStageOfTheChapter) {
    for (int32_t id : {601, 602, 603}) Stage(id)->chapterNameId = 7;
    EXPECT_EQ(m_Inv->resetStageQuickPlayCount(7, false), -4);  // nothing recorded
    m_Inv->updateStageProgress(601, false, false, 0, 0, 0, false, false, false, true);
    m_Inv->updateStageProgress(602, false, false, 0, 0, 0, false, false, false, true);
    // One waiting stage blocks the whole chapter, so 601 keeps its count although it has no wait
    // of its own.
    m_Inv->getStageProcess(602)->syncResetStageAvailableTime(3600);
    EXPECT_EQ(m_Inv->resetStageQuickPlayCount(7, false), -3);
    EXPECT_EQ(m_Inv->getStageProcess(601)->quickPlayCount, 1);
    EXPECT_EQ(m_Inv->nextResetStageAvailableTime(7), engine::TimeSpan::FromSeconds(3600));
    m_Inv->syncResetStageAvailableTime(7, 0);
    EXPECT_EQ(m_Inv->resetStageQuickPlayCount(7, true), 1);
    EXPECT_EQ(m_Inv->getStageProcess(601)->quickPlayCount, 1);  // test mode changes nothing
    EXPECT_EQ(m_Inv->resetStageQuickPlayCount(7, false), 1);
    EXPECT_EQ(m_Inv->getStageProcess(601)->quickPlayCount, 0);
    // A real reset starts a new wait of seven days.
    EXPECT_EQ(m_Inv->nextResetStageAvailableTime(7), engine::TimeSpan::FromDays(7));
}

}  // namespace
}  // namespace profile_test
