/*
 * Registers the advert rule row and maps its columns to fields by name; a column's text here must
 * match the name used in the server's data.
 */
#include "profile/services/advert/NewTarvoData.h"

BD_REGISTER_TYPE(NewTarvoData)

void NewTarvoData::Reflect(engine::TypeBuilder<NewTarvoData>& type) {
    type.Field("Id", &NewTarvoData::Id)
        .Field("Type", &NewTarvoData::Type)
        .Field("Identifier", &NewTarvoData::Identifier)
        .Field("DayMaxDisplayCount", &NewTarvoData::DayMaxDisplayCount)
        .Field("NonPayUserDisplayRate", &NewTarvoData::NonPayUserDisplayRate)
        .Field("PayUserDisplayRate", &NewTarvoData::PayUserDisplayRate)
        .Field("Extra", &NewTarvoData::Extra);
}
