#pragma once
// FlurryEventEnum — the analytics event ids; the value's name is the event
// id the analytics service receives.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

enum class FlurryEventEnum : int32_t {
    None = 0,
    AppStart = 1,
    AddResourceData = 2,
    BuyItemall = 3,
    UseKeycode = 4,
    DayGiftLogin = 5,
    DayGiftVip1 = 6,
    DayGiftVip2 = 7,
    DayGiftVip3 = 8,
    DayGiftVip4 = 9,
    Achievement = 10,
    StartStage = 11,
    EndStage = 12,
    FirstPassStage = 13,
    Revive = 14,
    DrawWishingPool = 15,
    BossChallengeNormal = 16,
    BossChallengeTimed = 17,
    ConstellationChallenge = 18,
    ChannelAppStart = 19,
    ChannelBuyItemmall = 20,
    ChannelDailyEnterGame = 21,
    ChannelNewGame = 22,
    ChannelDrawEgg = 23,
    ChannelLuckyDraw = 24,
};
void Reflect(engine::EnumBuilder<FlurryEventEnum>& e);
