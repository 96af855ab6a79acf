/*
 * Polls the mapped axes and buttons once a frame and turns their states into events, the stick
 * before the buttons. Both steps are static and keep nothing themselves: the caller passes in the
 * flag and the button records that remember the last frame, so another controller can run them on
 * its own fields.
 */
#include "ui/input/GamePadInputController.h"

#include "engine/core/object/Ref.h"
#include "ui/input/InputMapper.h"

BD_REGISTER_TYPE(GamePadInputController)
BD_REGISTER_TYPE(GamePadInputController::SubButton)

void GamePadInputController::SubButton::Reflect(engine::TypeBuilder<SubButton>& type) {
    type.Field("m_AxisName", &SubButton::m_AxisName)
        .Field("m_OnlyButtonDownTrigger", &SubButton::m_OnlyButtonDownTrigger)
        .Field("buttonPressedEvent", &SubButton::buttonPressedEvent)
        .Field("bIsPressed", &SubButton::bIsPressed);
}

void GamePadInputController::Reflect(engine::TypeBuilder<GamePadInputController>& type) {
    type.Base<engine::Component>()
        .Field("m_JoystickInputAxisNameX", &GamePadInputController::m_JoystickInputAxisNameX)
        .Field("m_JoystickInputAxisNameY", &GamePadInputController::m_JoystickInputAxisNameY)
        .Field("joystickValueChangedEvent", &GamePadInputController::joystickValueChangedEvent)
        .Field("m_ButtonArray", &GamePadInputController::m_ButtonArray)
        .Field("bNeedReturnZero", &GamePadInputController::bNeedReturnZero);
}

void GamePadInputController::StepStick(const std::string& axisX, const std::string& axisY, JoystickMoveEvent& event,
                                       bool& needReturnZero) {
    const float x = InputMapper::GetAxis(axisX);
    const float y = InputMapper::GetAxis(axisY);
    // The test is exact, with no dead zone: x readings of 0, 0.4, 0.4, 0, 0 with y at 0 raise
    // (0.4, 0) twice, then (0, 0) once.
    if (x != 0 || y != 0) {
        needReturnZero = true;
        event.Invoke(engine::Vector2(x, y));
    } else if (needReturnZero) {
        needReturnZero = false;
        event.Invoke(engine::Vector2(0, 0));
    }
}

void GamePadInputController::StepButtons(std::vector<SubButton>& buttons) {
    // A listener may change the list; walk by index and re-read each entry.
    for (size_t i = 0; i < buttons.size(); ++i) {
        SubButton& b = buttons[i];
        if (!b.bIsPressed && InputMapper::GetButtonDown(b.m_AxisName)) {
            // Set before the call, and b is not used after it, since a listener that changes the
            // list can leave the reference dangling.
            b.bIsPressed = true;
            b.buttonPressedEvent.Invoke(true);
        } else if (b.bIsPressed && !InputMapper::GetButton(b.m_AxisName)) {
            b.bIsPressed = false;
            if (!b.m_OnlyButtonDownTrigger) b.buttonPressedEvent.Invoke(false);
        }
    }
}

void GamePadInputController::OnFrame() {
    // A stick listener may destroy or disable this controller, so both are checked before
    // m_ButtonArray is touched.
    const engine::Ref<GamePadInputController> self(this);
    StepStick(m_JoystickInputAxisNameX, m_JoystickInputAxisNameY, joystickValueChangedEvent, bNeedReturnZero);
    if (!self || !isActiveAndEnabled()) return;
    StepButtons(m_ButtonArray);
}
