#pragma once
// HorseLightData — one row of the server's marquee section: up to three
// message texts, each with the product it advertises, and the pause before
// the row's first text comes round again. The texts are format texts whose
// "{0}" takes a player name; they come from the server, so readers treat
// them as outside input.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"

class HorseLightData {
    BD_REFLECT_RECORD(HorseLightData)

    int32_t Id = 0;              // the row's number
    engine::Text ProductId1;     // product of the first text
    engine::Text Paragraph1;     // first text
    engine::Text ProductId2;     // product of the second text
    engine::Text Paragraph2;     // second text
    engine::Text ProductId3;     // product of the third text
    engine::Text Paragraph3;     // third text
    int32_t LoopWaitSecond = 0;  // seconds of the pause before the row's first text
};
