// Stage and chapter progress: the sorted progress records, battle results,
// the requirement checks every stage button asks, the next stage after a
// win, the stage chosen per challenge difficulty, the party's battle power
// and the weekly quick-play counters of a chapter.
//
// Stage and chapter records stay sorted by id: a record is only ever
// inserted at the position a binary search reports. Recording a battle
// result and storing a challenge stage id change saved state, so both mark
// the profile dirty; a negative challenge index is refused (it used to
// grow the list to a huge or wrapped size).
#include <algorithm>

#include "foundation/config/GameConfig.h"
#include "profile/Inventory.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/ChapterProgress.h"
#include "profile/records/PartyGroup.h"
#include "profile/records/StageProgress.h"
#include "profile/rewards/OfflineManager.h"

namespace {

// Binary search for the first record whose id is not below the one asked for. With ids 3, 7, 9,
// asking for 7 gives position 1 and asking for 8 gives position 2, which is where 8 would be
// inserted. A hit is therefore not proof of a match: callers must still check for the end, a null
// entry and an equal id. A null entry counts as id 0, so one placed behind positive ids would
// break the order the search relies on.
template <class T, class Id>
auto LowerBound(const std::vector<std::shared_ptr<T>>& list, int32_t id, Id idOf) {
    return std::lower_bound(list.begin(), list.end(), id,
                            [&](const std::shared_ptr<T>& r, int32_t v) { return (r ? idOf(*r) : 0) < v; });
}

int32_t StageIdOf(const StageProgress& p) { return p.stageId; }
int32_t ChapterIdOf(const ChapterProgress& p) { return p.chapterId; }

// Takes a raw pointer so a lookup result can be passed straight in; a missing record counts as not
// won.
bool Won(const StageProgress* p) { return p && p->winCount >= 1; }

// The entry at index, or 0 when the list is shorter or the index negative.
int32_t At(const std::vector<int32_t>& list, int32_t index) {
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : 0;
}

// Grows the list to reach the index and fills the gap with 0, the value the challenge getters
// treat as no stage. Storing at index 3 in a list of one entry makes it four long, with slots 1
// and 2 at 0. The sign test must come before the casts to size_t.
bool Store(std::vector<int32_t>& list, int32_t index, int32_t stageId) {
    if (index < 0) return false;
    if (list.size() <= size_t(index)) list.resize(size_t(index) + 1, 0);
    list[size_t(index)] = stageId;
    return true;
}

}  // namespace

// Hands out the live shared record, not a copy, so a change made through the pointer changes the
// saved progress and the caller has to see to the dirty flag.
std::shared_ptr<StageProgress> Inventory::getStageProcess(int32_t stageId) const {
    const auto it = LowerBound(stageProgressArray, stageId, StageIdOf);
    return it != stageProgressArray.end() && *it && (*it)->stageId == stageId ? *it : nullptr;
}

std::shared_ptr<ChapterProgress> Inventory::getChapterProcess(int32_t chapterId) const {
    const auto it = LowerBound(chapterProgressArray, chapterId, ChapterIdOf);
    return it != chapterProgressArray.end() && *it && (*it)->chapterId == chapterId ? *it : nullptr;
}

bool Inventory::isStageCleared(int32_t stageId) const {
    const auto p = getStageProcess(stageId);
    return p && p->winCount > 0;
}

// Replaces the record with the same id or inserts a new one in order. The list keeps the caller's
// object itself, so changing its stageId afterwards would break the sorting.
std::shared_ptr<StageProgress> Inventory::updateStageProgress(const std::shared_ptr<StageProgress>& stageProcess) {
    if (!stageProcess) return nullptr;
    // LowerBound takes the list as const and returns a const iterator. Adding its offset to
    // begin() gives a writable one, needed for the assignment below.
    const auto it = stageProgressArray.begin() + (LowerBound(stageProgressArray, stageProcess->stageId, StageIdOf) -
                                                  stageProgressArray.cbegin());
    if (it != stageProgressArray.end() && *it && (*it)->stageId == stageProcess->stageId)
        *it = stageProcess;
    else
        stageProgressArray.insert(it, stageProcess);
    m_IsDirty = true;
    return stageProcess;
}

// Same replace-or-insert as for stages, ordered by chapterId.
std::shared_ptr<ChapterProgress> Inventory::updateChapterProgress(const std::shared_ptr<ChapterProgress>& chapterProcess) {
    if (!chapterProcess) return nullptr;
    const auto it = chapterProgressArray.begin() +
                    (LowerBound(chapterProgressArray, chapterProcess->chapterId, ChapterIdOf) - chapterProgressArray.cbegin());
    if (it != chapterProgressArray.end() && *it && (*it)->chapterId == chapterProcess->chapterId)
        *it = chapterProcess;
    else
        chapterProgressArray.insert(it, chapterProcess);
    m_IsDirty = true;
    return chapterProcess;
}

