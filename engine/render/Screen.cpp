#include "engine/render/Screen.h"

#include "engine/core/app/Static.h"

namespace engine {

namespace {
Static<int> s_Width(1280);   // pixels across
Static<int> s_Height(720);   // pixels down
Static<float> s_Dpi(320.0f); // dots per inch
}  // namespace

int Screen::width() { return *s_Width; }
int Screen::height() { return *s_Height; }
float Screen::dpi() { return *s_Dpi; }

void Screen::SetResolution(int width, int height) {
    s_Width = width > 0 ? width : 1;
    s_Height = height > 0 ? height : 1;
}

void Screen::SetDpi(float dpi) { s_Dpi = dpi; }

}  // namespace engine
