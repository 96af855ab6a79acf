// Feeds arbitrary bytes to the reader of the SDK's custom prize text: it
// never crashes, a refused text holds no entry and names an entry within the
// text, and every entry read is a whole one (its type a field of the text, the
// fields it does not read left 0).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "profile/records/ResourceData.h"
#include "profile/shop/CustomKeycodePrizeList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const CustomKeycodePrizeList list = CustomKeycodePrizeList::Read(text);
    size_t entries = 1;
    for (const char c : text) entries += c == ',';
    if (list.refusedEntry != 0 && (!list.entries.empty() || list.refusedEntry > entries)) std::abort();
    if (list.entries.size() > entries) std::abort();
    for (const auto& entry : list.entries) {
        if (!entry || !entry->ResourceType) std::abort();
        // The type stands in the text as a field of its own.
        if (text.find(*entry->ResourceType + "|") == std::string_view::npos) std::abort();
        if (entry->Quality != 0 || entry->Level != 0) std::abort();
    }
    return 0;
}
