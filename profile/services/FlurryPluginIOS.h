#pragma once
// FlurryPluginIOS — the Flurry facade of the other mobile platform. This
// edition ships for Android only: every operation does nothing, so a build
// for that platform reports nothing.

#include <string>
#include <utility>
#include <vector>

class FlurryPluginIOS {
public:
    FlurryPluginIOS() = delete;

    static void init(const std::string&) {}
    static void onStartSession() {}
    static void onEndSession() {}
    static void logEvent(const std::string&) {}
    static void logEvent(const std::string&, const std::vector<std::pair<std::string, std::string>>&) {}
};
