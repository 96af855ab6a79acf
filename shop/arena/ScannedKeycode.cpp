/*
 * Picks the keycode out of scanned text, which may be a URL, a bare query or the code itself.
 */
#include "shop/arena/ScannedKeycode.h"

#include <set>

namespace ScannedKeycode {

std::optional<std::string> Extract(std::string_view text) {
    const size_t mark = text.find('?');
    std::string_view query = mark == std::string_view::npos ? text : text.substr(mark + 1);
    std::set<std::string_view> keys;
    std::optional<std::string_view> lower, upper;
    while (true) {
        const size_t amp = query.find('&');
        const std::string_view piece = query.substr(0, amp);
        const size_t eq = piece.find('=');
        // Only pieces with exactly one '=' count: `a` and `a=b=c` are skipped, and cannot trigger
        // the duplicate-key rejection below.
        if (eq != std::string_view::npos && piece.find('=', eq + 1) == std::string_view::npos) {
            const std::string_view key = piece.substr(0, eq);
            if (!keys.insert(key).second) return std::nullopt;
            if (key == "keycode") lower = piece.substr(eq + 1);
            if (key == "KEYCODE") upper = piece.substr(eq + 1);
        }
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    // Lower case wins whatever the order. A present but empty `keycode=` gives an empty string,
    // not the fallback to the whole text.
    std::string_view code = lower ? *lower : upper ? *upper : text;
    if (code.size() > kMaxLength) code = code.substr(code.size() - kMaxLength);
    return std::string(code);
}

}  // namespace ScannedKeycode
