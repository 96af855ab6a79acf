/*
 * Holds the two registered pointers through which the realtime client reaches the arena, plus one
 * room option waiting for a replica. The pointers are not owned, and the interfaces' destructors
 * clear them.
 */
#include "realtime/client/ArenaSeam.h"

#include "engine/core/app/Static.h"

namespace Zestrun {
namespace {

engine::Static<IRoomReplica*> s_Replica{nullptr};              // the registered replica
engine::Static<IArenaHost*> s_Host{nullptr};                   // the registered host
engine::Static<std::shared_ptr<Pb::RoomOption>> s_KeptOption;  // received while no replica was registered

}  // namespace

void ArenaSeam::RegisterReplica(IRoomReplica* replica) {
    *s_Replica = replica;
    // The exchange empties the slot, so one option is handed over once. Registering null leaves it
    // kept.
    if (replica && *s_KeptOption) replica->RoomOption = std::exchange(*s_KeptOption, nullptr);
}

void ArenaSeam::UnregisterReplica(IRoomReplica* replica) {
    // The comparison keeps the late destructor of a replaced replica from removing its successor.
    if (*s_Replica == replica) *s_Replica = nullptr;
}

IRoomReplica* ArenaSeam::Replica() { return *s_Replica; }

void ArenaSeam::RegisterHost(IArenaHost* host) { *s_Host = host; }

void ArenaSeam::UnregisterHost(IArenaHost* host) {
    if (*s_Host == host) *s_Host = nullptr;
}

IArenaHost* ArenaSeam::Host() { return *s_Host; }

void ArenaSeam::KeepRoomOption(std::shared_ptr<Pb::RoomOption> option) { *s_KeptOption = std::move(option); }
void ArenaSeam::DropKeptRoomOption() { s_KeptOption->reset(); }
bool ArenaSeam::HasKeptRoomOption() { return static_cast<bool>(*s_KeptOption); }

IRoomReplica::~IRoomReplica() { ArenaSeam::UnregisterReplica(this); }
IArenaHost::~IArenaHost() { ArenaSeam::UnregisterHost(this); }

}  // namespace Zestrun
