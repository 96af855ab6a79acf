#pragma once
// GamePadInputController — reads a game pad through InputMapper each frame
// and raises the same kinds of event as the on-screen controls: the stick
// value (like a stick's OnValueChange) and, per watched button, true at the
// press and false at the release. Listeners are bound on the scene object.
//
// A stick raises its value each frame while off centre, then exactly one
// (0, 0) when it comes back; at rest it raises nothing.

#include <string>
#include <vector>

#include "engine/core/events/BoundEvent.h"
#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector2.h"

class GamePadInputController : public engine::Component {
    BD_REFLECT_OBJECT(GamePadInputController)
public:
    using JoystickMoveEvent = engine::BoundEvent<engine::Vector2>;  // a stick value
    using GamePadPressEvent = engine::BoundEvent<bool>;             // true pressed, false released

    // One watched button.
    struct SubButton {
        BD_REFLECT_RECORD(SubButton)
        std::string m_AxisName;               // the logical button name
        bool m_OnlyButtonDownTrigger = false;  // raise the press only, never the release
        GamePadPressEvent buttonPressedEvent;  // true at the press, false at the release
        bool bIsPressed = false;               // held, as far as this record knows
    };

    std::string m_JoystickInputAxisNameX = "Horizontal";  // logical axis of the stick's x
    std::string m_JoystickInputAxisNameY = "Vertical";    // logical axis of the stick's y
    JoystickMoveEvent joystickValueChangedEvent;          // the stick value
    std::vector<SubButton> m_ButtonArray;                 // the watched buttons
    bool bNeedReturnZero = false;                         // a value was raised and (0, 0) is owed

    void OnFrame() override;

    // The stick step and the button step, shared with the arena's controller.
    static void StepStick(const std::string& axisX, const std::string& axisY, JoystickMoveEvent& event,
                          bool& needReturnZero);
    static void StepButtons(std::vector<SubButton>& buttons);
};
