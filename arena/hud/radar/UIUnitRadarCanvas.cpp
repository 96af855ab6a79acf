/*
 * Registers itself as the shared default radar host on creation and withdraws on destruction.
 */
#include "arena/hud/radar/UIUnitRadarCanvas.h"

#include "arena/hud/radar/UIUnitRadarClient.h"

BD_REGISTER_TYPE(Zestrun::UIUnitRadarCanvas)

namespace Zestrun {

void UIUnitRadarCanvas::Reflect(engine::TypeBuilder<UIUnitRadarCanvas>& type) {
    type.Base<engine::Component>()
        .Field("m_RadarSameTeamTemplate", &UIUnitRadarCanvas::m_RadarSameTeamTemplate)
        .Field("m_RadarEnemyTeamTemplate", &UIUnitRadarCanvas::m_RadarEnemyTeamTemplate);
}

void UIUnitRadarCanvas::OnCreated() { *UIUnitRadarClient::defaultHostPanel = this; }

void UIUnitRadarCanvas::OnDestroyed() {
    // Clears the shared host only if it is still this canvas, so one that has since taken over
    // keeps its place.
    if (UIUnitRadarClient::defaultHostPanel->Get() == this) *UIUnitRadarClient::defaultHostPanel = nullptr;
}

}  // namespace Zestrun
