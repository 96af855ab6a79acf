/*
 * Queues presses in the render module for the GUI pass to take later, so a true result means the
 * press was queued, not that a control was hit.
 */
#include "engine/render/gui/GUIDriver.h"

#include <cmath>

#include "engine/core/app/Log.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Screen.h"

namespace engine {

bool GUIDriver::Press(Vector2 guiPoint) {
    if (!std::isfinite(guiPoint.x) || !std::isfinite(guiPoint.y)) {
        Log::Error("GUI: a press at a point that is not a number; it is dropped");
        return false;
    }
    RenderModule* m = RenderModule::Obtain();
    if (!m) {
        Log::Error("GUI: no running Application to take the press; it is dropped");
        return false;
    }
    m->presses.push_back(guiPoint);
    return true;
}

bool GUIDriver::PressAtScreenPoint(Vector2 screenPoint) {
    // Flips y between the two origins: on a screen 600 high, y 100 from the bottom becomes 500
    // from the top.
    return Press(Vector2(screenPoint.x, static_cast<float>(Screen::height()) - screenPoint.y));
}

size_t GUIDriver::pendingCount() {
    RenderModule* m = RenderModule::Find();
    return m ? m->presses.size() : 0;
}

}  // namespace engine
