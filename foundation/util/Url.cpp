/*
 * Checks the shape of a URL text and splits a query text into pairs. The check works on UTF-16
 * units, with one character test for the body and another for the last unit, while the query
 * reader cuts the UTF-8 bytes directly.
 */
#include "foundation/util/Url.h"

#include <string_view>

#include "foundation/text/Utf16.h"

namespace {

bool IsAsciiLetter(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char16_t c) { return c >= '0' && c <= '9'; }

bool IsPathUnit(char16_t c) {
    if (IsAsciiLetter(c) || IsAsciiDigit(c)) return true;
    return std::u16string_view(u"-._?,'/\\+&;%$@=~ ").find(c) != std::u16string_view::npos;
}

bool IsAllowedLastUnit(char16_t c) {
    if (c == '.' || c == ',' || c == ')' || c == '(') return false;
    return !Utf16::IsWhiteSpace(c);
}

}  // namespace

bool Url::isValidUrl(const std::string& url) {
    const std::u16string units = Utf16::ToUtf16(url);
    size_t i = 0;
    while (i < units.size() && IsAsciiLetter(units[i])) ++i;
    // compare stops at the end of the text, so one with fewer than three units left fails here
    // without an out-of-range read.
    if (i == 0 || units.compare(i, 3, u"://") != 0) return false;
    i += 3;
    if (i >= units.size()) return false;
    for (; i + 1 < units.size(); ++i) {
        if (!IsPathUnit(units[i])) return false;
    }
    return IsAllowedLastUnit(units.back());
}

std::map<std::string, std::string> Url::getQueryString(const std::string& url) {
    std::map<std::string, std::string> table;
    const size_t mark = url.find('?');
    const std::string_view query = mark == std::string::npos ? std::string_view(url)
                                                             : std::string_view(url).substr(mark + 1);
    size_t start = 0;
    while (true) {
        const size_t end = query.find('&', start);
        const std::string_view piece = query.substr(start, end == std::string_view::npos ? query.size() - start : end - start);
        const size_t eq = piece.find('=');
        if (eq != std::string_view::npos && piece.find('=', eq + 1) == std::string_view::npos) {
            table.emplace(std::string(piece.substr(0, eq)), std::string(piece.substr(eq + 1)));  // first value wins
        }
        // The last piece has no '&' after it, so it is handled before the loop ends. After a
        // trailing '&', start equals the query's size, which substr accepts, and the empty piece
        // is dropped.
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return table;
}
