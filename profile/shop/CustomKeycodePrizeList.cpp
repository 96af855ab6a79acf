/*
 * Splits a gift code's prize text into resource records in one pass, entry by entry and then field
 * by field. Views into the caller's text are used throughout, and only the resource type is
 * copied. The first bad number ends the reading and empties the list.
 */
#include "profile/shop/CustomKeycodePrizeList.h"

#include <array>
#include <charconv>
#include <string>
#include <system_error>

#include "profile/records/ResourceData.h"

namespace {

// A whole decimal number in the 32-bit range, nothing before or after it.
bool ReadInt(std::string_view field, int32_t& value) {
    const char* end = field.data() + field.size();
    const auto [at, error] = std::from_chars(field.data(), end, value);
    // std::from_chars skips no white space and takes no plus sign, so " 5" and "+5" are both
    // refused.
    return error == std::errc() && at == end && !field.empty();
}

}  // namespace

CustomKeycodePrizeList CustomKeycodePrizeList::Read(std::string_view text) {
    CustomKeycodePrizeList list;
    size_t position = 0;
    while (true) {
        const size_t comma = text.find(',');
        const std::string_view entry = text.substr(0, comma);
        // Skipped entries count too: in "a|1,b|x|1|1" the refused entry is number 2.
        ++position;
        std::array<std::string_view, 4> fields;
        size_t count = 0;
        std::string_view rest = entry;
        // Stops after the fourth field, so in "a|5|2|10|z" the quantity is 10 and "z" is not
        // looked at.
        while (count < fields.size()) {
            const size_t bar = rest.find('|');
            fields[count++] = rest.substr(0, bar);
            if (bar == std::string_view::npos) break;
            rest.remove_prefix(bar + 1);
        }
        if (count == fields.size()) {
            auto data = std::make_shared<ResourceData>();
            if (!ReadInt(fields[1], data->ItemOrCharInfoId) || !ReadInt(fields[2], data->Rare) ||
                !ReadInt(fields[3], data->Qty)) {
                list.entries.clear();
                list.refusedEntry = position;
                return list;
            }
            data->ResourceType = std::string(fields[0]);
            list.entries.push_back(std::move(data));
        }
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return list;
}
