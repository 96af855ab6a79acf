#pragma once
// Zestrun::UITopBarObj — the arena menu's top bar, in the least form the
// menu pages use: SetupTopBar shows either the title (its background, the
// back button and the title text, the main bar hidden) or the main bar, and
// shows or hides the coin and crystal counters.

#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/UIText.h"

namespace Zestrun {

class UITopBarObj : public engine::Component {
    BD_REFLECT_OBJECT(UITopBarObj)
public:
    engine::Ref<engine::GameObject> m_MainBar;     // shown without a title
    engine::Ref<engine::GameObject> m_TitleBg;     // the title's background
    engine::Ref<engine::GameObject> m_BackBtn;     // the back button, shown with the title
    engine::Ref<engine::UIText> m_Title;           // the title text
    engine::Ref<engine::GameObject> m_CoinObj;     // the coin counter
    engine::Ref<engine::GameObject> m_CrystalObj;  // the crystal counter

    void SetupTopBar(bool showTitle, const std::string& title, bool showCounters);
};

}  // namespace Zestrun
