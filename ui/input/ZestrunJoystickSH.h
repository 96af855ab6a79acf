#pragma once
// Zestrun::JoystickSH — the arena's following-base stick: JoystickSH's knob
// rule with a control switch, an optional following base (_moveCenter), the
// canvas conversion of screen points, the spring-scaled axis of
// Zestrun::JoystickAdvance, and an accumulated-delta mode in which raw mouse
// motion ("Mouse X", "Mouse Y", 30 pixels a unit) drives the knob while the
// cursor is locked. The mode ends at the end of a drag, when the stick is
// disabled, or by a caller.

#include "ui/input/JoystickBase.h"

namespace Zestrun {

class JoystickSH : public JoystickBase {
    BD_REFLECT_OBJECT(JoystickSH)
public:
    engine::Ref<engine::Canvas> _3DCanvas;                    // converts screen points
    engine::Ref<engine::RectTransform> _joystickCenterGraphic;  // the base ring
    bool _moveCenter = true;                                  // the base follows the finger
    bool AllowControl = true;                                 // the control switch (on before the first frame)
    bool _accumulateDeltaMode = false;                        // raw mouse motion drives the knob
    engine::Vector2 _accumulatedPosition;                     // the screen position the motion has reached
    bool _backupCursorVisibleFlag = false;                    // cursor visibility before the mode began

    engine::RectTransform* JoystickCenterGraphic() const { return _joystickCenterGraphic.Get(); }
    void SetJoystickCenterGraphic(engine::RectTransform* g) {
        _joystickCenterGraphic = engine::Ref<engine::RectTransform>(g);
    }
    void SetAllowControl(bool allow);
    void BeginAccumulateDeltaMode(engine::Vector2 mousePosition);
    void EndAccumulateDeltaMode();

    engine::Vector2 JoystickAxis() const override;
    void SetJoystickAxis(engine::Vector2 value) override;

    void OnStarted() override;
    void OnDisabled() override;
    void OnFrame() override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

protected:
    bool Allowed() const override { return AllowControl; }
    const engine::Canvas* StickCanvas() const override { return _3DCanvas.Get(); }
    std::string MissingPart() const override;
    void MoveKnob(engine::Vector2 p) override;
};

}  // namespace Zestrun
