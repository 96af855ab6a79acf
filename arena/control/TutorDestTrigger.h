#pragma once
// Zestrun::TutorDestTrigger — a waypoint zone of the arena tutorial. A
// collider on the layer "IOUnit" that carries a unit, entering it, raises
// that unit's trap event with no trap (the tutorial counts waypoints with
// trap contacts), activates every next waypoint and deactivates this one.
// Anything else entering it is ignored.

#include <vector>

#include "engine/core/events/IZoneEnteredHandler.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

class TutorDestTrigger : public engine::Component, public engine::IZoneEnteredHandler {
    BD_REFLECT_OBJECT(TutorDestTrigger)
public:
    std::vector<engine::Ref<engine::GameObject>> m_NextTriggers;  // the waypoints after this one

    void OnZoneEntered(engine::Collider& other) override;
};

}  // namespace Zestrun
