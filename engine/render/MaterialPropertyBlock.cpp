#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

void MaterialPropertyBlock::SetColor(const std::string& name, const Color& value) {
    for (auto& [key, colour] : m_Colors)
        if (key == name) {
            colour = value;
            return;
        }
    m_Colors.emplace_back(name, value);
}

Color MaterialPropertyBlock::GetColor(const std::string& name) const {
    for (const auto& [key, colour] : m_Colors)
        if (key == name) return colour;
    return Color(0, 0, 0, 0);
}

bool MaterialPropertyBlock::HasColor(const std::string& name) const {
    for (const auto& entry : m_Colors)
        if (entry.first == name) return true;
    return false;
}

}  // namespace engine
