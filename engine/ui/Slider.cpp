/*
 * Keeps a number inside a range and shows it by moving the anchors of a fill and a handle along
 * one axis. Presses, drags, move steps and the value setters all end in Set, which clamps, stores,
 * redraws and then notifies, and stops early when nothing changed. Pointer positions become a
 * fraction of the track first, then a value through SetNormalizedValue.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

BD_REGISTER_TYPE(engine::SliderDirection)
BD_REGISTER_TYPE(engine::Slider)

namespace engine {

void Reflect(EnumBuilder<SliderDirection>& e) {
    e.Value("LeftToRight", SliderDirection::LeftToRight)
        .Value("RightToLeft", SliderDirection::RightToLeft)
        .Value("BottomToTop", SliderDirection::BottomToTop)
        .Value("TopToBottom", SliderDirection::TopToBottom);
}

void Slider::Reflect(TypeBuilder<Slider>& type) {
    type.Base<Selectable>()
        .Field("m_FillRect", &Slider::m_FillRect)
        .Field("m_HandleRect", &Slider::m_HandleRect)
        .Field("m_Direction", &Slider::m_Direction)
        .Field("m_MinValue", &Slider::m_MinValue)
        .Field("m_MaxValue", &Slider::m_MaxValue)
        .Field("m_WholeNumbers", &Slider::m_WholeNumbers)
        .Field("m_Value", &Slider::m_Value)
        .Field("m_OnValueChanged", &Slider::m_OnValueChanged)
        .Method("SetValue", &Slider::SetValue);
}

float Slider::ClampValue(float v) const {
    // std::clamp would let NaN through, and since NaN never equals itself Set would see a change
    // on each call.
    if (std::isnan(v)) v = m_MinValue;
    // The range may run backwards (minimum 10, maximum 0), while std::clamp needs its bounds in
    // order.
    const float lo = std::min(m_MinValue, m_MaxValue), hi = std::max(m_MinValue, m_MaxValue);
    v = std::clamp(v, lo, hi);
    if (m_WholeNumbers) v = Mathf::Round(v);
    return v;
}

// m_Value is a public field that can be written without Set, so it is clamped again on reading.
float Slider::value() const { return ClampValue(m_Value); }

float Slider::normalizedValue() const {
    if (Mathf::Approximately(m_MinValue, m_MaxValue)) return 0.0f;
    // Numerator and divisor share their sign, so a backwards range works: from 10 to 0, the value
    // 7 gives -3 / -10 = 0.3.
    return Mathf::Clamp01((value() - m_MinValue) / (m_MaxValue - m_MinValue));
}

void Slider::SetNormalizedValue(float v) { SetValue(m_MinValue + (m_MaxValue - m_MinValue) * Mathf::Clamp01(v)); }

void Slider::SetMinValue(float v) {
    m_MinValue = v;
    Set(m_Value, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    m_MaxValue = v;
    // Set returns early when the value still fits, yet its place in the range has moved: 5 sits at
    // 0.5 of 0..10 but at 0.25 of 0..20. Hence the separate UpdateVisuals.
    Set(m_Value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    m_WholeNumbers = v;
    Set(m_Value, true);
    UpdateVisuals();
}

void Slider::SetDirection(SliderDirection d) {
    m_Direction = d;
    UpdateVisuals();
}

void Slider::Set(float v, bool notify) {
    const float clamped = ClampValue(v);
    if (m_Value == clamped) return;
    m_Value = clamped;
    UpdateVisuals();
    if (notify) m_OnValueChanged.Invoke(clamped);
}

void Slider::UpdateVisuals() {
    const int a = axis();
    const float nv = normalizedValue();
    if (RectTransform* fill = m_FillRect.Get()) {
        Vector2 lo = fill->anchorMin(), hi = fill->anchorMax();
        // With nv at 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed. Only the slider's
        // axis is written; the other keeps its anchors.
        lo[a] = reverseValue() ? 1.0f - nv : 0.0f;
        hi[a] = reverseValue() ? 1.0f : nv;
        fill->SetPlacement(lo, hi, fill->pivot(), fill->anchoredPosition(), fill->sizeDelta());
    }
    if (RectTransform* handle = m_HandleRect.Get()) {
        Vector2 lo = handle->anchorMin(), hi = handle->anchorMax();
        lo[a] = hi[a] = reverseValue() ? 1.0f - nv : nv;
        handle->SetPlacement(lo, hi, handle->pivot(), handle->anchoredPosition(), handle->sizeDelta());
    }
}

RectTransform* Slider::trackRect() const {
    if (RectTransform* h = m_HandleRect.Get())
        if (auto* p = dynamic_cast<RectTransform*>(h->parent())) return p;
    if (RectTransform* f = m_FillRect.Get())
        if (auto* p = dynamic_cast<RectTransform*>(f->parent())) return p;
    return nullptr;
}

void Slider::UpdateDrag(const PointerEventData& data, const Camera* camera) {
    Vector2 local;
    float fraction = 0;
    if (PointerInTrack(data, camera, local) && FractionAt(local, m_Offset, 0.0f, fraction)) SetNormalizedValue(fraction);
}

void Slider::OnValuePress(PointerEventData& data, const Camera* camera) {
    RectTransform* handle = m_HandleRect.Get();
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(handle, data.position, camera)) {
        // Grip where pressed, so the handle does not jump under the pointer.
        Vector2 local;
        if (PointerInTrack(data, camera, local)) m_Offset = local - CentreInTrack(*handle);
    } else {
        UpdateDrag(data, camera);
    }
}

void Slider::StepValue(float sign) {
    const float step = m_WholeNumbers ? 1.0f : (m_MaxValue - m_MinValue) * 0.1f;
    SetValue(value() + sign * step);
}

void Slider::OnCreated() {
    Selectable::OnCreated();
    // Stored directly rather than through Set, so creation raises no change event.
    m_Value = ClampValue(m_Value);
    UpdateVisuals();
}

void Slider::OnEnabled() {
    Selectable::OnEnabled();
    UpdateVisuals();
}

}  // namespace engine
