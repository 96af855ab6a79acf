/*
 * Each late frame, takes the unit's position into camera space, decides whether it lies outside
 * the view and, if so, projects its direction onto the screen border for the icon. OnLateFrame
 * drives this: calcRadarObjectOn gathers camera and host, EdgePosition does the geometry, and
 * radarObjectOn or radarObjectOff acts on the answer. They share m_RadarObjectInst, which is null
 * until an icon is first needed and again after a full radarObjectOff. A host and a template must
 * be set before an icon can appear.
 */
#include "arena/hud/radar/UIUnitRadarClient.h"

#include <cmath>

#include "arena/hud/radar/UIUnitRadarCanvas.h"
#include "arena/unit/DummyUnit.h"
#include "engine/content/Instantiate.h"
#include "engine/core/object/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"

BD_REGISTER_TYPE(Zestrun::UIUnitRadarClient)

namespace Zestrun {

engine::Static<engine::Ref<UIUnitRadarCanvas>> UIUnitRadarClient::defaultHostPanel;

namespace {

engine::RectTransform* CanvasRect(UIUnitRadarCanvas* canvas) {
    return canvas ? engine::RectTransform::Cast(canvas->transform()) : nullptr;
}

float SignOf(float v) { return v < 0 ? -1.0f : 1.0f; }

}  // namespace

void UIUnitRadarClient::Reflect(engine::TypeBuilder<UIUnitRadarClient>& type) {
    type.Base<engine::Component>()
        .Field("m_TargetUnit", &UIUnitRadarClient::m_TargetUnit)
        .Field("m_RadarObjectTemplate", &UIUnitRadarClient::m_RadarObjectTemplate)
        .Field("m_TemplateRadius", &UIUnitRadarClient::m_TemplateRadius)
        .Field("m_HostPanel", &UIUnitRadarClient::m_HostPanel);
}

void UIUnitRadarClient::Init(bool isSameTeam) {
    UIUnitRadarCanvas* canvas = defaultHostPanel->Get();
    if (!canvas) return;
    // Destroys the icon copied from the previous template: radarObjectOn copies a template only
    // while no icon exists, so a kept one would still show the old team.
    radarObjectOff(false);
    m_RadarObjectTemplate = isSameTeam ? canvas->m_RadarSameTeamTemplate : canvas->m_RadarEnemyTeamTemplate;
    m_HostPanel = CanvasRect(canvas);
}

void UIUnitRadarClient::Init(engine::RectTransform* hostPanel, UIUnitRadarIcon* icon) {
    if (icon) m_RadarObjectTemplate = icon;
    m_HostPanel = hostPanel ? hostPanel : CanvasRect(defaultHostPanel->Get());
}

void UIUnitRadarClient::OnStarted() {
    // Fills the host only when none is set, so one given earlier by Init wins over the default
    // canvas.
    if (!m_HostPanel && defaultHostPanel->Get()) m_HostPanel = CanvasRect(defaultHostPanel->Get());
}

bool UIUnitRadarClient::EdgePosition(const engine::Camera& camera, const engine::Vector3& local, float radius,
                                     engine::Vector3& edge) {
    const float x = local.x, y = local.y, z = local.z;
    const float ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
    const float aspect = camera.aspect();
    // Half the view height at the unit's depth: with a 60 degree field of view and depth 10 it is
    // 10 x tan(30), about 5.77. The absolute depth keeps it positive for a unit behind the camera.
    const float h = camera.orthographic ? camera.orthographicSize
                                        : az * std::tan(camera.fieldOfView * 0.5f * 0.017453292f);
    const float w = h * aspect;
    if (z >= camera.nearClipPlane && ax <= w + radius && ay <= h + radius) return false;
    // A point this close to the view axis has no usable direction. When h and w are 0 only x = y =
    // 0 is rejected, which still keeps a zero out of the divisions by ax or ay below.
    if (ay * 1048576.0f <= h && ax * 1048576.0f <= w) return false;
    if (h > 0) {
        // Compares |y| / h with |x| / w, cross-multiplied, to find the border met first. With h 5,
        // w 10 and the point (4, 20), 200 > 20 picks the top border: edge.y = 1 and edge.x = (5 x
        // 4 / 10) / 20 = 0.1.
        if (ay * w > ax * h) {
            edge.x = (h * x / w) / ay;
            edge.y = SignOf(y);
        } else {
            edge.x = SignOf(x);
            edge.y = (w * y / h) / ax;
        }
    } else if (ay * aspect > ax) {
        // In the camera's plane h = w = 0: the ratio w / h is taken as the
        // aspect (what it is at every other depth) so the edge stays finite.
        edge.x = (x / aspect) / ay;
        edge.y = SignOf(y);
    } else {
        edge.x = SignOf(x);
        edge.y = (aspect * y) / ax;
    }
    edge.z = (z - camera.nearClipPlane) / (camera.farClipPlane - camera.nearClipPlane);
    return true;
}

bool UIUnitRadarClient::calcRadarObjectOn(engine::Vector3& viewportEdgePos, int& rangeGrade) const {
    viewportEdgePos = engine::Vector3(0, 0, 0);
    rangeGrade = 0;
    const engine::Camera* camera = engine::Camera::main();
    const engine::RectTransform* host = m_HostPanel.Get();
    if (!camera || !host || !host->gameObject()->activeInHierarchy()) return false;
    // The position comes from this component's own transform; m_TargetUnit only serves the alive
    // test in OnLateFrame.
    const engine::Vector3 local = camera->transform()->InverseTransformPoint(transform()->position());
    return EdgePosition(*camera, local, m_TemplateRadius, viewportEdgePos);
}

void UIUnitRadarClient::radarObjectOn(const engine::Vector3& viewportEdgePos, int rangeGrade) {
    (void)rangeGrade;
    if (!m_RadarObjectInst) {
        UIUnitRadarIcon* tmpl = m_RadarObjectTemplate.Get();
        if (!tmpl) return;
        UIUnitRadarIcon* copy = engine::Instantiate(tmpl, engine::Vector3::zero, engine::Quaternion::identity);
        if (!copy) return;
        copy->transform()->SetParent(m_HostPanel.Get(), true);
        // Set after parenting, so the copy ends with the template's local scale whatever the new
        // parent did to it.
        copy->transform()->SetLocalScale(tmpl->transform()->localScale());
        m_RadarObjectInst = copy;
    }
    UIUnitRadarIcon* icon = m_RadarObjectInst.Get();
    icon->gameObject()->SetActive(true);
    icon->SetViewportPos(viewportEdgePos);
}

void UIUnitRadarClient::radarObjectOff(bool shortTimeHide) {
    UIUnitRadarIcon* icon = m_RadarObjectInst.Get();
    if (!icon) return;
    if (shortTimeHide) {
        icon->gameObject()->SetActive(false);
        return;
    }
    engine::Object::Destroy(icon->gameObject());
    m_RadarObjectInst = nullptr;
}

void UIUnitRadarClient::OnLateFrame() {
    const DummyUnit* unit = m_TargetUnit.Get();
    // Without a target unit the entry counts as alive, so the icon then depends on position alone.
    const bool alive = !unit || (!unit->IsInvisible() && unit->m_UnitAttrib->curhp() != 0);
    engine::Vector3 edge;
    int grade = 0;
    if (alive && calcRadarObjectOn(edge, grade))
        radarObjectOn(edge, grade);
    else
        radarObjectOff(true);
}

// The icon hangs under the host panel, not under this object, so it has to be destroyed
// explicitly.
void UIUnitRadarClient::OnDisabled() { radarObjectOff(false); }

void UIUnitRadarClient::OnDestroyed() { radarObjectOff(false); }

}  // namespace Zestrun
