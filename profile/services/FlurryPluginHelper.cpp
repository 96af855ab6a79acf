#include "profile/services/FlurryPluginHelper.h"

#include "foundation/config/GameConfig.h"
#include "profile/services/FlurryPlugin.h"

namespace {

// Adds a pair; a key already present takes the new value in its first place.
void Put(FlurryPlugin::ParamMap& map, std::string key, std::string value) {
    for (auto& pair : map) {
        if (pair.first == key) {
            pair.second = std::move(value);
            return;
        }
    }
    map.emplace_back(std::move(key), std::move(value));
}

std::string WithChannel(const std::string& data) { return data + ";ChannelId:" + GameConfig::GetChannelId(); }

template <class Value>
void Send(FlurryEventEnum eventEnum, const FlurryPluginHelper::ParamMap& parameters, Value&& value) {
    FlurryPlugin::ParamMap map;
    for (const auto& [key, data] : parameters) Put(map, FlurryPluginHelper::ParamName(key), value(data));
    FlurryPlugin::logEvent(FlurryPluginHelper::EventName(eventEnum), map);
}

FlurryPluginHelper::ParamMap Zip(const std::vector<FlurryEventParaEnum>& keys, const std::vector<std::string>& data) {
    FlurryPluginHelper::ParamMap out;
    for (size_t i = 0; i < keys.size() && i < data.size(); ++i) out.emplace_back(keys[i], data[i]);
    return out;
}

const std::string& Same(const std::string& data) { return data; }

}  // namespace

std::string FlurryPluginHelper::EventName(FlurryEventEnum eventEnum) {
    return engine::TypeOf<FlurryEventEnum>()->EnumName(static_cast<int64_t>(eventEnum));
}

std::string FlurryPluginHelper::ParamName(FlurryEventParaEnum paramEnum) {
    return engine::TypeOf<FlurryEventParaEnum>()->EnumName(static_cast<int64_t>(paramEnum));
}

void FlurryPluginHelper::Init(const std::string& apiKey) {
    if (!GameConfig::EnableFlurry) return;
    FlurryPlugin::init(apiKey);
}

void FlurryPluginHelper::StartSession() {
    if (!GameConfig::EnableFlurry) return;
    FlurryPlugin::onStartSession();
}

void FlurryPluginHelper::EndSession() {
    if (!GameConfig::EnableFlurry) return;
    FlurryPlugin::onEndSession();
}

void FlurryPluginHelper::LogEvent(FlurryEventEnum eventEnum) {
    if (!GameConfig::EnableFlurry) return;
    FlurryPlugin::logEvent(EventName(eventEnum));
}

void FlurryPluginHelper::LogEvent(FlurryEventEnum eventEnum, FlurryEventParaEnum paramEnum, const std::string& data) {
    LogEvent(eventEnum, ParamMap{{paramEnum, data}});
}

void FlurryPluginHelper::LogEvent(FlurryEventEnum eventEnum, const std::vector<FlurryEventParaEnum>& paramEnums,
                                  const std::vector<std::string>& data) {
    LogEvent(eventEnum, Zip(paramEnums, data));
}

void FlurryPluginHelper::LogEvent(FlurryEventEnum eventEnum, const ParamMap& parameters) {
    if (!GameConfig::EnableFlurry) return;
    Send(eventEnum, parameters, Same);
}

void FlurryPluginHelper::LogEventWithChannel(FlurryEventEnum eventEnum, FlurryEventParaEnum paramEnum,
                                             const std::string& data) {
    LogEventWithChannel(eventEnum, ParamMap{{paramEnum, data}});
}

void FlurryPluginHelper::LogEventWithChannel(FlurryEventEnum eventEnum,
                                             const std::vector<FlurryEventParaEnum>& paramEnums,
                                             const std::vector<std::string>& data) {
    LogEventWithChannel(eventEnum, Zip(paramEnums, data));
}

void FlurryPluginHelper::LogEventWithChannel(FlurryEventEnum eventEnum, const ParamMap& parameters) {
    if (!GameConfig::EnableFlurry) return;
    Send(eventEnum, parameters, WithChannel);
}
