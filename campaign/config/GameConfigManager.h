#pragma once
// GameConfigManager — the campaign's settings: music, effects, skill zoom,
// battle camera zoom, two screen hints and the choice of menu music, each a
// GCValue over the stored preferences.
//
// I() gives the registered component, making one on a new object
// "GameConfigManager" when none is live. The object does not survive scene
// loads: after a scene change the next use makes a fresh component, which
// reads the stored preferences again. A component placed in a scene loads
// its settings but is never registered.

#include <memory>

#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "campaign/config/GCValue.h"

class GameConfigManager : public engine::Component {
    BD_REFLECT_OBJECT(GameConfigManager)
public:
    static constexpr const char* BGM_AUDIO_KEY = "BGMusic";
    static constexpr const char* SFX_AUDIO_KEY = "SoundEffect";
    static constexpr const char* SKILL_ZOOM_TYPE_KEY = "BattleSkillZoom";
    static constexpr const char* CAMERA_ZOOM_LEVEL = "CameraZoomLevel";
    static constexpr const char* NORMAL_OPEN_MEMBER_CARD3_KEY = "NormalOpenMemberCard";
    static constexpr const char* FRIST_OPEN_BIND_ACCOUNT_PANEL = "FristOpenBindAccountPanel";
    static constexpr const char* BGM_TYPE_KEY = "BGMType";
    static constexpr int CONFIG_VERSION = 6;  // not read

    std::unique_ptr<GCValue<bool>> EnableBGM;                   // background music plays
    std::unique_ptr<GCValue<bool>> EnableSFX;                   // effect sounds play
    std::unique_ptr<GCValue<bool>> EnableSkillSlowMotion;       // the options screen's skill-zoom switch
    std::unique_ptr<GCValue<float>> CameraZoomLevel;            // battle camera distance, 0 nearest .. 1 farthest
    std::unique_ptr<GCValue<bool>> NormalOpenMemberCard3Panel;  // the member-card panel was shown
    std::unique_ptr<GCValue<bool>> FristOpenBindAccountPanel;   // the account-binding popup not shown yet
    std::unique_ptr<GCValue<int>> BGMType;                      // menu music: 1 the older track, 0 the newer

    static GameConfigManager* I();
    static bool IsValid() { return s_Instance->Get() != nullptr; }
    void TurnOnSFX() { EnableSFX->Value(true); }
    void TurnOffSFX() { EnableSFX->Value(false); }

protected:
    bool CheckInstance();
    // Loads the preferences and hands the publisher SDK's sound status a way to both sound settings.
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void LoadPlayerPref();
    static engine::Static<engine::Ref<GameConfigManager>> s_Instance;  // the registered component, or none
};
