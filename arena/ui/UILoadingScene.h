#pragma once
// Zestrun::UILoadingScene — the arena's loading scene "LoadingScene" and the
// static scene switches of the arena.
//
// LoadScene keeps the scene to load next in a static field, clears the scene
// to add after it (a plain load adds none, so an earlier match's battle
// scene is not added again) and loads the loading scene, which reads both
// names when it runs. LoadWithBattleScene keeps a battle scene to add as
// well ("BattleScene" when none is given). LoadMainScene and LoadGameStart
// empty the room replica and load their scene directly, without the loading
// scene.
//
// The loading scene's component, before its first frame, shows a tip and a
// background (SetupLoading) and starts LoadLevel: it frees the unused
// assets, loads the kept scene in the background with its activation held,
// climbs the bar toward the load's progress (0.2 a frame while the gap is
// above 0.2, else 0.01, shown at most 95 %), then runs 95 → 100 % over
// 3 s minus the time the load took (at most 2.5 s of it counted), so the
// scene shows for about 3 s at least; it then lets the scene in and adds the
// kept battle scene over it. The shown percentage is truncated.
//
// An empty background list leaves the authored picture; with fewer than two
// tip texts the tip is text 1 (the table's missing-text form).

#include <optional>
#include <string>
#include <vector>

#include "engine/content/assets/Sprite.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"
#include "engine/core/routine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIText.h"

namespace Zestrun {

class UILoadingScene : public engine::Component {
    BD_REFLECT_OBJECT(UILoadingScene)
public:
    static constexpr const char* LoadingSceneName = "LoadingScene";  // the arena loading scene
    static constexpr const char* GameStartSceneName = "GameStart";   // the arena title scene
    static constexpr const char* MainSceneName = "MainScene";        // the arena menus
    static constexpr const char* BattleSceneName = "BattleScene";    // the battle overlay added over a map
    static constexpr const char* BattleSceneTutorName = "BattleSceneTutor";  // the tutorial match's overlay

    // The loading routine's constants.
    static constexpr float HeldLoadProgress = 0.9f;   // a held load stops there
    static constexpr float BigStep = 0.2f;            // the climb's step while the gap is above it
    static constexpr float SmallStep = 0.01f;         // the climb's step near the target
    static constexpr float ClimbCap = 0.95f;          // the most the climb shows
    static constexpr float LeastShowTime = 3.0f;      // seconds the load and the final phase take at least
    static constexpr float CountedLoadTime = 2.5f;    // at most this much of the load shortens the final phase

    static engine::Static<std::string> m_LoadingScene;         // the scene to load next
    static engine::Static<engine::Text> m_LoadingBattleScene;  // the scene to add after it; none for a plain load

    engine::Ref<engine::Image> m_LoadingBg;                     // background picture
    engine::Ref<engine::UIText> m_TipsTitleText;                // tip title
    engine::Ref<engine::UIText> m_TipsText;                     // tip
    engine::Ref<engine::UIText> m_ProgressText;                 // percentage
    engine::Ref<engine::Slider> m_ProgressBar;                  // progress bar, 0 to 1
    std::vector<engine::Ref<engine::Sprite>> m_LoadingBgTexList;  // background pictures to choose from

    // Remembers sceneName as the next scene and loads the loading scene.
    static void LoadScene(const std::string& sceneName);
    // Remembers the map scene and the battle scene to add after it, and loads the loading scene.
    static void LoadWithBattleScene(const std::string& sceneName, const std::optional<std::string>& battleSceneName);
    // Empties the room replica (when one is registered) and loads the arena menu scene.
    static void LoadMainScene();
    // Empties the room replica (when one is registered) and loads the arena title scene.
    static void LoadGameStart();

    // The tip title, a tip drawn from texts 1.. of "LoadingTips" and a background drawn from the list.
    void SetupLoading();
    // "<p × 100, truncated>%" and the bar at p clamped to 0..1.
    void OnProgress(float progress);

protected:
    void OnStarted() override;

private:
    engine::Routine LoadLevel();
};

}  // namespace Zestrun
