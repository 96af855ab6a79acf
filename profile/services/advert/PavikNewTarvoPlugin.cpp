/*
 * Forwards full-screen and video calls by method name to one plug-in object held at file level.
 * init has to come first because it alone fetches the object; calls made earlier are dropped, not
 * queued.
 */
#include "profile/services/advert/PavikNewTarvoPlugin.h"

#include "profile/services/advert/TarvoPluginObject.h"

namespace {
TarvoPluginObject s_Plugin(PavikNewTarvoPlugin::PluginClassName);
}

void PavikNewTarvoPlugin::init(const std::string& appKey, const std::string& receiver) {
    s_Plugin.Fetch();
    s_Plugin.Call("init", {engine::JavaSecret{appKey}, receiver, int32_t{1}});
}
void PavikNewTarvoPlugin::showAd(const std::string& placementId) { s_Plugin.Call("showAd", {placementId}); }
void PavikNewTarvoPlugin::initVideoBlockIds(const std::string& joinedIds) {
    s_Plugin.Call("initVideoBlockIds", {joinedIds});
}
void PavikNewTarvoPlugin::showVideo(const std::string& placementId) { s_Plugin.Call("showVideo", {placementId}); }
bool PavikNewTarvoPlugin::isVideoBlockIdReady(const std::string& placementId) {
    // Call answers null without the object, so this returns false before JavaBool would have to
    // convert that null.
    if (!s_Plugin.Has()) return false;
    return engine::JavaBool(s_Plugin.Call("isVideoBlockIdReady", {placementId}), PavikNewTarvoPlugin::PluginClassName,
                            "isVideoBlockIdReady");
}
void PavikNewTarvoPlugin::onApplicationPause(bool paused) { s_Plugin.Call("onApplicationPause", {paused}); }
