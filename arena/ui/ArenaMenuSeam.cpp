/*
 * Forwards the menu scenes' questions to one registered host through a class-wide pointer. The
 * forwarding calls, apart from RemovePlayerInfoUpdated, fetch it through HostOrWarn, so they share
 * a single warning per run and fall back to a neutral answer. The pointer is not owned: a host
 * leaves through its own base destructor.
 */
#include "arena/ui/ArenaMenuSeam.h"

#include "engine/core/app/Log.h"
#include "engine/core/app/Static.h"

namespace Zestrun {
namespace {

engine::Static<IArenaMenuHost*> s_Host{nullptr};  // the registered host
engine::Static<bool> s_Warned{false};             // the missing host was reported this run

// The registered host; the first miss of the run logs one warning.
IArenaMenuHost* HostOrWarn(const char* asked) {
    IArenaMenuHost* host = *s_Host;
    if (!host && !*s_Warned) {
        *s_Warned = true;
        engine::Log::Warning(std::string("ArenaMenuSeam: no arena menu host is registered (asked: ") + asked +
                             "); no popup, counters 0, no stage");
    }
    return host;
}

}  // namespace

void ArenaMenuSeam::RegisterHost(IArenaMenuHost* host) { *s_Host = host; }

void ArenaMenuSeam::UnregisterHost(IArenaMenuHost* host) {
    // A host that was already replaced may be destroyed later; the comparison keeps that from
    // dropping its successor.
    if (*s_Host == host) *s_Host = nullptr;
}

IArenaMenuHost* ArenaMenuSeam::Host() { return *s_Host; }

bool ArenaMenuSeam::IsArenaPopupDisplayed() {
    IArenaMenuHost* host = HostOrWarn("popup");
    return host && host->IsArenaPopupDisplayed();
}

void ArenaMenuSeam::DiscardRuntimeData() {
    if (IArenaMenuHost* host = HostOrWarn("run-time data")) host->DiscardRuntimeData();
}

IArenaMenuHost::Counters ArenaMenuSeam::PlayerCounters() {
    IArenaMenuHost* host = HostOrWarn("counters");
    return host ? host->PlayerCounters() : IArenaMenuHost::Counters{};
}

void ArenaMenuSeam::AddPlayerInfoUpdated(const engine::Delegate<void()>& handler) {
    if (IArenaMenuHost* host = HostOrWarn("player record")) host->AddPlayerInfoUpdated(handler);
}

void ArenaMenuSeam::RemovePlayerInfoUpdated(const engine::Delegate<void()>& handler) {
    // Reads the pointer directly, since removing a handler once the host is gone needs no warning.
    if (IArenaMenuHost* host = *s_Host) host->RemovePlayerInfoUpdated(handler);
}

std::optional<std::string> ArenaMenuSeam::StageMapScene(uint32_t stageInfoId) {
    IArenaMenuHost* host = HostOrWarn("stage");
    return host ? host->StageMapScene(stageInfoId) : std::nullopt;
}

// Runs for each implementation as it is destroyed, so the seam is not left pointing at a dead
// host.
IArenaMenuHost::~IArenaMenuHost() { ArenaMenuSeam::UnregisterHost(this); }

}  // namespace Zestrun
