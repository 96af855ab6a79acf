/*
 * Runs the stick logic that derived classes fill in: a pointer event becomes a point through
 * PointerPoint, MoveKnob places the knob there, and JoystickAxis reads the value back from where
 * the knob stands. OnFrame repeats the value while the stick is held, and OnLateFrame closes the
 * frame by resetting an idle stick and clearing the per-frame flags. The handlers ask Ready before
 * they touch the knob, because the placing helpers use the parts unchecked.
 */
#include "ui/input/JoystickBase.h"

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransformUtility.h"
#include "ui/input/PlaceTransform.h"

BD_REGISTER_TYPE(JoystickBase)

void JoystickBase::Reflect(engine::TypeBuilder<JoystickBase>& type) {
    type.Base<engine::Selectable>()
        .Field("_joystickGraphic", &JoystickBase::_joystickGraphic)
        .Field("_spring", &JoystickBase::_spring)
        .Field("_deadZone", &JoystickBase::_deadZone)
        .Field("_quickDragOffest", &JoystickBase::_quickDragOffest)
        .Field("_lastDragTime", &JoystickBase::_lastDragTime)
        .Field("OnQuickDrag", &JoystickBase::OnQuickDrag)
        .Field("OnValueChange", &JoystickBase::OnValueChange)
        .Field("OnPressed", &JoystickBase::OnPressed)
        .Field("OnReleased", &JoystickBase::OnReleased)
        .Field("OnClicked", &JoystickBase::OnClicked)
        .Field("_isAxisChanged", &JoystickBase::_isAxisChanged)
        .Field("_isKeyPressed", &JoystickBase::_isKeyPressed)
        .Field("_isDragging", &JoystickBase::_isDragging)
        .Field("_suppressEvent", &JoystickBase::_suppressEvent);
}

engine::RectTransform* JoystickBase::rectTransform() {
    if (!_rectTransform) _rectTransform = engine::Ref<engine::RectTransform>(engine::RectTransform::Cast(transform()));
    return _rectTransform.Get();
}

std::string JoystickBase::MissingPart() const { return _joystickGraphic ? "" : "knob graphic"; }

bool JoystickBase::Ready() {
    // Asked again on each call, so a part assigned later brings the stick to life;
    // m_ReportedMissing limits only the log.
    const std::string missing = MissingPart();
    if (missing.empty()) return true;
    if (!m_ReportedMissing) {
        m_ReportedMissing = true;
        engine::Log::Error(DescribeForLog() + ": the stick has no " + missing + "; its input is ignored");
    }
    return false;
}

void JoystickBase::RaiseValue() {
    if (!_suppressEvent) OnValueChange.Invoke(JoystickAxis());
}

void JoystickBase::QuickDragTest() {
    // The clock is real time, so time scaling does not stretch it. With the default 0.1, a drag
    // begun at 10.00 and ended at 10.06 counts, and one ended at 10.20 does not.
    if (engine::Time::realtimeSinceStartup() - _lastDragTime < _quickDragOffest) OnQuickDrag.Invoke(JoystickAxis());
}

engine::Vector2 JoystickBase::PointerPoint(const engine::PointerEventData& data) const {
    return CanvasLocalPoint(data.position);
}

void JoystickBase::RaiseReleased() {
    OnReleased.Invoke();
    // Read after the OnReleased listeners, so a knob they move counts. Axis rules with a dead zone
    // return exact zeros inside it, so a slight slip still clicks.
    const engine::Vector2 axis = JoystickAxis();
    if (axis.x == 0 && axis.y == 0) OnClicked.Invoke();
}

void JoystickBase::OnPointerDown(engine::PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (!Ready() || !isActiveAndEnabled()) return;
    // Set first so that the OnDrag below moves the knob without raising a value; OnPressed
    // listeners then find the knob already placed.
    _suppressEvent = true;
    PressBegins(data);
    OnDrag(data);
    OnPressed.Invoke();
}

void JoystickBase::OnDrag(engine::PointerEventData& data) {
    if (!Ready()) return;
    MoveKnob(PointerPoint(data));
    _suppressEvent = true;
}

void JoystickBase::OnBeginDrag(engine::PointerEventData& data) {
    if (!Ready() || !isActiveAndEnabled()) return;
    SelectSelf(data);
    MoveKnob(PointerPoint(data));
    _isDragging = true;
    _suppressEvent = true;
    _lastDragTime = engine::Time::realtimeSinceStartup();
    m_InDrag = true;
}

void JoystickBase::OnEndDrag(engine::PointerEventData& data) {
    (void)data;
    // isActiveAndEnabled is not asked here, so a drag that ends on a disabled stick still drops
    // the hold and returns the knob to rest.
    if (!Ready()) return;
    _isDragging = false;
    m_InDrag = false;
    // Must come before the reset below, which would leave the test only (0, 0) to pass on.
    QuickDragTest();
    SetJoystickAxis(engine::Vector2(0, 0));
}

