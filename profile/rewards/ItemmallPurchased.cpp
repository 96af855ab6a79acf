/*
 * Saves, loads and orders purchase counts; the reader must take the two ints in the order the
 * writer puts them.
 */
#include "profile/rewards/ItemmallPurchased.h"

#include "foundation/savetext/SaveDeserializer.h"
#include "foundation/savetext/SaveSerializer.h"

void ItemmallPurchased::AppendSaveString(SaveSerializer& serializer) const {
    serializer.writeInt(_itemmallId);
    serializer.writeInt(_purchasedCount);
}

void ItemmallPurchased::LoadSaveString(SaveDeserializer& deserializer) {
    _itemmallId = deserializer.readInt();
    _purchasedCount = deserializer.readInt();
}

std::shared_ptr<ItemmallPurchased> ItemmallPurchased::LoadSaveStringA(SaveDeserializer& deserializer) {
    auto record = std::make_shared<ItemmallPurchased>();
    record->LoadSaveString(deserializer);
    return record;
}

int ItemmallPurchased::CompareTo(const ItemmallPurchased& other) const {
    // Compares instead of subtracting, so distant ids cannot overflow. The count plays no part:
    // two records with one id compare equal.
    return _itemmallId < other._itemmallId ? -1 : (_itemmallId > other._itemmallId ? 1 : 0);
}
