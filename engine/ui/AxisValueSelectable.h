#pragma once
// engine::AxisValueSelectable — the part Slider and Scrollbar share: a value
// laid along one axis of a track rect, dragged with a left button and
// stepped by the navigation keys.
//
// Rules it keeps:
//   - The direction (left to right, right to left, bottom to top, top to
//     bottom, as 0..3 in both controls' enumerations) gives the axis (0 for
//     the first two, 1 for the last two) and whether values run against it.
//   - Presses and drags count only with the left button while the control is
//     active and interactable; a press first runs the selectable's own press
//     step, and nothing more happens when that step destroys the control or
//     leaves it unable to drag. Drags start without a threshold.
//   - A point on the track maps to a fraction of the room a handle covering
//     part of the track travels: 0 with the handle's low edge at the track's
//     low end, 1 at the high end, mirrored when values run against the axis.
//   - A move along the control's axis steps the value (towards the screen's
//     right or top raises it, unless reversed) and is used; a move across
//     the axis, any move under explicit navigation, or any move while not
//     active and interactable navigates as for any selectable. Automatic
//     navigation finds no neighbour along the control's own axis.

#include "engine/core/events/IDragHandler.h"
#include "engine/core/events/IInitializePotentialDragHandler.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Camera;
class RectTransform;

class AxisValueSelectable : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    BD_REFLECT_OBJECT(AxisValueSelectable)
public:
    // 0 for a horizontal control, 1 for a vertical one.
    int axis() const;
    // Values run from the right or the top.
    bool reverseValue() const;

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnMove(AxisEventData& data) override;
    Selectable* FindSelectableOnLeft() const override;
    Selectable* FindSelectableOnRight() const override;
    Selectable* FindSelectableOnUp() const override;
    Selectable* FindSelectableOnDown() const override;

protected:
    // The control's direction as its enumeration's value (0..3).
    virtual int32_t directionValue() const = 0;
    // The rect values are measured along.
    virtual RectTransform* trackRect() const = 0;
    // What a left press does once the selectable's press step has run.
    virtual void OnValuePress(PointerEventData& data, const Camera* camera) = 0;
    // Whether a drag moves the value (after the press that began it).
    virtual bool DragMovesValue() const { return true; }
    // Sets the value from a pointer position over the track.
    virtual void UpdateDrag(const PointerEventData& data, const Camera* camera) = 0;
    // Moves the value one step up (+1) or down (-1) for a navigation key.
    virtual void StepValue(float sign) = 0;

    bool MayDrag(const PointerEventData& data) const;
    // The pointer's point in the track's local space; false without a track
    // or when the point does not reach the track's plane.
    bool PointerInTrack(const PointerEventData& data, const Camera* camera, Vector2& local) const;
    // The fraction along the track at which a handle covering `handleShare`
    // of it sits when its centre is at `local` less `grip` (track space);
    // false when the handle has no room to travel.
    bool FractionAt(Vector2 local, Vector2 grip, float handleShare, float& fraction) const;
    // The centre of `rect` in the track's local space.
    Vector2 CentreInTrack(const RectTransform& rect) const;

    Vector2 m_Offset;  // grip offset of a press on the handle from its centre, in the track's space
};

}  // namespace engine
