#pragma once
// Zestrun::IArenaMenuHost and Zestrun::ArenaMenuSeam — what the arena's menu
// scenes (this library) need of the libraries above it: whether an arena
// popup is displayed (the popup hub), the run-time data holder, the player
// record's counters and change event, and the stage table.
//
// One host is registered at a time, the way ArenaSeam holds its IArenaHost;
// registering another replaces it, unregistering one that is not registered
// changes nothing, and the registration is class-wide state reset with every
// Application. Without a host the answers are neutral: no popup, counters 0,
// no stage (the first question without a host logs one warning per run),
// and nothing to subscribe to.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/events/Delegate.h"

namespace Zestrun {

class IArenaMenuHost {
public:
    // Cash and Goldcoin of the arena player record.
    struct Counters {
        int32_t Cash = 0;
        int32_t Goldcoin = 0;
    };

    IArenaMenuHost() = default;
    IArenaMenuHost(const IArenaMenuHost&) = delete;
    IArenaMenuHost& operator=(const IArenaMenuHost&) = delete;
    virtual ~IArenaMenuHost();

    // True while the arena scene's popup hub displays any popup.
    virtual bool IsArenaPopupDisplayed() const = 0;
    // Drops the run-time data of the menus (queued invitations, the last
    // matching result, ...); the next use starts afresh.
    virtual void DiscardRuntimeData() = 0;
    virtual Counters PlayerCounters() const = 0;
    // Subscribes to / unsubscribes from the player record's change event;
    // the removal is skipped once the record's holder is destroyed.
    virtual void AddPlayerInfoUpdated(const engine::Delegate<void()>& handler) = 0;
    virtual void RemovePlayerInfoUpdated(const engine::Delegate<void()>& handler) = 0;
    // The map scene of the arena stage with that id; none when the stage
    // table or the record is missing.
    virtual std::optional<std::string> StageMapScene(uint32_t stageInfoId) const = 0;
};

class ArenaMenuSeam {
public:
    ArenaMenuSeam() = delete;

    static void RegisterHost(IArenaMenuHost* host);
    static void UnregisterHost(IArenaMenuHost* host);
    static IArenaMenuHost* Host();

    // The host's answers, or the neutral ones without a host.
    static bool IsArenaPopupDisplayed();
    static void DiscardRuntimeData();
    static IArenaMenuHost::Counters PlayerCounters();
    static void AddPlayerInfoUpdated(const engine::Delegate<void()>& handler);
    static void RemovePlayerInfoUpdated(const engine::Delegate<void()>& handler);
    static std::optional<std::string> StageMapScene(uint32_t stageInfoId);
};

}  // namespace Zestrun
