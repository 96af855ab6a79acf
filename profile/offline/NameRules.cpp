/*
 * Measures, cuts and checks player names. Character decodes one character at a time, and both the
 * width count and the cut walk the text with it, so they agree on where characters end.
 * IsValidName joins the cut with the banned-word test, which takes its words from the cached
 * offline table.
 */
#include "profile/offline/NameRules.h"

#include <algorithm>

#include "engine/core/app/Log.h"
#include "foundation/tables/BanNameData.h"
#include "foundation/util/Util.h"
#include "profile/offline/OfflineResourceLoader.h"

namespace NameRules {
namespace {

// The byte length and width of the character at `at`.
void Character(std::string_view text, size_t at, size_t& length, int& width) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t need = 1;
    // Bytes that cannot start a UTF-8 sequence, such as 0x80 to 0xC1 or 0xF5 and above, keep the
    // length 1.
    if (lead >= 0xF0 && lead <= 0xF4) need = 4;
    else if (lead >= 0xE0) need = lead <= 0xEF ? 3 : 1;
    else if (lead >= 0xC2) need = 2;
    if (need > 1) {
        // A sequence cut off by the end of the text falls back to one byte: 0xE4 as the last byte
        // gives length 1 and width 2.
        if (at + need > text.size()) need = 1;
        for (size_t i = 1; i < need; ++i)
            if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) need = 1;
    }
    length = need;
    width = lead <= 127 ? 1 : need == 4 ? 4 : 2;
}

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool ContainsIgnoringCase(std::string_view text, std::string_view word) {
    // An empty word would be found in every text and so ban every name.
    if (word.empty() || word.size() > text.size()) return false;
    const auto it = std::search(text.begin(), text.end(), word.begin(), word.end(),
                                [](char a, char b) { return Fold(a) == Fold(b); });
    return it != text.end();
}

bool Passes(std::string_view text, std::string_view word) {
    if (!ContainsIgnoringCase(text, word)) return true;
    engine::Log::Info(std::string(text) + " : " + std::string(word));
    return false;
}

}  // namespace

int NameWidth(std::string_view text) {
    int width = 0;
    for (size_t at = 0; at < text.size();) {
        size_t length;
        int w;
        Character(text, at, length, w);
        width += w;
        at += length;
    }
    return width;
}

std::string GetValidNameStr(std::string_view text) {
    const std::string joined = Util::ReplaceWhitespace(text);
    int width = 0;
    size_t at = 0;
    while (at < joined.size()) {
        size_t length;
        int w;
        Character(joined, at, length, w);
        // Nine ASCII letters and a two-wide character make 9 + 2 = 11, above 10, so the cut falls
        // after the ninth letter.
        if (width + w > kMaxNameWidth) break;
        width += w;
        at += length;
    }
    return joined.substr(0, at);
}

bool IsBanNamePass(std::string_view text) {
    const OfflineList<BanNameData> rows = OfflineResourceLoader::GetBanNameDataList();
    if (!rows) return true;
    for (const auto& row : *rows)
        if (row && row->banword && !Passes(text, *row->banword)) return false;
    return true;
}

bool IsBanNamePass(std::string_view text, const std::vector<std::string>& words) {
    for (const std::string& word : words)
        if (!Passes(text, word)) return false;
    return true;
}

bool IsValidName(std::string_view text) {
    // The banned-word test comes last, so a name that is empty or would be altered by the cut is
    // refused without a log entry.
    return !text.empty() && GetValidNameStr(text) == text && IsBanNamePass(text);
}

}  // namespace NameRules
