/*
 * Orders stage records by id, sets the quick-play reset time and moves a record to and from save
 * text.
 */
#include "profile/records/StageProgress.h"

#include "foundation/savetext/SaveDeserializer.h"
#include "foundation/savetext/SaveSerializer.h"

int StageProgress::CompareTo(const StageProgress& b) const {
    // Comparing instead of subtracting cannot overflow. Results play no part, so two records of
    // one stage count as equal.
    return stageId < b.stageId ? -1 : (stageId > b.stageId ? 1 : 0);
}

void StageProgress::syncResetStageAvailableTime(int64_t seconds) {
    // Counted from the clock at the call, so 3600 means one hour from now; an earlier reset time
    // is replaced, not extended.
    resetStageAvailableTime = engine::DateTime::Now().AddSeconds(static_cast<double>(seconds));
}

void StageProgress::AppendSaveString(SaveSerializer& s) const {
    // Values are told apart by position alone, so a change here needs the same change at the same
    // place in LoadSaveString.
    s.writeInt(stageId);
    s.writeBool(forceShow);
    s.writeInt(playCount);
    s.writeInt(winCount);
    s.writeInt(bestClearTime);
    s.writeInt(bestKoCount);
    s.writeInt(bestChainCount);
    s.writeInt(quickPlayCount);
    s.writeDateTimeSec(resetStageAvailableTime);
    s.writeBool(stageQuest1);
    s.writeBool(stageQuest2);
    s.writeBool(stageQuest3);
}

void StageProgress::LoadSaveString(SaveDeserializer& d) {
    stageId = d.readInt();
    forceShow = d.readBool();
    playCount = d.readInt();
    winCount = d.readInt();
    bestClearTime = d.readInt();
    bestKoCount = d.readInt();
    bestChainCount = d.readInt();
    quickPlayCount = d.readInt();
    resetStageAvailableTime = d.readDateTimeSec();
    stageQuest1 = d.readBool();
    stageQuest2 = d.readBool();
    stageQuest3 = d.readBool();
}

std::shared_ptr<StageProgress> StageProgress::LoadSaveStringA(SaveDeserializer& d) {
    auto p = std::make_shared<StageProgress>();
    p->LoadSaveString(d);
    return p;
}
