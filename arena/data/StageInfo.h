#pragma once
// Zestrun::StageInfo — one arena stage: the kind of match, the map scene
// loaded for it and the map's spawn point generator (held as its object;
// the match takes the generator from it).

#include <cstdint>
#include <string>

#include "arena/data/IIndexedInfo.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

enum class StageType : int32_t { TUTORIAL = 0, DEATHMATCH = 1, TEAM_DEATHMATCH = 2 };
void Reflect(engine::EnumBuilder<StageType>& e);

class StageInfo : public IIndexedInfo {
    BD_REFLECT_RECORD(StageInfo)

    static constexpr int32_t kTutorialStage = 1000;  // the offline tutorial

    int32_t InfoId() const override { return m_StageInfoId; }

    int32_t m_StageInfoId = 0;
    StageType m_StageType = StageType::TUTORIAL;
    std::string m_MapSceneName;
    engine::Ref<engine::GameObject> m_SpawnPointDetail;
};

}  // namespace Zestrun
