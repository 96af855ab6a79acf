/*
 * Turns pointer presses and drags into a stick value, read from the knob's offset to its base. A
 * press may move the base near the pointer, each knob move raises the value, and the end of a drag
 * or a press without one puts both graphics back at the rest position. That position is recorded
 * on creation and used by each reset. Pointer handlers do nothing to the stick while a part is
 * missing or control is disallowed, and they recheck the object after events whose listeners may
 * destroy it.
 */
#include "ui/input/ZestrunJoystickAdvance.h"

#include "engine/core/time/Time.h"
#include "engine/math/Mathf.h"

BD_REGISTER_TYPE(Zestrun::JoystickAdvance)

namespace Zestrun {

void JoystickAdvance::Reflect(engine::TypeBuilder<JoystickAdvance>& type) {
    type.Base<JoystickBase>()
        .Field("_3DCanvas", &JoystickAdvance::_3DCanvas)
        .Field("_joystickCenterGraphic", &JoystickAdvance::_joystickCenterGraphic)
        .Field("_fixJoystickCenter", &JoystickAdvance::_fixJoystickCenter)
        .Field("_AllowControl", &JoystickAdvance::_AllowControl)
        .Field("_InitVectorPos", &JoystickAdvance::_InitVectorPos);
}

std::string JoystickAdvance::MissingPart() const {
    if (!_3DCanvas) return "canvas";
    if (!_joystickCenterGraphic) return "base graphic";
    return JoystickBase::MissingPart();
}

void JoystickAdvance::OnCreated() {
    // The base's current place becomes the rest position and replaces any value loaded for the
    // field.
    if (_joystickCenterGraphic) _InitVectorPos = LocalXY(_joystickCenterGraphic.Get());
    Selectable::OnCreated();
}

void JoystickAdvance::RaiseValue() { OnValueChange.Invoke(JoystickAxis()); }

engine::Vector2 JoystickAdvance::JoystickAxis() const {
    if (!_joystickGraphic || !_joystickCenterGraphic) return {0, 0};
    return SpringAxis(_joystickCenterGraphic.Get());
}

void JoystickAdvance::SetJoystickAxis(engine::Vector2 value) {
    if (!Ready()) return;
    // A value of (3, 4) is cut to (0.6, 0.8); with a spring of 50 the knob then stands (30, 40)
    // from the rest position.
    const engine::Vector2 v = engine::Vector2::ClampMagnitude(value, 1);
    SetLocalXY(_joystickCenterGraphic.Get(), _InitVectorPos);
    SetLocalXY(_joystickGraphic.Get(), _InitVectorPos + v * _spring);
    // Set before the raise, since a listener may destroy the stick and no member may be written
    // after that.
    _isAxisChanged = true;
    RaiseValue();
}

void JoystickAdvance::MoveKnob(engine::Vector2 p) {
    const engine::Vector2 c = LocalXY(_joystickCenterGraphic.Get());
    const engine::Vector2 d = p - c;
    // The knob stays within _spring of the base: with a spring of 50, an offset of (0, 120)
    // becomes (0, 50). Shorter offsets are kept as they are.
    SetLocalXY(_joystickGraphic.Get(), d.magnitude() > _spring ? c + d.normalized() * _spring : p);
    RaiseValue();
}

void JoystickAdvance::SetAllowControl(bool allow) {
    _AllowControl = allow;
    if (allow) return;
    const engine::Ref<JoystickAdvance> self(this);
    // Each call with false raises the release, whether or not a press was under way.
    OnReleased.Invoke();
    if (!self) return;
    SetJoystickAxis(engine::Vector2(0, 0));
    if (!self) return;
    // Comes on top of the raise in SetJoystickAxis, and still goes out when that method returned
    // early because the stick was not ready.
    OnValueChange.Invoke(JoystickAxis());
}

// Without the threshold a drag starts at the first movement, so small deflections of the stick are
// not swallowed.
void JoystickAdvance::OnInitializePotentialDrag(engine::PointerEventData& data) { data.useDragThreshold = false; }

void JoystickAdvance::OnPointerDown(engine::PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (!Ready() || !isActiveAndEnabled() || !_AllowControl) return;
    const engine::Ref<JoystickAdvance> self(this);
    const engine::Vector2 p = CanvasLocalPoint(data.position);
    if (!_fixJoystickCenter) {
        // The base's rectangle stays inside the stick's. Bounds that cross (a
        // base wider than the stick) take the low bound first, by Mathf::Clamp.
        const engine::Rect r = rectTransform()->rect();
        const engine::Rect b = _joystickCenterGraphic->rect();
        // For a stick from -100 to 100 and a base 60 wide, x is held to -70..70: a press at 90
        // puts the base at 70, and the knob starts 20 to its right.
        const float x = engine::Mathf::Clamp(p.x, r.xMin() + b.width / 2, r.xMax() - b.width / 2);
        const float y = engine::Mathf::Clamp(p.y, r.yMin() + b.height / 2, r.yMax() - b.height / 2);
        SetLocalXY(_joystickCenterGraphic.Get(), engine::Vector2(x, y));
    }
    // The base has to be in place first, as the knob is limited around it.
    MoveKnob(p);
    if (!self) return;
    _isKeyPressed = true;
    OnPressed.Invoke();
}

void JoystickAdvance::OnDrag(engine::PointerEventData& data) {
    if (!Ready() || !_AllowControl) return;
    MoveKnob(CanvasLocalPoint(data.position));
    _isDragging = true;
}

void JoystickAdvance::OnBeginDrag(engine::PointerEventData& data) {
    if (!Ready() || !isActiveAndEnabled() || !_AllowControl) return;
    const engine::Ref<JoystickAdvance> self(this);
    // Selecting can run other handlers, so the stick is checked before the knob moves.
    SelectSelf(data);
    if (!self) return;
    MoveKnob(CanvasLocalPoint(data.position));
    _isDragging = true;
    _lastDragTime = engine::Time::realtimeSinceStartup();
}

void JoystickAdvance::OnEndDrag(engine::PointerEventData& data) {
    (void)data;
    if (!Ready() || !_AllowControl) return;
    const engine::Ref<JoystickAdvance> self(this);
    _isDragging = false;
    // Runs before the reset, while knob and base still stand where the drag left them.
    QuickDragTest();
    if (!self) return;
    SetJoystickAxis(engine::Vector2(0, 0));
}

void JoystickAdvance::OnPointerUp(engine::PointerEventData& data) {
    Selectable::OnPointerUp(data);
    if (!Ready() || !isActiveAndEnabled() || !_AllowControl) return;
    const engine::Ref<JoystickAdvance> self(this);
    OnReleased.Invoke();
    if (!self) return;
    // Read after the release listeners, so a change they make to the stick counts. Only an axis of
    // exactly zero is a click.
    const engine::Vector2 axis = JoystickAxis();
    if (axis.x == 0 && axis.y == 0) OnClicked.Invoke();
    if (!self) return;
    // During a drag the reset is left to OnEndDrag, which first needs the knob in place for
    // QuickDragTest.
    if (!_isDragging) SetJoystickAxis(engine::Vector2(0, 0));
    _isKeyPressed = false;
}

}  // namespace Zestrun