// Updates the live record in place, or fills a new one and inserts it at the end. A record is
// created even for an unfinished battle, but playCount, the bests and the quest flags move only
// when isFinish is set.
void Inventory::updateStageProgress(int32_t stageId, bool isFinish, bool isWin, int32_t clearTime, int32_t killCount,
                                    int32_t maxChainCount, bool stageQuest1, bool stageQuest2, bool stageQuest3,
                                    bool isQuickPlay) {
    if (isFinish && isWin) ++battleWinCount;
    std::shared_ptr<StageProgress> p = getStageProcess(stageId);
    const bool isNew = !p;
    if (isNew) {
        p = std::make_shared<StageProgress>();
        p->stageId = stageId;
    }
    if (isFinish) {
        ++p->playCount;
        if (isWin) {
            // The caller passes the seconds left on the timer: more is better.
            p->bestClearTime = p->winCount == 0 ? clearTime : std::max(p->bestClearTime, clearTime);
            ++p->winCount;
            // Quest flags only ever switch on here, so a later win that misses a quest does not
            // take it away.
            p->stageQuest1 = p->stageQuest1 || stageQuest1;
            p->stageQuest2 = p->stageQuest2 || stageQuest2;
            p->stageQuest3 = p->stageQuest3 || stageQuest3;
            if (OfflineManager* grants = OfflineManager::Registered()) {
                grants->UpdateAchievement(AchievementTypeEnum::FinishStage, stageId, 1);
                if (const StageInfo* info = stageInfoRes ? stageInfoRes->getStage(stageId) : nullptr)
                    grants->UpdateAchievement(AchievementTypeEnum::StageModePass, info->hardMode, 1);
            }
        }
        // Outside the win branch, so a lost but finished battle can still raise these two bests.
        p->bestKoCount = std::max(p->bestKoCount, killCount);
        p->bestChainCount = std::max(p->bestChainCount, maxChainCount);
    }
    // Counted apart from isFinish; the quick-play checks and the chapter reset work from this
    // number.
    if (isQuickPlay) ++p->quickPlayCount;
    if (isNew) stageProgressArray.insert(LowerBound(stageProgressArray, stageId, StageIdOf), p);
    m_IsDirty = true;
}

// A stage shows once it is forced or has been played, or when its required stage is cleared. One
// with no required stage and no such record stays hidden.
bool Inventory::isShowStage(const StageInfo* stageInfo) const {
    if (!stageInfo) return false;
    if (const auto p = getStageProcess(stageInfo->stageId); p && (p->forceShow || p->playCount > 0)) return true;
    if (stageInfo->reqStageId != 0) return isStageCleared(stageInfo->reqStageId);
    return false;
}

// Finds the played stage with the highest id for the given mode and type. The two fallbacks ignore
// both arguments: without records it is the first table entry, without a match the stage of the
// lowest recorded id. Callers may get a stage of another type, or null.
StageInfo* Inventory::getProgressStage(int32_t hardMode, StageType stageType) const {
    StageInfoRes* table = stageInfoRes.Get();
    if (!table) return nullptr;
    if (stageProgressArray.empty()) {
        for (const auto& s : table->stageInfoArray)
            if (s) return s.Get();
        return nullptr;
    }
    for (auto it = stageProgressArray.rbegin(); it != stageProgressArray.rend(); ++it) {
        if (!*it || (*it)->playCount <= 0) continue;
        StageInfo* info = table->getStage((*it)->stageId);
        if (info && info->stageType == stageType && info->hardMode == hardMode) return info;
    }
    return stageProgressArray.front() ? table->getStage(stageProgressArray.front()->stageId) : nullptr;
}

