#pragma once
// Zestrun::NetPlayerInfo — the arena player's record as the command server
// sends it (login and synchronisation objects), keyed by Id.

#include <cstdint>
#include <string>

#include "backend/arenarecords/NetObject.h"
#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

class NetPlayerInfo : public NetObject {
    BD_REFLECT_RECORD(NetPlayerInfo)

    int32_t Id = 0;          // the player's id
    int32_t InviteCode = 0;  // the code others invite the player with
    int32_t ServerId = 0;    // the server the player plays on
    std::string Nickname;    // the name shown to others
    int32_t Cash = 0;        // cash held
    int32_t Goldcoin = 0;    // gold coins held
    int32_t CharInfoId = 0;  // the arena character chosen

    int32_t ObjectId() const override { return Id; }
    std::shared_ptr<NetObject> Clone() const override { return std::make_shared<NetPlayerInfo>(*this); }

protected:
    void ReadFields(const JSONObjectPtr& json) override;
};

}  // namespace Zestrun
