/*
 * Manages the edge icon of one unit: where it belongs, when its copy is made and when it goes
 * away. Each late frame hands the client to RadarObjectHost::PlaceAfterFrame; calcRadarObjectOn
 * yields the edge point, radarObjectOn creates and places the copy, and radarObjectOff hides or
 * destroys it. Constructor and destructor keep a shared list of clients, which ShownIconCount
 * walks.
 */
#include "campaign/hud/UIUnitRadarClient.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "campaign/battle/RadarObjectHost.h"
#include "engine/content/Instantiate.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/object/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

BD_REGISTER_TYPE(UIUnitRadarClient)

engine::Static<engine::Ref<engine::RectTransform>> UIUnitRadarClient::defaultHostPanel;

namespace {
// Every client alive, in creation order.
engine::Static<std::vector<UIUnitRadarClient*>> s_Clients;
}  // namespace

void UIUnitRadarClient::Reflect(engine::TypeBuilder<UIUnitRadarClient>& type) {
    type.Base<engine::Component>()
        .Field("m_RadarObjectTemplate", &UIUnitRadarClient::m_RadarObjectTemplate)
        .Field("m_TemplateRadius", &UIUnitRadarClient::m_TemplateRadius)
        .Field("m_HostPanel", &UIUnitRadarClient::m_HostPanel)
        .Settle([](UIUnitRadarClient& c) {
            // The negated comparison also rejects NaN, for which every comparison is false;
            // isfinite rejects infinity.
            if (!(c.m_TemplateRadius >= 0) || !std::isfinite(c.m_TemplateRadius))
                throw ArgumentOutOfRangeException("m_TemplateRadius " + std::to_string(c.m_TemplateRadius) +
                                                  " is not a distance of 0 or more");
        });
}

UIUnitRadarClient::UIUnitRadarClient() { s_Clients->push_back(this); }

UIUnitRadarClient::~UIUnitRadarClient() {
    auto& all = *s_Clients;
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void UIUnitRadarClient::Init(engine::RectTransform* hostPanel, UIUnitRadarIcon* icon) {
    // Without an icon the client keeps its own template, whereas the host panel is replaced in
    // either case.
    if (icon) m_RadarObjectTemplate = icon;
    m_HostPanel = hostPanel ? hostPanel : defaultHostPanel->Get();
}

bool UIUnitRadarClient::calcRadarObjectOn(engine::Vector3& viewportEdgePos, int& rangeGrade) const {
    // Set before the camera test, so the caller gets a defined grade even when the result is
    // false.
    rangeGrade = 0;
    const engine::Camera* camera = engine::Camera::main();
    return camera && calcRadarObjectOn(*camera, viewportEdgePos, rangeGrade);
}

bool UIUnitRadarClient::calcRadarObjectOn(const engine::Camera& camera, engine::Vector3& viewportEdgePos,
                                          int& rangeGrade) const {
    rangeGrade = 0;
    if (!RadarObjectHost::EdgePosition(camera, transform()->position(), m_TemplateRadius, viewportEdgePos)) return false;
    // Turns the depth into a share of the clip range: with near 1 and far 101, a depth of 26
    // becomes 0.25.
    viewportEdgePos.z = (viewportEdgePos.z - camera.nearClipPlane) / (camera.farClipPlane - camera.nearClipPlane);
    return true;
}

void UIUnitRadarClient::radarObjectOn(const engine::Vector3& viewportEdgePos, int rangeGrade) {
    (void)rangeGrade;
    if (!m_RadarObjectInst) {
        UIUnitRadarIcon* tmpl = m_RadarObjectTemplate.Get();
        engine::RectTransform* panel = m_HostPanel.Get();
        // Nothing is stored here, so a later call tries again once a template and a panel exist.
        if (!tmpl || !panel) return;
        UIUnitRadarIcon* copy = engine::Instantiate(tmpl, engine::Vector3::zero, engine::Quaternion::identity);
        if (!copy) return;
        copy->transform()->SetParent(panel, true);
        // Must follow SetParent, which keeps the world placement and may therefore alter the local
        // scale to suit the panel.
        copy->transform()->SetLocalScale(tmpl->transform()->localScale());
        m_RadarObjectInst = copy;
    }
    UIUnitRadarIcon* icon = m_RadarObjectInst.Get();
    if (!icon) return;
    icon->gameObject()->SetActive(true);
    icon->SetViewportPos(viewportEdgePos);
}

void UIUnitRadarClient::radarObjectOff(bool shortTimeHide) {
    UIUnitRadarIcon* icon = m_RadarObjectInst.Get();
    if (!icon) return;
    // A short hide keeps the copy for the next radarObjectOn; otherwise it is destroyed and a
    // later call makes a new one.
    if (shortTimeHide) {
        icon->gameObject()->SetActive(false);
        return;
    }
    engine::Object::Destroy(icon->gameObject());
    // Clearing the reference makes a second call harmless, as when the client is disabled and then
    // destroyed.
    m_RadarObjectInst = nullptr;
}

int UIUnitRadarClient::ShownIconCount() {
    // The list drops a client only in its destructor, so IsAlive filters out those already
    // destroyed as objects. An icon under an inactive parent isn't counted.
    int shown = 0;
    for (const UIUnitRadarClient* c : *s_Clients)
        if (const UIUnitRadarIcon* icon = c->IsAlive() ? c->m_RadarObjectInst.Get() : nullptr)
            shown += icon->gameObject()->activeInHierarchy() ? 1 : 0;
    return shown;
}

void UIUnitRadarClient::OnLateFrame() { RadarObjectHost::PlaceAfterFrame(*this); }

void UIUnitRadarClient::OnDisabled() { radarObjectOff(false); }

void UIUnitRadarClient::OnDestroyed() { radarObjectOff(false); }
