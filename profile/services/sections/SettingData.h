#pragma once
// SettingData — the one row of the setting document's table "setting": the
// addresses of the two banner pictures (empty: no banner).

#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"

class SettingData {
    BD_REFLECT_RECORD(SettingData)

    engine::Text BannerUrl1;  // address of the first banner
    engine::Text BannerUrl2;  // address of the second banner
};
