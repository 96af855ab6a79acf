/*
 * Turns left presses, drags and navigation moves into calls on the derived control, which supplies
 * the direction and the track and changes the value. Both axis() and reverseValue() come from
 * directionValue(), and the geometry and the key steps read those two, so they agree on which way
 * values run. A press clears m_Offset before OnValuePress, so no grip is carried over from an
 * earlier press.
 */
#include "engine/ui/AxisValueSelectable.h"

#include "engine/core/object/Ref.h"
#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

BD_REGISTER_TYPE(engine::AxisValueSelectable)

namespace engine {

void AxisValueSelectable::Reflect(TypeBuilder<AxisValueSelectable>& type) { type.Base<Selectable>(); }

// Both controls' direction enumerations read 0 left to right, 1 right to
// left, 2 bottom to top, 3 top to bottom.
int AxisValueSelectable::axis() const { return directionValue() <= 1 ? 0 : 1; }

bool AxisValueSelectable::reverseValue() const {
    const int32_t d = directionValue();
    return d == 1 || d == 3;
}

bool AxisValueSelectable::MayDrag(const PointerEventData& data) const {
    return isActiveAndEnabled() && IsInteractable() && data.button == InputButton::Left;
}

bool AxisValueSelectable::PointerInTrack(const PointerEventData& data, const Camera* camera, Vector2& local) const {
    RectTransform* track = trackRect();
    return track && RectTransformUtility::ScreenPointToLocalPointInRectangle(track, data.position, camera, local);
}

bool AxisValueSelectable::FractionAt(Vector2 local, Vector2 grip, float handleShare, float& fraction) const {
    RectTransform* track = trackRect();
    if (!track) return false;
    const Rect r = track->rect();
    const int a = axis();
    const float length = r.size()[a];
    const float handleLength = length * handleShare;
    const float room = length - handleLength;
    // Written as a negated test so that NaN fails too, along with a handle as long as the track;
    // the division below needs a positive room.
    if (!(room > 0)) return false;
    // Where the handle's low edge goes, over the room it can travel.
    const float lowEdge = local[a] - grip[a] - r.min()[a] - handleLength * 0.5f;
    // On a track from 0 to 100 with a handle share of 0.2, the handle is 20 long and has 80 to
    // travel. A point at 50 with no grip puts the low edge at 40, giving 0.5; a point at 5 gives
    // -5, clamped to 0.
    const float along = Mathf::Clamp01(lowEdge / room);
    fraction = reverseValue() ? 1.0f - along : along;
    return true;
}

Vector2 AxisValueSelectable::CentreInTrack(const RectTransform& rect) const {
    const Rect rr = rect.rect();
    // Goes through world space, so the rect need not be a direct child of the track. The track
    // must exist: it is not tested here.
    const Vector3 c = trackRect()->InverseTransformPoint(rect.TransformPoint(Vector3(rr.center().x, rr.center().y, 0)));
    return Vector2(c.x, c.y);
}

void AxisValueSelectable::OnPointerDown(PointerEventData& data) {
    if (!MayDrag(data)) return;
    const Ref<AxisValueSelectable> self(this);
    Selectable::OnPointerDown(data);
    // The Ref is tested first because MayDrag reads this object, which the press step may have
    // destroyed.
    if (!self || !MayDrag(data)) return;
    m_Offset = Vector2(0, 0);
    OnValuePress(data, data.pressEventCamera.Get());
}

void AxisValueSelectable::OnDrag(PointerEventData& data) {
    if (!MayDrag(data) || !DragMovesValue()) return;
    UpdateDrag(data, data.pressEventCamera.Get());
}

void AxisValueSelectable::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void AxisValueSelectable::OnMove(AxisEventData& data) {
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
    // Right on a left-to-right control steps by +1; on a right-to-left one both sides are true, so
    // it steps by -1.
    StepValue(towardsEnd != reverseValue() ? 1.0f : -1.0f);
}

// Moves along the control's own axis change its value, so automatic
// navigation finds no neighbour on that axis.
Selectable* AxisValueSelectable::FindSelectableOnLeft() const {
    if (m_Navigation.m_Mode == NavigationMode::Automatic && axis() == 0) return nullptr;
    return Selectable::FindSelectableOnLeft();
}
Selectable* AxisValueSelectable::FindSelectableOnRight() const {
    if (m_Navigation.m_Mode == NavigationMode::Automatic && axis() == 0) return nullptr;
    return Selectable::FindSelectableOnRight();
}
Selectable* AxisValueSelectable::FindSelectableOnUp() const {
    if (m_Navigation.m_Mode == NavigationMode::Automatic && axis() == 1) return nullptr;
    return Selectable::FindSelectableOnUp();
}
Selectable* AxisValueSelectable::FindSelectableOnDown() const {
    if (m_Navigation.m_Mode == NavigationMode::Automatic && axis() == 1) return nullptr;
    return Selectable::FindSelectableOnDown();
}

}  // namespace engine
