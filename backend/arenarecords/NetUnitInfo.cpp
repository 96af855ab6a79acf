/*
 * Registers the unit's fields, reads them from a reply and finds the character definition on
 * demand.
 */
#include "backend/arenarecords/NetUnitInfo.h"

#include "arena/data/RecordJson.h"
#include "arena/data/StaticResManager.h"

BD_REGISTER_TYPE(Zestrun::NetUnitInfo)

namespace Zestrun {

void NetUnitInfo::Reflect(engine::TypeBuilder<NetUnitInfo>& type) {
    type.Field("CharInfoId", &NetUnitInfo::CharInfoId).Field("Level", &NetUnitInfo::Level).Field("Star", &NetUnitInfo::Star);
}

std::shared_ptr<const CharInfo> NetUnitInfo::charInfo() {
    // Comparing ids on each call notices a CharInfoId changed by a reply; an id without a
    // definition is looked up again next time.
    if (!m_CharInfo || m_CharInfo->charInfoId != CharInfoId)
        m_CharInfo = StaticResManager::GetInfoByID<CharInfo>(CharInfoId);
    return m_CharInfo;
}

void NetUnitInfo::ReadFields(const JSONObjectPtr& json) { RecordJson::Overwrite(*this, json); }

}  // namespace Zestrun
