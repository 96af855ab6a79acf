#pragma once
// Zestrun::UIUnitRadarClient — a unit's entry on the radar: whether it is
// drawn as a friend or a foe. Init keeps the flag; the radar reads it.

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

class UIUnitRadarClient : public engine::Component {
    BD_REFLECT_OBJECT(UIUnitRadarClient)
public:
    bool m_SameTeam = false;  // the unit is on the own player's team

    void Init(bool sameTeam) { m_SameTeam = sameTeam; }
};

}  // namespace Zestrun
