#pragma once
// Zestrun::IArenaHost — what the realtime client needs of the rest of the
// arena besides the room replica: the player record (the arena's
// InventoryNet), the last team matching (RuntimeDataManager), the stage
// table (StaticResManager) and the two scene loads (UILoadingScene).
//
// The arena registers one host with ArenaSeam for the whole run; the
// destructor unregisters it as a last resort.

#include <cstdint>
#include <optional>
#include <string>

namespace Zestrun {

class IArenaHost {
public:
    // The fields of the arena player record that a connect sends.
    struct PlayerRecord {
        std::string Nickname;    // the player's name
        int32_t Id = 0;          // account id (sent as unsigned)
        int32_t CharInfoId = 0;  // the arena character chosen
    };

    IArenaHost() = default;
    IArenaHost(const IArenaHost&) = delete;
    IArenaHost& operator=(const IArenaHost&) = delete;
    virtual ~IArenaHost();

    virtual PlayerRecord PlayerInfo() const = 0;
    // StartMatchingId of the last WaitingRoomStartMatchingResult (0 before any).
    virtual uint32_t StartMatchingId() const = 0;
    // The map scene of the arena stage with that id; none when the stage
    // table or the record is missing.
    virtual std::optional<std::string> StageMapScene(uint32_t stageInfoId) const = 0;
    // Loads the loading scene, which loads the map and the battle scene
    // ("BattleScene" when none is given) additively.
    virtual void LoadWithBattleScene(const std::string& mapScene, const std::optional<std::string>& battleScene) = 0;
    // Cleans the room replica up and loads the arena menu scene "MainScene".
    virtual void LoadMainScene() = 0;
};

}  // namespace Zestrun
