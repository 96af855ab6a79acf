#pragma once
// Zestrun::ArenaHost — what the realtime client needs of the arena besides
// the room replica: the player record (InventoryNet), the last matching
// (RuntimeDataManager), the stage table (StaticResManager) and the scene
// loads (UILoadingScene). One persistent host for the run, registered with
// ArenaSeam while it lives; Ensure() makes it when none lives (the room
// replica, the arena's title and menu scenes and any scene that connects
// call it).
//
// The same host answers the arena menus (ArenaMenuSeam, registered and
// unregistered with it): the popup hub's display state, the run-time data,
// the player record's counters and change event, and the stage table.

#include "arena/ui/ArenaMenuSeam.h"
#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "realtime/client/IArenaHost.h"

namespace Zestrun {

class ArenaHost : public engine::Component, public IArenaHost, public IArenaMenuHost {
    BD_REFLECT_OBJECT(ArenaHost)
public:
    static ArenaHost* Ensure();

    PlayerRecord PlayerInfo() const override;
    uint32_t StartMatchingId() const override;
    // Serves both seams.
    std::optional<std::string> StageMapScene(uint32_t stageInfoId) const override;
    void LoadWithBattleScene(const std::string& mapScene, const std::optional<std::string>& battleScene) override;
    void LoadMainScene() override;

    bool IsArenaPopupDisplayed() const override;
    void DiscardRuntimeData() override;
    Counters PlayerCounters() const override;
    void AddPlayerInfoUpdated(const engine::Delegate<void()>& handler) override;
    void RemovePlayerInfoUpdated(const engine::Delegate<void()>& handler) override;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    bool m_Registered = false;
};

}  // namespace Zestrun
