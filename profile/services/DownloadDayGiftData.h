#pragma once
// DownloadDayGiftData — one row of the server's day-gift list: the gift of
// one day of one track. The server sends the list sorted by track, then by
// day; each track's days run 1, 2, 3 ... without gaps.

#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"
#include "profile/offline/DayGiftData.h"

class DownloadDayGiftData : public DayGiftData {
    BD_REFLECT_RECORD(DownloadDayGiftData)

    engine::Text Type;  // the track: "DayLogin", "Vip1", "Vip2", "Vip3" or "Vip4"
};
