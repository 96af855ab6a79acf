/*
 * Registers the banner settings record and binds its two address members by name.
 */
#include "profile/services/sections/SettingData.h"

BD_REGISTER_TYPE(SettingData)

void SettingData::Reflect(engine::TypeBuilder<SettingData>& type) {
    type.Field("BannerUrl1", &SettingData::BannerUrl1).Field("BannerUrl2", &SettingData::BannerUrl2);
}
