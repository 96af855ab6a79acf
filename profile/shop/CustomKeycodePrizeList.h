#pragma once
// CustomKeycodePrizeList — the prize list an SDK-accepted gift code carries
// when it names no catalogue product: entries separated by ",", each entry's
// fields by "|": resource type, item or character id, rarity, quantity
// (decimal); further fields are ignored and an entry with fewer than four
// fields is skipped.
//
// The text is outside input (any bytes, any length). An entry whose id,
// rarity or quantity is not a whole decimal number in the 32-bit range
// makes the whole text unreadable: nothing of it is granted. Neither the
// reader nor its callers ever log the text itself.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class ResourceData;

struct CustomKeycodePrizeList {
    std::vector<std::shared_ptr<ResourceData>> entries;  // ResourceType, ItemOrCharInfoId, Rare, Qty; the rest 0
    size_t refusedEntry = 0;  // 1-based position of the entry that made the text unreadable; 0 when read

    // Reads `text`; on a refused text `entries` is empty.
    static CustomKeycodePrizeList Read(std::string_view text);
};
