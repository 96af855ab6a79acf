#pragma once
// StageProgress — what the player has done in one campaign stage: plays,
// wins, quick plays, the recorded results and the three stage quests. The
// profile keeps one per stage, its list ordered by stage id.
//
// Save text, twelve values: {stageId,forceShow,playCount,winCount,
// bestClearTime,bestKoCount,bestChainCount,quickPlayCount,
// resetStageAvailableTime (seconds from 2000-01-01 local),quest1,quest2,quest3}.

#include <cstdint>
#include <memory>

#include "engine/core/time/DateTime.h"
#include "foundation/savetext/ISaveSerializable.h"

class SaveDeserializer;

class StageProgress : public ISaveSerializable {
public:
    int32_t stageId = 0;                       // the stage's id (from 601)
    bool forceShow = false;                    // show the stage although never played
    int32_t playCount = 0;                     // finished plays
    int32_t winCount = 0;                      // won plays
    int32_t bestClearTime = 0;                 // the clear time kept for the stage
    int32_t bestKoCount = 0;                   // most kills in one play
    int32_t bestChainCount = 0;                // longest chain in one play
    int32_t quickPlayCount = 0;                // quick plays since the last reset
    engine::DateTime resetStageAvailableTime;  // from when the quick-play count may be reset
    bool stageQuest1 = false;                  // stage quests met at least once
    bool stageQuest2 = false;
    bool stageQuest3 = false;

    virtual int CompareTo(const StageProgress& b) const;
    static int CompareStageId(const StageProgress& a, const StageProgress& b) { return a.CompareTo(b); }
    // Sets the reset time to now plus that many seconds.
    void syncResetStageAvailableTime(int64_t seconds);

    void AppendSaveString(SaveSerializer& serializer) const override;
    void LoadSaveString(SaveDeserializer& deserializer);
    static std::shared_ptr<StageProgress> LoadSaveStringA(SaveDeserializer& deserializer);
};
