#pragma once
// BanNameData — one row of the offline banned-word table "offline/bannames".

#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"

class BanNameData {
    BD_REFLECT_RECORD(BanNameData)
public:
    engine::Text banword;  // one banned word; absent when the cell held none
};
