#pragma once
// NewTarvoData — the server's display rule of one advert placement.

#include <cstdint>
#include <string>

#include "engine/core/reflect/Reflection.h"

class NewTarvoData {
    BD_REFLECT_RECORD(NewTarvoData)

    int32_t Id = 0;                     // the row's id; key of the daily counter
    std::string Type;                   // "video" (any case) marks a rewarded-video row
    std::string Identifier;             // the place's name, compared ignoring case
    int32_t DayMaxDisplayCount = 0;     // displays allowed per day; -1 no limit
    int32_t NonPayUserDisplayRate = 0;  // rate 0..100 for a player without purchases; 0 never shows
    int32_t PayUserDisplayRate = 0;     // rate for a player with a purchase
    std::string Extra;                  // a rewarded video's prize entries
};
