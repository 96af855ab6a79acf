#pragma once
// engine::Slider — a value between a minimum and a maximum, set by dragging
// a handle along a track or by the navigation keys.
//
// Rules it keeps:
//   - value stays in [minValue, maxValue] (rounded halves-to-even to whole
//     numbers when wholeNumbers); normalizedValue is its place in that
//     range, 0 when the range is empty. onValueChanged reports each change
//     of value made by SetValue, a press, a drag or a move key, after the
//     visuals follow; SetValueWithoutNotify reports nothing.
//   - The fill rect's anchors cover the track from the direction's start to
//     the normalized value; the handle's anchors sit at that value. Their
//     anchored positions and sizes are the author's.
//   - A left press on the track (the handle's parent, else the fill's)
//     jumps the value to the pressed point; a press on the handle keeps the
//     grip offset, so the handle does not jump under the pointer. Drags
//     follow the pointer from then on; the drag starts without a threshold.
//   - A move along the slider's own axis steps the value by one (whole
//     numbers) or a tenth of the range and is used; a move across the axis
//     navigates as for any selectable.
//   - Nothing happens while it is not active and interactable.

#include "engine/core/events/BoundEvent.h"
#include "engine/ui/AxisValueSelectable.h"

namespace engine {

enum class SliderDirection : int32_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
void Reflect(EnumBuilder<SliderDirection>& e);

class Slider : public AxisValueSelectable {
    BD_REFLECT_OBJECT(Slider)
public:
    Ref<RectTransform> m_FillRect;                       // stretched from the start to the value
    Ref<RectTransform> m_HandleRect;                     // placed at the value
    SliderDirection m_Direction = SliderDirection::LeftToRight;  // where the minimum lies
    float m_MinValue = 0.0f;                             // lowest value
    float m_MaxValue = 1.0f;                             // highest value
    bool m_WholeNumbers = false;                         // values are rounded to integers
    float m_Value = 0.0f;                                // the value
    BoundEvent<float> m_OnValueChanged;                  // raised with the new value

    float value() const;
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float v);
    float minValue() const { return m_MinValue; }
    float maxValue() const { return m_MaxValue; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return m_WholeNumbers; }
    void SetWholeNumbers(bool v);
    SliderDirection direction() const { return m_Direction; }
    void SetDirection(SliderDirection d);
    BoundEvent<float>& onValueChanged() { return m_OnValueChanged; }

    void OnCreated() override;
    void OnEnabled() override;

protected:
    virtual void Set(float v, bool notify);
    // Clamps (and rounds) a value into the range.
    float ClampValue(float v) const;
    // Places the fill and handle for the current value.
    virtual void UpdateVisuals();
    int32_t directionValue() const override { return static_cast<int32_t>(m_Direction); }
    // The rect the pointer is measured in: the handle's parent, else the fill's.
    RectTransform* trackRect() const override;
    // A press on the handle grips it; elsewhere the value jumps to the press.
    void OnValuePress(PointerEventData& data, const Camera* camera) override;
    // Sets the value from a pointer position over the track.
    void UpdateDrag(const PointerEventData& data, const Camera* camera) override;
    // One for whole numbers, else a tenth of the range.
    void StepValue(float sign) override;
};

}  // namespace engine
