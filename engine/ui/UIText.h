#pragma once
// engine::UIText — a UI text label: the text it shows and its colour (a
// damage number's tint and fade).
//
// No font, size, alignment or layout yet. The text is virtual so that
// derived labels (localised or formatted ones) can react when it is set.

#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Color.h"

namespace engine {

class UIText : public Component {
    BD_REFLECT_OBJECT(UIText)
public:
    virtual const std::string& text() const { return m_Text; }
    virtual void SetText(std::string value) { m_Text = std::move(value); }
    const Color& color() const { return m_Color; }
    void SetColor(const Color& c) { m_Color = c; }

    Color m_Color = Color::white;  // tint, alpha included (curves fade m_Color.a)

private:
    std::string m_Text;  // the text shown, as authored or last set
};

}  // namespace engine
