/*
 * Forwards each call unchanged to the Android class, which does the check for a finished init;
 * texts and parameters taken by value are moved on, not copied again.
 */
#include "profile/services/FlurryPlugin.h"

#include "profile/services/FlurryPluginAndroid.h"

void FlurryPlugin::init(const std::string& apiKey) { FlurryPluginAndroid::init(apiKey); }
void FlurryPlugin::onStartSession() { FlurryPluginAndroid::onStartSession(); }
void FlurryPlugin::onEndSession() { FlurryPluginAndroid::onEndSession(); }
void FlurryPlugin::logEvent(std::string eventId) { FlurryPluginAndroid::logEvent(std::move(eventId)); }
void FlurryPlugin::logEvent(std::string eventId, ParamMap parameters) {
    FlurryPluginAndroid::logEvent(std::move(eventId), std::move(parameters));
}
