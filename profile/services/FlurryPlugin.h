#pragma once
// FlurryPlugin — the platform facade of the Flurry SDK. This edition runs on
// Android only: every call goes to FlurryPluginAndroid.

#include <string>
#include <utility>
#include <vector>

class FlurryPlugin {
public:
    FlurryPlugin() = delete;

    // Event parameters, key and value texts, in the order they were added.
    using ParamMap = std::vector<std::pair<std::string, std::string>>;

    static void init(const std::string& apiKey);
    static void onStartSession();
    static void onEndSession();
    static void logEvent(std::string eventId);
    static void logEvent(std::string eventId, ParamMap parameters);
};
