#pragma once
// engine::Material — a named surface setting. Nothing is drawn, so a
// material keeps only its name; renderers and effects refer to it by
// reference and game code compares or swaps those references.

#include "engine/content/assets/Asset.h"

namespace engine {

class Material : public Asset {
    BD_REFLECT_OBJECT(Material)
public:
    Material() = default;
};

}  // namespace engine
