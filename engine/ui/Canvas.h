#pragma once
// engine::Canvas — the root of a UI tree. Only its sorting order is kept so
// far (higher draws and is hit first); render modes, scaling and the canvas
// update come with the UI tree.

#include <cstdint>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

namespace engine {

class Canvas : public Component {
    BD_REFLECT_OBJECT(Canvas)
public:
    int sortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }

    int32_t m_SortingOrder = 0;  // drawing order among canvases
};

}  // namespace engine
