#pragma once
// JoystickNormal — the campaign battle's movement stick. Its knob moves in
// world coordinates around a rest point (_stickerPos in the stick's local
// space, taken to the world): up to _spring world units away, while the
// axis is the knob's world offset clamped to length 1 (so the axis is full
// one world unit from rest). Pointer points come through the canvas
// (_3DCanvas) into world space. Zestrun::JoystickNormal is its arena twin.
//
// A press sets the suppress flag before it moves the knob, so its value
// comes with the next frame's held raise. Pointer up ends the hold but a
// drag under way keeps the axis until its end, so a flick's OnQuickDrag
// carries the axis at release, then (0, 0) follows.

#include "ui/input/JoystickBase.h"

class JoystickNormal : public JoystickBase {
    BD_REFLECT_OBJECT(JoystickNormal)
public:
    JoystickNormal() { _spring = 100.0f; }

    engine::Ref<engine::Canvas> _3DCanvas;  // converts screen points
    engine::Vector2 _stickerPos;            // the knob's rest point, in the stick's local space

    engine::Vector2 JoystickAxis() const override;
    void SetJoystickAxis(engine::Vector2 value) override;

    void OnStarted() override;

protected:
    const engine::Canvas* StickCanvas() const override { return _3DCanvas.Get(); }
    std::string MissingPart() const override;
    void MoveKnob(engine::Vector2 p) override;
    engine::Vector2 Start() const;
    // The pointer's world point, through the canvas.
    engine::Vector2 PointerPoint(const engine::PointerEventData& data) const override;
    // A press holds the stick until pointer up, drag or not.
    void PressBegins(const engine::PointerEventData&) override { _isDragging = true; }
    void PressEnds() override { _isDragging = false; }
};

namespace Zestrun {

// The arena's copy of the campaign stick, with the same behaviour and defaults.
class JoystickNormal : public ::JoystickNormal {
    BD_REFLECT_OBJECT(JoystickNormal)
};

}  // namespace Zestrun
