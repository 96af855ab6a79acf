#pragma once
// TrakPluginHelper — the game's front of the publisher's log service.
// Every operation returns at once while GameConfig::EnablePavik is false;
// otherwise it forwards the values to PavikTrakPlugin, enumerations as their
// integers and a null extra text as the empty text. Failures of the Java
// side reach the caller.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"

class TrakPluginHelper {
public:
    TrakPluginHelper() = delete;

    enum class ActionType : int32_t { Add = 0, Reduce = 1 };
    enum class MoneyType : int32_t { None = 0, Goldcoin = 1, Cash = 2 };
    enum class Reason : int32_t { None = 0, DrawEgg1 = 1, DrawEgg10 = 2 };
    enum class BattleType : int32_t { None = 0, BossChallenge = 1, TimedBossChallenge = 2, DefenseChallenge = 3, StarChallenge = 4 };
    enum class GoodsType : int32_t { None = 0, Cash = 1, Goldcoin = 2, Item = 3, Char = 4, Helper = 5, Vip1 = 6 };

    static void moneyflow(ActionType actionType, int32_t count, MoneyType moneyType, Reason reason, int32_t level,
                          const engine::Text& extra);
    // goodsType is a resource type word, converted by ConvertToGoodsType.
    static void itemflow(ActionType actionType, int32_t count, std::string_view goodsType, int32_t goodsId,
                         Reason reason);
    // result: true for a won round (sent as 1), false for a lost one (0).
    static void roundflow(BattleType battleType, int32_t roundScore, int32_t roundTime, bool result);
    // Sent with the sub-reason 0.
    static void playerExpFlow(int32_t expChange, int32_t beforeLevel, int32_t afterLevel, Reason reason);
    static void customEventFlow(const std::string& eventId, const std::string& eventParam,
                                const std::string& eventParamValue, const engine::Text& extra);

    // "cash" Cash, "goldcoin" Goldcoin, "item" Item, "char" Char, "helper"
    // Helper, "vip1" Vip1; any other text (compared exactly) None.
    static GoodsType ConvertToGoodsType(std::string_view type);
};

void Reflect(engine::EnumBuilder<TrakPluginHelper::ActionType>& e);
void Reflect(engine::EnumBuilder<TrakPluginHelper::MoneyType>& e);
void Reflect(engine::EnumBuilder<TrakPluginHelper::Reason>& e);
void Reflect(engine::EnumBuilder<TrakPluginHelper::BattleType>& e);
void Reflect(engine::EnumBuilder<TrakPluginHelper::GoodsType>& e);
