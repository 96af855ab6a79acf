/*
 * Moves a base ring as well as a knob, both in the stick's local space, and reads the axis as the
 * offset between them. A press brings both to the pointer; dragging past the spring pulls the base
 * along, and setting the axis returns it to the centre.
 */
#include "ui/input/JoystickSH.h"

BD_REGISTER_TYPE(JoystickSH)

void JoystickSH::Reflect(engine::TypeBuilder<JoystickSH>& type) {
    type.Base<JoystickBase>().Field("_joystickCenterGraphic", &JoystickSH::_joystickCenterGraphic);
}

std::string JoystickSH::MissingPart() const {
    if (!_joystickCenterGraphic) return "base graphic";
    return JoystickBase::MissingPart();
}

engine::Vector2 JoystickSH::JoystickAxis() const {
    if (!_joystickGraphic || !_joystickCenterGraphic) return {0, 0};
    // An offset of (3, 4) already reads as full length, (0.6, 0.8).
    const engine::Vector2 a =
        engine::Vector2::ClampMagnitude(LocalXY(_joystickGraphic.Get()) - LocalXY(_joystickCenterGraphic.Get()), 1);
    return a.magnitude() < _deadZone ? engine::Vector2(0, 0) : a;
}

void JoystickSH::SetJoystickAxis(engine::Vector2 value) {
    if (!Ready()) return;
    SetAxisFollowing(_joystickCenterGraphic.Get(), value);
}

void JoystickSH::MoveKnob(engine::Vector2 p) { MoveKnobFollowing(_joystickCenterGraphic.Get(), p, true); }

void JoystickSH::OnStarted() { _isKeyPressed = false; }

void JoystickSH::PressBegins(const engine::PointerEventData& data) {
    const engine::Vector2 p = PointerPoint(data);
    // Equal positions start the press at axis (0, 0), which lets a press without movement end in
    // OnClicked.
    SetLocalXY(_joystickCenterGraphic.Get(), p);
    SetLocalXY(_joystickGraphic.Get(), p);
}
