#pragma once
// Zestrun::UIUnitRadarCanvas — the battle scene's radar host: holds the
// own-team and the other-team icon templates and is the default host of
// every radar client while it lives.

#include "arena/hud/radar/UIUnitRadarIcon.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

class UIUnitRadarCanvas : public engine::Component {
    BD_REFLECT_OBJECT(UIUnitRadarCanvas)
public:
    engine::Ref<UIUnitRadarIcon> m_RadarSameTeamTemplate;
    engine::Ref<UIUnitRadarIcon> m_RadarEnemyTeamTemplate;

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace Zestrun
