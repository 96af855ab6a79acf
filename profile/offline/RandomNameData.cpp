/*
 * Ties the single name column to the row's text member.
 */
#include "profile/offline/RandomNameData.h"

BD_REGISTER_TYPE(RandomNameData)

void RandomNameData::Reflect(engine::TypeBuilder<RandomNameData>& type) {
    type
        .Field("nameStr", &RandomNameData::nameStr);
}
