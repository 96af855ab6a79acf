#pragma once
// Zestrun::GameConfigManager — the arena's settings: volumes, joystick,
// auto-aim and outline modes, the auto-aim hint, the unlocked characters
// and four login values. Made and registered like the campaign's
// GameConfigManager (a fresh component after every scene change).
//
// The unlocked list is stored as decimal ids each followed by ";" (2;5;).
// It comes from the preference file, so it is read piece by piece: a piece
// that is not a 32-bit decimal number is skipped, a repeated id counts once.
//
// LoginCredential is a secret: it lives in engine::CredentialStore under
// "LoginCredential". A value an earlier version left in the plain
// preferences is moved into the protected store (and removed from the
// preferences) before the setting reads it. It is never logged.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "profile/settings/ZestrunGCValue.h"

namespace Zestrun {

class GameConfigManager : public engine::Component {
    BD_REFLECT_OBJECT(GameConfigManager)
public:
    static constexpr const char* BGM_AUDIO_KEY = "BGM_LEVEL";
    static constexpr const char* SFX_AUDIO_KEY = "SFX_LEVEL";
    static constexpr const char* JOYSTICK_KEY = "JOYSTICK_MODE";
    static constexpr const char* AUTOAIM_KEY = "AUTOAIM_MODE";
    static constexpr const char* OUTLINE_KEY = "OUTLINE_MODE";
    static constexpr const char* AUTOAIM_TIPS = "AUTO_AIM_TIPS";
    static constexpr const char* UNLOCK_CHAR_LIST_KEY = "UNLOCK_CHAR_LIST_KEY";
    static constexpr const char* LOGIN_SERVER_ID = "LoginServerId";
    static constexpr const char* LOGIN_TYPE = "LoginType";
    static constexpr const char* LOGIN_IDENTIFIER = "LoginIdentifier";
    static constexpr const char* LOGIN_CREDENTIAL = "LoginCredential";
    static constexpr int CONFIG_VERSION = 1;  // not read

    std::unique_ptr<GCValue<float>> BGMLevel;              // music volume, 0..1
    std::unique_ptr<GCValue<float>> SFXLevel;              // effect volume, 0..1
    std::unique_ptr<GCValue<int>> JoystickMode;            // a JOYSTICK_MODE value
    std::unique_ptr<GCValue<int>> AutoAimMode;             // 1 auto-aim on
    std::unique_ptr<GCValue<int>> OutlineMode;             // 1 team outlines shown
    std::unique_ptr<GCValue<int>> AutoAimTips;             // 1 once the auto-aim offer was answered
    std::unique_ptr<GCValue<std::string>> UnlockCharList;  // unlocked ids as text ("2;5;")
    std::map<int32_t, bool> m_UnlockCharList;              // unlocked ids (always true)
    std::vector<int32_t> m_UnlockCharOrder;                // the same ids in the order they entered
    std::unique_ptr<GCValue<std::string>> LoginServerId;   // arena login: server id
    std::unique_ptr<GCValue<std::string>> LoginType;       // arena login: kind of login
    std::unique_ptr<GCValue<std::string>> LoginIdentifier; // arena login: account identifier
    std::unique_ptr<GCValue<std::string>> LoginCredential; // arena login: credential (protected store)

    static GameConfigManager* I();
    static bool IsValid() { return s_Instance->Get() != nullptr; }
    bool IsUnlockChar(int32_t id) const;
    void SaveUnlockList(int32_t id);

protected:
    bool CheckInstance();
    void OnCreated() override { LoadPlayerPref(); }
    void OnDestroyed() override;

private:
    void LoadPlayerPref();
    void AddUnlocked(int32_t id);
    static engine::Static<engine::Ref<GameConfigManager>> s_Instance;  // the registered component, or none
};

}  // namespace Zestrun
