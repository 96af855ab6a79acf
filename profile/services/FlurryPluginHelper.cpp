#include "profile/services/FlurryPluginHelper.h"

#include <algorithm>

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

// Sends one event: `forEach(put)` calls put(key, data) for each pair in
// order, and each pair goes into the map once, straight from the caller's
// texts (no intermediate list of pairs); `value` writes each data text.
template <class ForEach, class Value>
void Send(FlurryEventEnum eventEnum, size_t count, ForEach&& forEach, Value&& value) {
    FlurryPlugin::ParamMap map;
    map.reserve(count);
    forEach([&](FlurryEventParaEnum key, const std::string& data) {
        Put(map, FlurryPluginHelper::ParamName(key), value(data));
    });
    FlurryPlugin::logEvent(FlurryPluginHelper::EventName(eventEnum), std::move(map));
}

// The pairs of a parameter map, of one pair, and of two lists (up to the
// shorter length), as Send reads them.
auto PairsOf(const FlurryPluginHelper::ParamMap& parameters) {
    return [&parameters](auto&& put) {
        for (const auto& [key, data] : parameters) put(key, data);
    };
}
auto OnePair(FlurryEventParaEnum key, const std::string& data) {
    return [key, &data](auto&& put) { put(key, data); };
}
size_t ZipLength(const std::vector<FlurryEventParaEnum>& keys, const std::vector<std::string>& data) {
    return std::min(keys.size(), data.size());
}
auto Zipped(const std::vector<FlurryEventParaEnum>& keys, const std::vector<std::string>& data) {
    return [&keys, &data](auto&& put) {
        for (size_t i = 0; i < ZipLength(keys, data); ++i) put(keys[i], data[i]);
    };
}

const std::string& Same(const std::string& data) { return data; }

}  // namespace

namespace {

// The names of an enumeration's values, read from reflection once (the
// values are small and dense); any other value is asked of reflection.
template <class E>
std::string NameOf(E value) {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const engine::EnumValue& v : engine::TypeOf<E>()->EnumValues()) {
            if (v.value < 0 || v.value >= 256) continue;
            if (out.size() <= static_cast<size_t>(v.value)) out.resize(static_cast<size_t>(v.value) + 1);
            if (out[static_cast<size_t>(v.value)].empty()) out[static_cast<size_t>(v.value)] = v.name;
        }
        return out;
    }();
    const auto index = static_cast<int64_t>(value);
    if (index >= 0 && index < static_cast<int64_t>(names.size()) && !names[static_cast<size_t>(index)].empty())
        return names[static_cast<size_t>(index)];
    return engine::TypeOf<E>()->EnumName(index);
}

}  // namespace

std::string FlurryPluginHelper::EventName(FlurryEventEnum eventEnum) { return NameOf(eventEnum); }

std::string FlurryPluginHelper::ParamName(FlurryEventParaEnum paramEnum) { return NameOf(paramEnum); }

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
    if (!GameConfig::EnableFlurry) return;
    Send(eventEnum, 1, OnePair(paramEnum, data), Same);
}

void FlurryPluginHelper::LogEvent(FlurryEventEnum eventEnum, const std::vector<FlurryEventParaEnum>& paramEnums,
                                  const std::vector<std::string>& data) {
    if (!GameConfig::EnableFlurry) return;
    Send(eventEnum, ZipLength(paramEnums, data), Zipped(paramEnums, data), Same);
}

void FlurryPluginHelper::LogEvent(FlurryEventEnum eventEnum, const ParamMap& parameters) {
    if (!GameConfig::EnableFlurry) return;
    Send(eventEnum, parameters.size(), PairsOf(parameters), Same);
}

void FlurryPluginHelper::LogEventWithChannel(FlurryEventEnum eventEnum, FlurryEventParaEnum paramEnum,
                                             const std::string& data) {
    if (!GameConfig::EnableFlurry) return;
    Send(eventEnum, 1, OnePair(paramEnum, data), WithChannel);
}

void FlurryPluginHelper::LogEventWithChannel(FlurryEventEnum eventEnum,
                                             const std::vector<FlurryEventParaEnum>& paramEnums,
                                             const std::vector<std::string>& data) {
    if (!GameConfig::EnableFlurry) return;
    Send(eventEnum, ZipLength(paramEnums, data), Zipped(paramEnums, data), WithChannel);
}

void FlurryPluginHelper::LogEventWithChannel(FlurryEventEnum eventEnum, const ParamMap& parameters) {
    if (!GameConfig::EnableFlurry) return;
    Send(eventEnum, parameters.size(), PairsOf(parameters), WithChannel);
}
