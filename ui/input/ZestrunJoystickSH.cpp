/*
 * Turns presses, drags and raw mouse motion into knob positions in the canvas's local space. Drag
 * handlers and the per-frame update convert a screen point with CanvasLocalPoint and pass it to
 * MoveKnob, and the axis is then read back from the knob and the base ring. In accumulated mode
 * the screen point comes from _accumulatedPosition, which OnFrame advances, instead of from the
 * pointer event. The pointer handlers do their stick work only while the stick is Ready and
 * AllowControl is on.
 */
#include "ui/input/ZestrunJoystickSH.h"

#include "engine/core/time/Time.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"

BD_REGISTER_TYPE(Zestrun::JoystickSH)

namespace Zestrun {

namespace {
// A raw motion of (0.5, -1) takes an accumulated position of (100, 200) to (115, 170).
constexpr float kMouseDeltaScale = 30.0f;  // screen pixels per unit of raw mouse axis
}

void JoystickSH::Reflect(engine::TypeBuilder<JoystickSH>& type) {
    type.Base<JoystickBase>()
        .Field("_3DCanvas", &JoystickSH::_3DCanvas)
        .Field("_joystickCenterGraphic", &JoystickSH::_joystickCenterGraphic)
        .Field("_moveCenter", &JoystickSH::_moveCenter)
        .Field("AllowControl", &JoystickSH::AllowControl)
        .Field("_accumulateDeltaMode", &JoystickSH::_accumulateDeltaMode)
        .Field("_accumulatedPosition", &JoystickSH::_accumulatedPosition)
        .Field("_backupCursorVisibleFlag", &JoystickSH::_backupCursorVisibleFlag);
}

std::string JoystickSH::MissingPart() const {
    if (!_3DCanvas) return "canvas";
    if (!_joystickCenterGraphic) return "base graphic";
    return JoystickBase::MissingPart();
}

// Reading needs only the knob and the base, not the canvas that the setter also requires through
// Ready().
engine::Vector2 JoystickSH::JoystickAxis() const {
    if (!_joystickGraphic || !_joystickCenterGraphic) return {0, 0};
    return SpringAxis(_joystickCenterGraphic.Get());
}

void JoystickSH::SetJoystickAxis(engine::Vector2 value) {
    if (!Ready()) return;
    SetAxisFollowing(_joystickCenterGraphic.Get(), value);
}

void JoystickSH::MoveKnob(engine::Vector2 p) { MoveKnobFollowing(_joystickCenterGraphic.Get(), p, _moveCenter); }

void JoystickSH::SetAllowControl(bool allow) {
    AllowControl = allow;
    if (allow) return;
    // Listeners may destroy the stick, so this reference is tested again after each step that can
    // run them.
    const engine::Ref<JoystickSH> self(this);
    OnReleased.Invoke();
    if (!self) return;
    SetJoystickAxis(engine::Vector2(0, 0));
    if (!self) return;
    OnValueChange.Invoke(JoystickAxis());
}

// A second call while the mode is on is ignored; otherwise the visibility saved before the lock
// would be overwritten by the one in force during it.
void JoystickSH::BeginAccumulateDeltaMode(engine::Vector2 mousePosition) {
    if (!isActiveAndEnabled() || _accumulateDeltaMode) return;
    _accumulateDeltaMode = true;
    _accumulatedPosition = mousePosition;
    _backupCursorVisibleFlag = engine::Cursor::visible();
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
}

// Does nothing when the mode is off, so the end of a drag and a later disable can both call it
// without touching the cursor twice.
void JoystickSH::EndAccumulateDeltaMode() {
    if (!_accumulateDeltaMode) return;
    engine::Cursor::SetLockState(engine::CursorLockMode::None);
    engine::Cursor::SetVisible(_backupCursorVisibleFlag);
    _accumulateDeltaMode = false;
}

// A value of false set before the start does not last: the switch is turned on here.
void JoystickSH::OnStarted() { AllowControl = true; }

void JoystickSH::OnDisabled() {
    // Ends the mode first, so a stick disabled in mid-drag does not leave the cursor locked.
    EndAccumulateDeltaMode();
    Selectable::OnDisabled();
}

void JoystickSH::OnFrame() {
    if (!Ready()) return;
    if (_accumulateDeltaMode && AllowControl) {
        const float x = engine::Input::GetAxisRaw("Mouse X");
        const float y = engine::Input::GetAxisRaw("Mouse Y");
        _accumulatedPosition += engine::Vector2(x * kMouseDeltaScale, y * kMouseDeltaScale);
        // The position accumulates even without a drag, but the knob follows only during one, and
        // only in frames with motion.
        if (_isDragging && (x != 0 || y != 0)) {
            MoveKnob(CanvasLocalPoint(_accumulatedPosition));
            _suppressEvent = true;
        }
    }
    JoystickBase::OnFrame();
}

void JoystickSH::OnPointerDown(engine::PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (!Ready() || !isActiveAndEnabled() || !AllowControl) return;
    _suppressEvent = true;
    // With a moving base, ring and knob both jump to the press point, so the offset between them
    // starts at zero.
    if (_moveCenter) {
        const engine::Vector2 p = CanvasLocalPoint(data.position);
        SetLocalXY(_joystickCenterGraphic.Get(), p);
        SetLocalXY(_joystickGraphic.Get(), p);
    } else {
        _isKeyPressed = true;
    }
    // Places the knob before OnPressed is raised, so its listeners already see the new position.
    OnDrag(data);
    OnPressed.Invoke();
}

void JoystickSH::OnDrag(engine::PointerEventData& data) {
    if (!Ready() || !AllowControl) return;
    MoveKnob(CanvasLocalPoint(_accumulateDeltaMode ? _accumulatedPosition : data.position));
    _suppressEvent = true;
}

void JoystickSH::OnBeginDrag(engine::PointerEventData& data) {
    if (!Ready() || !isActiveAndEnabled() || !AllowControl) return;
    SelectSelf(data);
    MoveKnob(CanvasLocalPoint(data.position));
    _isDragging = true;
    _suppressEvent = true;
    _lastDragTime = engine::Time::realtimeSinceStartup();
}

void JoystickSH::OnEndDrag(engine::PointerEventData& data) {
    (void)data;
    if (!Ready() || !AllowControl) return;
    EndAccumulateDeltaMode();
    _isDragging = false;
    // Runs before the reset, while the knob still stands where the drag left it.
    QuickDragTest();
    SetJoystickAxis(engine::Vector2(0, 0));
}

void JoystickSH::OnPointerUp(engine::PointerEventData& data) {
    Selectable::OnPointerUp(data);
    if (!Ready() || !isActiveAndEnabled() || !AllowControl) return;
    OnReleased.Invoke();
    // Read after OnReleased and before the reset: the release counts as a click only if both
    // components are exactly zero.
    const engine::Vector2 axis = JoystickAxis();
    if (axis.x == 0 && axis.y == 0) OnClicked.Invoke();
    if (!_moveCenter) _isKeyPressed = false;
    // During a drag the reset is left to OnEndDrag, which runs QuickDragTest first.
    if (!_isDragging) SetJoystickAxis(engine::Vector2(0, 0));
}

}  // namespace Zestrun
