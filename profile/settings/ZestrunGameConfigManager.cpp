/*
 * Loads the arena's settings and keeps the one registered component that owns them. LoadPlayerPref
 * builds the setting objects and must run before anything uses them, since their pointers are null
 * until then. Unlocked ids are held twice, in a map for lookup and in a vector for order, and
 * AddUnlocked keeps the two in step. SaveUnlockList turns the vector back into the stored text.
 */
#include "profile/settings/ZestrunGameConfigManager.h"

#include <cctype>
#include <charconv>
#include <string_view>

#include "engine/core/object/GameObject.h"
#include "profile/settings/JOYSTICK_MODE.h"

BD_REGISTER_TYPE(Zestrun::JOYSTICK_MODE)
BD_REGISTER_TYPE(Zestrun::GameConfigManager)

namespace Zestrun {

void Reflect(engine::EnumBuilder<JOYSTICK_MODE>& e) {
    e.Value("FREE_MODE", JOYSTICK_MODE::FREE_MODE).Value("FIXCENTER_MODE", JOYSTICK_MODE::FIXCENTER_MODE);
}

void GameConfigManager::Reflect(engine::TypeBuilder<GameConfigManager>& type) { type.Base<engine::Component>(); }

engine::Static<engine::Ref<GameConfigManager>> GameConfigManager::s_Instance;

namespace {

// A piece of the stored list as a 32-bit decimal (white space around and a
// leading sign allowed); false for anything else.
bool ReadId(std::string_view piece, int32_t& id) {
    while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.front()))) piece.remove_prefix(1);
    while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.back()))) piece.remove_suffix(1);
    // std::from_chars accepts a leading minus but no plus, so one plus is taken off here: "+5"
    // reads as 5, while "++5" is refused by the next line.
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    if (piece.empty() || piece.front() == '+') return false;
    const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
    // The whole piece must be used up: "12a" stops at the letter and fails, and 3000000000 fails
    // as out of range.
    return ec == std::errc() && end == piece.data() + piece.size();
}

}  // namespace

GameConfigManager* GameConfigManager::I() {
    // The component is made on first use, and again once the registered one is gone.
    if (!s_Instance->Get())
        *s_Instance = engine::GameObject::Create("GameConfigManager")->AddComponent<GameConfigManager>();
    return s_Instance->Get();
}

bool GameConfigManager::CheckInstance() {
    if (I() == this) return true;
    engine::Object::Destroy(this);
    return false;
}

void GameConfigManager::OnDestroyed() {
    // Only the registered component clears the reference; when a surplus one is destroyed, the
    // registration stays.
    if (s_Instance->Get() == this) *s_Instance = nullptr;
}

void GameConfigManager::AddUnlocked(int32_t id) {
    // emplace reports false for an id already present, so a repeated id does not enter the order
    // list twice.
    if (m_UnlockCharList.emplace(id, true).second) m_UnlockCharOrder.push_back(id);
}

void GameConfigManager::LoadPlayerPref() {
    BGMLevel = std::make_unique<GCValue<float>>(BGM_AUDIO_KEY, 1.0f);
    SFXLevel = std::make_unique<GCValue<float>>(SFX_AUDIO_KEY, 1.0f);
    JoystickMode = std::make_unique<GCValue<int>>(JOYSTICK_KEY, 0.0f);
    AutoAimMode = std::make_unique<GCValue<int>>(AUTOAIM_KEY, 0.0f);
    OutlineMode = std::make_unique<GCValue<int>>(OUTLINE_KEY, 0.0f);
    AutoAimTips = std::make_unique<GCValue<int>>(AUTOAIM_TIPS, 0.0f);
    UnlockCharList = std::make_unique<GCValue<std::string>>(UNLOCK_CHAR_LIST_KEY, std::string());

    const std::string& list = UnlockCharList->Value();
    size_t start = 0;
    // For "2;5;" the pieces start at 0, 2 and 4; the last is empty and ReadId refuses it. When no
    // further ";" is found, the end is clamped to the text's size, so "2;5" still yields 5.
    while (start <= list.size()) {
        const size_t end = std::min(list.find(';', start), list.size());
        int32_t id = 0;
        if (ReadId(std::string_view(list).substr(start, end - start), id)) AddUnlocked(id);
        start = end + 1;
    }

    LoginServerId = std::make_unique<GCValue<std::string>>(LOGIN_SERVER_ID, std::string());
    LoginType = std::make_unique<GCValue<std::string>>(LOGIN_TYPE, std::string());
    LoginIdentifier = std::make_unique<GCValue<std::string>>(LOGIN_IDENTIFIER, std::string());
    // A credential an earlier version kept in the plain preferences moves
    // into the protected store; it is removed from the preferences only once
    // the protected store has taken it.
    if (engine::Preferences::HasKey(LOGIN_CREDENTIAL)) {
        const std::string plain = engine::Preferences::GetString(LOGIN_CREDENTIAL);
        if (engine::CredentialStore::Set(LOGIN_CREDENTIAL, plain)) engine::Preferences::DeleteKey(LOGIN_CREDENTIAL);
    }
    LoginCredential = std::make_unique<GCValue<std::string>>(LOGIN_CREDENTIAL, std::string(), TextStore::Credentials);
}

bool GameConfigManager::IsUnlockChar(int32_t id) const {
    const auto it = m_UnlockCharList.find(id);
    return it != m_UnlockCharList.end() && it->second;
}

// Rewrites the whole list, not just the new id. If "2;x;5;2;" was loaded, saving 7 stores
// "2;5;7;": the unreadable piece and the repeat are gone. Assigning through Value is what writes
// the preference, and it does so even when the id was already unlocked.
void GameConfigManager::SaveUnlockList(int32_t id) {
    AddUnlocked(id);
    std::string text;
    for (int32_t unlocked : m_UnlockCharOrder) text += std::to_string(unlocked) + ";";
    UnlockCharList->Value(text);
}

}  // namespace Zestrun
