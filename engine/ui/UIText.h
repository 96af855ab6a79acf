#pragma once
// engine::UIText — a UI text label: the text it shows.
//
// Only the label's text is kept so far: no font, size, alignment or
// layout. The text is virtual so that derived labels (localised or
// formatted ones) can react when it is set.

#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

namespace engine {

class UIText : public Component {
    BD_REFLECT_OBJECT(UIText)
public:
    virtual const std::string& text() const { return m_Text; }
    virtual void SetText(std::string value) { m_Text = std::move(value); }

private:
    std::string m_Text;  // the text shown, as authored or last set
};

}  // namespace engine
