#pragma once
// Zestrun::UIGameStartEventHandler — the title scene's listener: while shown
// it answers the lobby service's ALREADY_ONLINE result with the arena
// confirm popup (text 5 of "Popup", centred, no handler). Only a lobby
// service channel raises that result; without one the popup never shows.

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "foundation/protocol/PbForward.h"

namespace Zestrun {

class UIGameStartEventHandler : public engine::Component {
    BD_REFLECT_OBJECT(UIGameStartEventHandler)
public:
    void OnAlreadyOnline(const Pb::RetInfo& retInfo);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace Zestrun
