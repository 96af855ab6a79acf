#pragma once
// Zestrun::ArenaSeam — where the arena plugs into the realtime client.
//
// The arena links the realtime library, never the reverse, so the client
// reaches the arena only through the abstract classes IRoomReplica (with
// IRoomMember and IArenaUnit) and IArenaHost, registered here. The
// registrations are class-wide state, reset with every Application.
//
// Rules it keeps:
// - One replica and one host at a time; registering another replaces the
//   previous one, unregistering one that is not registered changes nothing.
// - A room option that arrives while no replica is registered is kept
//   (KeepRoomOption) and handed to the next replica that registers; a new
//   connection drops a kept option, since it belonged to the old room.

#include <memory>

#include "realtime/client/IArenaHost.h"
#include "realtime/client/IRoomReplica.h"

namespace Zestrun {

class ArenaSeam {
public:
    ArenaSeam() = delete;

    static void RegisterReplica(IRoomReplica* replica);
    static void UnregisterReplica(IRoomReplica* replica);
    static IRoomReplica* Replica();

    static void RegisterHost(IArenaHost* host);
    static void UnregisterHost(IArenaHost* host);
    static IArenaHost* Host();

    // A room option received without a replica; handed over at registration.
    static void KeepRoomOption(std::shared_ptr<Pb::RoomOption> option);
    static void DropKeptRoomOption();
    static bool HasKeptRoomOption();
};

}  // namespace Zestrun
