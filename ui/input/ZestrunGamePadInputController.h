#pragma once
// Zestrun::GamePadInputController — the arena's game pad reader: the
// campaign controller's stick and buttons plus a second stick for aiming
// and firing, each with its own owed (0, 0).

#include <string>
#include <vector>

#include "ui/input/GamePadInputController.h"

namespace Zestrun {

class GamePadInputController : public engine::Component {
    BD_REFLECT_OBJECT(GamePadInputController)
public:
    using JoystickMoveEvent = ::GamePadInputController::JoystickMoveEvent;
    using GamePadPressEvent = ::GamePadInputController::GamePadPressEvent;
    using SubButton = ::GamePadInputController::SubButton;

    std::string m_JoystickInputAxisNameX = "Horizontal";       // logical axis of the first stick's x
    std::string m_JoystickInputAxisNameY = "Vertical";         // logical axis of the first stick's y
    JoystickMoveEvent joystickValueChangedEvent;               // the first stick's value
    std::string m_Joystick2InputAxisNameX = "HorizontalFire";  // logical axis of the second stick's x
    std::string m_Joystick2InputAxisNameY = "VerticalFire";    // logical axis of the second stick's y
    JoystickMoveEvent joystick2ValueChangedEvent;              // the second stick's value
    std::vector<SubButton> m_ButtonArray;                      // the watched buttons
    bool bNeedReturnZero = false;                              // (0, 0) owed by the first stick
    bool bJoy2NeedReturnZero = false;                          // (0, 0) owed by the second stick

    void OnFrame() override;
};

}  // namespace Zestrun
