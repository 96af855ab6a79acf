#pragma once
// Zestrun::LoopHorizontalScrollRect — the looping scroll view along x: rows
// run from the content's left edge rightwards, and moving the content left
// shows later rows. Moves only horizontally unless authored otherwise.

#include "ui/widgets/LoopScrollRect.h"

namespace Zestrun {

class LoopHorizontalScrollRect : public LoopScrollRect {
    BD_REFLECT_OBJECT(LoopHorizontalScrollRect)
public:
    LoopHorizontalScrollRect() { m_Vertical = false; }

protected:
    float GetSize(const engine::Rect& itemRect) const override { return itemRect.width; }
    float GetDimension(const engine::Vector2& vector) const override { return -vector.x; }
    engine::Vector2 GetVector(float value) const override { return engine::Vector2(-value, 0); }
};

}  // namespace Zestrun
