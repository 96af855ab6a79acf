/*
 * Keeps the taken flags of a chapter's star rewards and moves them to and from save text. Queries
 * and updates both go through Entry, which pads the lists and checks the index; saving pads them
 * too.
 */
#include "profile/records/ChapterProgress.h"

#include "foundation/savetext/SaveDeserializer.h"
#include "foundation/savetext/SaveSerializer.h"

// Callable on a const record because both lists are mutable; AppendSaveString relies on this.
void ChapterProgress::InitProgress() const {
    for (auto* list : {&normalModeReward, &hardModeReward}) {
        if (!*list) *list = std::vector<int32_t>();
        while ((*list)->size() < static_cast<size_t>(CHAPTER_REWARD_SIZE)) (*list)->push_back(0);
    }
}

int32_t* ChapterProgress::Entry(int32_t hardMode, int32_t rewardIndex) {
    // An index above 3 never addresses a reward; a four-entry list read from
    // a file may still be addressed at index 3.
    if (rewardIndex > CHAPTER_REWARD_SIZE) return nullptr;
    // Padding comes first, since the lists may be absent and are dereferenced on the next line.
    InitProgress();
    std::vector<int32_t>& list = hardMode <= 0 ? *normalModeReward : *hardModeReward;
    if (rewardIndex < 0 || static_cast<size_t>(rewardIndex) >= list.size()) return nullptr;
    // The pointer goes straight into the list, so it must be used before anything resizes that
    // list.
    return &list[static_cast<size_t>(rewardIndex)];
}

// An index that addresses no reward counts as not available.
bool ChapterProgress::CanGetChapterReward(int32_t hardMode, int32_t rewardIndex) {
    const int32_t* entry = Entry(hardMode, rewardIndex);
    return entry && *entry == 0;
}

void ChapterProgress::GetChapterReward(int32_t hardMode, int32_t rewardIndex) {
    if (int32_t* entry = Entry(hardMode, rewardIndex)) *entry = 1;
}

int ChapterProgress::CompareTo(const ChapterProgress& b) const {
    return chapterId < b.chapterId ? -1 : (chapterId > b.chapterId ? 1 : 0);
}

void ChapterProgress::AppendSaveString(SaveSerializer& s) const {
    InitProgress();
    s.writeInt(chapterId);
    s.writeNumArray(normalModeReward);
    s.writeNumArray(hardModeReward);
}

// Reads in the order AppendSaveString writes; change both together.
void ChapterProgress::LoadSaveString(SaveDeserializer& d) {
    chapterId = d.readInt();
    normalModeReward = d.readIntList();
    hardModeReward = d.readIntList();
}

std::shared_ptr<ChapterProgress> ChapterProgress::LoadSaveStringA(SaveDeserializer& d) {
    auto p = std::make_shared<ChapterProgress>();
    p->LoadSaveString(d);
    return p;
}
