#pragma once
// Zestrun::UILoadingScene — the arena's loading scene "LoadingScene" and the
// scene switch that goes through it.
//
// LoadScene keeps the scene to load next in a static field, clears the scene
// to add after it (a plain load adds none, so an earlier match's battle
// scene is not added again) and loads the loading scene, which reads both
// names when it runs. The names live for the run.
//
// The loading scene's component, before its first frame, loads the kept
// scene in its place and then adds the kept battle scene over it, both at
// the end of that frame. (No tips, background, progress or least display
// time yet: the loading screen itself comes with the arena menus.)

#include <optional>
#include <string>

#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"

namespace Zestrun {

class UILoadingScene : public engine::Component {
    BD_REFLECT_OBJECT(UILoadingScene)
public:
    static constexpr const char* LoadingSceneName = "LoadingScene";  // the arena loading scene
    static constexpr const char* GameStartSceneName = "GameStart";   // the arena title scene
    static constexpr const char* MainSceneName = "MainScene";        // the arena menus
    static constexpr const char* BattleSceneName = "BattleScene";    // the battle overlay added over a map

    static engine::Static<std::string> m_LoadingScene;         // the scene to load next
    static engine::Static<engine::Text> m_LoadingBattleScene;  // the scene to add after it; none for a plain load

    // Remembers sceneName as the next scene and loads the loading scene.
    static void LoadScene(const std::string& sceneName);
    // Remembers the map scene and the battle scene to add after it, and loads the loading scene.
    static void LoadWithBattleScene(const std::string& sceneName, const std::optional<std::string>& battleSceneName);
    // Empties the room replica (when one is registered) and loads the arena menu scene.
    static void LoadMainScene();
    // Loads the arena title scene (where a failed session returns).
    static void LoadGameStart();

protected:
    void OnStarted() override;
};

}  // namespace Zestrun
