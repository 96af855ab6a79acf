/*
 * Draws one text area with fixed text on each GUI call, placed from the current screen width.
 */
#include "debug/DemoScript.h"

#include "engine/render/Screen.h"
#include "engine/render/gui/GUI.h"

BD_REGISTER_TYPE(DemoScript)

void DemoScript::Reflect(engine::TypeBuilder<DemoScript>& type) {
    type.Base<engine::Component>().Field("guiSkin", &DemoScript::guiSkin);
}

void DemoScript::OnGui() {
    // Taking off half the area's 200 centres it: a width of 1280 gives 540.
    const float x = static_cast<float>(engine::Screen::width() / 2 - 100);
    engine::GUI::TextArea(engine::Rect(x, 50, 200, 30), "Click Here", guiSkin ? guiSkin->m_TextArea : "textarea");
}
