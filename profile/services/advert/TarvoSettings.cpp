/*
 * Reads the advert key and placement ids from the build settings at each call.
 */
#include "profile/services/advert/TarvoSettings.h"

#include "foundation/config/GameConfig.h"

std::string TarvoSettings::AppKey() { return GameConfig::GetBuildSetting("tarvo_app_key"); }

std::string TarvoSettings::PlacementId(Placement placement) {
    const std::string ids = GameConfig::GetBuildSetting("tarvo_placement_ids");
    size_t start = 0;
    // Skips one ";" per preceding id: for "a;b;c", placement 2 moves start to 2, then 4, and
    // yields "c".
    for (size_t i = 0; i < placement; ++i) {
        start = ids.find(';', start);
        if (start == std::string::npos) return std::string();
        ++start;
    }
    const size_t end = ids.find(';', start);
    return ids.substr(start, end == std::string::npos ? std::string::npos : end - start);
}
