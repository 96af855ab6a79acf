#pragma once
// UIMainScene — the root of the main menu scene "Brawlden_StartSceneFlat":
// it fades the menu in from black (0.5 s hold, then 1 s), plays the menu
// music the settings choose, raises the start-up popups one after another
// once the screen is free, plays button sounds and asks to quit on the
// back key.
//
// IsReady: the cover is gone and neither a popup nor the news pager is
// displayed. The start-up
// popups wait while tutorial flag 1 (the first menu tutorial) is unset; the
// real-name prompt, the free login gift and the top-up reward popup each
// decide by themselves whether they show (the reward popup at most once a
// run), the news pager last; all but the real-name prompt are skipped
// while a scripted tutorial runs.
//
// Content: m_FadeOutImage, the sounds and m_InitPanel are optional; the
// audio source on the root's object is required (missing: one error naming
// the path; the menu runs silent). Music follows GameConfigManager's
// EnableBGM and BGMType settings and their change events.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/ui/Image.h"
#include "ui/popups/UIMainSceneBase.h"

class GameConfigManager;
class NewsPanel;

class UIMainScene : public UIMainSceneBase {
    BD_REFLECT_OBJECT(UIMainScene)
public:
    static constexpr float COVER_HOLD_SECONDS = 0.5f;  // black before the fade
    static constexpr float COVER_FADE_SECONDS = 1.0f;  // the fade to clear

    engine::Ref<engine::AudioClip> m_ClickSound;                // positive button sound
    engine::Ref<engine::AudioClip> m_CancelSound;               // negative button sound
    engine::Ref<engine::Image> m_FadeOutImage;                  // the start-up cover; cleared when gone
    engine::Ref<NewsPanel> m_NewsPanel;                         // the news pager, or none
    std::vector<engine::Ref<engine::GameObject>> m_InitPanel;   // activated at creation
    engine::Ref<engine::AudioClip> m_MainBGM_New;               // music for music type 0
    engine::Ref<engine::AudioClip> m_MainBGM_Old;               // music for any other type
    engine::Ref<engine::AudioSource> m_BGMSource;               // this object's source (taken at creation)

    bool IsReady() const override;

    void OnBGMSettingChanged();
    void OnChangeBGM();
    void PlayButtonPositiveSound();
    void PlayButtonNegativeSound();
    // Opens the news pager when it has news to show.
    void TiggerNewsPanelPopup();

    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnDestroyed() override;

    // The start-up sequence (started before the first frame).
    engine::Routine FadeOutLoadingProgress();

private:
    void PlayOnce(engine::AudioClip* clip);
    engine::Ref<GameConfigManager> m_Settings;  // whose change events this listens to
};
