#pragma once
// The device's SDKs and plug-ins of a headless run: stand-ins that answer
// the game's platform calls with real work, as a phone with them installed
// would; the publisher SDK answers "instance" and "init", then a login.
// The device has one other app installed, one the stand-in backend's
// cross-promotion lists (its row is skipped).
// Installed by the game before any scene, and by the programs that run the
// game's scenes the same way.

#include "engine/android/AndroidStandIns.h"

inline void InstallDeviceStandIns() {
    engine::FlurryAgentStandIn::Install();
    engine::TrakStandIn::Install();
    engine::TalkingDataStandIn::Install();
    engine::DeviceIdStandIn::Install();
    engine::ClipboardStandIn::Install();
    engine::AppInstalledStandIn::Install({"com.nembo.brawlracer"});  // the stand-in backend promotes it
    engine::PavikSdkStandIn::Install();
}
