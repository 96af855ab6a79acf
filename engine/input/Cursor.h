#pragma once
// engine::Cursor — the mouse cursor's lock and visibility, as the game set
// them. Nothing is drawn; the values are kept per Application so game code
// and tests read back what was asked for.

#include <cstdint>

namespace engine {

enum class CursorLockMode : int32_t { None = 0, Locked = 1, Confined = 2 };

class Cursor {
public:
    static CursorLockMode lockState();
    static void SetLockState(CursorLockMode mode);
    static bool visible();
    static void SetVisible(bool visible);
};

}  // namespace engine
