#pragma once
// engine::ScrollRect — a view that shows part of a larger content rect and
// moves it by drags, the scroll wheel, scroll bars or code.
//
// Rules it keeps:
//   - Bounds are measured in the viewport's space (the viewport, else the
//     scroll rect's own rect): the view is the viewport's rect, the content
//     the content's corners. A content smaller than the view counts as the
//     view's size, grown around the content's pivot, so it rests where its
//     pivot puts it.
//   - A left drag moves the content by the pointer's movement on the
//     viewport's plane from where the drag began (the drag start: the
//     pointer's local point and the content's anchored position then),
//     along the enabled axes only. Past the bounds, Elastic gives way
//     less and less (rubber band over the view's size), Clamped stops at the
//     edge, Unrestricted goes on.
//   - Each OnLateFrame, on unscaled time: when not dragging, an Elastic view
//     out of bounds springs back (critically damped, `elasticity` seconds;
//     three times slower for a scroll-wheel move), otherwise with inertia
//     the velocity decays by decelerationRate per second and moves the
//     content (below 1 unit a second it stops); Clamped never leaves the
//     bounds. While dragging with inertia the velocity follows the drag.
//     Then, when the bounds or the content's place changed since the last
//     frame, the scroll bars are set (without notifying), onValueChanged
//     reports normalizedPosition, and the previous values are kept.
//   - A press (potential drag) stops the movement; disabling stops it and
//     ends any drag. A scroll bar's own changes set the normalized position.
//   - Bounds, the previous values, the drag start and the content's
//     placement are protected and virtual steps, so a derived view (a
//     looping list) changes one and keeps the rest.

#include "engine/core/events/BoundEvent.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/events/IBeginDragHandler.h"
#include "engine/core/events/IDragHandler.h"
#include "engine/core/events/IEndDragHandler.h"
#include "engine/core/events/IInitializePotentialDragHandler.h"
#include "engine/core/events/IScrollHandler.h"
#include "engine/core/object/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class RectTransform;
class Scrollbar;

enum class MovementType : int32_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };
void Reflect(EnumBuilder<MovementType>& e);

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
    BD_REFLECT_OBJECT(ScrollRect)
public:
    Ref<RectTransform> m_Content;                       // what moves
    bool m_Horizontal = true;                            // moves along x
    bool m_Vertical = true;                              // moves along y
    MovementType m_MovementType = MovementType::Elastic;  // what happens at the edges
    float m_Elasticity = 0.1f;                           // seconds an elastic spring takes back
    bool m_Inertia = true;                               // goes on moving after a drag
    float m_DecelerationRate = 0.135f;                   // velocity kept after one second
    float m_ScrollSensitivity = 1.0f;                    // units per scroll-wheel step
    Ref<RectTransform> m_Viewport;                       // the visible window (none: this rect)
    Ref<Scrollbar> m_HorizontalScrollbar;                // kept in step along x
    Ref<Scrollbar> m_VerticalScrollbar;                  // kept in step along y
    BoundEvent<Vector2> m_OnValueChanged;                // raised with normalizedPosition

    RectTransform* content() const { return m_Content.Get(); }
    void SetContent(RectTransform* content) { m_Content = Ref<RectTransform>(content); }
    RectTransform* viewRect() const;
    bool dragging() const { return m_Dragging; }
    const Vector2& velocity() const { return m_Velocity; }
    void SetVelocity(const Vector2& v) { m_Velocity = v; }
    void StopMovement() { m_Velocity = Vector2(0, 0); }
    BoundEvent<Vector2>& onValueChanged() { return m_OnValueChanged; }
    const Bounds& contentBounds() const { return m_ContentBounds; }
    const Bounds& viewBounds() const { return m_ViewBounds; }

    // 0 shows the content's left (bottom) end, 1 its right (top) end.
    Vector2 normalizedPosition() const;
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetNormalizedPosition(const Vector2& v);
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateFrame() override;

protected:
    // --- steps a derived view may change ----------------------------------
    // Measures the view and the content (see above) into m_ViewBounds,
    // m_ContentBounds and the content's own extent.
    virtual void UpdateBounds();
    // Keeps this frame's content position and bounds as the previous ones.
    virtual void UpdatePrevData();
    // Records where a drag begins: the pointer on the viewport and the content's place.
    virtual void SetDragStart(const PointerEventData& data);
    // Places the content (only along the enabled axes).
    virtual void SetContentAnchoredPosition(Vector2 position);
    virtual void SetNormalizedPosition(float value, int axis);
    // What moving the content by `delta` would need to come back into bounds.
    virtual Vector2 CalculateOffset(const Vector2& delta) const;
    // Sets the scroll bars' sizes and values from the bounds (no notifying).
    virtual void UpdateScrollbars(const Vector2& offset);
    // How far an elastic view gives way when pulled `overStretching` past its edge.
    static float RubberDelta(float overStretching, float viewSize);
    bool MayDrag(const PointerEventData& data) const;

    Bounds m_ContentBounds;                 // the content, in the viewport's space
    // The content's own corners in the viewport's space as last measured,
    // before a content smaller than the view is grown to it (both zero
    // without a content): a derived view reads the measure instead of
    // walking the transforms again.
    Vector3 m_ContentMin, m_ContentMax;
    Bounds m_ViewBounds;                    // the viewport, in its own space
    Vector2 m_Velocity;                     // units a second, per axis
    bool m_Dragging = false;                // a drag is under way
    bool m_Scrolling = false;               // the wheel moved it this frame
    Vector2 m_PointerStartLocalCursor;      // drag start: the pointer on the viewport
    Vector2 m_ContentStartPosition;         // drag start: the content's anchored position
    Vector2 m_PrevPosition;                 // the content's anchored position last frame
    Bounds m_PrevContentBounds;             // last frame's content bounds
    Bounds m_PrevViewBounds;                // last frame's view bounds
    bool m_HasPrevData = false;             // the previous values were taken

private:
    void OnHorizontalBar(float value) { SetNormalizedPosition(value, 0); }
    void OnVerticalBar(float value) { SetNormalizedPosition(value, 1); }
    void Listen(bool on);

    Ref<Scrollbar> m_ListenedHorizontal;    // the bars whose changes it hears
    Ref<Scrollbar> m_ListenedVertical;
};

}  // namespace engine
