#pragma once
// Zestrun::DebugPanel — the arena's traffic panel. Its object hides itself
// before the first frame; PrintLog (started by the scene or a developer)
// waits a second of game time, then each second shows the realtime
// client's packet and byte counts of that second and its ping, in cyan
// below 100 ms, yellow below 250 ms, red otherwise, and zeroes the counts.

#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/ui/UIText.h"

namespace Zestrun {

class NetworkManager;

class DebugPanel : public engine::Component {
    BD_REFLECT_OBJECT(DebugPanel)
public:
    void OnStarted() override;
    engine::Routine PrintLog();

    // The panel's text for the client's counts and ping.
    static std::string TrafficText(const NetworkManager& net);

    engine::Ref<engine::UIText> m_DebugText;  // the traffic text
};

}  // namespace Zestrun
