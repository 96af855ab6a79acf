/*
 * Registers the record and exposes its four data columns to reflection; the picture members stay
 * out, being filled after a download.
 */
#include "profile/services/sections/PromoteCharData.h"

BD_REGISTER_TYPE(PromoteCharData)

void PromoteCharData::Reflect(engine::TypeBuilder<PromoteCharData>& type) {
    type.Field("Index", &PromoteCharData::Index)
        .Field("CharInfoId", &PromoteCharData::CharInfoId)
        .Field("HintsUrl", &PromoteCharData::HintsUrl)
        .Field("ScaleOffset", &PromoteCharData::ScaleOffset);
}
