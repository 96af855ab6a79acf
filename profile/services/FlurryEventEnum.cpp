/*
 * Registers the analytics event enum and pairs each value with its name as text. Because the name
 * is the id the analytics service receives, these strings tie a value to its event.
 */
#include "profile/services/FlurryEventEnum.h"

BD_REGISTER_TYPE(FlurryEventEnum)

void Reflect(engine::EnumBuilder<FlurryEventEnum>& e) {
    using F = FlurryEventEnum;
    // Each string matches its enumerator letter for letter: BuyItemall has one m,
    // ChannelBuyItemmall two. Respelling a string here would change the name reflection gives for
    // that value. A new enumerator needs its own entry, since the list is written by hand.
    e.Value("None", F::None)
        .Value("AppStart", F::AppStart)
        .Value("AddResourceData", F::AddResourceData)
        .Value("BuyItemall", F::BuyItemall)
        .Value("UseKeycode", F::UseKeycode)
        .Value("DayGiftLogin", F::DayGiftLogin)
        .Value("DayGiftVip1", F::DayGiftVip1)
        .Value("DayGiftVip2", F::DayGiftVip2)
        .Value("DayGiftVip3", F::DayGiftVip3)
        .Value("DayGiftVip4", F::DayGiftVip4)
        .Value("Achievement", F::Achievement)
        .Value("StartStage", F::StartStage)
        .Value("EndStage", F::EndStage)
        .Value("FirstPassStage", F::FirstPassStage)
        .Value("Revive", F::Revive)
        .Value("DrawWishingPool", F::DrawWishingPool)
        .Value("BossChallengeNormal", F::BossChallengeNormal)
        .Value("BossChallengeTimed", F::BossChallengeTimed)
        .Value("ConstellationChallenge", F::ConstellationChallenge)
        .Value("ChannelAppStart", F::ChannelAppStart)
        .Value("ChannelBuyItemmall", F::ChannelBuyItemmall)
        .Value("ChannelDailyEnterGame", F::ChannelDailyEnterGame)
        .Value("ChannelNewGame", F::ChannelNewGame)
        .Value("ChannelDrawEgg", F::ChannelDrawEgg)
        .Value("ChannelLuckyDraw", F::ChannelLuckyDraw);
}
