#pragma once
// PavikNewTarvoPlugin — the static bridge to the full-screen and video
// advert plug-in (KilnPavikMobPlugin), kept as PavikTarvoPlugin: fetched
// once by init, started with the key (a secret) and the receiver's name,
// every call a no-op without the plug-in object, and then no video ready.

#include <string>

class PavikNewTarvoPlugin {
public:
    PavikNewTarvoPlugin() = delete;
    static constexpr const char* PluginClassName = "com.vantorworks.kilnpavik.KilnPavikMobPlugin";

    static void init(const std::string& appKey, const std::string& receiver);
    static void showAd(const std::string& placementId);
    // The video placement ids joined by ";".
    static void initVideoBlockIds(const std::string& joinedIds);
    static void showVideo(const std::string& placementId);
    static bool isVideoBlockIdReady(const std::string& placementId);
    static void onApplicationPause(bool paused);
};
