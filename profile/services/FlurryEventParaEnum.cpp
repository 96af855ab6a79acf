/*
 * Registers the parameter enum and pairs each listed value with its name as text, the way
 * FlurryEventEnum is registered for the event ids. The numbers come from the enum's declaration;
 * this list supplies the names.
 */
#include "profile/services/FlurryEventParaEnum.h"

BD_REGISTER_TYPE(FlurryEventParaEnum)

void Reflect(engine::EnumBuilder<FlurryEventParaEnum>& e) {
    using P = FlurryEventParaEnum;
    // The entries form one chained statement, so a new one goes before the closing semicolon. Its
    // place in the chain does not change the value's number, which is passed in with the
    // enumerator.
    e.Value("AddCash", P::AddCash)
        .Value("AddChar", P::AddChar)
        .Value("AddGoldcoin", P::AddGoldcoin)
        .Value("AddItem", P::AddItem)
        .Value("AddHelper", P::AddHelper)
        .Value("AddExp", P::AddExp)
        .Value("ItemmallId", P::ItemmallId)
        .Value("ItemmallDoubleGain", P::ItemmallDoubleGain)
        .Value("ItemmallGift", P::ItemmallGift)
        .Value("ProductGroupId", P::ProductGroupId)
        .Value("Completed", P::Completed)
        .Value("GotReward", P::GotReward)
        .Value("Level", P::Level)
        .Value("ShopRebate", P::ShopRebate)
        .Value("ChannelId", P::ChannelId)
        .Value("Count", P::Count)
        .Value("StageId", P::StageId)
        .Value("UseGoldcoin", P::UseGoldcoin)
        .Value("Win", P::Win)
        .Value("Lose", P::Lose)
        .Value("StageStar", P::StageStar)
        .Value("Prize", P::Prize)
        .Value("Reset", P::Reset)
        .Value("StageType", P::StageType)
        .Value("AddToken", P::AddToken)
        .Value("TarvoVideoAd", P::TarvoVideoAd)
        .Value("Refresh", P::Refresh);
}
