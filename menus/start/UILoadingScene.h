#pragma once
// UILoadingScene — the component of the loading scene every campaign scene
// change passes through. It shows the stage panel (a campaign stage after
// the first tutorial) or a random loading tip, frees the assets nothing
// holds, loads the next scene in the background with its activation held,
// climbs the progress bar to 100 and lets the scene in once the bar is full
// and m_autoStartStageTime real seconds have passed since the load began.
//
// Rules it keeps:
// - The next scene: the battle stage's scene when one is set, else the
//   profile's stored end level, else the main menu "Brawlden_StartSceneFlat".
// - The bar climbs one step a frame toward its target: 20 while the gap is
//   at least 21, else 1, so it never overshoots.
// - The tip is drawn from every tip of the group but the last one (as
//   authored: the last tip is never shown); an empty group shows none.
// - A next scene that cannot be loaded is an error naming it; the main menu
//   is loaded instead. When the main menu cannot be loaded either (or was
//   the scene that failed), that is an error too and the loading scene
//   stays.
// - A minimum time that is not positive is an error naming the object; the
//   load then runs without a minimum.
// - When the next scene is a battle stage's, the hand-over is reported to a
//   walk (MenuWalkReport): "handover: stage <id> scene <levelName> party
//   <index> leader <unique id>".
// - The bar is required: without it one error names the object and the
//   load runs all the same. The panels and the tip text are optional.

#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"

class UILoadingScene : public engine::Component {
    BD_REFLECT_OBJECT(UILoadingScene)
public:
    static constexpr const char* MainMenuSceneName = "Brawlden_StartSceneFlat";  // the next scene by default

    engine::Ref<engine::GameObject> m_StageReadyPanel;  // shown instead of a tip before a campaign stage
    engine::Ref<engine::GameObject> m_HintsPanel;       // the tip panel, hidden until a tip is chosen
    engine::Ref<engine::UIText> m_HintsText;            // the tip's text
    engine::Ref<engine::Image> m_ProgressBar;           // the bar, drawn by its fill amount
    float m_autoStartStageTime = 0.0f;                  // minimum real seconds the scene stays up

    // Sets the bar's fill to progress / 100.
    void SetProgressDisplay(int progress);
    // The scene the loading scene loads now.
    static std::string NextSceneName();

protected:
    void OnStarted() override;

private:
    engine::Routine UnloadResource();
    void ReportHandOver();
    void ShowStagePanelOrTip();
};
