/*
 * Forwards the questions and commands of the realtime client and the arena menus to the arena's
 * managers, and keeps no game data of its own. OnCreated, not Ensure, fills s_Host, so a host
 * added in another way counts as the living one too. Only the host that got past the duplicate
 * check is registered with both seams, and only that one unregisters.
 */
#include "arena/room/ArenaHost.h"

#include "arena/data/StaticResManager.h"
#include "arena/runtime/InventoryNet.h"
#include "arena/runtime/RuntimeDataManager.h"
#include "arena/ui/UILoadingScene.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "realtime/client/ArenaSeam.h"
#include "ui/popups/arena/ZestrunPopupBasePanel.h"

BD_REGISTER_TYPE(Zestrun::ArenaHost)

namespace Zestrun {

namespace {
engine::Static<engine::Ref<ArenaHost>> s_Host;  // the living host, or none
}  // namespace

void ArenaHost::Reflect(engine::TypeBuilder<ArenaHost>& type) { type.Base<engine::Component>(); }

ArenaHost* ArenaHost::Ensure() {
    // The reference returned below is filled by OnCreated, which has to run within AddComponent.
    if (!*s_Host) engine::GameObject::Create("ArenaHost")->AddComponent<ArenaHost>();
    return s_Host->Get();
}

void ArenaHost::OnCreated() {
    if (*s_Host) {
        engine::Object::Destroy(gameObject());
        return;
    }
    *s_Host = engine::Ref<ArenaHost>(this);
    engine::GameObject::DontDestroyOnLoad(gameObject());
    ArenaSeam::RegisterHost(this);
    ArenaMenuSeam::RegisterHost(this);
    // Set only past the duplicate check, so that a rejected second host leaves the seams alone in
    // OnDestroyed.
    m_Registered = true;
}

void ArenaHost::OnDestroyed() {
    if (!m_Registered) return;
    ArenaSeam::UnregisterHost(this);
    ArenaMenuSeam::UnregisterHost(this);
}

IArenaHost::PlayerRecord ArenaHost::PlayerInfo() const {
    // Once the record's instance is destroyed I() returns null, so this test must come before it;
    // the caller then gets an empty record.
    if (InventoryNet::IsDestroy()) return {};
    const NetPlayerInfo& record = *InventoryNet::I()->playerInfo;
    return {record.Nickname, record.Id, record.CharInfoId};
}

uint32_t ArenaHost::StartMatchingId() const { return RuntimeDataManager::WaitingRoomStartMatchingResult->startmatchingid(); }

std::optional<std::string> ArenaHost::StageMapScene(uint32_t stageInfoId) const {
    const std::shared_ptr<const StageInfo> stage = StaticResManager::GetInfoByID<StageInfo>(static_cast<int32_t>(stageInfoId));
    // An unknown id gives no value, which a caller can tell from a stage whose scene name is
    // empty.
    if (!stage) return std::nullopt;
    return stage->m_MapSceneName;
}

void ArenaHost::LoadWithBattleScene(const std::string& mapScene, const std::optional<std::string>& battleScene) {
    UILoadingScene::LoadWithBattleScene(mapScene, battleScene);
}

void ArenaHost::LoadMainScene() { UILoadingScene::LoadMainScene(); }

bool ArenaHost::IsArenaPopupDisplayed() const {
    PopupPanel* hub = PopupPanel::Instance();
    return hub && hub->IsAnyPopupDispay();
}

void ArenaHost::DiscardRuntimeData() { RuntimeDataManager::Reset(); }

IArenaMenuHost::Counters ArenaHost::PlayerCounters() const {
    if (InventoryNet::IsDestroy()) return {};
    const NetPlayerInfo& record = *InventoryNet::I()->playerInfo;
    return {record.Cash, record.Goldcoin};
}

void ArenaHost::AddPlayerInfoUpdated(const engine::Delegate<void()>& handler) {
    if (InventoryNet::IsDestroy()) return;
    InventoryNet::I()->playerInfo->infoUpdated.Add(handler);
}

void ArenaHost::RemovePlayerInfoUpdated(const engine::Delegate<void()>& handler) {
    // A menu that closes after the record's instance is destroyed ends here instead of going
    // through a null I().
    if (InventoryNet::IsDestroy()) return;
    InventoryNet::I()->playerInfo->infoUpdated.Remove(handler);
}

}  // namespace Zestrun
