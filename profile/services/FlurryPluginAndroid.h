#pragma once
// FlurryPluginAndroid — the Android side of the Flurry facade: static calls
// on the SDK's agent class through the platform bridge.
//
// init opens the class handle, hands the SDK the current activity and the
// key, and only when that call returns counts as initialised; every other
// call does nothing until then, so events sent before a successful init
// are dropped silently. A failing init leaves it uninitialised and lets the
// Java exception reach the caller.

#include <string>
#include <utility>
#include <vector>

#include "engine/android/AndroidJava.h"
#include "engine/core/app/Static.h"

class FlurryPluginAndroid {
public:
    FlurryPluginAndroid() = delete;

    // The SDK's agent class.
    static constexpr const char* AgentClassName = "com.flurry.android.FlurryAgent";
    // Method signatures of the two logEvent overloads.
    static constexpr const char* LogEventSignature = "(Ljava/lang/String;)Lcom/flurry/android/FlurryEventRecordStatus;";
    static constexpr const char* LogEventMapSignature =
        "(Ljava/lang/String;Ljava/util/Map;Z)Lcom/flurry/android/FlurryEventRecordStatus;";

    static void init(const std::string& apiKey);
    static void onStartSession();
    static void onEndSession();
    static void logEvent(std::string eventId);
    // Sent untimed (the last argument false); the returned status is ignored.
    static void logEvent(std::string eventId, std::vector<std::pair<std::string, std::string>> parameters);

    static bool isInited() { return *_isInited; }

    // The parameters as the Java map handed to the SDK, pairs in order.
    static engine::JavaStringMap convertToMap(std::vector<std::pair<std::string, std::string>> parameters);

private:
    static engine::Static<engine::JavaObjectRef> _pluginClass;  // handle of the agent class, set by init
    static engine::Static<bool> _isInited;                      // init succeeded
};
