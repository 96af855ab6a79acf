/*
 * Registers the stage record and the names of the match kinds with the reflection registry.
 */
#include "arena/data/StageInfo.h"

BD_REGISTER_TYPE(Zestrun::StageInfo)

namespace Zestrun {

// These names do not serve JSON table cells: StoreCell needs the number, such as 2 for
// TEAM_DEATHMATCH.
void Reflect(engine::EnumBuilder<StageType>& e) {
    e.Value("TUTORIAL", StageType::TUTORIAL)
        .Value("DEATHMATCH", StageType::DEATHMATCH)
        .Value("TEAM_DEATHMATCH", StageType::TEAM_DEATHMATCH);
}

void StageInfo::Reflect(engine::TypeBuilder<StageInfo>& type) {
    type.Field("m_StageInfoId", &StageInfo::m_StageInfoId)
        .Field("m_StageType", &StageInfo::m_StageType)
        .Field("m_MapSceneName", &StageInfo::m_MapSceneName)
        .Field("m_SpawnPointDetail", &StageInfo::m_SpawnPointDetail);
}

}  // namespace Zestrun
