#include "ArenaMenuReport.h"

#include "arena/ui/UIMainScene.h"
#include "engine/core/app/Log.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/scene/SceneManager.h"

namespace {

struct Watched {
    engine::Ref<Zestrun::UIFadePanel> readyPanel;    // the panel last reported shown
    engine::Ref<Zestrun::UITopBarObj> bar;           // the bar last described
    std::string barLine;                             // its last line
};
engine::Static<Watched> s_Watched;

bool Active(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
const char* OnOff(bool on) { return on ? "on" : "off"; }

std::string BarLine(const Zestrun::UITopBarObj& bar) {
    const bool coins = Active(bar.m_CoinObj);
    if (Active(bar.m_MainBar)) return std::string("topbar: main coins=") + OnOff(coins);
    const std::string title = bar.m_Title ? bar.m_Title->text() : std::string();
    return "topbar: title \"" + engine::Log::EscapeForLine(title) + "\" back=" + OnOff(Active(bar.m_BackBtn)) +
           " coins=" + OnOff(coins);
}

}  // namespace

void ArenaMenuReport::Watch(const Printer& print) {
    Watched& w = *s_Watched;
    const std::string scene = engine::SceneManager::GetActiveScene().name();

    Zestrun::UIMainScene* menu = Zestrun::UIMainScene::Instance();
    Zestrun::UIFadePanel* shown = menu ? menu->m_ShowingPanel.Get() : nullptr;
    if (!shown || !shown->m_IsReadyFade()) {
        if (!shown) w.readyPanel = {};
        return;
    }
    if (shown != w.readyPanel.Get()) {
        w.readyPanel = engine::Ref<Zestrun::UIFadePanel>(shown);
        print("screen: " + scene + "/" + shown->gameObject()->GetName());
    }
    Zestrun::UITopBarObj* bar = menu->m_TopBarObj.Get();
    if (!bar) return;
    const std::string line = BarLine(*bar);
    if (bar != w.bar.Get() || line != w.barLine) {
        w.bar = engine::Ref<Zestrun::UITopBarObj>(bar);
        w.barLine = line;
        print(line);
    }
}
