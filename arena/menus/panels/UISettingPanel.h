#pragma once
// Zestrun::UISettingPanel — the arena settings ("SettingPanel"): music and
// effect levels (sliders 0..1 and plus/minus buttons), joystick, aiming and
// outline modes, and the version line. Every change is stored at once in
// its GameConfigManager setting and the levels reach the mixer at once.
//
// Plus: a level at or below 0.9 grows by 0.1, a higher one becomes 1;
// minus: a level at or above 0.1 shrinks by 0.1, a lower one becomes 0.
// SwitchJoyStickMode stores only a JOYSTICK_MODE value (0 or 1) and refuses
// others silently; SwitchAimMode and SwitchOutlineMode store any value.
// Each mode's change event redraws the panel (subscribed before the first
// frame, for the life of the settings holder). A stored level outside 0..1
// shows clamped on its slider and stays stored as read until changed.

#include "arena/ui/UIFadePanel.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIText.h"

namespace Zestrun {

class GameConfigManager;

class UISettingPanel : public UIFadePanel {
    BD_REFLECT_OBJECT(UISettingPanel)
public:
    static constexpr float kLevelStep = 0.1f;

    engine::Ref<engine::UIText> m_VersionText;
    engine::Ref<engine::Slider> m_MusicSlider;
    engine::Ref<engine::Slider> m_SoundSlider;
    engine::Ref<engine::GameObject> m_JoyStickModeA, m_JoyStickModeA_Off, m_JoyStickModeB, m_JoyStickModeB_Off;
    engine::Ref<engine::GameObject> m_AimModeA, m_AimModeA_Off, m_AimModeB, m_AimModeB_Off;
    engine::Ref<engine::GameObject> m_OutlineModeEnable, m_OutlineModeEnable_Off, m_OutlineModeDisable,
        m_OutlineModeDisable_Off;

    // The level after a plus or a minus press.
    static float PlusLevel(float level);
    static float MinusLevel(float level);

    void SetupPanel();
    void OnMusicSliderChange(float value);
    void OnSoundSliderChange(float value);
    void OnPlusBtn_Music();
    void OnMinusBtn_Music();
    void OnPlusBtn_Sound();
    void OnMinusBtn_Sound();
    void SwitchJoyStickMode(int mode);
    void SwitchAimMode(int mode);
    void SwitchOutlineMode(int mode);
    void FadeInFinish() override;

protected:
    void OnStarted() override;
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    void SetMusic(float level, bool moveSlider);
    void SetSound(float level, bool moveSlider);
    engine::Ref<GameConfigManager> m_Subscribed;  // the settings holder whose mode events redraw the panel
};

}  // namespace Zestrun
