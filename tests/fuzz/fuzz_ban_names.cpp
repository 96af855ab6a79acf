// Fuzzes the banned-word filter: the input's first lines are words (broken
// UTF-8 included), the rest a text to test and mask. The filter must never
// fail, and its position map and masking must keep their invariants.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/text/BanNameTable.h"
#include "foundation/text/Utf16.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    Zestrun::BanNameTable table;
    size_t from = 0;
    for (int i = 0; i < 8; ++i) {
        const size_t end = input.find('\n', from);
        if (end == std::string::npos) break;
        table.Add(std::string_view(input).substr(from, end - from));
        from = end + 1;
    }
    const std::string_view text = std::string_view(input).substr(from);
    const bool any = table.ContainsAny(text);
    if (table.Contains(text) && !any) std::abort();  // a whole-text word is also a word inside it
    const std::string masked = table.Replace(text, u'*');
    if (!any && masked != text) std::abort();  // no banned word: the text comes back as given

    std::vector<int32_t> wordPos, normPos;
    const std::u16string units = Utf16::ToUtf16(text);
    const std::u16string normalized = Zestrun::BanNameTable::ToNormalizeString(units, wordPos, normPos);
    if (normalized != Zestrun::BanNameTable::ToNormalizeString(std::u16string_view(units))) std::abort();
    if (wordPos.size() != normPos.size()) std::abort();
    for (size_t i = 0; i < wordPos.size(); ++i) {
        if (i && (wordPos[i] <= wordPos[i - 1] || normPos[i] < normPos[i - 1])) std::abort();
    }
    if (!wordPos.empty() && wordPos.back() != static_cast<int32_t>(units.size())) std::abort();
    return 0;
}
