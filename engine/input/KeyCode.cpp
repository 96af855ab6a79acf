/*
 * Pairs key codes with the text names that reflection knows them by. Scattered codes are listed
 * one by one, while digits, letters, function keys and joystick buttons come from loops that
 * compute both name and code. The loops repeat the enum's numbers and cast to it unchecked, so
 * renumbering those keys in the header means changing the bases here too.
 */
#include "engine/input/KeyCode.h"

#include <string>

BD_REGISTER_TYPE(engine::KeyCode)

namespace engine {

void Reflect(EnumBuilder<KeyCode>& e) {
    e.Value("None", KeyCode::None)
        .Value("Backspace", KeyCode::Backspace)
        .Value("Tab", KeyCode::Tab)
        .Value("Return", KeyCode::Return)
        .Value("Escape", KeyCode::Escape)
        .Value("Space", KeyCode::Space);
    for (int i = 0; i <= 9; ++i) e.Value("Alpha" + std::to_string(i), static_cast<KeyCode>(48 + i));
    // The name is upper case but the code is the lower-case ASCII one: 'C' gives 'C' - 'A' + 97 =
    // 99.
    for (char c = 'A'; c <= 'Z'; ++c) e.Value(std::string(1, c), static_cast<KeyCode>(c - 'A' + 97));
    e.Value("Delete", KeyCode::Delete)
        .Value("KeypadEnter", KeyCode::KeypadEnter)
        .Value("UpArrow", KeyCode::UpArrow)
        .Value("DownArrow", KeyCode::DownArrow)
        .Value("RightArrow", KeyCode::RightArrow)
        .Value("LeftArrow", KeyCode::LeftArrow)
        .Value("Home", KeyCode::Home)
        .Value("End", KeyCode::End);
    // The base is 281 because i starts at 1: F1 is 282 and F12 is 293.
    for (int i = 1; i <= 12; ++i) e.Value("F" + std::to_string(i), static_cast<KeyCode>(281 + i));
    e.Value("RightShift", KeyCode::RightShift)
        .Value("LeftShift", KeyCode::LeftShift)
        .Value("RightControl", KeyCode::RightControl)
        .Value("LeftControl", KeyCode::LeftControl)
        .Value("RightAlt", KeyCode::RightAlt)
        .Value("LeftAlt", KeyCode::LeftAlt)
        .Value("Mouse0", KeyCode::Mouse0)
        .Value("Mouse1", KeyCode::Mouse1)
        .Value("Mouse2", KeyCode::Mouse2);
    for (int i = 0; i <= 3; ++i) e.Value("JoystickButton" + std::to_string(i), static_cast<KeyCode>(330 + i));
}

}  // namespace engine
