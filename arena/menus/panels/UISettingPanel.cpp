/*
 * Shows and edits the settings held by GameConfigManager, keeping no value of its own in the
 * panel. Level changes from sliders and buttons meet in SetMusic and SetSound, which write the
 * setting and then the mixer. Mode switches only write their setting, and its editEvent calls
 * SetupPanel to redraw. OnStarted subscribes to those events and OnDestroyed unsubscribes, while
 * OnEnabled brings the version line, mixer and widgets up to date.
 */
#include "arena/menus/panels/UISettingPanel.h"

#include "arena/menus/MenuPanelParts.h"
#include "foundation/config/ZestrunGameConfig.h"
#include "fx/audio/AudioMixerGroupManager.h"
#include "profile/settings/JOYSTICK_MODE.h"
#include "profile/settings/ZestrunGameConfigManager.h"

BD_REGISTER_TYPE(Zestrun::UISettingPanel)

namespace Zestrun {

namespace {

constexpr int32_t kVersionText = 8;  // group Text: the version line's lead

}  // namespace

void UISettingPanel::Reflect(engine::TypeBuilder<UISettingPanel>& type) {
    type.Base<UIFadePanel>()
        .Field("m_VersionText", &UISettingPanel::m_VersionText)
        .Field("m_MusicSlider", &UISettingPanel::m_MusicSlider)
        .Field("m_SoundSlider", &UISettingPanel::m_SoundSlider)
        .Field("m_JoyStickModeA", &UISettingPanel::m_JoyStickModeA)
        .Field("m_JoyStickModeA_Off", &UISettingPanel::m_JoyStickModeA_Off)
        .Field("m_JoyStickModeB", &UISettingPanel::m_JoyStickModeB)
        .Field("m_JoyStickModeB_Off", &UISettingPanel::m_JoyStickModeB_Off)
        .Field("m_AimModeA", &UISettingPanel::m_AimModeA)
        .Field("m_AimModeA_Off", &UISettingPanel::m_AimModeA_Off)
        .Field("m_AimModeB", &UISettingPanel::m_AimModeB)
        .Field("m_AimModeB_Off", &UISettingPanel::m_AimModeB_Off)
        .Field("m_OutlineModeEnable", &UISettingPanel::m_OutlineModeEnable)
        .Field("m_OutlineModeEnable_Off", &UISettingPanel::m_OutlineModeEnable_Off)
        .Field("m_OutlineModeDisable", &UISettingPanel::m_OutlineModeDisable)
        .Field("m_OutlineModeDisable_Off", &UISettingPanel::m_OutlineModeDisable_Off)
        .Method("OnMusicSliderChange", &UISettingPanel::OnMusicSliderChange)
        .Method("OnSoundSliderChange", &UISettingPanel::OnSoundSliderChange)
        .Method("OnPlusBtn_Music", &UISettingPanel::OnPlusBtn_Music)
        .Method("OnMinusBtn_Music", &UISettingPanel::OnMinusBtn_Music)
        .Method("OnPlusBtn_Sound", &UISettingPanel::OnPlusBtn_Sound)
        .Method("OnMinusBtn_Sound", &UISettingPanel::OnMinusBtn_Sound)
        .Method("SwitchJoyStickMode", &UISettingPanel::SwitchJoyStickMode)
        .Method("SwitchAimMode", &UISettingPanel::SwitchAimMode)
        .Method("SwitchOutlineMode", &UISettingPanel::SwitchOutlineMode);
}

// Testing before adding keeps a step from passing 1: 0.5 gives 0.6 and 0.95 gives 1. A level below
// 0 also moves by one step only, so -0.5 gives -0.4.
float UISettingPanel::PlusLevel(float level) { return level <= 1.0f - kLevelStep ? level + kLevelStep : 1.0f; }

// Mirror of PlusLevel: 0.5 gives 0.4 and 0.05 gives 0, while a stored 1.5 comes down one step to
// 1.4.
float UISettingPanel::MinusLevel(float level) { return level >= kLevelStep ? level - kLevelStep : 0.0f; }

void UISettingPanel::OnStarted() {
    GameConfigManager* settings = GameConfigManager::I();
    if (!settings) return;
    // Remembered so that OnDestroyed unsubscribes from the very object used here, whatever I()
    // returns by then.
    m_Subscribed = engine::Ref<GameConfigManager>(settings);
    // OnDestroyed builds the same delegate again to remove it, so both places must name the same
    // object and method.
    const engine::Delegate<void()> redraw(this, &UISettingPanel::SetupPanel);
    settings->JoystickMode->editEvent.Add(redraw);
    settings->AutoAimMode->editEvent.Add(redraw);
    settings->OutlineMode->editEvent.Add(redraw);
}

void UISettingPanel::OnDestroyed() {
    // Empty when OnStarted found no settings, in which case nothing was subscribed.
    GameConfigManager* settings = m_Subscribed.Get();
    if (!settings) return;
    const engine::Delegate<void()> redraw(this, &UISettingPanel::SetupPanel);
    settings->JoystickMode->editEvent.Remove(redraw);
    settings->AutoAimMode->editEvent.Remove(redraw);
    settings->OutlineMode->editEvent.Remove(redraw);
}

void UISettingPanel::OnEnabled() {
    GameConfigManager* settings = GameConfigManager::I();
    // Needs no settings, so the version is shown even without a holder; a missing lead text leaves
    // just the number.
    if (engine::UIText* text = m_VersionText.Get())
        text->SetText(TextResLang::get(TextResGroupEnum::Text, kVersionText).value_or("") +
                      GameConfig::DisplayVersionNumber());
    // The mixer gets the stored levels as they are, not the positions the sliders show.
    if (AudioMixerGroupManager* mixer = AudioMixerGroupManager::I(); mixer && settings) {
        mixer->SetBGMVolume(settings->BGMLevel->Value());
        mixer->SetSFXVolume(settings->SFXLevel->Value());
    }
    SetupPanel();
}

void UISettingPanel::FadeInFinish() { ShowPanelTitle(kSettingTitle); }

// Redraws everything from the stored values. The levels have no subscription of their own, so one
// changed outside this panel appears at the next enabling or mode change.
void UISettingPanel::SetupPanel() {
    GameConfigManager* settings = GameConfigManager::I();
    if (!settings) return;
    const int joystick = settings->JoystickMode->Value();
    // Each joystick button is tested against its own value, so a stored value other than 0 or 1
    // shows both as off.
    ShowObject(m_JoyStickModeA, joystick == 0);
    ShowObject(m_JoyStickModeA_Off, joystick != 0);
    ShowObject(m_JoyStickModeB, joystick == 1);
    ShowObject(m_JoyStickModeB_Off, joystick != 1);
    // Aiming has just two looks: 0 is A and every other value is B, so exactly one of them shows
    // as on.
    const bool aimA = settings->AutoAimMode->Value() == 0;
    ShowObject(m_AimModeA, aimA);
    ShowObject(m_AimModeB_Off, aimA);
    ShowObject(m_AimModeA_Off, !aimA);
    ShowObject(m_AimModeB, !aimA);
    // Only 1 counts as enabled; 0 or 2 both show as disabled.
    const bool outline = settings->OutlineMode->Value() == 1;
    ShowObject(m_OutlineModeEnable, outline);
    ShowObject(m_OutlineModeDisable_Off, outline);
    ShowObject(m_OutlineModeEnable_Off, !outline);
    ShowObject(m_OutlineModeDisable, !outline);
    // Without notifying: showing the stored level must not store the slider's clamped one.
    if (engine::Slider* music = m_MusicSlider.Get()) music->SetValueWithoutNotify(settings->BGMLevel->Value());
    if (engine::Slider* sound = m_SoundSlider.Get()) sound->SetValueWithoutNotify(settings->SFXLevel->Value());
}

// Common end of the slider and button paths. moveSlider is false when the slider itself reported
// the level, and true for the buttons, whose new level the slider does not have yet. The level is
// stored even when the slider or the mixer is absent.
void UISettingPanel::SetMusic(float level, bool moveSlider) {
    GameConfigManager* settings = GameConfigManager::I();
    if (!settings) return;
    settings->BGMLevel->Value(level);
    if (moveSlider)
        if (engine::Slider* music = m_MusicSlider.Get()) music->SetValueWithoutNotify(level);
    if (AudioMixerGroupManager* mixer = AudioMixerGroupManager::I()) mixer->SetBGMVolume(level);
}

// Same steps as SetMusic for the effect level; a change to one usually belongs in the other.
void UISettingPanel::SetSound(float level, bool moveSlider) {
    GameConfigManager* settings = GameConfigManager::I();
    if (!settings) return;
    settings->SFXLevel->Value(level);
    if (moveSlider)
        if (engine::Slider* sound = m_SoundSlider.Get()) sound->SetValueWithoutNotify(level);
    if (AudioMixerGroupManager* mixer = AudioMixerGroupManager::I()) mixer->SetSFXVolume(level);
}

void UISettingPanel::OnMusicSliderChange(float value) { SetMusic(value, false); }
void UISettingPanel::OnSoundSliderChange(float value) { SetSound(value, false); }

// The step starts from the stored level, not from the slider, which may show a clamped one: with
// 1.5 stored and the slider at 1, plus stores 1 and minus stores 1.4.
void UISettingPanel::OnPlusBtn_Music() {
    if (GameConfigManager* settings = GameConfigManager::I()) SetMusic(PlusLevel(settings->BGMLevel->Value()), true);
}
void UISettingPanel::OnMinusBtn_Music() {
    if (GameConfigManager* settings = GameConfigManager::I()) SetMusic(MinusLevel(settings->BGMLevel->Value()), true);
}
void UISettingPanel::OnPlusBtn_Sound() {
    if (GameConfigManager* settings = GameConfigManager::I()) SetSound(PlusLevel(settings->SFXLevel->Value()), true);
}
void UISettingPanel::OnMinusBtn_Sound() {
    if (GameConfigManager* settings = GameConfigManager::I()) SetSound(MinusLevel(settings->SFXLevel->Value()), true);
}

// A refused mode leaves the setting and the buttons as they were. There is no redraw call here
// because the setting's editEvent does that.
void UISettingPanel::SwitchJoyStickMode(int mode) {
    if (mode != int(JOYSTICK_MODE::FREE_MODE) && mode != int(JOYSTICK_MODE::FIXCENTER_MODE)) return;
    if (GameConfigManager* settings = GameConfigManager::I()) settings->JoystickMode->Value(mode);
}

// SetupPanel draws any stored value but 0 as B, so 2 looks the same as 1.
void UISettingPanel::SwitchAimMode(int mode) {
    if (GameConfigManager* settings = GameConfigManager::I()) settings->AutoAimMode->Value(mode);
}

void UISettingPanel::SwitchOutlineMode(int mode) {
    if (GameConfigManager* settings = GameConfigManager::I()) settings->OutlineMode->Value(mode);
}

}  // namespace Zestrun
