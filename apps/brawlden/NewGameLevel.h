#pragma once
// NewGameLevel — `brawlden --new-game-level N`: a new game starts at king
// level N (capped at the experience table's last level) with the
// experience that takes a new player there, given through the profile's own
// experience gain before the game's first save. A loaded save is untouched.

#include <cstdint>

class NewGameLevel {
public:
    NewGameLevel() = delete;

    // Applies the level to the new game of this run (level 1: nothing).
    static void Install(int32_t level);
};