// Returns 1 when the stage may be played, otherwise the code of the first check that fails, so the
// order of the checks decides which reason is reported. It cannot be const because the power check
// may write totalZhanLi.
int32_t Inventory::isStageRequirementPass(const StageInfo* stageInfo) {
    if (!stageInfo) return -4;
    if (kingLevel < stageInfo->reqKingLevel) return -2;
    if (fame < stageInfo->reqFame || rank < stageInfo->reqRank) return -3;
    if (stageInfo->reqChapterId != 0 && chapterInfoRes) {
        if (const ChapterInfo* chapter = chapterInfoRes->getChapter(stageInfo->reqChapterId)) {
            for (const auto& group : chapter->stageModeArray) {
                // Only easier modes of the required chapter count: for hardMode 2, every stage in
                // the groups with hardMode 0 and 1 must be won. A null stage entry counts as not
                // won.
                if (group.hardMode >= stageInfo->hardMode) continue;
                for (const auto& s : group.stageInfoArray)
                    if (!s || !Won(getStageProcess(s->stageId).get())) return -6;
            }
        }
    }
    if (stageInfo->reqStageId != 0 && !Won(getStageProcess(stageInfo->reqStageId).get())) return -4;
    if (stageInfo->chapterStageNumber >= 2) {
        const std::vector<int32_t>* ids = nullptr;
        if (stageInfo->stageType == StageType::BossChallenge) ids = &normalBossChallengeStageId;
        if (stageInfo->stageType == StageType::TimedBossChallenge) ids = &timedBossChallengeStageId;
        if (ids) {
            // chapterStageNumber starts at 1 and the list at 0, so the stage before number 3 sits
            // at index 1. Number 1 has no predecessor and skips this block.
            const int32_t index = stageInfo->chapterStageNumber - 2;
            if (size_t(index) >= ids->size() || !Won(getStageProcess((*ids)[size_t(index)]).get())) return -4;
        }
    }
    if (stageInfo->oneTimeStage && isStageCleared(stageInfo->stageId)) return -5;
    if (stageInfo->stageType != StageType::StarChallenge) return 1;
    if (stageInfo->hardMode > 0) {
        // The stage asked about sets the bar: the constellation screen asks
        // about the battle stage, every stage button about its own stage.
        int32_t power = 0;
        calcTeamTotalPower(power);
        if (power < stageInfo->starStageRecommandBattlePoint) return -7;
    }
    // Counts of 0, 1 and 2 pass; from 3 on the answer is -8.
    return starChallengePlayCount <= 2 ? 1 : -8;
}

// Quick play has its own rules and codes: -6 here means a one-time stage, not an unfinished
// chapter mode as in isStageRequirementPass.
int32_t Inventory::isStageRequirementPassQuickPlay(const StageInfo* stageInfo) const {
    if (!stageInfo) return -4;
    if (kingLevel < stageInfo->reqKingLevel) return -2;
    if (fame < stageInfo->reqFame || rank < stageInfo->reqRank) return -3;
    if (stageInfo->oneTimeStage) return -6;
    if (stageInfo->reqStageId != 0) {
        const auto req = getStageProcess(stageInfo->reqStageId);
        const StageInfo* reqInfo = stageInfoRes ? stageInfoRes->getStage(stageInfo->reqStageId) : nullptr;
        // The required stage must have used up its own quick-play limit; winning it is not enough.
        // With a limit of 3, a count of 2 still gives -4.
        if (!req || !reqInfo || req->quickPlayCount < reqInfo->reqQuickPlayLimit) return -4;
    }
    if (const auto own = getStageProcess(stageInfo->stageId); own && own->quickPlayCount >= stageInfo->reqQuickPlayLimit)
        return -5;
    return 1;
}

StageInfo* Inventory::getNextStageEnabled(const StageInfo* stageInfo, bool checkRequirement) {
    if (!stageInfo || !stageInfoRes) return nullptr;
    StageInfo* next = nullptr;
    switch (stageInfo->stageType) {
        case StageType::Normal: {
            const auto& table = stageInfoRes->stageInfoArray;
            // Searched from the back, so if several stages name this one as their requirement, the
            // last in the table is chosen.
            for (auto it = table.rbegin(); it != table.rend(); ++it) {
                StageInfo* s = it->Get();
                if (s && s->hardMode == stageInfo->hardMode && s->reqStageId == stageInfo->stageId) {
                    next = s;
                    break;
                }
            }
            break;
        }
        case StageType::BossChallenge:
        case StageType::TimedBossChallenge: {
            const auto& ids = stageInfo->stageType == StageType::BossChallenge ? normalBossChallengeStageId
                                                                               : timedBossChallengeStageId;
            // The number starting at 1 is already the index of the following stage: after stage 2,
            // index 2 holds stage 3.
            const int32_t index = stageInfo->chapterStageNumber;
            if (index >= 0 && size_t(index) < ids.size()) next = stageInfoRes->getStage(ids[size_t(index)]);
            break;
        }
        default: break;
    }
    // Null therefore means either that there is no next stage or that it is still locked; pass
    // checkRequirement as false to tell them apart.
    if (next && checkRequirement && isStageRequirementPass(next) < 1) return nullptr;
    return next;
}

