/*
 * Reads and stores the pointer's lock and visibility in the current Application's InputModule.
 * Where Obtain gives none, reads fall back to None and visible, and writes are dropped.
 */
#include "engine/input/Cursor.h"

#include "engine/input/InputModule.h"

namespace engine {

CursorLockMode Cursor::lockState() {
    InputModule* m = InputModule::Obtain();
    return m ? m->cursorLock : CursorLockMode::None;
}

void Cursor::SetLockState(CursorLockMode mode) {
    if (InputModule* m = InputModule::Obtain()) m->cursorLock = mode;
}

bool Cursor::visible() {
    InputModule* m = InputModule::Obtain();
    return m ? m->cursorVisible : true;
}

void Cursor::SetVisible(bool visible) {
    if (InputModule* m = InputModule::Obtain()) m->cursorVisible = visible;
}

}  // namespace engine
