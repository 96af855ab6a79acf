#pragma once
// engine::KeyCode — the keys and buttons Input reads by code.
//
// Values follow the usual engine numbering (printable keys by their ASCII
// code, letters lower case), so a table or a save that stores a key as a
// number keeps meaning the same key. The names (reflected) are what
// content/config/project.json writes for an axis's keys.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

namespace engine {

enum class KeyCode : int32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,  // also the device back key (Application::PressBackKey)
    Space = 32,
    Alpha0 = 48, Alpha1 = 49, Alpha2 = 50, Alpha3 = 51, Alpha4 = 52,
    Alpha5 = 53, Alpha6 = 54, Alpha7 = 55, Alpha8 = 56, Alpha9 = 57,
    A = 97, B = 98, C = 99, D = 100, E = 101, F = 102, G = 103, H = 104, I = 105, J = 106,
    K = 107, L = 108, M = 109, N = 110, O = 111, P = 112, Q = 113, R = 114, S = 115, T = 116,
    U = 117, V = 118, W = 119, X = 120, Y = 121, Z = 122,
    Delete = 127,
    KeypadEnter = 271,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    Home = 278,
    End = 279,
    F1 = 282, F2 = 283, F3 = 284, F4 = 285, F5 = 286, F6 = 287,
    F7 = 288, F8 = 289, F9 = 290, F10 = 291, F11 = 292, F12 = 293,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    RightAlt = 307,
    LeftAlt = 308,
    Mouse0 = 323,  // mouse buttons 0-2, so an axis may name a mouse button as a key
    Mouse1 = 324,
    Mouse2 = 325,
    JoystickButton0 = 330, JoystickButton1 = 331, JoystickButton2 = 332, JoystickButton3 = 333,
};

void Reflect(EnumBuilder<KeyCode>& e);

}  // namespace engine
