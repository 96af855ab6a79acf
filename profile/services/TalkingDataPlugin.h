#pragma once
// TalkingDataPlugin — the game's front of the TalkingData game analytics
// SDK: the session, the player's account and the item-mall grants, as static
// calls through the platform bridge. Every operation returns at once while
// GameConfig::EnableTalkingData is false.
//
// The account id is built once per run, at the session start or the first
// item-mall report, and kept: "DY", the build target, "_" and the device id
// the SDK reports. An item-mall report is a charge request and, at once, its
// success, under an order id of the account id, "_", the local time as
// yyyyMMddHHmmssffff, "_" and a random number below 10000 written with six
// digits, priced in "CNY".

#include <cstdint>
#include <string>

#include "engine/android/AndroidJava.h"
#include "engine/core/app/Static.h"

class TalkingDataPlugin {
public:
    TalkingDataPlugin() = delete;

    // The SDK's classes.
    static constexpr const char* AnalyticsClassName = "com.tendcloud.tenddata.TalkingDataGA";
    static constexpr const char* AccountClassName = "com.tendcloud.tenddata.TDGAAccount";
    static constexpr const char* CurrencyClassName = "com.tendcloud.tenddata.TDGAVirtualCurrency";

    // Starts the session under the application id and the channel, names the
    // account, then seeds the game's random source with the frame count.
    static void startSession(const std::string& GameBuildTargetString, int32_t GameBuildTargetInt,
                             const std::string& AppID);
    static void endSession();
    // The account id; built on the first call (a device id that is not a
    // text counts as empty), the same text on every later call.
    static std::string GetPlayerUniqueID(int32_t GameBuildTargetInt);
    static void buyItemMall(int32_t GameBuildTargetInt, const std::string& productIdentifier, double payRMB,
                            double addGoldCoin, const std::string& payMethod);

    // The order id of an item-mall report made now.
    static std::string MakeOrderId(int32_t GameBuildTargetInt);

    static engine::Static<std::string> playerunique;               // the account id; "-1" until built
    static engine::Static<engine::JavaValue> TALKING_DATA_account;  // the SDK's account object, once named
};
