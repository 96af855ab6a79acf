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

int Scrollbar::axis() const {
    return m_Direction == ScrollbarDirection::LeftToRight || m_Direction == ScrollbarDirection::RightToLeft ? 0 : 1;
}

bool Scrollbar::reverseValue() const {
    return m_Direction == ScrollbarDirection::RightToLeft || m_Direction == ScrollbarDirection::TopToBottom;
}

void Scrollbar::SetSize(float s) {
    m_Size = std::isnan(s) ? 0.0f : Mathf::Clamp01(s);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int n) {
    m_NumberOfSteps = n;
    Set(m_Value, true);
    UpdateVisuals();
}

void Scrollbar::SetDirection(ScrollbarDirection d) {
    m_Direction = d;
    UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
    const float clamped = ClampValue(v);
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
    lo[a] = reverseValue() ? 1.0f - start - size : start;
    hi[a] = reverseValue() ? 1.0f - start : start + size;
    handle->SetPlacement(lo, hi, handle->pivot(), handle->anchoredPosition(), handle->sizeDelta());
}

RectTransform* Scrollbar::trackRect() const {
    if (RectTransform* h = m_HandleRect.Get()) return dynamic_cast<RectTransform*>(h->parent());
    return nullptr;
}

bool Scrollbar::MayDrag(const PointerEventData& data) const {
    return isActiveAndEnabled() && IsInteractable() && data.button == InputButton::Left;
}

namespace {
// The handle's centre in the track's space.
Vector2 HandleCentreIn(const RectTransform* track, const RectTransform* handle) {
    const Rect hr = handle->rect();
    const Vector3 c = track->InverseTransformPoint(handle->TransformPoint(Vector3(hr.center().x, hr.center().y, 0)));
    return Vector2(c.x, c.y);
}
}  // namespace

void Scrollbar::UpdateDrag(const PointerEventData& data, const Camera* camera) {
    RectTransform* track = trackRect();
    if (!track) return;
    const Rect r = track->rect();
    const int a = axis();
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(track, data.position, camera, local)) return;
    const float length = r.size()[a];
    const float handleLength = length * Mathf::Clamp01(m_Size);
    const float room = length - handleLength;
    if (!(room > 0)) {
        SetValue(0.5f);
        return;
    }
    // Where the handle's low edge goes, over the room it can travel.
    const float lowEdge = local[a] - m_Offset[a] - r.min()[a] - handleLength * 0.5f;
    const float along = Mathf::Clamp01(lowEdge / room);
    SetValue(reverseValue() ? 1.0f - along : along);
}

void Scrollbar::OnPointerDown(PointerEventData& data) {
    if (!MayDrag(data)) return;
    const Ref<Scrollbar> self(this);
    Selectable::OnPointerDown(data);
    if (!self || !MayDrag(data)) return;
    m_GripsHandle = false;
    m_Offset = Vector2(0, 0);
    RectTransform* handle = m_HandleRect.Get();
    RectTransform* track = trackRect();
    if (!handle || !track) return;
    const Camera* camera = data.pressEventCamera.Get();
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(track, data.position, camera, local)) return;
    const Vector2 centre = HandleCentreIn(track, handle);
    if (RectTransformUtility::RectangleContainsScreenPoint(handle, data.position, camera)) {
        m_GripsHandle = true;
        m_Offset = local - centre;
        return;
    }
    // Page once towards the press, not past it.
    const int a = axis();
    const float length = track->rect().size()[a];
    const float room = length * (1.0f - Mathf::Clamp01(m_Size));
    const bool towardsHigh = local[a] > centre[a];
    const float page = std::max(Mathf::Clamp01(m_Size), 0.1f);
    float target = value() + ((towardsHigh != reverseValue()) ? page : -page);
    if (room > 0) {
        // The value that would centre the handle on the press.
        const float lowEdge = local[a] - track->rect().min()[a] - length * Mathf::Clamp01(m_Size) * 0.5f;
        float atPress = Mathf::Clamp01(lowEdge / room);
        if (reverseValue()) atPress = 1.0f - atPress;
        target = target > value() ? std::min(target, atPress) : std::max(target, atPress);
    }
    SetValue(target);
}

void Scrollbar::OnDrag(PointerEventData& data) {
    if (!MayDrag(data) || !m_GripsHandle) return;
    UpdateDrag(data, data.pressEventCamera.Get());
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Scrollbar::OnMove(AxisEventData& data) {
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
    const bool towardsEnd = data.moveDir == MoveDirection::Right || data.moveDir == MoveDirection::Up;
    data.Use();
    SetValue(value() + (towardsEnd != reverseValue() ? stepSize() : -stepSize()));
}

Selectable* Scrollbar::FindSelectableOnLeft() const {
    if (m_Navigation.m_Mode == NavigationMode::Automatic && axis() == 0) return nullptr;
    return Selectable::FindSelectableOnLeft();
}
Selectable* Scrollbar::FindSelectableOnRight() const {
    if (m_Navigation.m_Mode == NavigationMode::Automatic && axis() == 0) return nullptr;
    return Selectable::FindSelectableOnRight();
}
Selectable* Scrollbar::FindSelectableOnUp() const {
    if (m_Navigation.m_Mode == NavigationMode::Automatic && axis() == 1) return nullptr;
    return Selectable::FindSelectableOnUp();
}
Selectable* Scrollbar::FindSelectableOnDown() const {
    if (m_Navigation.m_Mode == NavigationMode::Automatic && axis() == 1) return nullptr;
    return Selectable::FindSelectableOnDown();
}

void Scrollbar::OnCreated() {
    Selectable::OnCreated();
    m_Value = ClampValue(m_Value);
    m_Size = std::isnan(m_Size) ? 0.0f : Mathf::Clamp01(m_Size);
    UpdateVisuals();
}

void Scrollbar::OnEnabled() {
    Selectable::OnEnabled();
    UpdateVisuals();
}

}  // namespace engine
