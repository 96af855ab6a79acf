/*
 * Turns presses, drags, key moves and code calls into one value, and shows it through the handle's
 * anchors. Each change goes through Set, which clamps and snaps, stores, redraws and then notifies
 * if asked. A press either grips the handle, recording the grip offset that UpdateDrag uses, or
 * pages the value once.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

BD_REGISTER_TYPE(engine::ScrollbarDirection)
BD_REGISTER_TYPE(engine::Scrollbar)

namespace engine {

void Reflect(EnumBuilder<ScrollbarDirection>& e) {
    e.Value("LeftToRight", ScrollbarDirection::LeftToRight)
        .Value("RightToLeft", ScrollbarDirection::RightToLeft)
        .Value("BottomToTop", ScrollbarDirection::BottomToTop)
        .Value("TopToBottom", ScrollbarDirection::TopToBottom);
}

void Scrollbar::Reflect(TypeBuilder<Scrollbar>& type) {
    type.Base<Selectable>()
        .Field("m_HandleRect", &Scrollbar::m_HandleRect)
        .Field("m_Direction", &Scrollbar::m_Direction)
        .Field("m_Value", &Scrollbar::m_Value)
        .Field("m_Size", &Scrollbar::m_Size)
        .Field("m_NumberOfSteps", &Scrollbar::m_NumberOfSteps)
        .Field("m_OnValueChanged", &Scrollbar::m_OnValueChanged)
        .Method("SetValue", &Scrollbar::SetValue);
}

// NaN goes to 0 first, because a stored NaN would never equal itself in Set and each call would
// count as a change. With 5 steps, 0.3 × 4 = 1.2 rounds to 1 and gives 0.25.
float Scrollbar::ClampValue(float v) const {
    if (std::isnan(v)) v = 0.0f;
    v = Mathf::Clamp01(v);
    if (m_NumberOfSteps > 1) {
        const float steps = static_cast<float>(m_NumberOfSteps - 1);
        v = Mathf::Round(v * steps) / steps;
    }
    return v;
}

float Scrollbar::value() const { return ClampValue(m_Value); }

float Scrollbar::stepSize() const { return m_NumberOfSteps > 1 ? 1.0f / static_cast<float>(m_NumberOfSteps - 1) : 0.1f; }

void Scrollbar::SetSize(float s) {
    m_Size = std::isnan(s) ? 0.0f : Mathf::Clamp01(s);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int n) {
    m_NumberOfSteps = n;
    // The stored value moves onto the new grid and listeners hear of it: 0.3 under 3 steps becomes
    // 0.5.
    Set(m_Value, true);
    UpdateVisuals();
}

void Scrollbar::SetDirection(ScrollbarDirection d) {
    m_Direction = d;
    UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
    const float clamped = ClampValue(v);
    // Stops a listener that sets the same value again from looping. Storing and redrawing come
    // before the event, so listeners already read the new value.
    if (m_Value == clamped) return;
    m_Value = clamped;
    UpdateVisuals();
    if (notify) m_OnValueChanged.Invoke(clamped);
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = m_HandleRect.Get();
    if (!handle) return;
    const int a = axis();
    const float size = Mathf::Clamp01(m_Size);
    const float start = value() * (1.0f - size);
    Vector2 lo = handle->anchorMin(), hi = handle->anchorMax();
    // With value 0.25 and size 0.2, start is 0.2: the handle spans 0.2 to 0.4, or 0.6 to 0.8 when
    // reversed. Anchors across the bar stay as they were.
    lo[a] = reverseValue() ? 1.0f - start - size : start;
    hi[a] = reverseValue() ? 1.0f - start : start + size;
    handle->SetPlacement(lo, hi, handle->pivot(), handle->anchoredPosition(), handle->sizeDelta());
}

RectTransform* Scrollbar::trackRect() const {
    if (RectTransform* h = m_HandleRect.Get()) return dynamic_cast<RectTransform*>(h->parent());
    return nullptr;
}

void Scrollbar::UpdateDrag(const PointerEventData& data, const Camera* camera) {
    Vector2 local;
    if (!PointerInTrack(data, camera, local)) return;
    float fraction = 0;
    // A handle as long as the track has nowhere to go: it sits in the middle.
    SetValue(FractionAt(local, m_Offset, Mathf::Clamp01(m_Size), fraction) ? fraction : 0.5f);
}

void Scrollbar::OnValuePress(PointerEventData& data, const Camera* camera) {
    m_GripsHandle = false;
    RectTransform* handle = m_HandleRect.Get();
    Vector2 local;
    if (!handle || !PointerInTrack(data, camera, local)) return;
    const Vector2 centre = CentreInTrack(*handle);
    if (RectTransformUtility::RectangleContainsScreenPoint(handle, data.position, camera)) {
        m_GripsHandle = true;
        // Keeping the offset from the centre lets a drag start without the handle jumping to
        // centre itself on the pointer.
        m_Offset = local - centre;
        return;
    }
    // Page once towards the press, not past the value that centres the handle on it.
    const bool towardsHigh = local[axis()] > centre[axis()];
    const float page = std::max(Mathf::Clamp01(m_Size), 0.1f);
    // On a reversed bar a press further along the axis means a lower value. From 0.2 with size 0.2
    // the page aims at 0.4, but a press at 0.3 stops it there.
    float target = value() + ((towardsHigh != reverseValue()) ? page : -page);
    float atPress = 0;
    if (FractionAt(local, Vector2(0, 0), Mathf::Clamp01(m_Size), atPress))
        target = target > value() ? std::min(target, atPress) : std::max(target, atPress);
    SetValue(target);
}

void Scrollbar::StepValue(float sign) { SetValue(value() + sign * stepSize()); }

void Scrollbar::OnCreated() {
    Selectable::OnCreated();
    // Written directly rather than through Set, so bringing the starting value into range notifies
    // nobody.
    m_Value = ClampValue(m_Value);
    m_Size = std::isnan(m_Size) ? 0.0f : Mathf::Clamp01(m_Size);
    UpdateVisuals();
}

void Scrollbar::OnEnabled() {
    Selectable::OnEnabled();
    UpdateVisuals();
}

}  // namespace engine
