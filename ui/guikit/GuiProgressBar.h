#pragma once
// GuiProgressBar — a bar of the GUI-texture kit that shows a value from 0
// to 1 by moving and scaling its foreground element (a child whose local
// coordinates run from -0.5 to 0.5 across the bar) from the left or bottom
// edge. Writing the value or the colour redraws; the stored value keeps
// what was written, the drawing clamps it.

#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/gui/GUIElement.h"

class GuiProgressBar : public engine::Component {
    BD_REFLECT_OBJECT(GuiProgressBar)
public:
    engine::Ref<engine::Texture2D> fgTexture;  // not read by the bar
    engine::Color fgColor{1, 1, 1, 1};
    engine::Rect fgRect;                        // base units, written by FillButtonRect only
    int rectAnchor = 0;
    engine::Ref<engine::GUITexture> fgPane;     // the foreground element
    bool verticalFlag = false;                  // grows upwards
    float barValue = 0;

    float BarValue() const { return barValue; }
    void SetBarValue(float v);
    const engine::Color& FgColor() const { return fgColor; }
    void SetFgColor(const engine::Color& c);
    // 0 when v is below 1, v / f when v is below f, else 1.
    static float safeDiv(int v, int f);
    // Authoring: fgRect from the bar's layout (as GuiButton::FillButtonRect).
    void FillButtonRect();

private:
    void Redraw();
};
