#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object/Ref.h"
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
    if (std::isnan(v)) v = m_MinValue;
    const float lo = std::min(m_MinValue, m_MaxValue), hi = std::max(m_MinValue, m_MaxValue);
    v = std::clamp(v, lo, hi);
    if (m_WholeNumbers) v = Mathf::Round(v);
    return v;
}

float Slider::value() const { return ClampValue(m_Value); }

int Slider::axis() const {
    return m_Direction == SliderDirection::LeftToRight || m_Direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::reverseValue() const {
    return m_Direction == SliderDirection::RightToLeft || m_Direction == SliderDirection::TopToBottom;
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(m_MinValue, m_MaxValue)) return 0.0f;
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

bool Slider::MayDrag(const PointerEventData& data) const {
    return isActiveAndEnabled() && IsInteractable() && data.button == InputButton::Left;
}

void Slider::UpdateDrag(const PointerEventData& data, const Camera* camera) {
    RectTransform* track = trackRect();
    if (!track) return;
    const Rect r = track->rect();
    const int a = axis();
    if (!(r.size()[a] > 0)) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(track, data.position, camera, local)) return;
    const float along = Mathf::Clamp01((local[a] - m_Offset[a] - r.min()[a]) / r.size()[a]);
    SetNormalizedValue(reverseValue() ? 1.0f - along : along);
}

void Slider::OnPointerDown(PointerEventData& data) {
    if (!MayDrag(data)) return;
    const Ref<Slider> self(this);
    Selectable::OnPointerDown(data);
    if (!self || !MayDrag(data)) return;
    m_Offset = Vector2(0, 0);
    RectTransform* handle = m_HandleRect.Get();
    const Camera* camera = data.pressEventCamera.Get();
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(handle, data.position, camera)) {
        // Grip where pressed: the offset from the handle's centre, in the track's space.
        if (RectTransform* track = trackRect()) {
            Vector2 local;
            if (RectTransformUtility::ScreenPointToLocalPointInRectangle(track, data.position, camera, local)) {
                const Vector3 c = track->InverseTransformPoint(
                    handle->TransformPoint(Vector3(handle->rect().center().x, handle->rect().center().y, 0)));
                m_Offset = local - Vector2(c.x, c.y);
            }
        }
    } else {
        UpdateDrag(data, camera);
    }
}

void Slider::OnDrag(PointerEventData& data) {
    if (!MayDrag(data)) return;
    UpdateDrag(data, data.pressEventCamera.Get());
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnMove(AxisEventData& data) {
    if (!isActiveAndEnabled() || !IsInteractable()) {
        Selectable::OnMove(data);
        return;
    }
    const bool horizontalMove = data.moveDir == MoveDirection::Left || data.moveDir == MoveDirection::Right;
    if (data.moveDir == MoveDirection::None || horizontalMove != (axis() == 0) ||
        m_Navigation.m_Mode == NavigationMode::Explicit) {
        Selectable::OnMove(data);
        return;
    }
    // Towards the screen's right or top raises the normalized value, unless reversed.
    const bool towardsEnd = data.moveDir == MoveDirection::Right || data.moveDir == MoveDirection::Up;
    const float step = m_WholeNumbers ? 1.0f : (m_MaxValue - m_MinValue) * 0.1f;
    const float sign = towardsEnd != reverseValue() ? 1.0f : -1.0f;
    data.Use();
    SetValue(value() + sign * step);
}

// Moves along the slider's own axis change its value, so automatic
// navigation finds no neighbour on that axis.
Selectable* Slider::FindSelectableOnLeft() const {
    if (m_Navigation.m_Mode == NavigationMode::Automatic && axis() == 0) return nullptr;
    return Selectable::FindSelectableOnLeft();
}
Selectable* Slider::FindSelectableOnRight() const {
    if (m_Navigation.m_Mode == NavigationMode::Automatic && axis() == 0) return nullptr;
    return Selectable::FindSelectableOnRight();
}
Selectable* Slider::FindSelectableOnUp() const {
    if (m_Navigation.m_Mode == NavigationMode::Automatic && axis() == 1) return nullptr;
    return Selectable::FindSelectableOnUp();
}
Selectable* Slider::FindSelectableOnDown() const {
    if (m_Navigation.m_Mode == NavigationMode::Automatic && axis() == 1) return nullptr;
    return Selectable::FindSelectableOnDown();
}

void Slider::OnCreated() {
    Selectable::OnCreated();
    m_Value = ClampValue(m_Value);
    UpdateVisuals();
}

void Slider::OnEnabled() {
    Selectable::OnEnabled();
    UpdateVisuals();
}

}  // namespace engine