// Overwrites power rather than adding to it. The guest counts only with a vipLevel above 0, and in
// offline mode the sum is also kept in totalZhanLi.
void Inventory::calcTeamTotalPower(int32_t& power) {
    // Read by every stage button: no list is built, the party's members and
    // the guest are summed as they are found.
    power = 0;
    const auto group = getCurrentPartyGroup();
    if (group) {
        for (const engine::Text& id : group->GetEnumerator()) {
            if (!id || id->empty()) continue;
            if (const auto c = getCharAttrib(id)) power += c->GetBattlePoint();
        }
    }
    if (vipLevel() > 0)
        if (const auto guest = GetCurHelperAttrib(false)) power += guest->GetBattlePoint();
    if (!GameConfig::OnlineMode) totalZhanLi = power;
}

// The dirty flag is set only after Store accepts the index, so a refused call leaves the profile
// unchanged.
bool Inventory::SetNormalBossChallengeStageId(int32_t difficult, int32_t stageId) {
    if (!Store(normalBossChallengeStageId, difficult, stageId)) return false;
    m_IsDirty = true;
    return true;
}

bool Inventory::SetTimedBossChallengeStageId(int32_t difficult, int32_t stageId) {
    if (!Store(timedBossChallengeStageId, difficult, stageId)) return false;
    m_IsDirty = true;
    return true;
}

bool Inventory::SetConstellationStageId(int32_t index, int32_t stageId) {
    if (!Store(starChallengeStageId, index, stageId)) return false;
    m_IsDirty = true;
    return true;
}

// At returns 0 both for an index outside the list and for a slot never filled, so either case ends
// in null.
StageInfo* Inventory::GetNormalBossChallengeStageInfo(int32_t difficult) const {
    const int32_t id = At(normalBossChallengeStageId, difficult);
    return id != 0 && stageInfoRes ? stageInfoRes->getStage(id) : nullptr;
}

StageInfo* Inventory::GetTimedBossChallengeStageInfo(int32_t difficult) const {
    const int32_t id = At(timedBossChallengeStageId, difficult);
    return id != 0 && stageInfoRes ? stageInfoRes->getStage(id) : nullptr;
}

// Returns -1 outside the list, but 0 for a slot that Store filled as a gap.
int32_t Inventory::GetConstellationStageId(int32_t index) const {
    return index >= 0 && size_t(index) < starChallengeStageId.size() ? starChallengeStageId[size_t(index)] : -1;
}

// Returns the wait of the first stage in table order whose reset time is still ahead, not the
// longest one. Zero means that no recorded stage of the chapter is waiting.
engine::TimeSpan Inventory::nextResetStageAvailableTime(int32_t chapterNameId) const {
    if (!stageInfoRes) return engine::TimeSpan::Zero();
    const engine::DateTime now = engine::DateTime::Now();
    for (const auto& s : stageInfoRes->stageInfoArray) {
        if (!s || s->chapterNameId != chapterNameId) continue;
        const auto p = getStageProcess(s->stageId);
        if (p && p->resetStageAvailableTime > now) return p->resetStageAvailableTime - now;
    }
    return engine::TimeSpan::Zero();
}

void Inventory::syncResetStageAvailableTime(int32_t chapterNameId, int64_t seconds) {
    if (!stageInfoRes) return;
    for (const auto& s : stageInfoRes->stageInfoArray) {
        if (!s || s->chapterNameId != chapterNameId) continue;
        // Stages without a record are passed over; none is created here.
        if (const auto p = getStageProcess(s->stageId)) p->syncResetStageAvailableTime(seconds);
    }
    m_IsDirty = true;
}

// Gathers the chapter's records and decides first, then changes them, so a refusal leaves all
// counters as they were. With testCanReset it only reports the answer.
int32_t Inventory::resetStageQuickPlayCount(int32_t chapterNameId, bool testCanReset) {
    if (!stageInfoRes) return -4;
    const engine::DateTime now = engine::DateTime::Now();
    std::vector<std::shared_ptr<StageProgress>> records;
    bool due = true;
    bool played = false;
    for (const auto& s : stageInfoRes->stageInfoArray) {
        if (!s || s->chapterNameId != chapterNameId) continue;
        const auto p = getStageProcess(s->stageId);
        if (!p) continue;
        records.push_back(p);
        // One record still waiting holds back the whole chapter.
        if (p->resetStageAvailableTime > now) due = false;
        if (p->quickPlayCount > 0) played = true;
    }
    // Having no quick plays outranks being too early: a chapter with all counts at 0 gives -4 even
    // while its reset time is ahead.
    const int32_t result = !played ? -4 : !due ? -3 : 1;
    if (result == 1 && !testCanReset) {
        for (const auto& p : records) {
            p->quickPlayCount = 0;
            // Every record gets the same time, taken from the one reading of now, including stages
            // whose count was already 0. This keeps the chapter's stages due together.
            p->resetStageAvailableTime = now.AddDays(7);
        }
        m_IsDirty = true;
    }
    return result;
}
