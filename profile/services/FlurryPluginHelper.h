#pragma once
// FlurryPluginHelper — the game's front of the Flurry analytics service.
//
// Game code reports events and parameters as enumerations; the front turns
// them into the texts the service receives (the names of the enumeration
// values) and hands them to FlurryPlugin. Every operation returns at once
// while GameConfig::EnableFlurry is false, and nothing reaches the service
// before it was initialised. A key given twice in one event keeps its first
// place and takes the later value, as a map does.
//
// The "WithChannel" forms write each value as "{value};ChannelId:{channel}"
// with GameConfig::GetChannelId(), so the service can tell channels apart.

#include <string>
#include <utility>
#include <vector>

#include "profile/services/FlurryEventEnum.h"
#include "profile/services/FlurryEventParaEnum.h"

class FlurryPluginHelper {
public:
    FlurryPluginHelper() = delete;

    // Parameters of one event, in order.
    using ParamMap = std::vector<std::pair<FlurryEventParaEnum, std::string>>;

    static void Init(const std::string& apiKey);
    static void StartSession();
    static void EndSession();

    static void LogEvent(FlurryEventEnum eventEnum);
    static void LogEvent(FlurryEventEnum eventEnum, FlurryEventParaEnum paramEnum, const std::string& data);
    // The pairs (paramEnums[i], data[i]) for i below the shorter length.
    static void LogEvent(FlurryEventEnum eventEnum, const std::vector<FlurryEventParaEnum>& paramEnums,
                         const std::vector<std::string>& data);
    static void LogEvent(FlurryEventEnum eventEnum, const ParamMap& parameters);

    static void LogEventWithChannel(FlurryEventEnum eventEnum, FlurryEventParaEnum paramEnum, const std::string& data);
    static void LogEventWithChannel(FlurryEventEnum eventEnum, const std::vector<FlurryEventParaEnum>& paramEnums,
                                    const std::vector<std::string>& data);
    static void LogEventWithChannel(FlurryEventEnum eventEnum, const ParamMap& parameters);

    // The event id and key texts.
    static std::string EventName(FlurryEventEnum eventEnum);
    static std::string ParamName(FlurryEventParaEnum paramEnum);
};
