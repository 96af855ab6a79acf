#pragma once
// FlurryEventParaEnum — the analytics parameter keys; the value's name is
// the key text the analytics service receives.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

enum class FlurryEventParaEnum : int32_t {
    AddCash = 0,
    AddChar = 1,
    AddGoldcoin = 2,
    AddItem = 3,
    AddHelper = 4,
    AddExp = 5,
    ItemmallId = 6,
    ItemmallDoubleGain = 7,
    ItemmallGift = 8,
    ProductGroupId = 9,
    Completed = 10,
    GotReward = 11,
    Level = 12,
    ShopRebate = 13,
    ChannelId = 14,
    Count = 15,
    StageId = 16,
    UseGoldcoin = 17,
    Win = 18,
    Lose = 19,
    StageStar = 20,
    Prize = 21,
    Reset = 22,
    StageType = 23,
    AddToken = 24,
    TarvoVideoAd = 25,
    Refresh = 26,
};
void Reflect(engine::EnumBuilder<FlurryEventParaEnum>& e);
