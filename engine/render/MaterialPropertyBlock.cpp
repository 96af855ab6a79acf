/*
 * Looks colours up by property number; the overloads that take a name turn it into its number
 * first, so both ways reach the same entry.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include "engine/render/Shader.h"

namespace engine {

void MaterialPropertyBlock::SetColor(const std::string& name, const Color& value) {
    SetColor(Shader::PropertyToID(name), value);
}

Color MaterialPropertyBlock::GetColor(const std::string& name) const { return GetColor(Shader::PropertyToID(name)); }

Color MaterialPropertyBlock::GetColor(int propertyId) const {
    for (const auto& [key, colour] : m_Colors)
        if (key == propertyId) return colour;
    // A colour set to this value looks the same as none; HasColor tells them apart.
    return Color(0, 0, 0, 0);
}

bool MaterialPropertyBlock::HasColor(const std::string& name) const { return HasColor(Shader::PropertyToID(name)); }

bool MaterialPropertyBlock::HasColor(int propertyId) const {
    for (const auto& entry : m_Colors)
        if (entry.first == propertyId) return true;
    return false;
}

}  // namespace engine
