#pragma once
// ChapterProgress — which star rewards of one chapter were taken, for
// normal and hard mode: one flag per reward (0 not taken, 1 taken).
//
// Save text: {chapterId,[n,...normal],[n,...hard]}. The record pads its
// lists to CHAPTER_REWARD_SIZE before it writes them (InitProgress), and
// reads a stored list of any length whole ("nil" reads as no list).

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/savetext/ISaveSerializable.h"

class SaveDeserializer;

class ChapterProgress : public ISaveSerializable {
public:
    static constexpr int32_t CHAPTER_REWARD_SIZE = 3;  // star rewards per mode

    int32_t chapterId = 0;                                      // the chapter's id (from 401)
    mutable std::optional<std::vector<int32_t>> normalModeReward;  // normal-mode reward flags, or none
    mutable std::optional<std::vector<int32_t>> hardModeReward;    // hard-mode reward flags, or none

    // Creates missing lists and pads each to CHAPTER_REWARD_SIZE (longer ones stay).
    void InitProgress() const;
    bool CanGetChapterReward(int32_t hardMode, int32_t rewardIndex);
    void GetChapterReward(int32_t hardMode, int32_t rewardIndex);

    virtual int CompareTo(const ChapterProgress& b) const;
    static int CompareStageId(const ChapterProgress& a, const ChapterProgress& b) { return a.CompareTo(b); }

    void AppendSaveString(SaveSerializer& serializer) const override;
    void LoadSaveString(SaveDeserializer& deserializer);
    static std::shared_ptr<ChapterProgress> LoadSaveStringA(SaveDeserializer& deserializer);

private:
    int32_t* Entry(int32_t hardMode, int32_t rewardIndex);
};
