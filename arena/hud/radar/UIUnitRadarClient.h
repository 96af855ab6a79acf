#pragma once
// Zestrun::UIUnitRadarClient — an arena unit's radar entry. After each
// frame it shows its icon on the host rectangle's border where the line
// from the screen's centre towards the unit meets it, while the unit is
// alive, visible and outside the camera's view (widened by
// m_TemplateRadius); otherwise it hides the icon (kept). The icon is a
// copy of the template, made on first need, destroyed when the client is
// disabled or destroyed and when the team is set again.
//
// A unit in the camera's plane (depth 0) has a zero view height there: the
// edge then takes the width-to-height ratio as the camera's aspect (what the
// ratio is at any other depth), so the edge position stays finite.

#include <cstdint>

#include "arena/hud/radar/UIUnitRadarIcon.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Camera;
}

namespace Zestrun {

class DummyUnit;
class UIUnitRadarCanvas;

class UIUnitRadarClient : public engine::Component {
    BD_REFLECT_OBJECT(UIUnitRadarClient)
public:
    static engine::Static<engine::Ref<UIUnitRadarCanvas>> defaultHostPanel;

    engine::Ref<DummyUnit> m_TargetUnit;
    engine::Ref<UIUnitRadarIcon> m_RadarObjectTemplate;
    float m_TemplateRadius = 0;
    engine::Ref<UIUnitRadarIcon> m_RadarObjectInst;
    engine::Ref<engine::RectTransform> m_HostPanel;

    // The arena's form: the template of the default canvas by team.
    void Init(bool isSameTeam);
    void Init(engine::RectTransform* hostPanel, UIUnitRadarIcon* icon);

    bool calcRadarObjectOn(engine::Vector3& viewportEdgePos, int& rangeGrade) const;
    // The edge position of a camera-local point, false when no icon is to
    // show (in view, or on the view axis).
    static bool EdgePosition(const engine::Camera& camera, const engine::Vector3& local, float radius,
                             engine::Vector3& viewportEdgePos);
    virtual void radarObjectOn(const engine::Vector3& viewportEdgePos, int rangeGrade);
    virtual void radarObjectOff(bool shortTimeHide);

protected:
    void OnStarted() override;
    void OnLateFrame() override;
    void OnDisabled() override;
    void OnDestroyed() override;
};

}  // namespace Zestrun
