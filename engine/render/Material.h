#pragma once
// engine::Material — a named surface setting: its shader's name and its main
// colour. Nothing is drawn; renderers and effects refer to a material by
// reference, and game code reads, compares, swaps or tints them.

#include <string>

#include "engine/content/assets/Asset.h"
#include "engine/math/Color.h"

namespace engine {

class Material : public Asset {
    BD_REFLECT_OBJECT(Material)
public:
    Material() = default;

    const std::string& shader() const { return m_Shader; }
    const Color& color() const { return m_Color; }
    void SetColor(const Color& c) { m_Color = c; }

    std::string m_Shader = "Standard";  // the shader's name (a Shader asset once shaders are assets)
    Color m_Color = Color::white;       // main colour, the tint effects fade
};

}  // namespace engine
