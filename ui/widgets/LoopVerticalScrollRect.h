#pragma once
// Zestrun::LoopVerticalScrollRect — the looping scroll view along y: rows
// run from the content's top downwards, and moving the content up shows
// later rows. Moves only vertically unless authored otherwise.

#include "ui/widgets/LoopScrollRect.h"

namespace Zestrun {

class LoopVerticalScrollRect : public LoopScrollRect {
    BD_REFLECT_OBJECT(LoopVerticalScrollRect)
public:
    LoopVerticalScrollRect() { m_Horizontal = false; }

protected:
    float GetSize(const engine::Rect& itemRect) const override { return itemRect.height; }
    float GetDimension(const engine::Vector2& vector) const override { return vector.y; }
    engine::Vector2 GetVector(float value) const override { return engine::Vector2(0, value); }
};

}  // namespace Zestrun
