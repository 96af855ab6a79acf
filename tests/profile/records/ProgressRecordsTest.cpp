// Stage and chapter progress records: their save text and the reward flags.
#include <gtest/gtest.h>

#include "engine/core/app/Application.h"
#include "engine/core/time/Clock.h"
#include "foundation/savetext/SaveDeserializer.h"
#include "foundation/savetext/SaveSerializer.h"
#include "profile/records/ChapterProgress.h"
#include "profile/records/StageProgress.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;

TEST(ProgressRecords, AStageRecordWritesItsTwelveValues) {
    engine::Application app;
    StageProgress p;
    p.stageId = 603;
    p.playCount = 4;
    p.winCount = 3;
    p.bestClearTime = 95;
    p.bestKoCount = 40;
    p.bestChainCount = 12;
    p.quickPlayCount = 2;
    p.resetStageAvailableTime = DateTime(2000, 1, 2, DateTimeKind::Local);
    p.stageQuest1 = p.stageQuest3 = true;
    SaveSerializer w;
    w.writeClassObject(p);
    // The reset time is saved as seconds from the start of 2000, so 2 January gives one day,
    // 86400. Flags are written as 1 or 0, and the unset stageQuest2 as 0.
    EXPECT_EQ(w.ToString(), "{603,0,4,3,95,40,12,2,86400,1,0,1}");
    // Before 2000: a negative number of seconds, read back to the same second.
    p.resetStageAvailableTime = DateTime(1999, 12, 31, 23, 59, 59, DateTimeKind::Local);
    SaveSerializer w2;
    w2.writeClassObject(p);
    SaveDeserializer r(w2.ToString());
    const auto back = r.readClassObject(StageProgress::LoadSaveStringA);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->resetStageAvailableTime, p.resetStageAvailableTime);
    EXPECT_EQ(back->bestChainCount, 12);
    EXPECT_TRUE(back->stageQuest3);
    EXPECT_GT(StageProgress::CompareStageId(*back, StageProgress{}), 0);
    back->syncResetStageAvailableTime(0);
    // Passing 0 puts the reset at the current time. The comparison needs both clock reads to give
    // the same instant.
    EXPECT_EQ(back->resetStageAvailableTime, DateTime::Now());
}

TEST(ProgressRecords, ChapterRewardsPadAndAddressTheirLists) {
    engine::Application app;
    SaveDeserializer nil("{402,nil,nil}");
    auto c = nil.readClassObject(ChapterProgress::LoadSaveStringA);
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->normalModeReward);
    // A null list counts as three unclaimed rewards, and the indexes just outside 0 to 2 are
    // refused.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(c->CanGetChapterReward(0, i));
    EXPECT_FALSE(c->CanGetChapterReward(0, 3));
    EXPECT_FALSE(c->CanGetChapterReward(0, -1));
    // Index 3 is out of range here and marks nothing. A first argument of -1 falls to the first
    // list and 2 to the second, so the next two calls set entry 0 and entry 2. Both lists end up
    // with three entries, as the saved text shows.
    c->GetChapterReward(0, 3);
    c->GetChapterReward(-1, 0);
    c->GetChapterReward(2, 2);
    SaveSerializer w;
    w.writeClassObject(*c);
    EXPECT_EQ(w.ToString(), "{402,[3,1,0,0],[3,0,0,1]}");

    SaveDeserializer longer("{401,[5,0,0,0,0,1],[4,0,0,0,0]}");
    auto l = longer.readClassObject(ChapterProgress::LoadSaveStringA);
    ASSERT_TRUE(l);
    EXPECT_TRUE(l->CanGetChapterReward(1, 3));  // a four-entry list has index 3
    l->GetChapterReward(1, 3);
    EXPECT_FALSE(l->CanGetChapterReward(1, 3));
    EXPECT_FALSE(l->CanGetChapterReward(0, 4));  // above 3 never addresses a reward
    // InitProgress leaves a list that is already longer than three at its own length, so saved
    // entries are not cut off.
    l->InitProgress();
    EXPECT_EQ(l->normalModeReward->size(), 5u);
}

}  // namespace
