/*
 * Registers the player record's fields by name and leaves reading a reply to RecordJson.
 */
#include "backend/arenarecords/NetPlayerInfo.h"

#include "arena/data/RecordJson.h"

BD_REGISTER_TYPE(Zestrun::NetPlayerInfo)

namespace Zestrun {

void NetPlayerInfo::Reflect(engine::TypeBuilder<NetPlayerInfo>& type) {
    type.Field("Id", &NetPlayerInfo::Id)
        .Field("InviteCode", &NetPlayerInfo::InviteCode)
        .Field("ServerId", &NetPlayerInfo::ServerId)
        .Field("Nickname", &NetPlayerInfo::Nickname)
        .Field("Cash", &NetPlayerInfo::Cash)
        .Field("Goldcoin", &NetPlayerInfo::Goldcoin)
        .Field("CharInfoId", &NetPlayerInfo::CharInfoId);
}

// Passes the concrete type, which the base does not know; the base raises infoUpdated after this
// returns.
void NetPlayerInfo::ReadFields(const JSONObjectPtr& json) { RecordJson::Overwrite(*this, json); }

}  // namespace Zestrun
