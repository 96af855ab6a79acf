// Feeds arbitrary bytes to the reader of the preference and credential file
// form: it either refuses them or gives entries that write back to a text
// reading to the very same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/io/KeyValueText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kHeader = "brawlden-preferences 1";
    std::vector<engine::KeyValueText::Entry> entries;
    if (!engine::KeyValueText::Decode(text, kHeader, entries)) return 0;
    const std::string again = engine::KeyValueText::Encode(kHeader, entries);
    std::vector<engine::KeyValueText::Entry> back;
    if (!engine::KeyValueText::Decode(again, kHeader, back)) std::abort();
    if (back.size() != entries.size()) std::abort();
    for (size_t i = 0; i < back.size(); ++i) {
        if (back[i].type != entries[i].type || back[i].key != entries[i].key || back[i].value != entries[i].value)
            std::abort();
    }
    return 0;
}
