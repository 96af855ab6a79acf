#pragma once
// UISceneStartPage — the screen of the first scene: the logo, then the hints
// picture or the copyright notice, then the start button, which fades to
// black and loads the loading scene "Brawlden_LoadingNextBattle".
//
// Rules it keeps:
// - The logo phase (routine waitConnect) ends 0.5 s after the first frame on
//   branch b (server data loaded and the hints popup switched on, or the
//   channel-4 build: the copyright notice at once) and about 2.5 s after it
//   on branches a (no server data: hints for 2 s) and c (hints for 2 s). A
//   start press before that does nothing and is not remembered.
// - The page starts at most once: the first start clears m_CanStart.
// - A profile that has not accepted the user agreement is asked through the
//   hub's agreement popup; accepting sets the flag, marks the profile dirty
//   (it saves itself on the next frame) and starts.
// - While the first tutorial lesson is not done, the configured tutorial
//   stage becomes the battle stage before the loading scene loads.
// - Every image, animation and button is optional and skipped when unset.
// - The back key asks the hub for the exit confirmation.

#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "profile/defs/StageInfo.h"

class UISceneStartPage : public engine::Component {
    BD_REFLECT_OBJECT(UISceneStartPage)
public:
    static constexpr const char* LoadingSceneName = "Brawlden_LoadingNextBattle";  // the scene every start loads

    engine::Ref<engine::Animation> opening;        // opening animation; "Opening_End" plays at the start
    engine::Ref<engine::Animator> opening_ring;    // ring animation; "Ring_Animation_End" plays at the start
    engine::Ref<engine::Image> m_FadeInImage;      // full-screen image of the fade to black
    engine::Ref<engine::Image> m_LogoImage;        // the logo
    engine::Ref<engine::Image> m_HintsImage;       // the hints picture
    engine::Ref<engine::Image> m_HintsText;        // the hints caption (an image)
    engine::Ref<engine::UIText> m_VersionNumber;   // shows the client version
    engine::Ref<StageInfo> m_TutorStage;           // the first tutorial battle's stage
    engine::Ref<engine::Button> m_StartOrbi;       // channel-64 login button, hidden elsewhere
    bool m_CanStart = false;                       // the logo phase is over and the page has not started

    // --- button handlers ---------------------------------------------------
    void OnStartGame();
    void DoStartGame();
    void TryBinAccount();
    void OnStartLoginOrbi();
    void DebugStartGame();

    // --- publisher SDK events ----------------------------------------------
    void binAccountResult(bool Success);
    void loginOrbiOk(const std::string& param);

    // Ends the logo phase; called by name.
    void RemoveLogoScreen();
    // Makes the tutorial stage the battle stage while lesson 0 is not done,
    // then loads the loading scene.
    void LoadLevel();

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    engine::Routine waitConnect();
    engine::Routine FadeInLoadingProgress();
    engine::Routine DirectLoadingProgress();
};
