#pragma once
// JoystickSH — a campaign stick whose base follows the finger: dragged
// farther than _spring from the base, the base is pulled along, never closer
// than _spring to the stick rectangle's edges, and the knob stays inside the
// rectangle. It has no canvas: the screen point is taken as a world point
// and brought into the stick's local space; knob and base are children of
// the stick's rectangle. The axis is the knob's local offset from the base,
// clamped to length 1. Zestrun::JoystickSH is the arena's extended form.

#include "ui/input/JoystickBase.h"

class JoystickSH : public JoystickBase {
    BD_REFLECT_OBJECT(JoystickSH)
public:
    engine::Ref<engine::RectTransform> _joystickCenterGraphic;  // the base ring

    engine::RectTransform* JoystickCenterGraphic() const { return _joystickCenterGraphic.Get(); }
    void SetJoystickCenterGraphic(engine::RectTransform* g) {
        _joystickCenterGraphic = engine::Ref<engine::RectTransform>(g);
    }

    engine::Vector2 JoystickAxis() const override;
    void SetJoystickAxis(engine::Vector2 value) override;

    void OnStarted() override;

protected:
    std::string MissingPart() const override;
    void MoveKnob(engine::Vector2 p) override;
    // A press puts base and knob under the pointer.
    void PressBegins(const engine::PointerEventData& data) override;
};
