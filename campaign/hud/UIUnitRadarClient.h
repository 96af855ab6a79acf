#pragma once
// UIUnitRadarClient — the radar icon of an enemy out of the camera's view:
// a copy of its icon template placed on the host panel's edge in the
// enemy's direction, hidden while the enemy is in view.
//
// What it keeps:
//   - After each frame's updates the edge point comes from the edge rule
//     of RadarObjectHost::EdgePosition with m_TemplateRadius as the margin;
//     no main camera leaves the icon as it is.
//   - The copy is made the first time the enemy is off screen (nothing
//     without a template or a host panel), put under the host panel keeping
//     its world placement and given the template's scale; it is
//     deactivated while the enemy is in view and destroyed when the client
//     is disabled or destroyed.
//   - ShownIconCount counts the icons of living clients that are shown now.
//   - A negative or non-finite m_TemplateRadius is a content error.

#include "campaign/data/UIUnitRadarIcon.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

class UIUnitRadarClient : public engine::Component {
    BD_REFLECT_OBJECT(UIUnitRadarClient)
public:
    engine::Ref<UIUnitRadarIcon> m_RadarObjectTemplate;  // the icon's template
    float m_TemplateRadius = 0;                           // margin around the view before the icon shows, world units
    engine::Ref<UIUnitRadarIcon> m_RadarObjectInst;      // the icon copy, made on first need
    engine::Ref<engine::RectTransform> m_HostPanel;      // the rectangle the icon sits in

    // The host panel when Init is given none (the campaign never sets it).
    static engine::Static<engine::Ref<engine::RectTransform>> defaultHostPanel;

    UIUnitRadarClient();
    ~UIUnitRadarClient() override;

    // The host panel (none: defaultHostPanel) and an icon template that
    // replaces the unit's own when given.
    void Init(engine::RectTransform* hostPanel, UIUnitRadarIcon* icon);

    // The icon's edge point (x, y in -1..1, z the depth from the near plane
    // (0) to the far one (1)) and its grade (0); false for no icon (and
    // without a main camera). The second form places it against `camera`.
    bool calcRadarObjectOn(engine::Vector3& viewportEdgePos, int& rangeGrade) const;
    bool calcRadarObjectOn(const engine::Camera& camera, engine::Vector3& viewportEdgePos, int& rangeGrade) const;
    virtual void radarObjectOn(const engine::Vector3& viewportEdgePos, int rangeGrade);
    virtual void radarObjectOff(bool shortTimeHide);

    // The icons shown now by living clients.
    static int ShownIconCount();

    void OnLateFrame() override;
    void OnDisabled() override;
    void OnDestroyed() override;
};
