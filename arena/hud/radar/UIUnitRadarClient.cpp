#include "arena/hud/radar/UIUnitRadarClient.h"

BD_REGISTER_TYPE(Zestrun::UIUnitRadarClient)

namespace Zestrun {

void UIUnitRadarClient::Reflect(engine::TypeBuilder<UIUnitRadarClient>& type) {
    type.Base<engine::Component>().Field("m_SameTeam", &UIUnitRadarClient::m_SameTeam);
}

}  // namespace Zestrun
