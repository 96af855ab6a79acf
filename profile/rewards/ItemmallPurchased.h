#pragma once
// ItemmallPurchased — how often one item-mall product or shop offer was
// bought (they share ids, and so one count). Records order by id.
//
// Save text: {itemmallId,purchasedCount}, two ints.

#include <cstdint>
#include <memory>

#include "foundation/savetext/ISaveSerializable.h"

class SaveDeserializer;

class ItemmallPurchased : public ISaveSerializable {
public:
    ItemmallPurchased() = default;
    explicit ItemmallPurchased(int32_t itemmallId) : _itemmallId(itemmallId) {}

    int32_t _itemmallId = 0;      // a product Id or a shop offer's UniqueId
    int32_t _purchasedCount = 0;  // purchases so far; 1 or more once the record exists

    void AppendSaveString(SaveSerializer& serializer) const override;
    void LoadSaveString(SaveDeserializer& deserializer);
    static std::shared_ptr<ItemmallPurchased> LoadSaveStringA(SaveDeserializer& deserializer);

    int CompareTo(const ItemmallPurchased& other) const;
    friend bool operator<(const ItemmallPurchased& a, const ItemmallPurchased& b) { return a.CompareTo(b) < 0; }
};
