/*
 * Registers the pool entry, adding its id, group, weight and display order to the columns
 * ResourceData already reflects.
 */
#include "profile/offline/EggPoolData.h"

BD_REGISTER_TYPE(EggPoolData)

void EggPoolData::Reflect(engine::TypeBuilder<EggPoolData>& type) {
    type.Base<ResourceData>()
        .Field("Id", &EggPoolData::Id)
        .Field("GroupId", &EggPoolData::GroupId)
        .Field("Probability", &EggPoolData::Probability)
        .Field("SortOrder", &EggPoolData::SortOrder);
}
