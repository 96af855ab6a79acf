#pragma once
// The content pack's test keys of delivered bundles, loaded once.

#include "assets/bundles/BundleKeys.h"
#include "foundation/config/GameConfig.h"

namespace bundles_test {

inline const Zestrun::BundleKeys& Keys() {
    if (!GameConfig::IsLoaded()) GameConfig::Load(BD_CONTENT_DIR "/config/build.json");
    return Zestrun::BundleKeys::Current();
}

}  // namespace bundles_test
