/*
 * Passes promotion calls by method name to a plug-in object of its own, separate from the one
 * behind the full-screen and video bridge. Only init fetches that object, so it has to run before
 * the other calls; those made earlier are dropped, not queued.
 */
#include "profile/services/advert/PavikTarvoPlugin.h"

#include "profile/services/advert/TarvoPluginObject.h"

namespace {
TarvoPluginObject s_Plugin(PavikTarvoPlugin::PluginClassName);
}

void PavikTarvoPlugin::init(const std::string& appKey, const std::string& receiver) {
    s_Plugin.Fetch();
    s_Plugin.Call("init", {engine::JavaSecret{appKey}, receiver, int32_t{1}});
}
void PavikTarvoPlugin::preloadPromotionAd(const std::string& placementId) {
    s_Plugin.Call("preloadPromotionAd", {placementId, false});
}
void PavikTarvoPlugin::showCachedPromotionAd(const std::string& placementId) {
    s_Plugin.Call("showCachedPromotionAd", {placementId});
}
void PavikTarvoPlugin::activatePromotionAd(const std::string& placementId) {
    s_Plugin.Call("activatePromotionAd", {placementId});
}
void PavikTarvoPlugin::onApplicationPause(bool paused) { s_Plugin.Call("onApplicationPause", {paused}); }
void PavikTarvoPlugin::onApplicationDestroy() { s_Plugin.Call("onDestroy"); }
