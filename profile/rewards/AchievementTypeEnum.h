#pragma once
// AchievementTypeEnum — the kinds of achievement progress. A definition's
// Type text is the name of its kind, compared exactly.

#include <cstdint>

#include "engine/core/reflect/Reflection.h"

enum class AchievementTypeEnum : int32_t {
    FinishStage = 0,               // keyed by stage id
    QualityCharGe = 1,             // keyed by quality
    LevelCharGe = 2,               // keyed by level
    RareCharGe = 3,                // keyed by rarity
    CharGe = 4,
    CompositionCharGe = 5,
    DailyEnterGameGe = 6,
    BuyVip = 7,
    KingLevelGe = 8,               // the largest value reported
    ChapterStarGe = 9,             // keyed by chapter, key2 at least ReqKey2; the largest value
    FriendCountGe = 10,            // the largest value reported
    UnitUpgrade = 11,
    WeaponUpgrade = 12,
    UnitRareUp = 13,
    ShardItemGet = 14,
    DrawEgg = 15,
    ItemMallBuyShard = 16,
    ItemMallCrystalToCash = 17,
    StageModePass = 18,            // keyed by the stage's hard mode
    UnitElementTypeStagePass = 19, // keyed by element type
    UnitKingdomTypeStagePass = 20, // keyed by faction
    UnitShardUnlock = 21,
    ItemGet = 22,                  // keyed by item id
    FriendDigGold = 23,
    UnitGemUpgrade = 24,           // reported, never counted
    PlayLuckyDraw = 25,
    PlayLadder = 26,
    PlayFriendChallenge = 27,
    CompleteDailyMission = 28,
    UseGem = 29,                   // keyed by gem type
};
void Reflect(engine::EnumBuilder<AchievementTypeEnum>& e);
