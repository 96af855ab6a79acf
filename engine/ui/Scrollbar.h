#pragma once
// engine::Scrollbar — a handle whose length shows how much of a view is
// visible (size) and whose place shows where (value), both in [0, 1].
//
// Rules it keeps:
//   - The handle's anchors span, along the bar's axis, from
//     value × (1 − size) to that plus size (mirrored when the direction is
//     reversed); its anchored position and size are the author's. With
//     numberOfSteps above 1 the value snaps to that many evenly spaced
//     steps (rounded halves-to-even).
//   - A left press on the handle grips it where pressed; dragging moves the
//     handle under the pointer, the value following. A left press on the
//     track outside the handle pages once towards the press: the value
//     moves by size (at least a tenth), never past the pressed point.
//   - A move along the bar's axis steps the value by one step (numberOfSteps
//     above 1) or a tenth and is used; across the axis it navigates.
//   - onValueChanged reports each change of value made by SetValue, a
//     press, a drag or a move key; SetValueWithoutNotify (how a ScrollRect
//     keeps its bars in step) reports nothing.

#include "engine/core/events/BoundEvent.h"
#include "engine/ui/AxisValueSelectable.h"

namespace engine {

enum class ScrollbarDirection : int32_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
void Reflect(EnumBuilder<ScrollbarDirection>& e);

class Scrollbar : public AxisValueSelectable {
    BD_REFLECT_OBJECT(Scrollbar)
public:
    Ref<RectTransform> m_HandleRect;                                // the handle, inside the track
    ScrollbarDirection m_Direction = ScrollbarDirection::LeftToRight;  // where value 0 lies
    float m_Value = 0.0f;                                           // place of the handle, 0..1
    float m_Size = 0.2f;                                            // handle length over the track, 0..1
    int m_NumberOfSteps = 0;                                        // above 1: values snap to steps
    BoundEvent<float> m_OnValueChanged;                             // raised with the new value

    float value() const;
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float size() const { return m_Size; }
    void SetSize(float s);
    int numberOfSteps() const { return m_NumberOfSteps; }
    void SetNumberOfSteps(int n);
    ScrollbarDirection direction() const { return m_Direction; }
    void SetDirection(ScrollbarDirection d);
    BoundEvent<float>& onValueChanged() { return m_OnValueChanged; }

    void OnCreated() override;
    void OnEnabled() override;

protected:
    virtual void Set(float v, bool notify);
    float ClampValue(float v) const;
    virtual void UpdateVisuals();
    int32_t directionValue() const override { return static_cast<int32_t>(m_Direction); }
    // The handle's parent rect: the track.
    RectTransform* trackRect() const override;
    // A press on the handle grips it; elsewhere it pages towards the press.
    void OnValuePress(PointerEventData& data, const Camera* camera) override;
    bool DragMovesValue() const override { return m_GripsHandle; }
    // Moves the handle so the grip point sits under the pointer.
    void UpdateDrag(const PointerEventData& data, const Camera* camera) override;
    // One step (numberOfSteps above 1), else a tenth.
    void StepValue(float sign) override;
    float stepSize() const;

    bool m_GripsHandle = false;  // the press landed on the handle: drags move it
};

}  // namespace engine
