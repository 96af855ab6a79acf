/*
 * Reports the run's session, account and item-mall purchases to the analytics SDK through static
 * Java calls. GetPlayerUniqueID is the shared root: startSession names the account with its text
 * and MakeOrderId puts the same text in front of each order id. That text is cached in
 * playerunique, so whichever of the two runs first fixes it for the run.
 */
#include "profile/services/TalkingDataPlugin.h"

#include <cstdio>
#include <optional>

#include "engine/core/random/Random.h"
#include "engine/core/time/DateTime.h"
#include "engine/core/time/Time.h"
#include "foundation/config/GameConfig.h"

engine::Static<std::string> TalkingDataPlugin::playerunique{std::string("-1")};
engine::Static<engine::JavaValue> TalkingDataPlugin::TALKING_DATA_account;

void TalkingDataPlugin::startSession(const std::string& GameBuildTargetString, int32_t GameBuildTargetInt,
                                     const std::string& AppID) {
    if (!GameConfig::EnableTalkingData) return;
    engine::AndroidJavaClass(AnalyticsClassName)
        .CallStatic("onStart",
                    {engine::AndroidBridge::CurrentActivity(), engine::JavaSecret{AppID}, GameBuildTargetString});
    // The account id holds the device id: a secret in descriptions.
    *TALKING_DATA_account = engine::AndroidJavaClass(AccountClassName)
                                .CallStatic("setAccount", {engine::JavaSecret{GetPlayerUniqueID(GameBuildTargetInt)}});
    // This runs after the switch test, so with the analytics off the random source is not seeded
    // here.
    engine::Random::InitState(engine::Time::frameCount());
}

void TalkingDataPlugin::endSession() {
    if (!GameConfig::EnableTalkingData) return;
    engine::AndroidJavaClass(AnalyticsClassName).CallStatic("onEnd", {engine::AndroidBridge::CurrentActivity()});
}

std::string TalkingDataPlugin::GetPlayerUniqueID(int32_t GameBuildTargetInt) {
    // "-1" marks the id as not built yet. Once built, the argument is ignored: a first call with 7
    // and device id abc gives "DY7_abc", and a later call with 8 still returns that.
    if (*playerunique == "-1") {
        const engine::JavaValue device = engine::AndroidJavaClass(AnalyticsClassName)
                                             .CallStatic("getDeviceId", {engine::AndroidBridge::CurrentActivity()});
        const std::optional<std::string> text = engine::JavaTextArg(device);
        *playerunique = "DY" + std::to_string(GameBuildTargetInt) + "_" + text.value_or(std::string());
    }
    return *playerunique;
}

std::string TalkingDataPlugin::MakeOrderId(int32_t GameBuildTargetInt) {
    char number[16];
    // Pads with zeros to six digits, so a draw of 42 becomes "000042"; the buffer has room for
    // these and the closing null.
    std::snprintf(number, sizeof number, "%06d", engine::Random::Range(0, 10000));
    return GetPlayerUniqueID(GameBuildTargetInt) + "_" + engine::DateTime::Now().ToString("yyyyMMddHHmmssffff") +
           "_" + number;
}

void TalkingDataPlugin::buyItemMall(int32_t GameBuildTargetInt, const std::string& productIdentifier, double payRMB,
                                    double addGoldCoin, const std::string& payMethod) {
    if (!GameConfig::EnableTalkingData) return;
    // Made once and kept, because the request and the success must carry the same id; a second
    // call would take a new time and number.
    const std::string orderId = MakeOrderId(GameBuildTargetInt);
    const engine::AndroidJavaClass currency(CurrencyClassName);
    // The order id starts with the account id, which holds the device id.
    currency.CallStatic("onChargeRequest", {engine::JavaSecret{orderId}, productIdentifier, payRMB, std::string("CNY"),
                                            addGoldCoin, payMethod});
    currency.CallStatic("onChargeSuccess", {engine::JavaSecret{orderId}});
}
