#pragma once
// PromoteCharData — one character the setting server promotes (a row of its
// section "promotechar"); the hint picture is downloaded beside it and held
// by the record.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

class PromoteCharData {
    BD_REFLECT_RECORD(PromoteCharData)

    int32_t Index = 0;        // display order, ascending
    int32_t CharInfoId = 0;   // the character definition promoted
    std::string HintsUrl;     // address of the hint picture; empty: none
    int32_t ScaleOffset = 0;  // model scale in hundredths (100 = scale 1)
    engine::Ref<engine::Texture2D> iconImage;  // the downloaded hint picture (never a column); reads iconOwner
    std::shared_ptr<engine::Texture2D> iconOwner;  // keeps the picture for as long as the record lives

    // Below 0 when this comes before `other` by Index, 0 for equal indexes,
    // above 0 after. Compares rather than subtracts, so indexes far apart
    // (the server's to choose) cannot overflow.
    int32_t CompareTo(const PromoteCharData& other) const { return (Index > other.Index) - (Index < other.Index); }
};
