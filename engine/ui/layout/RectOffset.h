#pragma once
// engine::RectOffset — padding on the four sides of a rect, in canvas units.
// Authored as {"m_Left": 4, "m_Right": 4, "m_Top": 2, "m_Bottom": 2}.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

namespace engine {

struct RectOffset {
    BD_REFLECT_RECORD(RectOffset)
    int32_t m_Left = 0;    // inside the left edge
    int32_t m_Right = 0;   // inside the right edge
    int32_t m_Top = 0;     // inside the top edge
    int32_t m_Bottom = 0;  // inside the bottom edge

    int horizontal() const { return m_Left + m_Right; }
    int vertical() const { return m_Top + m_Bottom; }
    bool operator==(const RectOffset&) const = default;
};

}  // namespace engine
