#pragma once
// AchievementQuest — the saved progress of one achievement. Records order by
// id, which keeps the profile's list sorted for its binary search.
//
// Save text: {id,counter,gotReward} — two ints and a bool ("1"/"0"), e.g.
// {12,4,0}; a missing or malformed value fails the whole load.

#include <cstdint>
#include <memory>

#include "foundation/savetext/ISaveSerializable.h"

class SaveDeserializer;

class AchievementQuest : public ISaveSerializable {
public:
    AchievementQuest() = default;
    explicit AchievementQuest(int32_t id) : _id(id) {}

    int32_t _id = 0;          // the achievement id
    int32_t _counter = 0;     // progress towards the definition's ReqCounter
    bool _gotReward = false;  // the reward was taken

    void AppendSaveString(SaveSerializer& serializer) const override;
    void LoadSaveString(SaveDeserializer& deserializer);
    static std::shared_ptr<AchievementQuest> LoadSaveStringA(SaveDeserializer& deserializer);

    // Negative, zero or positive as this id is below, equal to or above the other's.
    int CompareTo(const AchievementQuest& other) const;
    friend bool operator<(const AchievementQuest& a, const AchievementQuest& b) { return a.CompareTo(b) < 0; }
};
