#pragma once
// JoystickBase — what the five on-screen sticks share: a selectable UI
// control that hears pointer down and up and the drag events, turns the
// pointer into a knob position and a 2D axis value (each component in
// [-1, 1], length at most 1) and raises its bound events.
//
// Events: OnQuickDrag and OnValueChange carry the axis; OnPressed,
// OnReleased and OnClicked carry nothing. A derived stick decides how the
// pointer maps to its coordinates, how the axis is read and set, and how
// each pointer event moves the knob (see each class).
//
// The value event is raised once per pointer event that moves the knob;
// the suppress flag, set by the handlers after they move the knob and
// cleared after the frame's updates, holds back later raises in that frame.
// Per frame: while held the value is raised; after the updates an idle
// stick whose knob is off rest is put back to (0, 0).
//
// A stick without the parts it needs (canvas, knob, base ring) logs one
// error naming the part and ignores pointer events and frames: no crash.

#include <string>

#include "engine/core/events/BoundEvent.h"
#include "engine/core/events/IBeginDragHandler.h"
#include "engine/core/events/IDragHandler.h"
#include "engine/core/events/IEndDragHandler.h"
#include "engine/core/events/IInitializePotentialDragHandler.h"
#include "engine/core/object/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

class JoystickBase : public engine::Selectable,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler,
                     public engine::IInitializePotentialDragHandler {
    BD_REFLECT_OBJECT(JoystickBase)
public:
    using JoystickMoveEvent = engine::BoundEvent<engine::Vector2>;  // carries the axis
    using JoystickPressEvent = engine::BoundEvent<>;                // carries nothing

    engine::Ref<engine::RectTransform> _joystickGraphic;  // the knob
    float _spring = 25.0f;                                // farthest the knob goes from the base or rest point
    float _deadZone = 0.05f;                              // axis lengths below this read as (0, 0)
    float _quickDragOffest = 0.1f;                        // longest drag, in real seconds, that is a quick drag
    float _lastDragTime = 0;                              // real time when the current drag began
    JoystickMoveEvent OnQuickDrag;                        // the axis at the end of a quick drag
    JoystickMoveEvent OnValueChange;                      // the axis, whenever the knob moves and while held
    JoystickPressEvent OnPressed;                         // pointer down
    JoystickPressEvent OnReleased;                        // pointer up (and control turned off)
    JoystickPressEvent OnClicked;                         // pointer up with the axis exactly (0, 0)
    bool _isAxisChanged = false;                          // the axis was set in this frame
    bool _isKeyPressed = false;                           // a press holds the stick
    bool _isDragging = false;                             // a pointer holds or drags the stick
    bool _suppressEvent = false;                          // the value event is held back until the frame ends

    // The axis by the class's rule; reading raises nothing.
    virtual engine::Vector2 JoystickAxis() const = 0;
    // Places the knob (and base) for the value and raises the value.
    virtual void SetJoystickAxis(engine::Vector2 value) = 0;

    engine::RectTransform* JoystickGraphic() const { return _joystickGraphic.Get(); }
    void SetJoystickGraphic(engine::RectTransform* g) { _joystickGraphic = engine::Ref<engine::RectTransform>(g); }
    float Spring() const { return _spring; }
    void SetSpring(float v) { _spring = v; }
    float DeadZone() const { return _deadZone; }
    void SetDeadZone(float v) { _deadZone = v; }
    float QuickDragOffset() const { return _quickDragOffest; }
    void SetQuickDragOffset(float v) { _quickDragOffest = v; }
    engine::RectTransform* rectTransform();

    void OnInitializePotentialDrag(engine::PointerEventData& data) override { (void)data; }
    // The campaign sticks' pointer handling (the arena's sticks have their own):
    // a press holds back the value, lets the class place its parts
    // (PressBegins), moves the knob as a drag does and raises OnPressed; a
    // drag moves the knob to the pointer; a drag's start also selects the
    // stick and starts the quick-drag clock; its end runs the quick-drag test
    // and puts the knob back to rest. Pointer up lets the class end the press
    // (PressEnds), raises OnReleased, then OnClicked when the axis is (0, 0),
    // and puts the knob back to rest unless a drag goes on (begun and not
    // yet ended, whatever the class's own hold says).
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    void OnFrame() override;
    void OnLateFrame() override;

protected:
    // The control switch; classes without one are always allowed.
    virtual bool Allowed() const { return true; }
    // The canvas that converts screen points (none: the screen point is the world point).
    virtual const engine::Canvas* StickCanvas() const { return nullptr; }
    // The name of the first missing part, or "".
    virtual std::string MissingPart() const;
    // True when every part is there; otherwise logs one error (once per stick).
    bool Ready();
    // Raises OnValueChange with the axis unless the suppress flag holds it back.
    virtual void RaiseValue();
    // Moves the knob to a point in the class's coordinates and raises.
    virtual void MoveKnob(engine::Vector2 p) = 0;
    // The pointer's point in the class's coordinates: by default the
    // stick's local space, through the canvas when there is one.
    virtual engine::Vector2 PointerPoint(const engine::PointerEventData& data) const;
    // What a press does before the knob follows it, and what pointer up
    // does first (see OnPointerDown, OnPointerUp).
    virtual void PressBegins(const engine::PointerEventData& data) { (void)data; }
    virtual void PressEnds() {}
    // Raises OnReleased, then OnClicked when the axis is exactly (0, 0).
    void RaiseReleased();
    // The quick-drag test at the end of a drag.
    void QuickDragTest();
    // The pointer's point in the canvas, taken to world space (needs the canvas).
    engine::Vector3 CanvasWorldPoint(const engine::Vector2& screen) const;
    // The same, taken on into this stick's local space (x, y).
    engine::Vector2 CanvasLocalPoint(const engine::Vector2& screen) const;
    // The following-base move of both sticks of the "SH" kind (see JoystickSH).
    void MoveKnobFollowing(engine::RectTransform* base, engine::Vector2 p, bool moveCenter);
    // Their axis set by code: the base back to the centre, the knob the
    // value (clamped to length 1) times the spring from it; then raised.
    void SetAxisFollowing(engine::RectTransform* base, engine::Vector2 value);
    // Offset of the knob from the base, by the spring rule of the arena sticks.
    engine::Vector2 SpringAxis(engine::RectTransform* base) const;
    // Makes the stick the event system's selected object.
    void SelectSelf(engine::PointerEventData& data);

    static void SetLocalXY(engine::RectTransform* t, engine::Vector2 p);
    static engine::Vector2 LocalXY(const engine::RectTransform* t);

    engine::Ref<engine::RectTransform> _rectTransform;  // own rectangle, taken on first use

private:
    bool m_ReportedMissing = false;  // the missing part was logged
    bool m_InDrag = false;           // a drag began and has not ended (its end resets the axis)
};
