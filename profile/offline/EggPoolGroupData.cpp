/*
 * Ties the three column names of the egg-pool group table to the members that a parsed row fills.
 */
#include "profile/offline/EggPoolGroupData.h"

BD_REGISTER_TYPE(EggPoolGroupData)

void EggPoolGroupData::Reflect(engine::TypeBuilder<EggPoolGroupData>& type) {
    type
        .Field("Id", &EggPoolGroupData::Id)
        .Field("Probability1", &EggPoolGroupData::Probability1)
        .Field("Probability10", &EggPoolGroupData::Probability10);
}
