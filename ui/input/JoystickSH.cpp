#include "ui/input/JoystickSH.h"

#include "engine/core/time/Time.h"

BD_REGISTER_TYPE(JoystickSH)

void JoystickSH::Reflect(engine::TypeBuilder<JoystickSH>& type) {
    type.Base<JoystickBase>().Field("_joystickCenterGraphic", &JoystickSH::_joystickCenterGraphic);
}

std::string JoystickSH::MissingPart() const {
    if (!_joystickCenterGraphic) return "base graphic";
    return JoystickBase::MissingPart();
}

engine::Vector2 JoystickSH::PointerPoint(const engine::PointerEventData& data) const {
    const engine::Vector3 local = transform()->InverseTransformPoint(engine::Vector3(data.position.x, data.position.y, 0));
    return {local.x, local.y};
}

engine::Vector2 JoystickSH::JoystickAxis() const {
    if (!_joystickGraphic || !_joystickCenterGraphic) return {0, 0};
    const engine::Vector2 a =
        engine::Vector2::ClampMagnitude(LocalXY(_joystickGraphic.Get()) - LocalXY(_joystickCenterGraphic.Get()), 1);
    return a.magnitude() < _deadZone ? engine::Vector2(0, 0) : a;
}

void JoystickSH::SetJoystickAxis(engine::Vector2 value) {
    if (!Ready()) return;
    const engine::Vector2 v = engine::Vector2::ClampMagnitude(value, 1);
    SetLocalXY(_joystickCenterGraphic.Get(), engine::Vector2(0, 0));
    SetLocalXY(_joystickGraphic.Get(), v * _spring);
    _isAxisChanged = true;
    RaiseValue();
}

void JoystickSH::MoveKnob(engine::Vector2 p) { MoveKnobFollowing(_joystickCenterGraphic.Get(), p, true); }

void JoystickSH::OnStarted() { _isKeyPressed = false; }

void JoystickSH::OnPointerDown(engine::PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (!Ready() || !isActiveAndEnabled()) return;
    _suppressEvent = true;
    const engine::Vector2 p = PointerPoint(data);
    SetLocalXY(_joystickCenterGraphic.Get(), p);
    SetLocalXY(_joystickGraphic.Get(), p);
    OnDrag(data);
    OnPressed.Invoke();
}

void JoystickSH::OnDrag(engine::PointerEventData& data) {
    if (!Ready()) return;
    MoveKnob(PointerPoint(data));
    _suppressEvent = true;
}

void JoystickSH::OnBeginDrag(engine::PointerEventData& data) {
    if (!Ready() || !isActiveAndEnabled()) return;
    SelectSelf(data);
    MoveKnob(PointerPoint(data));
    _isDragging = true;
    _suppressEvent = true;
    _lastDragTime = engine::Time::realtimeSinceStartup();
}

void JoystickSH::OnEndDrag(engine::PointerEventData& data) {
    (void)data;
    if (!Ready()) return;
    _isDragging = false;
    QuickDragTest();
    SetJoystickAxis(engine::Vector2(0, 0));
}

void JoystickSH::OnPointerUp(engine::PointerEventData& data) {
    Selectable::OnPointerUp(data);
    if (!Ready() || !isActiveAndEnabled()) return;
    OnReleased.Invoke();
    const engine::Vector2 axis = JoystickAxis();
    if (axis.x == 0 && axis.y == 0) OnClicked.Invoke();
    if (!_isDragging) SetJoystickAxis(engine::Vector2(0, 0));
}
