#pragma once
// OfflineTable — the stored form of one offline table: UTF-8 CSV text (a
// header row naming the columns, then one row per line) in which every
// third byte, starting with the first (indices 0, 3, 6, ...), is combined
// by exclusive-or with one scramble byte. The other bytes are plain. The
// same operation scrambles and unscrambles, so the content tool that
// writes the tables, the campaign's and the arena's readers share this one
// function.

#include <cstddef>
#include <cstdint>
#include <string>

namespace OfflineTable {

inline constexpr std::size_t XorStep = 3;  // bytes between two scrambled bytes

// Scrambles or unscrambles the bytes in place.
inline void Scramble(std::string& bytes, uint8_t xorBit) {
    for (std::size_t i = 0; i < bytes.size(); i += XorStep)
        bytes[i] = static_cast<char>(static_cast<uint8_t>(bytes[i]) ^ xorBit);
}

// The scramble byte written as a setting: decimal digits only, 1 to 255
// (0 would leave the tables plain). False when the text is not one.
inline bool ParseXorBit(const std::string& text, uint8_t& xorBit) {
    if (text.empty() || text.size() > 3) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 255) return false;
    xorBit = static_cast<uint8_t>(value);
    return true;
}

}  // namespace OfflineTable
