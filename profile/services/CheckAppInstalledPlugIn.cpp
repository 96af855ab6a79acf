/*
 * Hands the current activity and the package name to the plug-in's static Java method and turns
 * the returned value into a bool.
 */
#include "profile/services/CheckAppInstalledPlugIn.h"

#include "engine/android/AndroidJava.h"

bool CheckAppInstalledPlugIn::IsAppInstalled(const std::string& packageName) {
    const std::optional<engine::JavaObjectRef> activity = engine::AndroidBridge::Activity();
    if (!activity) return false;
    return engine::JavaBool(engine::AndroidJavaClass(PluginClassName).CallStatic("isAppInstalled", {*activity, packageName}),
                            PluginClassName, "isAppInstalled");
}
