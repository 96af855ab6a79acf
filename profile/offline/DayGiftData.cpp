/*
 * Registers the gift row, adding its day to the ResourceData columns.
 */
#include "profile/offline/DayGiftData.h"

BD_REGISTER_TYPE(DayGiftData)

void DayGiftData::Reflect(engine::TypeBuilder<DayGiftData>& type) {
    type.Base<ResourceData>()
        .Field("Day", &DayGiftData::Day);
}
