#pragma once
// engine::MaterialPropertyBlock — colours by property that one renderer
// draws with in place of its materials' values, so one object can be
// tinted without touching a material shared with others. A property is
// named by its name or by the number Shader::PropertyToID gives the name
// (the two are one property). A plain value: Renderer::GetPropertyBlock
// copies the renderer's block out, SetPropertyBlock copies one in; copying
// into a block that already holds as many entries reuses its storage.

#include <string>
#include <utility>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

class MaterialPropertyBlock {
public:
    void SetColor(const std::string& name, const Color& value);
    void SetColor(int propertyId, const Color& value) {
        for (auto& [key, colour] : m_Colors)
            if (key == propertyId) {
                colour = value;
                return;
            }
        m_Colors.emplace_back(propertyId, value);
    }
    // The colour set for the property, or transparent black when none is.
    Color GetColor(const std::string& name) const;
    Color GetColor(int propertyId) const;
    bool HasColor(const std::string& name) const;
    bool HasColor(int propertyId) const;
    bool isEmpty() const { return m_Colors.empty(); }
    void Clear() { m_Colors.clear(); }

private:
    std::vector<std::pair<int, Color>> m_Colors;  // by property number, in the order first set
};

}  // namespace engine
