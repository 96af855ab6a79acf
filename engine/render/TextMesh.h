#pragma once
// engine::TextMesh — text shown in the 3D world (a frame-rate readout on a
// camera). Nothing is drawn headless: it keeps its text for game code and
// the runner.

#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

namespace engine {

class TextMesh : public Component {
    BD_REFLECT_OBJECT(TextMesh)
public:
    const std::string& text() const { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }

    std::string m_Text;  // the text shown
};

}  // namespace engine
