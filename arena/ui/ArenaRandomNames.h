#pragma once
// Zestrun::ArenaRandomNames — the 26 names the arena offers for a random
// player name (English given names and surnames beginning with A, written in
// Chinese characters, in English alphabetical order), shared by the home
// panel and the name popup.
//
// Draw(current) draws an index uniformly in [0, 26) through engine::Random
// until the name differs from `current`, so a random-name button never shows
// the same name twice in a row.

#include <array>
#include <string>
#include <string_view>

namespace Zestrun {

class ArenaRandomNames {
public:
    ArenaRandomNames() = delete;

    static constexpr std::array<std::string_view, 26> RANDOM_NAMES = {
        "亚伦",     // Aaron
        "阿比盖尔", // Abigail
        "亚当",     // Adam
        "亚当斯",   // Adams
        "阿德里安", // Adrian
        "艾格尼丝", // Agnes
        "艾伦",     // Alan
        "艾伯特",   // Albert
        "亚历山大", // Alexander
        "阿尔弗雷德", // Alfred
        "艾丽丝",   // Alice
        "阿曼达",   // Amanda
        "阿米莉亚", // Amelia
        "埃米",     // Amy
        "安德鲁",   // Andrew
        "安吉拉",   // Angela
        "安娜",     // Anna
        "安东尼",   // Anthony
        "阿切尔",   // Archer
        "阿诺德",   // Arnold
        "亚瑟",     // Arthur
        "阿什利",   // Ashley
        "奥斯汀",   // Austin
        "艾娃",     // Ava
        "艾弗里",   // Avery
        "阿克塞尔", // Axel
    };

    static std::string Draw(std::string_view current);
    static bool Contains(std::string_view name);
};

}  // namespace Zestrun
