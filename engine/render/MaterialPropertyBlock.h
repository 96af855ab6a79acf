#pragma once
// engine::MaterialPropertyBlock — colours by property name that one
// renderer draws with in place of its materials' values, so one object can
// be tinted without touching a material shared with others. A plain value:
// Renderer::GetPropertyBlock copies the renderer's block out,
// SetPropertyBlock copies one in.

#include <string>
#include <utility>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

class MaterialPropertyBlock {
public:
    void SetColor(const std::string& name, const Color& value);
    // The colour set under `name`, or transparent black when none is.
    Color GetColor(const std::string& name) const;
    bool HasColor(const std::string& name) const;
    bool isEmpty() const { return m_Colors.empty(); }
    void Clear() { m_Colors.clear(); }

private:
    std::vector<std::pair<std::string, Color>> m_Colors;  // in the order first set
};

}  // namespace engine
