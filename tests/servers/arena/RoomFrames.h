#pragma once
// What the arena peer's rooms write alike: a frame of a message, a room
// state, and a member with the room's default robot and gun.

#include <cstdint>
#include <string>

#include "realtime/messages/PbMessages.h"
#include "realtime/pb.pb.h"
#include "tests/servers/arena/ArenaPeer.h"

namespace arenapeer {

inline Frame Make(uint16_t id, const google::protobuf::Message& message) {
    return Frame{id, Zestrun::PbMessages::Encode(message)};
}

inline pb::RoomStateSync StateSync(uint32_t frame, int32_t timeLeft, int32_t state) {
    pb::RoomStateSync sync;
    sync.set_frameindex(frame);
    sync.set_timeleft(timeLeft);
    sync.set_roomstate(state);
    return sync;
}

// A member at (x, z), level 1 at `hp` of 100, robot 10006, gun 20001 at level 1.
inline pb::CreateCharInfo Player(uint32_t index, const std::string& name, float x, float z, uint32_t hp = 100) {
    pb::CreateCharInfo info;
    info.set_playerindex(index);
    info.set_name(name);
    info.mutable_transformattrib()->set_xpos(x);
    info.mutable_transformattrib()->set_zpos(z);
    pb::UnitAttrib* attrib = info.mutable_unitattrib();
    attrib->set_level(1);
    attrib->set_curhp(hp);
    attrib->set_maxhp(100);
    attrib->set_charinfoid(10006);
    attrib->mutable_gunattrib()->set_guntype(20001);
    attrib->mutable_gunattrib()->set_gundamagelevel(1);
    attrib->mutable_gunattrib()->set_gunfrontlevel(1);
    info.set_revivecount(1);
    return info;
}

}  // namespace arenapeer
