#pragma once
// PavikTrakPlugin — static calls on the publisher's log class through the
// platform bridge; every integer goes as a 32-bit Java int. The class handle
// is made on the first flow and kept for the run.

#include <cstdint>
#include <string>

#include "engine/core/app/Static.h"
#include "engine/android/AndroidJava.h"

class PavikTrakPlugin {
public:
    PavikTrakPlugin() = delete;

    // The publisher's log class.
    static constexpr const char* TrakClassName = "com.vantorworks.kilnpaviktrak.KilnPavikTrak";

    static void moneyflow(int32_t actionType, int32_t count, int32_t moneyType, int32_t reason, int32_t level,
                          const std::string& extra);
    static void itemflow(int32_t actionType, int32_t count, int32_t goodsType, int32_t goodsId, int32_t reason);
    static void roundflow(int32_t battleType, int32_t roundScore, int32_t roundTime, int32_t result);
    static void playerExpFlow(int32_t expChange, int32_t beforeLevel, int32_t afterLevel, int32_t reason,
                              int32_t subReason);
    static void customEventFlow(const std::string& eventId, const std::string& eventParam,
                                const std::string& eventParamValue, const std::string& extra);

private:
    static const engine::AndroidJavaClass& PluginClass();
    static engine::Static<engine::JavaObjectRef> s_PluginClass;  // handle of the log class once made
};
