// The SDK's custom prize text: whole entries of four fields in order,
// shorter entries skipped, and a text with an unreadable number refused
// whole, naming the entry's position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profile/records/ResourceData.h"
#include "profile/shop/CustomKeycodePrizeList.h"

namespace {

// Runs prize texts through CustomKeycodePrizeList::Read and checks the entries and refusedEntry
// that come back. Entries flattens each one to a text such as "item 4001 r1 x5", so a whole list
// compares in one step and a mismatch prints readably.
std::vector<std::string> Entries(const CustomKeycodePrizeList& list) {
    std::vector<std::string> out;
    for (const auto& e : list.entries)
        out.push_back(e->ResourceType.value_or("?") + " " + std::to_string(e->ItemOrCharInfoId) + " r" +
                      std::to_string(e->Rare) + " x" + std::to_string(e->Qty));
    return out;
}

TEST(CustomKeycodePrizeList, ReadsWholeEntriesSkipsShortOnesAndRefusesUnreadableNumbersWhole) {
    struct Case {
        std::string text;
        std::vector<std::string> entries;
        // Position counted from 1, with 0 for a text that was not refused. A bad number in the
        // second entry gives 2 and drops the good first entry too.
        size_t refused;
    };
    const Case cases[] = {
        {"item|4001|1|5,item|4001|1", {"item 4001 r1 x5"}, 0},
        {"char|1003|3|1|extra|fields,goldcoin|0|0|60", {"char 1003 r3 x1", "goldcoin 0 r0 x60"}, 0},
        {"VIP2", {}, 0},
        {"", {}, 0},
        {"||||", {}, 1},  // four empty fields: no number
        {",,,", {}, 0},
        {"item|4001|1|5,item|40x1|1|5", {}, 2},
        {"item|4001|1|2147483648", {}, 1},  // past the 32-bit range
        {"item|-2147483648|1|5", {"item -2147483648 r1 x5"}, 0},
        {"item| 4001|1|5", {}, 1},
        {"item|4001|1|+5", {}, 1},
        {"item|4001|1|5 ", {}, 1},
        {"item|4001|1.0|5", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CustomKeycodePrizeList list = CustomKeycodePrizeList::Read(c.text);
        EXPECT_EQ(Entries(list), c.entries);
        EXPECT_EQ(list.refusedEntry, c.refused);
        for (const auto& e : list.entries) {
            // The text has no field for quality or level, so both stay 0.
            EXPECT_EQ(e->Quality, 0);
            EXPECT_EQ(e->Level, 0);
        }
    }
}

TEST(CustomKeycodePrizeList, AMegabyteTextIsReadWithoutTrouble) {
    std::string big;
    while (big.size() < (1u << 20)) big += "item|4001|1|1,";
    // Each piece is 14 characters and only whole pieces are added, so 1048586 characters give
    // exactly 74899 entries; the empty one after the last comma is skipped.
    EXPECT_EQ(CustomKeycodePrizeList::Read(big).entries.size(), big.size() / 14);
    const std::string bars(1u << 20, '|');
    // Without a comma the whole text is one entry, hence position 1.
    EXPECT_EQ(CustomKeycodePrizeList::Read(bars).refusedEntry, 1u);
}

}  // namespace
