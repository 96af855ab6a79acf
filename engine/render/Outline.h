#pragma once
// engine::Outline — a renderer's outline: which colour of the outline
// palette (colorIndex) marks its object. engine::OutlineEffect — the camera
// component that draws the outlines; its enabled flag switches them. Both
// are state only: nothing is drawn headless.

#include <cstdint>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

namespace engine {

class Outline : public Component {
    BD_REFLECT_OBJECT(Outline)
public:
    int32_t colorIndex = 0;  // index into the outline effect's palette
};

class OutlineEffect : public Component {
    BD_REFLECT_OBJECT(OutlineEffect)
};

}  // namespace engine
