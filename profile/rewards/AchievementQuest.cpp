/*
 * Writes and reads one achievement's progress as three positional values, and orders records by
 * id.
 */
#include "profile/rewards/AchievementQuest.h"

#include "foundation/savetext/SaveDeserializer.h"
#include "foundation/savetext/SaveSerializer.h"

void AchievementQuest::AppendSaveString(SaveSerializer& serializer) const {
    serializer.writeInt(_id);
    serializer.writeInt(_counter);
    serializer.writeBool(_gotReward);
}

// Must read in AppendSaveString's order: id, counter, then the reward flag.
void AchievementQuest::LoadSaveString(SaveDeserializer& deserializer) {
    _id = deserializer.readInt();
    _counter = deserializer.readInt();
    _gotReward = deserializer.readBool();
}

std::shared_ptr<AchievementQuest> AchievementQuest::LoadSaveStringA(SaveDeserializer& deserializer) {
    auto record = std::make_shared<AchievementQuest>();
    record->LoadSaveString(deserializer);
    return record;
}

// Compares instead of subtracting, because the difference of two distant ids of opposite sign
// could overflow.
int AchievementQuest::CompareTo(const AchievementQuest& other) const { return _id < other._id ? -1 : (_id > other._id ? 1 : 0); }
