/*
 * Holds the campaign settings in one component reached through a shared reference. I() creates and
 * registers it on first use, while IsValid() only asks. The settings are null until OnCreated has
 * loaded them, and OnDestroyed clears the reference so that the next I() starts afresh.
 */
#include "campaign/config/GameConfigManager.h"

#include "engine/core/object/GameObject.h"
#include "profile/services/pavik/PavikPluginMsgManager.h"

BD_REGISTER_TYPE(GameConfigManager)

void GameConfigManager::Reflect(engine::TypeBuilder<GameConfigManager>& type) { type.Base<engine::Component>(); }

engine::Static<engine::Ref<GameConfigManager>> GameConfigManager::s_Instance;

GameConfigManager* GameConfigManager::I() {
    if (!s_Instance->Get()) {
        GameConfigManager* made = engine::GameObject::Create("GameConfigManager")->AddComponent<GameConfigManager>();
        *s_Instance = made;
    }
    return s_Instance->Get();
}

bool GameConfigManager::CheckInstance() {
    if (I() == this) return true;
    engine::Object::Destroy(this);
    return false;
}

void GameConfigManager::OnCreated() {
    LoadPlayerPref();
    // The hook captures nothing and looks the component up when called, so it may outlive this
    // one; with none registered it returns instead of letting I() make one.
    PavikPluginMsgManager::soundSettingsHook = [](bool enable) {
        if (!IsValid()) return;
        I()->EnableBGM->Value(enable);
        I()->EnableSFX->Value(enable);
    };
}

void GameConfigManager::OnDestroyed() {
    // An unregistered component must not clear the reference to the live one.
    if (s_Instance->Get() == this) *s_Instance = nullptr;
}

void GameConfigManager::LoadPlayerPref() {
    // Defaults are given in the stored float form, whatever the setting's type. A second call
    // would replace the value objects, so do not keep pointers to them.
    EnableBGM = std::make_unique<GCValue<bool>>(BGM_AUDIO_KEY, 1.0f);
    EnableSFX = std::make_unique<GCValue<bool>>(SFX_AUDIO_KEY, 1.0f);
    EnableSkillSlowMotion = std::make_unique<GCValue<bool>>(SKILL_ZOOM_TYPE_KEY, 1.0f);
    CameraZoomLevel = std::make_unique<GCValue<float>>(CAMERA_ZOOM_LEVEL, 0.0f);
    NormalOpenMemberCard3Panel = std::make_unique<GCValue<bool>>(NORMAL_OPEN_MEMBER_CARD3_KEY, 1.0f);
    FristOpenBindAccountPanel = std::make_unique<GCValue<bool>>(FRIST_OPEN_BIND_ACCOUNT_PANEL, 1.0f);
    BGMType = std::make_unique<GCValue<int>>(BGM_TYPE_KEY, 0.0f);
}
