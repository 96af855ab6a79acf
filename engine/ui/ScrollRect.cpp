/*
 * Scrolls a content rect inside a viewport by drag, wheel, scrollbar or code. Positions are worked
 * out from two boxes in the viewport's space, m_ViewBounds and m_ContentBounds, which UpdateBounds
 * must refresh before they are read. Drag and wheel handlers move the content at once. OnLateFrame
 * then applies spring-back and inertia, measures the drag velocity, and updates the scrollbars and
 * listeners if anything differs from the state saved by UpdatePrevData. CalculateOffset is the
 * shared rule for how far content must move to be back in bounds.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/time/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Scrollbar.h"

BD_REGISTER_TYPE(engine::MovementType)
BD_REGISTER_TYPE(engine::ScrollRect)

namespace engine {

void Reflect(EnumBuilder<MovementType>& e) {
    e.Value("Unrestricted", MovementType::Unrestricted)
        .Value("Elastic", MovementType::Elastic)
        .Value("Clamped", MovementType::Clamped);
}

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& type) {
    type.Base<UIBehaviour>()
        .Field("m_Content", &ScrollRect::m_Content)
        .Field("m_Horizontal", &ScrollRect::m_Horizontal)
        .Field("m_Vertical", &ScrollRect::m_Vertical)
        .Field("m_MovementType", &ScrollRect::m_MovementType)
        .Field("m_Elasticity", &ScrollRect::m_Elasticity)
        .Field("m_Inertia", &ScrollRect::m_Inertia)
        .Field("m_DecelerationRate", &ScrollRect::m_DecelerationRate)
        .Field("m_ScrollSensitivity", &ScrollRect::m_ScrollSensitivity)
        .Field("m_Viewport", &ScrollRect::m_Viewport)
        .Field("m_HorizontalScrollbar", &ScrollRect::m_HorizontalScrollbar)
        .Field("m_VerticalScrollbar", &ScrollRect::m_VerticalScrollbar)
        .Field("m_OnValueChanged", &ScrollRect::m_OnValueChanged)
        .Method("StopMovement", &ScrollRect::StopMovement);
}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = m_Viewport.Get()) return v;
    return rectTransform();
}

bool ScrollRect::MayDrag(const PointerEventData& data) const {
    // The content is tested here so that the drag handlers can use m_Content without a check of
    // their own.
    return isActiveAndEnabled() && data.button == InputButton::Left && m_Content;
}

// --- bounds -------------------------------------------------------------------

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    const Rect vr = view->rect();
    m_ViewBounds = Bounds(Vector3(vr.center().x, vr.center().y, 0), Vector3(vr.width, vr.height, 0));
    RectTransform* content = m_Content.Get();
    if (!content) {
        m_ContentBounds = Bounds();
        m_ContentMin = m_ContentMax = Vector3(0, 0, 0);
        return;
    }
    Vector3 lo(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(), 0);
    // The box starts inside out, from plus to minus infinity, so the first corner sets both ends.
    Vector3 hi = -lo;
    // All four corners are taken through world space because the content may be scaled or rotated
    // against the view; the result is the box around them.
    for (const Vector3& corner : content->GetWorldCorners()) {
        const Vector3 p = view->InverseTransformPoint(corner);
        lo = Vector3(std::min(lo.x, p.x), std::min(lo.y, p.y), 0);
        hi = Vector3(std::max(hi.x, p.x), std::max(hi.y, p.y), 0);
    }
    // These keep the content's true extent, before the padding below.
    m_ContentMin = lo;
    m_ContentMax = hi;
    Bounds b;
    b.SetMinMax(lo, hi);
    // A content smaller than the view counts as the view's size, grown
    // around its pivot, so it rests where its pivot puts it.
    Vector3 size = b.size(), centre = b.center;
    const Vector2 pivot = content->pivot();
    const Vector3 excess = m_ViewBounds.size() - size;
    if (excess.x > 0) {
        // Example: a view from -50 to 50 and content from -50 to -10 with pivot x 0 give an excess
        // of 60. The centre moves from -30 to 0, so the padded box matches the view and the
        // content rests at the left.
        centre.x -= excess.x * (pivot.x - 0.5f);
        size.x = m_ViewBounds.size().x;
    }
    if (excess.y > 0) {
        centre.y -= excess.y * (pivot.y - 0.5f);
        size.y = m_ViewBounds.size().y;
    }
    m_ContentBounds = Bounds(centre, size);
}

Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset(0, 0);
    // Unrestricted content has no edge to return to, so its offset stays zero.
    if (m_MovementType == MovementType::Unrestricted) return offset;
    Vector2 lo(m_ContentBounds.min().x, m_ContentBounds.min().y);
    Vector2 hi(m_ContentBounds.max().x, m_ContentBounds.max().y);
    const Vector3 vlo = m_ViewBounds.min(), vhi = m_ViewBounds.max();
    if (m_Horizontal) {
        lo.x += delta.x;
        hi.x += delta.x;
        // Example: view -50 to 50, content -100 to 100, delta 60. The left edge would land at -40,
        // leaving a gap of 10, so the offset is -10.
        if (lo.x > vlo.x) offset.x = vlo.x - lo.x;
        else if (hi.x < vhi.x) offset.x = vhi.x - hi.x;
    }
    if (m_Vertical) {
        lo.y += delta.y;
        hi.y += delta.y;
        // The top edge first: a list rests against the view's top.
        if (hi.y < vhi.y) offset.y = vhi.y - hi.y;
        else if (lo.y > vlo.y) offset.y = vlo.y - lo.y;
    }
    return offset;
}

float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    // An empty view gives no stretch, which also keeps the division below from dividing by zero.
    if (!(viewSize > 0)) return 0.0f;
    // Resistance grows with the pull and the result stays below the view size: pulling 100 past
    // the edge of a view 100 wide shows 100 * (1 - 1 / 1.55), about 35.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}

void ScrollRect::UpdatePrevData() {
    m_PrevPosition = m_Content ? m_Content->anchoredPosition() : Vector2(0, 0);
    m_PrevViewBounds = m_ViewBounds;
    m_PrevContentBounds = m_ContentBounds;
    m_HasPrevData = true;
}

// --- placement ------------------------------------------------------------------

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = m_Content.Get();
    if (!content) return;
    const Vector2 now = content->anchoredPosition();
    // An axis that may not scroll keeps its present position, whatever the caller worked out for
    // it.
    if (!m_Horizontal) position.x = now.x;
    if (!m_Vertical) position.y = now.y;
    if (position.x != now.x || position.y != now.y) {
        content->SetAnchoredPosition(position);
        // The bounds follow the move at once, because callers read them again for offsets and
        // scrollbars.
        UpdateBounds();
    }
}

float ScrollRect::horizontalNormalizedPosition() const {
    const float hidden = m_ContentBounds.size().x - m_ViewBounds.size().x;
    // With nothing hidden there is no range to divide by, so the position is reported as one end
    // or the other.
    if (!(hidden > 0)) return m_ViewBounds.min().x > m_ContentBounds.min().x ? 1.0f : 0.0f;
    // Example: content from -100 to 100 in a view from -50 to 50 hides 100, of which 50 lies left
    // of the view, giving 0.5.
    return (m_ViewBounds.min().x - m_ContentBounds.min().x) / hidden;
}

float ScrollRect::verticalNormalizedPosition() const {
    const float hidden = m_ContentBounds.size().y - m_ViewBounds.size().y;
    if (!(hidden > 0)) return m_ViewBounds.min().y > m_ContentBounds.min().y ? 1.0f : 0.0f;
    return (m_ViewBounds.min().y - m_ContentBounds.min().y) / hidden;
}

Vector2 ScrollRect::normalizedPosition() const {
    return Vector2(horizontalNormalizedPosition(), verticalNormalizedPosition());
}

void ScrollRect::SetNormalizedPosition(const Vector2& v) {
    SetNormalizedPosition(v.x, 0);
    SetNormalizedPosition(v.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* content = m_Content.Get();
    if (!content || std::isnan(value)) return;
    // The content or view may have changed since the last frame, so the bounds are measured
    // afresh.
    UpdateBounds();
    const float hidden = m_ContentBounds.size()[axis] - m_ViewBounds.size()[axis];
    // The inverse of the normalized getters: with view minimum -50 and 100 hidden, a value of 0.25
    // wants the content's minimum at -75.
    const float wantedMin = m_ViewBounds.min()[axis] - value * hidden;
    // Bounds are in the viewport's space: the content (its child) moves by
    // the same amount of its anchored position.
    Vector2 position = content->anchoredPosition();
    const float moved = wantedMin - m_ContentBounds.min()[axis];
    // Differences of up to 0.01 are ignored, so writing back a value just read neither moves the
    // content nor stops its motion.
    if (std::fabs(moved) > 0.01f) {
        position[axis] += moved;
        content->SetAnchoredPosition(position);
        m_Velocity[axis] = 0;
        UpdateBounds();
    }
}

void ScrollRect::UpdateScrollbars(const Vector2& offset) {
    if (Scrollbar* bar = m_HorizontalScrollbar.Get()) {
        // The handle shows the visible share: a view of 100 over content of 400 gives 0.25, and an
        // overpull of 20 shrinks it to 0.2. Empty content fills the bar.
        const float size = m_ContentBounds.size().x > 0
                               ? Mathf::Clamp01((m_ViewBounds.size().x - std::fabs(offset.x)) / m_ContentBounds.size().x)
                               : 1.0f;
        bar->SetSize(size);
        // Set without a notice, since this view listens to the bar and would be called back for
        // its own update.
        bar->SetValueWithoutNotify(horizontalNormalizedPosition());
    }
    if (Scrollbar* bar = m_VerticalScrollbar.Get()) {
        const float size = m_ContentBounds.size().y > 0
                               ? Mathf::Clamp01((m_ViewBounds.size().y - std::fabs(offset.y)) / m_ContentBounds.size().y)
                               : 1.0f;
        bar->SetSize(size);
        bar->SetValueWithoutNotify(verticalNormalizedPosition());
    }
}

// --- pointer --------------------------------------------------------------------

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
    if (data.button != InputButton::Left) return;
    // Clearing the velocity here lets a press stop coasting content even if no drag follows.
    m_Velocity = Vector2(0, 0);
}

void ScrollRect::SetDragStart(const PointerEventData& data) {
    m_PointerStartLocalCursor = Vector2(0, 0);
    // Measured from the pointer's position as the drag begins, so the content does not jump by the
    // distance covered before that.
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), data.position, data.pressEventCamera.Get(),
                                                             m_PointerStartLocalCursor);
    m_ContentStartPosition = m_Content->anchoredPosition();
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!MayDrag(data)) return;
    UpdateBounds();
    SetDragStart(data);
    m_Dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    // A drag that OnBeginDrag refused stays ignored for its whole length.
    if (!m_Dragging || !MayDrag(data)) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), data.position, data.pressEventCamera.Get(),
                                                                  local))
        return;
    UpdateBounds();
    // Worked out from the start of the drag rather than from the last event, so rounding and
    // clamping do not add up.
    Vector2 position = m_ContentStartPosition + (local - m_PointerStartLocalCursor);
    // Back into bounds, then (elastic) give way a little past them.
    const Vector2 offset = CalculateOffset(position - m_Content->anchoredPosition());
    position += offset;
    if (m_MovementType == MovementType::Elastic) {
        // The offset has put the content on the edge; subtracting the damped offset, which has the
        // same sign, lets it out again by a part of the pull.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, m_ViewBounds.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, m_ViewBounds.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    // Tests the button alone, so the drag also ends when the view is inactive or the content is
    // gone.
    if (data.button != InputButton::Left) return;
    m_Dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!isActiveAndEnabled() || !m_Content) return;
    UpdateBounds();
    Vector2 delta = data.scrollDelta;
    // The wheel's up moves the content down (the view goes up the list).
    delta.y = -delta.y;
    if (m_Vertical && !m_Horizontal) {
        // With a single scrolling axis the stronger wheel direction drives it, so a sideways wheel
        // still scrolls a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    } else if (m_Horizontal && !m_Vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    if (std::isnan(delta.x) || std::isnan(delta.y)) return;
    Vector2 position = m_Content->anchoredPosition() + delta * m_ScrollSensitivity;
    // Elastic content may go past the edge here; OnLateFrame springs it back.
    if (m_MovementType == MovementType::Clamped) position += CalculateOffset(position - m_Content->anchoredPosition());
    SetContentAnchoredPosition(position);
    // Lasts until the end of the next OnLateFrame, where it slows the spring.
    m_Scrolling = true;
}

// --- frame ------------------------------------------------------------------------

void ScrollRect::OnLateFrame() {
    RectTransform* content = m_Content.Get();
    if (!content) return;
    const Ref<ScrollRect> self(this);
    UpdateBounds();
    const float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2(0, 0));
    // During a drag OnDrag owns the position, so spring and inertia wait for its end.
    if (!m_Dragging && dt > 0 && (offset.x != 0 || offset.y != 0 || m_Velocity.x != 0 || m_Velocity.y != 0)) {
        Vector2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (m_MovementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = m_Velocity[axis];
                const float smooth = m_Scrolling ? m_Elasticity * 3.0f : m_Elasticity;
                // The target is the edge itself. The current velocity is passed in and carried on,
                // so a fling runs into the spring without a jerk.
                position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed, smooth,
                                                   std::numeric_limits<float>::infinity(), dt);
                // Speeds below one unit per second count as rest, so the motion comes to an end
                // instead of fading forever.
                if (std::fabs(speed) < 1) speed = 0;
                m_Velocity[axis] = speed;
            } else if (m_Inertia) {
                // The rate is the share of velocity kept per second, whatever the frame rate: at
                // 0.25, half a second keeps half.
                m_Velocity[axis] *= std::pow(m_DecelerationRate, dt);
                if (std::fabs(m_Velocity[axis]) < 1) m_Velocity[axis] = 0;
                position[axis] += m_Velocity[axis] * dt;
            } else {
                m_Velocity[axis] = 0;
            }
        }
        if (m_MovementType == MovementType::Clamped) {
            // Inertia may have carried the content past an edge in this step, so clamped content
            // is put back before it is placed.
            offset = CalculateOffset(position - content->anchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (m_Dragging && m_Inertia && dt > 0) {
        const Vector2 now = (content->anchoredPosition() - m_PrevPosition) / dt;
        // Blending smooths out uneven pointer steps: at a frame time of 0.02 the velocity goes a
        // fifth of the way to the newest measurement. A pointer held still lets it fade, so
        // release does not fling.
        m_Velocity = Vector2::Lerp(m_Velocity, now, dt * 10.0f);
    }
    m_Scrolling = false;
    if (!m_HasPrevData || m_ViewBounds != m_PrevViewBounds || m_ContentBounds != m_PrevContentBounds ||
        content->anchoredPosition() != m_PrevPosition) {
        UpdateScrollbars(offset);
        // A listener may destroy or disable this view, or its content.
        m_OnValueChanged.Invoke(normalizedPosition());
        // The reference is tested first because it reads false once this object is destroyed, and
        // the other tests would touch its members.
        if (!self || !isActiveAndEnabled() || !m_Content) return;
        // Saved after the listeners ran, so a position they set through SetNormalizedPosition
        // counts as already reported.
        UpdatePrevData();
    }
}

// --- lifetime ---------------------------------------------------------------------

void ScrollRect::Listen(bool on) {
    // Removal goes through the bars recorded when listening began, because the scrollbar fields
    // may have been given other bars since. Removing first also keeps a repeated Listen(true) from
    // adding a listener twice.
    if (Scrollbar* bar = m_ListenedHorizontal.Get())
        bar->onValueChanged().RemoveListener(Delegate<void(float)>(this, &ScrollRect::OnHorizontalBar));
    if (Scrollbar* bar = m_ListenedVertical.Get())
        bar->onValueChanged().RemoveListener(Delegate<void(float)>(this, &ScrollRect::OnVerticalBar));
    m_ListenedHorizontal = Ref<Scrollbar>();
    m_ListenedVertical = Ref<Scrollbar>();
    if (!on) return;
    if (Scrollbar* bar = m_HorizontalScrollbar.Get()) {
        bar->onValueChanged().AddListener(Delegate<void(float)>(this, &ScrollRect::OnHorizontalBar));
        m_ListenedHorizontal = m_HorizontalScrollbar;
    }
    if (Scrollbar* bar = m_VerticalScrollbar.Get()) {
        bar->onValueChanged().AddListener(Delegate<void(float)>(this, &ScrollRect::OnVerticalBar));
        m_ListenedVertical = m_VerticalScrollbar;
    }
}

void ScrollRect::OnEnabled() {
    Listen(true);
    // Forces the next OnLateFrame with content to update the scrollbars and notify listeners, even
    // if nothing moved while disabled.
    m_HasPrevData = false;
}

void ScrollRect::OnDisabled() {
    Listen(false);
    // Without this reset a drag cut short would go on after re-enabling, and old velocity would
    // set the content moving again.
    m_Dragging = false;
    m_Scrolling = false;
    m_Velocity = Vector2(0, 0);
}

}  // namespace engine
