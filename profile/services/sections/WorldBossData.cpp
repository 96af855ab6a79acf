/*
 * Registers the world boss switch and binds its flag by name.
 */
#include "profile/services/sections/WorldBossData.h"

BD_REGISTER_TYPE(WorldBossData)

void WorldBossData::Reflect(engine::TypeBuilder<WorldBossData>& type) {
    type.Field("Enable", &WorldBossData::Enable);
}
