#pragma once
// CheckAppInstalledPlugIn — whether another app is installed on the device
// (the cross-promotion list), through the installed-app plug-in's static
// check. False without a current activity.

#include <string>

class CheckAppInstalledPlugIn {
public:
    CheckAppInstalledPlugIn() = delete;

    static constexpr const char* PluginClassName = "com.nembo.CheckAppInstalledClass.CheckAppInstalledClass";

    static bool IsAppInstalled(const std::string& packageName);
};
