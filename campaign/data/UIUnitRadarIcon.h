#pragma once
// UIUnitRadarIcon — the screen-edge radar icon of an off-screen enemy: a UI
// rectangle whose anchors sit on a point of its host panel's edge and whose
// arrow turns towards the edge it sits on.
//
// What it keeps:
//   - SetViewportPos takes an edge point with x and y from -1 (left,
//     bottom) to +1 (right, top); both anchors become that point of the
//     host panel and the anchored position is 0, so the icon's pivot sits
//     on the panel's edge.
//   - The face direction follows the edge (left and right win over bottom
//     and top at a corner) and is applied only when it changes; a new icon
//     faces FACE_TOP. The plain icon turns about the screen axis (its
//     template's arrow points left); kinds with other pictures override
//     SetFaceDirection.
// NPC definitions name a template carrying it.

#include <cstdint>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class RectTransform;
}

class UIUnitRadarIcon : public engine::Component {
    BD_REFLECT_OBJECT(UIUnitRadarIcon)
public:
    enum class RADAR_DIRECTION : int32_t { FACE_NONE = 0, FACE_TOP = 1, FACE_RIGHT = 2, FACE_BOT = 3, FACE_LEFT = 4 };

    RADAR_DIRECTION m_OldDir = RADAR_DIRECTION::FACE_NONE;  // the direction last applied
    engine::Ref<engine::RectTransform> rectTransform;       // the icon's rectangle, taken at creation

    // Places the icon on its host panel's edge point (x, y in -1..1; z unused).
    void SetViewportPos(const engine::Vector3& viewportEdgePos);
    virtual void SetFaceDirection(RADAR_DIRECTION dir);
    // The turn about the screen axis that points the left-facing arrow at `dir`.
    static engine::Quaternion RadarFaceDirToQuaternion(RADAR_DIRECTION dir);

    void OnCreated() override;
};
