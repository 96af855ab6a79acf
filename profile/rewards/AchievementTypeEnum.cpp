/*
 * Registers AchievementTypeEnum with the reflection system and pairs every achievement kind with a
 * text name, so that reflected code can go between the name and the value. It holds no progress
 * and no rules about counting.
 */
#include "profile/rewards/AchievementTypeEnum.h"

BD_REGISTER_TYPE(AchievementTypeEnum)

void Reflect(engine::EnumBuilder<AchievementTypeEnum>& e) {
    using A = AchievementTypeEnum;
    // Each string repeats its enumerator letter for letter, including case. Definitions name their
    // kind by such text and are compared exactly, so a spelling changed here alone would no longer
    // agree with them. A kind added to the enum needs its own entry here to have a name.
    e.Value("FinishStage", A::FinishStage)
        .Value("QualityCharGe", A::QualityCharGe)
        .Value("LevelCharGe", A::LevelCharGe)
        .Value("RareCharGe", A::RareCharGe)
        .Value("CharGe", A::CharGe)
        .Value("CompositionCharGe", A::CompositionCharGe)
        .Value("DailyEnterGameGe", A::DailyEnterGameGe)
        .Value("BuyVip", A::BuyVip)
        .Value("KingLevelGe", A::KingLevelGe)
        .Value("ChapterStarGe", A::ChapterStarGe)
        .Value("FriendCountGe", A::FriendCountGe)
        .Value("UnitUpgrade", A::UnitUpgrade)
        .Value("WeaponUpgrade", A::WeaponUpgrade)
        .Value("UnitRareUp", A::UnitRareUp)
        .Value("ShardItemGet", A::ShardItemGet)
        .Value("DrawEgg", A::DrawEgg)
        .Value("ItemMallBuyShard", A::ItemMallBuyShard)
        .Value("ItemMallCrystalToCash", A::ItemMallCrystalToCash)
        .Value("StageModePass", A::StageModePass)
        .Value("UnitElementTypeStagePass", A::UnitElementTypeStagePass)
        .Value("UnitKingdomTypeStagePass", A::UnitKingdomTypeStagePass)
        .Value("UnitShardUnlock", A::UnitShardUnlock)
        .Value("ItemGet", A::ItemGet)
        .Value("FriendDigGold", A::FriendDigGold)
        .Value("UnitGemUpgrade", A::UnitGemUpgrade)
        .Value("PlayLuckyDraw", A::PlayLuckyDraw)
        .Value("PlayLadder", A::PlayLadder)
        .Value("PlayFriendChallenge", A::PlayFriendChallenge)
        .Value("CompleteDailyMission", A::CompleteDailyMission)
        .Value("UseGem", A::UseGem);
}
