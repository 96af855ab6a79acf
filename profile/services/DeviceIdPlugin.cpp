/*
 * Fetches the device-id plug-in over Java calls and keeps it in two statics, which getDeviceId
 * fills through init on demand.
 */
#include "profile/services/DeviceIdPlugin.h"

engine::Static<engine::AndroidJavaObject> DeviceIdPlugin::pluginObject;
engine::Static<bool> DeviceIdPlugin::inited{false};

void DeviceIdPlugin::init() {
    if (*inited) return;
    if (!*pluginObject) *pluginObject = engine::AndroidJavaClass(PluginClassName).CallStaticObject("instance");
    if (!*pluginObject) return;  // no plug-in on this device: asked again next time
    // If this call throws, inited stays false and the next init calls it again on the kept object.
    pluginObject->Call("init", {int32_t{0}});
    *inited = true;
}

std::string DeviceIdPlugin::getDeviceId() {
    if (!*inited) init();
    if (!*pluginObject) return "nil";
    return engine::JavaText(pluginObject->Call("getDeviceId"), PluginClassName, "getDeviceId");
}