void JoystickBase::OnPointerUp(engine::PointerEventData& data) {
    Selectable::OnPointerUp(data);
    if (!Ready() || !isActiveAndEnabled()) return;
    // JoystickNormal clears _isDragging here, so m_InDrag is what still tells of an unfinished
    // drag in the last test.
    PressEnds();
    RaiseReleased();
    // The engine sends pointer up before the end of a drag: a drag under
    // way keeps the axis for its quick-drag test, and its end resets it.
    if (!_isDragging && !m_InDrag) SetJoystickAxis(engine::Vector2(0, 0));
}

void JoystickBase::OnFrame() {
    if (!Ready()) return;
    if (Allowed() && (_isDragging || _isKeyPressed)) RaiseValue();
}

void JoystickBase::OnLateFrame() {
    if (!Ready() || !Allowed()) return;
    // A value set by code survives the frame it was set in; without a new call the next frame's
    // pass resets it. The exact test on the axis keeps a resting stick from raising (0, 0) each
    // frame.
    if (!_isDragging && !_isKeyPressed && !_isAxisChanged) {
        const engine::Vector2 axis = JoystickAxis();
        if (axis.x != 0 || axis.y != 0) SetJoystickAxis(engine::Vector2(0, 0));
    }
    // Cleared last because the reset above may set _isAxisChanged again.
    _isAxisChanged = false;
    _suppressEvent = false;
}

engine::Vector3 JoystickBase::CanvasWorldPoint(const engine::Vector2& screen) const {
    const engine::Canvas* canvas = StickCanvas();
    if (!canvas) return engine::Vector3(screen.x, screen.y, 0);
    const engine::RectTransform* rect = engine::RectTransform::Cast(canvas->transform());
    engine::Vector2 local;
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screen, canvas->worldCamera(), local);
    return canvas->transform()->TransformPoint(engine::Vector3(local.x, local.y, 0));
}

engine::Vector2 JoystickBase::CanvasLocalPoint(const engine::Vector2& screen) const {
    const engine::Vector3 world = CanvasWorldPoint(screen);
    const engine::Vector3 local = transform()->InverseTransformPoint(engine::Vector3(world.x, world.y, 0));
    return {local.x, local.y};
}

void JoystickBase::SetLocalXY(engine::RectTransform* t, engine::Vector2 p) { ui_input::SetLocalXY(t, p); }

engine::Vector2 JoystickBase::LocalXY(const engine::RectTransform* t) {
    const engine::Vector3& p = t->localPosition();
    return {p.x, p.y};
}

engine::Vector2 JoystickBase::SpringAxis(engine::RectTransform* base) const {
    const engine::Vector2 offset = LocalXY(_joystickGraphic.Get()) - LocalXY(base);
    // A zero spring cannot divide, so only the direction is returned. With a spring of 25 and a
    // dead zone of 0.05, an offset of (10, 0) gives (0.4, 0), (1, 0) gives 0.04 and so (0, 0), and
    // (50, 0) is cut to (1, 0).
    if (_spring == 0) return offset.normalized();
    const engine::Vector2 v = offset * (1.0f / _spring);
    if (v.magnitude() < _deadZone) return {0, 0};
    return engine::Vector2::ClampMagnitude(v, 1);
}

void JoystickBase::MoveKnobFollowing(engine::RectTransform* base, engine::Vector2 p, bool moveCenter) {
    using engine::Mathf;
    const engine::Rect r = rectTransform()->rect();
    // Bounds that cross (a rect narrower than the spring twice) take the
    // low bound first, as Mathf::Clamp does; std::clamp is undefined there.
    p.x = Mathf::Clamp(p.x, r.xMin(), r.xMax());
    p.y = Mathf::Clamp(p.y, r.yMin(), r.yMax());
    const engine::Vector2 c = LocalXY(base);
    const engine::Vector2 d = p - c;
    if (d.magnitude() > _spring) {
        // The point one spring short of p on the line from the base: base (0, 0), spring 25 and p
        // (60, 0) give n (35, 0). The clamp then keeps n a spring's length inside the rectangle,
        // so at most 75 when xMax is 100.
        engine::Vector2 n = p - engine::Vector2::ClampMagnitude(d, _spring);
        n.x = Mathf::Clamp(n.x, r.xMin() + _spring, r.xMax() - _spring);
        n.y = Mathf::Clamp(n.y, r.yMin() + _spring, r.yMax() - _spring);
        if (moveCenter) {
            SetLocalXY(base, n);
            SetLocalXY(_joystickGraphic.Get(), p);
        } else {
            SetLocalXY(_joystickGraphic.Get(), p - n);
        }
    } else {
        SetLocalXY(_joystickGraphic.Get(), p);
    }
    RaiseValue();
}

void JoystickBase::SetAxisFollowing(engine::RectTransform* base, engine::Vector2 value) {
    // A value of (3, 4) becomes (0.6, 0.8), which a spring of 25 turns into a knob at (15, 20).
    const engine::Vector2 v = engine::Vector2::ClampMagnitude(value, 1);
    SetLocalXY(base, engine::Vector2(0, 0));
    SetLocalXY(_joystickGraphic.Get(), v * _spring);
    _isAxisChanged = true;
    RaiseValue();
}

void JoystickBase::SelectSelf(engine::PointerEventData& data) {
    if (engine::EventSystem* es = engine::EventSystem::current()) es->SetSelectedGameObject(gameObject(), &data);
}
