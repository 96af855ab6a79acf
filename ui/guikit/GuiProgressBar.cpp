/*
 * Draws a value as the length of a foreground element. Both setters store what they are given and
 * call Redraw, which places and tints the element; a field written directly shows only at the next
 * Redraw.
 */
#include "ui/guikit/GuiProgressBar.h"

#include <algorithm>

#include "engine/core/object/Transform.h"
#include "ui/guikit/GuiButton.h"

BD_REGISTER_TYPE(GuiProgressBar)

void GuiProgressBar::Reflect(engine::TypeBuilder<GuiProgressBar>& type) {
    type.Base<engine::Component>()
        .Field("fgTexture", &GuiProgressBar::fgTexture)
        .Field("fgColor", &GuiProgressBar::fgColor)
        .Field("fgRect", &GuiProgressBar::fgRect)
        .Field("rectAnchor", &GuiProgressBar::rectAnchor)
        .Field("fgPane", &GuiProgressBar::fgPane)
        .Field("verticalFlag", &GuiProgressBar::verticalFlag)
        .Field("barValue", &GuiProgressBar::barValue);
}

void GuiProgressBar::SetBarValue(float v) {
    barValue = v;
    Redraw();
}

void GuiProgressBar::SetFgColor(const engine::Color& c) {
    fgColor = c;
    Redraw();
}

// The order of the tests keeps the division away from a zero or negative f: by then f is greater
// than v, which is at least 1. So (3, 4) gives 0.75 and (3, 0) gives 1.
float GuiProgressBar::safeDiv(int v, int f) {
    if (v < 1) return 0.0f;
    if (v < f) return static_cast<float>(v) / static_cast<float>(f);
    return 1.0f;
}

void GuiProgressBar::FillButtonRect() { fgRect = guikit::AuthoringRect(*transform(), rectAnchor); }

void GuiProgressBar::Redraw() {
    engine::GUITexture* pane = fgPane.Get();
    if (!pane) return;
    // Only the local copy is clamped.
    const float v = std::clamp(barValue, 0.0f, 1.0f);
    engine::Transform* t = pane->transform();
    engine::Vector3 p = t->localPosition();
    engine::Vector3 s = t->localScale();
    if (verticalFlag) {
        // The centre moves with the size so that the lower edge stays at -0.5. For 0.25 the centre
        // is -0.375 and the size 0.25, which spans -0.5 to -0.25. The other axis keeps its values.
        p.y = v * 0.5f - 0.5f;
        s.y = v;
    } else {
        p.x = v * 0.5f - 0.5f;
        s.x = v;
    }
    t->SetLocalPosition(p);
    t->SetLocalScale(s);
    pane->m_Color = guikit::Tint(fgColor);
}
