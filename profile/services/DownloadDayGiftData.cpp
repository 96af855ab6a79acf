/*
 * Registers the day-gift row as a DayGiftData with one more field, Type.
 */
#include "profile/services/DownloadDayGiftData.h"

BD_REGISTER_TYPE(DownloadDayGiftData)

void DownloadDayGiftData::Reflect(engine::TypeBuilder<DownloadDayGiftData>& type) {
    type.Base<DayGiftData>()
        .Field("Type", &DownloadDayGiftData::Type);
}
