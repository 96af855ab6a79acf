/*
 * Keeps the player's record in one persistent component and carries cash and gold between runs
 * through the preferences. The reference and the flag together tell three states apart: never
 * made, living, and destroyed. OnStarted loads the record, listeners hear of it a frame later, and
 * OnDestroyed writes the two balances back.
 */
#include "arena/runtime/InventoryNet.h"

#include <algorithm>
#include <limits>

#include "engine/core/app/Static.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/random/Random.h"
#include "engine/io/Preferences.h"

BD_REGISTER_TYPE(Zestrun::InventoryNet)

namespace Zestrun {

namespace {
engine::Static<engine::Ref<InventoryNet>> s_Instance;  // the registered instance, or none
engine::Static<bool> m_IsInited{false};                // an instance was made in this run
}  // namespace

void InventoryNet::Reflect(engine::TypeBuilder<InventoryNet>& type) { type.Base<engine::Component>(); }

InventoryNet* InventoryNet::I() {
    if (!*s_Instance && !*m_IsInited) engine::GameObject::Create("InventoryNet")->AddComponent<InventoryNet>();
    return s_Instance->Get();
}

bool InventoryNet::IsDestroy() { return !*s_Instance && *m_IsInited; }

void InventoryNet::OnCreated() {
    if (*s_Instance) {
        engine::Object::Destroy(gameObject());
        return;
    }
    *m_IsInited = true;
    *s_Instance = engine::Ref<InventoryNet>(this);
    gameObject()->SetName("InventoryNet");
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void InventoryNet::OnStarted() {
    // A rejected duplicate may still be started before it is gone; it must not load.
    if (s_Instance->Get() != this) return;
    m_Loaded = false;
    StartRoutine(LoadData());
}

engine::Routine InventoryNet::LoadData() {
    NetPlayerInfo& player = *playerInfo;
    // The upper bound is exclusive, hence the + 1 that lets kGreatestId itself be drawn.
    player.Id = engine::Random::Range(kLeastId, kGreatestId + 1);
    player.Nickname = engine::Preferences::GetString(kNickNameKey);
    player.Cash = engine::Preferences::GetInt(kCashKey, kDefaultCash);
    player.Goldcoin = engine::Preferences::GetInt(kGoldCoinKey, kDefaultGoldCoin);
    player.CharInfoId = kDefaultCharInfoId;
    m_Loaded = true;
    // The frame's wait gives others time to add their handlers before the event is raised.
    co_yield nullptr;
    if (!player.infoUpdated.Empty()) player.infoUpdated.Invoke();
}

void InventoryNet::OnDestroyed() {
    // The reference already reads none while its object is being destroyed: compare ids.
    if (s_Instance->InstanceID() != GetInstanceID()) return;
    // Reached only by the registered instance, so a duplicate's untouched record cannot overwrite
    // the stored balances.
    engine::Preferences::SetInt(kCashKey, playerInfo->Cash);
    engine::Preferences::SetInt(kGoldCoinKey, playerInfo->Goldcoin);
    *s_Instance = engine::Ref<InventoryNet>();
}

void InventoryNet::StoreTopScore(const char* key, int64_t score) {
    const int64_t stored = engine::Preferences::GetInt(key, 0);
    if (score <= stored) return;
    // A score of 3000000000 is stored as 2147483647.
    const int64_t clamped = std::min<int64_t>(score, std::numeric_limits<int32_t>::max());
    engine::Preferences::SetInt(key, static_cast<int32_t>(clamped));
}

}  // namespace Zestrun
