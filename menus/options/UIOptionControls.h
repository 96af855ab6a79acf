#pragma once
// The options screen's four setting controls. Each edits one setting of
// GameConfigManager the moment its toggle changes or its button is
// pressed, and keeps no copy. On enabling, the toggles are set from the
// stored values first and only then are the handlers attached, so that
// setting them writes nothing; disabling detaches them.
//
//   UIOptionBGM            music off / old tune / new tune ("BGMusic", "BGMType")
//   UIOptionSFX            sound effects on or off ("SoundEffect")
//   UIOptionSkillZoomType  slow-motion zoom on skill use ("BattleSkillZoom")
//   UIOptionCameraZoom     battle camera zoom, 0..1 in steps of 0.1 ("CameraZoomLevel")

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Toggle.h"

class UIOptionBGM : public engine::Component {
    BD_REFLECT_OBJECT(UIOptionBGM)
public:
    engine::Ref<engine::Toggle> m_BGM_OldBGM;  // the old tune
    engine::Ref<engine::Toggle> m_BGM_Off;     // music off
    engine::Ref<engine::Toggle> m_BGM_NewBGM;  // the new tune

    // Music off turned on switches music off; turned off it does nothing
    // by itself (choosing a tune brings music back, through the main menu).
    void OnToggleValueChanged(bool isOn);
    // BGMType becomes 1 when the old tune is on, else 0.
    void OnToggleValueChanged_BGM(bool isOn);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

class UIOptionSFX : public engine::Component {
    BD_REFLECT_OBJECT(UIOptionSFX)
public:
    engine::Ref<engine::Toggle> m_SFX_On;
    engine::Ref<engine::Toggle> m_SFX_Off;

    void OnToggleValueChanged(bool isOn);  // m_SFX_On's state into EnableSFX

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

class UIOptionSkillZoomType : public engine::Component {
    BD_REFLECT_OBJECT(UIOptionSkillZoomType)
public:
    engine::Ref<engine::Toggle> m_SkillZoomModeNormal;  // no slow motion
    engine::Ref<engine::Toggle> m_SkillZoomModeTest;    // slow-motion zoom on skill use

    void OnToggleValueChanged(bool isOn);  // m_SkillZoomModeTest's state into EnableSkillSlowMotion

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

class UIOptionCameraZoom : public engine::Component {
    BD_REFLECT_OBJECT(UIOptionCameraZoom)
public:
    static constexpr float STEP = 0.1f;

    // The stored level minus / plus one step, clamped to 0..1. A stored
    // level that is not finite counts as 0.
    void ZoomClose();
    void ZoomAway();

private:
    static void Step(float by);
};
