#pragma once
// Zestrun::ArenaHost — what the realtime client needs of the arena besides
// the room replica: the player record (InventoryNet), the last matching
// (RuntimeDataManager), the stage table (StaticResManager) and the scene
// loads (UILoadingScene). One persistent host for the run, registered with
// ArenaSeam while it lives; Ensure() makes it when none lives (the room
// replica and any scene that connects call it).

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "realtime/client/IArenaHost.h"

namespace Zestrun {

class ArenaHost : public engine::Component, public IArenaHost {
    BD_REFLECT_OBJECT(ArenaHost)
public:
    static ArenaHost* Ensure();

    PlayerRecord PlayerInfo() const override;
    uint32_t StartMatchingId() const override;
    std::optional<std::string> StageMapScene(uint32_t stageInfoId) const override;
    void LoadWithBattleScene(const std::string& mapScene, const std::optional<std::string>& battleScene) override;
    void LoadMainScene() override;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    bool m_Registered = false;
};

}  // namespace Zestrun
