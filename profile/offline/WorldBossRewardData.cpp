/*
 * Ties the damage column to the row, beside the columns of ResourceData.
 */
#include "profile/offline/WorldBossRewardData.h"

BD_REGISTER_TYPE(WorldBossRewardData)

void WorldBossRewardData::Reflect(engine::TypeBuilder<WorldBossRewardData>& type) {
    type.Base<ResourceData>()
        .Field("Damage", &WorldBossRewardData::Damage);
}
