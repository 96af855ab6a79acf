/*
 * Keeps the axis in the knob's world position, measured from a rest point that Start recomputes on
 * each call so that it moves with the stick. The base class runs the pointer events and frames;
 * the overrides here supply the coordinates, and each knob move ends in RaiseValue.
 */
#include "ui/input/JoystickNormal.h"

#include "engine/core/object/GameObject.h"
#include "ui/input/PlaceTransform.h"

BD_REGISTER_TYPE(JoystickNormal)
BD_REGISTER_TYPE(Zestrun::JoystickNormal)

void JoystickNormal::Reflect(engine::TypeBuilder<JoystickNormal>& type) {
    type.Base<JoystickBase>()
        .Field("_3DCanvas", &JoystickNormal::_3DCanvas)
        .Field("_stickerPos", &JoystickNormal::_stickerPos);
}

void Zestrun::JoystickNormal::Reflect(engine::TypeBuilder<Zestrun::JoystickNormal>& type) {
    type.Base<::JoystickNormal>();
}

std::string JoystickNormal::MissingPart() const {
    // Checked first: without a canvas the base class would take screen points as world points.
    if (!_3DCanvas) return "canvas";
    return JoystickBase::MissingPart();
}

engine::Vector2 JoystickNormal::Start() const {
    const engine::Vector3 w = transform()->TransformPoint(engine::Vector3(_stickerPos.x, _stickerPos.y, 0));
    return {w.x, w.y};
}

engine::Vector2 JoystickNormal::PointerPoint(const engine::PointerEventData& data) const {
    const engine::Vector3 w = CanvasWorldPoint(data.position);
    return {w.x, w.y};
}

engine::Vector2 JoystickNormal::JoystickAxis() const {
    if (!_joystickGraphic) return {0, 0};
    const engine::Vector3 knob = _joystickGraphic->position();
    // Not divided by the spring: offsets of (0.5, 0) and (60, 0) read (0.5, 0) and (1, 0), and one
    // of 0.03 falls in the default dead zone.
    const engine::Vector2 a = engine::Vector2::ClampMagnitude(engine::Vector2(knob.x, knob.y) - Start(), 1);
    return a.magnitude() < _deadZone ? engine::Vector2(0, 0) : a;
}

void JoystickNormal::SetJoystickAxis(engine::Vector2 value) {
    if (!Ready()) return;
    const engine::Vector2 p = Start() + engine::Vector2::ClampMagnitude(value * _spring, _spring);
    ui_input::SetWorldPosition(_joystickGraphic.Get(), engine::Vector3(p.x, p.y, 0));
    _isAxisChanged = true;
    RaiseValue();
}

void JoystickNormal::MoveKnob(engine::Vector2 p) {
    const engine::Vector2 start = Start();
    const engine::Vector2 k = start + engine::Vector2::ClampMagnitude(p - start, _spring);
    ui_input::SetWorldPosition(_joystickGraphic.Get(), engine::Vector3(k.x, k.y, 0));
    RaiseValue();
}

// A flag left set would make OnFrame go on raising the value and keep OnLateFrame from resetting
// the knob.
void JoystickNormal::OnStarted() { _isKeyPressed = false; }
