#pragma once
// Ordinal comparison ignoring case, as the catalogue and gift-code look-ups
// use it: byte by byte, ASCII letters folded. Codes and product identifiers
// are ASCII; any other byte must match exactly.

#include <string_view>

inline bool EqualsOrdinalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}
