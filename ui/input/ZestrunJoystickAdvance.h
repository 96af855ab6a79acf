#pragma once
// Zestrun::JoystickAdvance — the arena battle's two sticks (move and aim).
// Knob and base ring are children of the stick's rectangle and work in its
// local space. The base either stays at its rest point (FixJoystickCenter)
// or jumps under the finger at the press, kept so that its whole rectangle
// stays inside the stick's; the axis is the knob's offset from the base over
// _spring (with _spring exactly 0: the unit direction, no dead zone). A drag
// begins at once (no drag threshold). The value event is never held back.
// SetAllowControl(false) releases the stick at once and locks it out.

#include "ui/input/JoystickBase.h"

namespace Zestrun {

class JoystickAdvance : public JoystickBase {
    BD_REFLECT_OBJECT(JoystickAdvance)
public:
    engine::Ref<engine::Canvas> _3DCanvas;                    // converts screen points
    engine::Ref<engine::RectTransform> _joystickCenterGraphic;  // the base ring
    bool _fixJoystickCenter = false;                          // the base stays at its rest point
    bool _AllowControl = true;                                // the control switch
    engine::Vector2 _InitVectorPos;                           // the base's rest point, taken at creation

    engine::RectTransform* JoystickCenterGraphic() const { return _joystickCenterGraphic.Get(); }
    void SetJoystickCenterGraphic(engine::RectTransform* g) {
        _joystickCenterGraphic = engine::Ref<engine::RectTransform>(g);
    }
    bool FixJoystickCenter() const { return _fixJoystickCenter; }
    void SetFixJoystickCenter(bool v) { _fixJoystickCenter = v; }
    // Stores the switch; turning it off raises OnReleased, sets (0, 0) and
    // raises the value once more.
    void SetAllowControl(bool allow);

    engine::Vector2 JoystickAxis() const override;
    void SetJoystickAxis(engine::Vector2 value) override;

    void OnCreated() override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    void OnInitializePotentialDrag(engine::PointerEventData& data) override;

protected:
    bool Allowed() const override { return _AllowControl; }
    const engine::Canvas* StickCanvas() const override { return _3DCanvas.Get(); }
    std::string MissingPart() const override;
    void RaiseValue() override;
    void MoveKnob(engine::Vector2 p) override;
};

}  // namespace Zestrun
