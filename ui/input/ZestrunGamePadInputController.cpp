/*
 * Each frame steps the first stick, then the second, then the buttons, using the campaign
 * controller's static functions. Each stick passes in its own axis names, event and owed-zero
 * flag, so one stick coming to rest cannot settle what the other owes. The component keeps no
 * other state between frames.
 */
#include "ui/input/ZestrunGamePadInputController.h"

#include "engine/core/object/Ref.h"

BD_REGISTER_TYPE(Zestrun::GamePadInputController)

namespace Zestrun {

void GamePadInputController::Reflect(engine::TypeBuilder<GamePadInputController>& type) {
    type.Base<engine::Component>()
        .Field("m_JoystickInputAxisNameX", &GamePadInputController::m_JoystickInputAxisNameX)
        .Field("m_JoystickInputAxisNameY", &GamePadInputController::m_JoystickInputAxisNameY)
        .Field("joystickValueChangedEvent", &GamePadInputController::joystickValueChangedEvent)
        .Field("m_Joystick2InputAxisNameX", &GamePadInputController::m_Joystick2InputAxisNameX)
        .Field("m_Joystick2InputAxisNameY", &GamePadInputController::m_Joystick2InputAxisNameY)
        .Field("joystick2ValueChangedEvent", &GamePadInputController::joystick2ValueChangedEvent)
        .Field("m_ButtonArray", &GamePadInputController::m_ButtonArray)
        .Field("bNeedReturnZero", &GamePadInputController::bNeedReturnZero)
        .Field("bJoy2NeedReturnZero", &GamePadInputController::bJoy2NeedReturnZero);
}

void GamePadInputController::OnFrame() {
    // Taken before the first step, because reading the second stick's members after the component
    // was destroyed would be invalid.
    const engine::Ref<GamePadInputController> self(this);
    ::GamePadInputController::StepStick(m_JoystickInputAxisNameX, m_JoystickInputAxisNameY,
                                        joystickValueChangedEvent, bNeedReturnZero);
    if (!self || !isActiveAndEnabled()) return;
    ::GamePadInputController::StepStick(m_Joystick2InputAxisNameX, m_Joystick2InputAxisNameY,
                                        joystick2ValueChangedEvent, bJoy2NeedReturnZero);
    // The button list is a member too, so the buttons are skipped for this frame if the component
    // is gone or inactive.
    if (!self || !isActiveAndEnabled()) return;
    ::GamePadInputController::StepButtons(m_ButtonArray);
}

}  // namespace Zestrun
