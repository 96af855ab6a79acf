/*
 * Sends each flow as one static call on the log class, with arguments matched by position. Every
 * flow goes through PluginClass, which makes the handle before the call is sent. Some positions
 * carry a fixed 0 that the callers cannot set.
 */
#include "profile/services/PavikTrakPlugin.h"

engine::Static<engine::JavaObjectRef> PavikTrakPlugin::s_PluginClass;

const engine::AndroidJavaClass& PavikTrakPlugin::PluginClass() {
    static const engine::AndroidJavaClass trak(TrakClassName);
    // An id of 0 means no handle yet, so later flows skip this step once it is set.
    if (s_PluginClass->id == 0) *s_PluginClass = engine::AndroidBridge::NewObject(TrakClassName);
    return trak;
}

void PavikTrakPlugin::moneyflow(int32_t actionType, int32_t count, int32_t moneyType, int32_t reason, int32_t level,
                                const std::string& extra) {
    // The fixed 0 sits between reason and level; moving it would shift both level and extra.
    PluginClass().CallStatic("moneyflow", {actionType, count, moneyType, reason, int32_t{0}, level, extra});
}

void PavikTrakPlugin::itemflow(int32_t actionType, int32_t count, int32_t goodsType, int32_t goodsId, int32_t reason) {
    PluginClass().CallStatic("itemflow", {actionType, count, goodsType, goodsId, reason, int32_t{0}});
}

void PavikTrakPlugin::roundflow(int32_t battleType, int32_t roundScore, int32_t roundTime, int32_t result) {
    // Zeros fill the first and the last two of seven positions, so battleType is the second
    // argument.
    PluginClass().CallStatic("roundflow",
                             {int32_t{0}, battleType, roundScore, roundTime, result, int32_t{0}, int32_t{0}});
}

void PavikTrakPlugin::playerExpFlow(int32_t expChange, int32_t beforeLevel, int32_t afterLevel, int32_t reason,
                                    int32_t subReason) {
    PluginClass().CallStatic("playerExpFlow", {expChange, beforeLevel, afterLevel, reason, subReason});
}

void PavikTrakPlugin::customEventFlow(const std::string& eventId, const std::string& eventParam,
                                      const std::string& eventParamValue, const std::string& extra) {
    PluginClass().CallStatic("customEventFlow", {eventId, eventParam, eventParamValue, extra});
}
