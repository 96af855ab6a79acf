#include "profile/services/FlurryPluginAndroid.h"

engine::Static<engine::JavaObjectRef> FlurryPluginAndroid::_pluginClass;
engine::Static<bool> FlurryPluginAndroid::_isInited{false};

namespace {
// The class and the signatures are named once: a call then copies no text.
const engine::AndroidJavaClass& Agent() {
    static const engine::AndroidJavaClass agent(FlurryPluginAndroid::AgentClassName);
    return agent;
}
const engine::JavaName& LogEventSig() {
    static const engine::JavaName signature(FlurryPluginAndroid::LogEventSignature);
    return signature;
}
const engine::JavaName& LogEventMapSig() {
    static const engine::JavaName signature(FlurryPluginAndroid::LogEventMapSignature);
    return signature;
}
}  // namespace

void FlurryPluginAndroid::init(const std::string& apiKey) {
    *_pluginClass = engine::AndroidBridge::NewObject(AgentClassName);
    // The key is a secret: the record keeps it, descriptions show its length.
    Agent().CallStatic("init", {engine::AndroidBridge::CurrentActivity(), engine::JavaSecret{apiKey}});
    // A Java exception above leaves _isInited false, so every later call does nothing.
    *_isInited = true;
}

void FlurryPluginAndroid::onStartSession() {
    if (!*_isInited) return;
    Agent().CallStatic("onStartSession", {engine::AndroidBridge::CurrentActivity()});
}

void FlurryPluginAndroid::onEndSession() {
    if (!*_isInited) return;
    Agent().CallStatic("onEndSession", {engine::AndroidBridge::CurrentActivity()});
}

void FlurryPluginAndroid::logEvent(std::string eventId) {
    if (!*_isInited) return;
    Agent().CallStaticSig("logEvent", LogEventSig(), {std::move(eventId)});
}

void FlurryPluginAndroid::logEvent(std::string eventId,
                                   std::vector<std::pair<std::string, std::string>> parameters) {
    if (!*_isInited) return;
    // Built by moves: an initializer list would copy the map once more.
    std::vector<engine::JavaValue> args;
    args.reserve(3);
    args.emplace_back(std::move(eventId));
    args.emplace_back(convertToMap(std::move(parameters)));
    args.emplace_back(false);
    Agent().CallStaticSig("logEvent", LogEventMapSig(), std::move(args));
}

engine::JavaStringMap FlurryPluginAndroid::convertToMap(std::vector<std::pair<std::string, std::string>> parameters) {
    engine::JavaStringMap map;
    map.pairs = std::move(parameters);
    return map;
}
