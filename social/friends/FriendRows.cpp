/*
 * Describes the friend server's row records to the engine's reflection, pairing members with the
 * column names a packed table's header uses. The registrations name the types, and each Reflect
 * function supplies the pairs of one record. Nothing is checked or converted here: dates stay text
 * and times left stay plain seconds.
 */
#include "social/friends/FriendRows.h"

BD_REGISTER_TYPE(FriendData)
BD_REGISTER_TYPE(FriendRequestData)
BD_REGISTER_TYPE(FriendDigGoldData)
BD_REGISTER_TYPE(FriendChallengeDetailData)
BD_REGISTER_TYPE(FriendChallengeItemData)
BD_REGISTER_TYPE(LadderDetailData)
BD_REGISTER_TYPE(LadderItemData)

void FriendData::Reflect(engine::TypeBuilder<FriendData>& type) {
    // The quoted text is what has to match the server's column. A member can be renamed in C++
    // while its text stays, but changing the text leaves the member at its default.
    type.Field("FriendCode", &FriendData::FriendCode)
        .Field("Nickname", &FriendData::Nickname)
        .Field("PlayerType", &FriendData::PlayerType)
        .Field("Level", &FriendData::Level)
        .Field("VipLevel", &FriendData::VipLevel)
        .Field("LadderRank", &FriendData::LadderRank)
        .Field("LeaderCharId", &FriendData::LeaderCharId)
        .Field("PackedData", &FriendData::PackedData)
        .Field("LastUpdateTime", &FriendData::LastUpdateTime);
}

void FriendRequestData::Reflect(engine::TypeBuilder<FriendRequestData>& type) {
    // CreateOn is still text here, while FriendRequestAttrib sorts by a DateTime, so it must be
    // converted between the two.
    type.Field("FriendCode", &FriendRequestData::FriendCode)
        .Field("Nickname", &FriendRequestData::Nickname)
        .Field("LeaderCharId", &FriendRequestData::LeaderCharId)
        .Field("CreateOn", &FriendRequestData::CreateOn);
}

void FriendDigGoldData::Reflect(engine::TypeBuilder<FriendDigGoldData>& type) {
    // TimeLeft is relative to the reply: 600 means ten minutes after it, not a clock time.
    type.Field("DigRecordId", &FriendDigGoldData::DigRecordId)
        .Field("MemberOneCode", &FriendDigGoldData::MemberOneCode)
        .Field("MemberTwoCode", &FriendDigGoldData::MemberTwoCode)
        .Field("RewardCash", &FriendDigGoldData::RewardCash)
        .Field("TimeLeft", &FriendDigGoldData::TimeLeft)
        .Field("Done", &FriendDigGoldData::Done);
}

void FriendChallengeDetailData::Reflect(engine::TypeBuilder<FriendChallengeDetailData>& type) {
    type.Field("Id", &FriendChallengeDetailData::Id)
        .Field("StartTimeLeft", &FriendChallengeDetailData::StartTimeLeft)
        .Field("EndTimeLeft", &FriendChallengeDetailData::EndTimeLeft)
        .Field("MaxPlayCount", &FriendChallengeDetailData::MaxPlayCount);
}

void FriendChallengeItemData::Reflect(engine::TypeBuilder<FriendChallengeItemData>& type) {
    // Without the base entry the columns of the inherited ResourceData members would not be
    // matched.
    type.Base<ResourceData>()
        .Field("Index", &FriendChallengeItemData::Index)
        .Field("CostPoint", &FriendChallengeItemData::CostPoint)
        .Field("CostCrystal", &FriendChallengeItemData::CostCrystal);
}

void LadderDetailData::Reflect(engine::TypeBuilder<LadderDetailData>& type) {
    type.Field("EventId", &LadderDetailData::EventId)
        .Field("EndTimeLeft", &LadderDetailData::EndTimeLeft)
        .Field("ItemGroupId", &LadderDetailData::ItemGroupId)
        .Field("RankDecay", &LadderDetailData::RankDecay)
        .Field("RankCrystalReward", &LadderDetailData::RankCrystalReward)
        .Field("DayTryCount", &LadderDetailData::DayTryCount);
}

void LadderItemData::Reflect(engine::TypeBuilder<LadderItemData>& type) {
    // Rank is the only column of its own; the rest come from ResourceData.
    type.Base<ResourceData>().Field("Rank", &LadderItemData::Rank);
}
