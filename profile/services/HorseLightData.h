#pragma once
// HorseLightData — one marquee entry of the top bar as the server sends
// it: up to three messages, each with the product it names, and the wait
// before the entry loops.

#include <cstdint>
#include <string>

#include "engine/core/reflect/Reflection.h"

class HorseLightData {
    BD_REFLECT_RECORD(HorseLightData)

    int32_t Id = 0;              // the row's id
    std::string ProductId1;      // product named by the first message
    std::string Paragraph1;      // first message
    std::string ProductId2;      // product named by the second message
    std::string Paragraph2;      // second message
    std::string ProductId3;      // product named by the third message
    std::string Paragraph3;      // third message
    int32_t LoopWaitSecond = 0;  // seconds before the entry starts again
};
