#pragma once
// DeviceIdPlugin — the device identifier the wishing-pool requests send,
// from the device-id plug-in. The plug-in object is fetched once per run
// (its class's static "instance") and kept; without it the identifier is
// "nil". An error raised while fetching reaches the caller.

#include <string>

#include "engine/android/AndroidJava.h"
#include "engine/core/app/Static.h"

class DeviceIdPlugin {
public:
    DeviceIdPlugin() = delete;

    static constexpr const char* PluginClassName = "com.vantorworks.kilndeviceidplugin.DeviceIdGenerator";

    // Fetches the plug-in object when there is none yet and starts it
    // ("init" with 0); nothing once that succeeded.
    static void init();
    // The plug-in's identifier (runs init first when needed); "nil" while
    // there is no plug-in object.
    static std::string getDeviceId();

    static engine::Static<engine::AndroidJavaObject> pluginObject;  // the plug-in object, or none
    static engine::Static<bool> inited;                             // "init" was called on it
};
