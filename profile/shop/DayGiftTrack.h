#pragma once
// DayGiftTrack — what tells the five day-gift tracks apart (the daily login
// track and the four VIP tracks) and the rules they share. Each track is a
// numbered run of days, one gift a day, taken in order and at most one a
// server day; the profile keeps, per track, the day number of the last
// gift taken and the server date of that pick.
//
// Shared by the day-gift agents and the restart of finished tracks.

#include <cstdint>
#include <memory>

#include "engine/core/time/DateTime.h"

class DownloadDayGiftData;
class Inventory;

struct DayGiftTrack {
    const char* type;                        // the track's Type text in the server list
    int32_t Inventory::*takenCount;          // day number of the last gift taken (0: none)
    engine::DateTime Inventory::*lastPick;   // server date of the last pick
    int32_t vipLevel;                        // VIP level the track needs; 0 for the login track

    static const DayGiftTrack Login;
    static const DayGiftTrack& Vip(int32_t level);  // level 1..4

    // The first server row of this track and day; null when the list (or
    // the server-state manager) is missing or holds none.
    std::shared_ptr<DownloadDayGiftData> FindRow(int32_t day) const;

    // The order checks after NotFound and the VIP check, as the login
    // status's values: AlreadyPick, PreviousNotPick, TimeNotReach or Ok.
    int32_t CheckOrder(Inventory& inv, int32_t day) const;

    // True when the player holds this VIP track's level (a VIP level of at
    // least it, its product bought, and the level owned).
    bool HasVip(Inventory& inv) const;

    // Records a pick of the day: the server date and the day number, and
    // marks the profile dirty.
    void Pick(Inventory& inv, int32_t day) const;

    // The number of server rows of this track (0 without a list).
    int32_t RowCount() const;
};

// Run once the server's day-gift list has loaded: every track that has rows,
// whose taken count reached its number of rows and whose last pick is before
// the server date, starts again at day 1 (taken count 0; the profile marked
// dirty), so its first gift can be taken the same day. A track finished on
// the server date itself waits for a later one.
void RestartFinishedDayGiftTracks();

// The server's date as the tracks read it: MinValue without a manager.
engine::DateTime DayGiftServerDate();
