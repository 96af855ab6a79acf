#pragma once
// PavikTarvoPlugin — the static bridge to the promotion-advert plug-in
// (KilnPavikTarvoPlugin). init fetches the plug-in object once and starts
// it with the application key (a secret: call descriptions show only its
// length) and the receiver object's name; the plug-in answers by method
// name on that object (IPavikTarvoPluginHandler). Without the plug-in
// object every call does nothing. Main thread.

#include <string>

class PavikTarvoPlugin {
public:
    PavikTarvoPlugin() = delete;
    static constexpr const char* PluginClassName = "com.vantorworks.kilnpaviktarvo.KilnPavikTarvoPlugin";

    static void init(const std::string& appKey, const std::string& receiver);
    static void preloadPromotionAd(const std::string& placementId);
    static void showCachedPromotionAd(const std::string& placementId);
    static void activatePromotionAd(const std::string& placementId);
    static void onApplicationPause(bool paused);
    static void onApplicationDestroy();
};
