/*
 * Pins a radar icon to its host panel's edge and turns its arrow to that edge. SetViewportPos
 * picks the edge, passes it to the virtual SetFaceDirection and then moves the anchors. OnCreated
 * has to run first, as it takes the rectangle and applies the first direction.
 */
#include "campaign/data/UIUnitRadarIcon.h"

#include "engine/core/object/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

BD_REGISTER_TYPE(UIUnitRadarIcon)

void UIUnitRadarIcon::Reflect(engine::TypeBuilder<UIUnitRadarIcon>& type) { type.Base<engine::Component>(); }

void UIUnitRadarIcon::OnCreated() {
    rectTransform = dynamic_cast<engine::RectTransform*>(transform());
    SetFaceDirection(RADAR_DIRECTION::FACE_TOP);
}

void UIUnitRadarIcon::SetViewportPos(const engine::Vector3& p) {
    using enum RADAR_DIRECTION;
    // A point inside all four edges, such as (0.2, 0.5), matches no case and keeps the last
    // direction.
    if (p.x <= -1) SetFaceDirection(FACE_LEFT);
    else if (p.x >= 1) SetFaceDirection(FACE_RIGHT);
    else if (p.y <= -1) SetFaceDirection(FACE_BOT);
    else if (p.y >= 1) SetFaceDirection(FACE_TOP);
    engine::RectTransform* rect = rectTransform.Get();
    if (!rect) return;
    // Maps -1..1 to the 0..1 anchor range: (1, -0.5) becomes (1, 0.25).
    const engine::Vector2 anchor{(p.x + 1) * 0.5f, (p.y + 1) * 0.5f};
    rect->SetPlacement(anchor, anchor, rect->pivot(), {0, 0}, rect->sizeDelta());  // applied once
}

void UIUnitRadarIcon::SetFaceDirection(RADAR_DIRECTION dir) {
    if (dir == m_OldDir) return;
    m_OldDir = dir;
    transform()->SetLocalRotation(RadarFaceDirToQuaternion(dir));
}

engine::Quaternion UIUnitRadarIcon::RadarFaceDirToQuaternion(RADAR_DIRECTION dir) {
    switch (dir) {
        // Positive angles turn the left-facing arrow downwards first: 90 points it down, 180 right
        // and 270 up, so left needs no turn.
        case RADAR_DIRECTION::FACE_TOP: return engine::Quaternion::AngleAxis(270, engine::Vector3::forward);
        case RADAR_DIRECTION::FACE_RIGHT: return engine::Quaternion::AngleAxis(180, engine::Vector3::forward);
        case RADAR_DIRECTION::FACE_BOT: return engine::Quaternion::AngleAxis(90, engine::Vector3::forward);
        case RADAR_DIRECTION::FACE_LEFT:
        case RADAR_DIRECTION::FACE_NONE: break;
    }
    return engine::Quaternion::identity;
}
