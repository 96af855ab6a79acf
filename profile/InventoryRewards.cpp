// Rewards of a won stage, the star rewards of a chapter and the points of a
// friend challenge. Every reward entry is granted the same way: counted
// resources by amount, equipment as one new record whose quality is the
// quantity, other items by quantity, characters and supporters as new
// records whose quality is the quantity. The VIP multiplier is read anew
// for each use, so a VIP level that expires mid-grant is honoured at once.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/defs/SupporterInfo.h"
#include "profile/records/ChapterProgress.h"
#include "profile/records/InvItemData.h"
#include "profile/records/RewardItemRec.h"
#include "profile/records/RewardItemReceived.h"

// At most one branch runs, tried in this order: counted resource, item, character or supporter. An
// entry with none of the three grants nothing and raises no error. The caller has already applied
// any multiplier to q. Only equipment, characters and supporters leave a record in received;
// resources and stacked items leave it as it came.
void Inventory::grantRewardItem(const RewardItemRec& rec, int32_t q, const engine::Text& reason,
                                RewardItemReceived& received) {
    if (rec.resourceType != QuantityResourceEnum::NONE) {
        addQuantityResource(rec.resourceType, q, reason);
    } else if (InvItemInfo* item = rec.itemInfo.Get()) {
        if (item->itemClass == InvItemClass::EQUIP) {
            received.itemData = InvItemData::createItemData(item, 1, q);
            addInvItemNewSlot(received.itemData, true);
        } else {
            addInvItemQty(item, q);
        }
    } else if (CharBaseInfo* base = rec.charBaseInfo.Get()) {
        // Both kinds share one base type, so the cast decides which list the record joins. A base
        // that is neither kind grants nothing.
        if (auto* charInfo = dynamic_cast<CharInfo*>(base)) {
            received.charData = addCharAttrib(charInfo, -1, q, 1, false);
        } else if (auto* supporterInfo = dynamic_cast<SupporterInfo*>(base)) {
            received.supporterData = addSupporterAttrib(supporterInfo, q, false);
        }
    }
}

std::optional<Inventory::RewardReceivedList> Inventory::gainStageReward(
    const StageInfo* stageInfo, const std::vector<RewardRecQtyPair>* pairs) {
    const engine::Text reason = std::string("StageReward");
    if (stageInfo) {
        // The rank can only rise here: a player of rank 5 who wins a stage with promote rank 3
        // stays at 5.
        rank = std::max(rank, stageInfo->rewardPromoteRank);
        addQuantityResource(QuantityResourceEnum::EXP, stageInfo->rewardExp * vipRewardMultiplier(), reason);
        addQuantityResource(QuantityResourceEnum::CASH, stageInfo->rewardCash * vipRewardMultiplier(), reason);
        addQuantityResource(QuantityResourceEnum::GOLDCOIN, stageInfo->rewardGoldcoin * vipRewardMultiplier(), reason);
    }
    // A null list yields nullopt, though the stage's own rewards above were already given. An
    // empty list yields an empty result instead, so callers can tell the two apart.
    if (!pairs) return std::nullopt;
    RewardReceivedList result(pairs->size());
    for (size_t i = 0; i < pairs->size(); ++i) {
        // Result i belongs to pair i. A pair with a null rec still gets its entry, with the
        // quantity filled in but nothing granted. With a roll of 3 and a multiplier of 2, a
        // stackable item is granted 6 times while a character joins with quality 3; rewardItemQty
        // says 6 in both cases.
        const auto& [rec, rolled] = (*pairs)[i];
        auto received = std::make_shared<RewardItemReceived>();
        received->sourceRec = rec;
        received->rewardItemQty = rolled * vipRewardMultiplier();
        if (rec) {
            // A character or supporter takes the rolled quantity as its quality, unmultiplied.
            const bool isRecord = rec->resourceType == QuantityResourceEnum::NONE && !rec->itemInfo && rec->charBaseInfo;
            grantRewardItem(*rec, isRecord ? rolled : rolled * vipRewardMultiplier(), reason, *received);
        }
        result[i] = received;
    }
    m_IsDirty = true;
    return result;
}

std::shared_ptr<RewardItemReceived> Inventory::gainChapterReward(int32_t chapterId, int32_t hardMode,
                                                                 int32_t rewardIndex) {
    if (rewardIndex < 0 || rewardIndex >= ChapterProgress::CHAPTER_REWARD_SIZE) return nullptr;
    std::shared_ptr<ChapterProgress> progress = getChapterProcess(chapterId);
    const bool isNew = !progress;
    if (isNew) {
        progress = std::make_shared<ChapterProgress>();
        progress->chapterId = chapterId;
        progress->InitProgress();
    }
    // Nothing is granted before this check passes, and the claim is recorded on progress only
    // after the grant below.
    if (!progress->CanGetChapterReward(hardMode, rewardIndex)) return nullptr;
    const ChapterInfo* chapter = chapterInfoRes ? chapterInfoRes->getChapter(chapterId) : nullptr;
    if (!chapter) {
        if (isNew) updateChapterProgress(progress);
        return nullptr;
    }
    const std::shared_ptr<RewardItemRec> rec = chapter->GetRewardItem(hardMode, rewardIndex);
    if (!rec) return nullptr;
    auto received = std::make_shared<RewardItemReceived>();
    received->sourceRec = rec;
    received->rewardItemQty = rec->qtyMin;
    grantRewardItem(*rec, rec->qtyMin, std::string("ChapterReward"), *received);
    if (isNew) updateChapterProgress(progress);
    progress->GetChapterReward(hardMode, rewardIndex);
    m_IsDirty = true;
    // Raised last, when the claim is recorded and the profile is marked dirty, so listeners see
    // the finished state.
    chapterProgressChanged.Invoke(chapterId);
    return received;
}

void Inventory::gainFriendChallengeStageReward(const StageInfo* /*not used*/, bool isWin, int32_t mobKilled,
                                               float timeLeft, int32_t& mobPoint, int32_t& timePoint,
                                               int32_t& crystalPoint) {
    // Multiplied in 64 bits and then clamped: 500000000 kills would give 2500000000, which is
    // stored as 2147483647. Kills count on a loss as well.
    mobPoint = int32_t(std::clamp<int64_t>(int64_t(mobKilled) * 5, INT32_MIN, INT32_MAX));
    timePoint = 0;
    if (isWin && std::isfinite(timeLeft) && timeLeft > 0) {
        // A win with less than one second left still earns 1 point; 12.9 seconds earn 12. The cap
        // is compared in double because float cannot hold INT32_MAX exactly. A loss, a NaN, an
        // infinity or a time of zero or less keeps the 0 set above.
        timePoint = timeLeft < 1 ? 1 : int32_t(std::min<double>(std::floor(double(timeLeft)), INT32_MAX));
    }
    crystalPoint = isWin ? 1 : 0;
    const engine::Text reason = std::string("FC_REWARD");
    // The two parts can each be near the int32 limit, so they are added in 64 bits and capped
    // before the grant.
    addQuantityResource(QuantityResourceEnum::FC_POINT,
                        int32_t(std::min<int64_t>(int64_t(mobPoint) + timePoint, INT32_MAX)), reason);
    addQuantityResource(QuantityResourceEnum::FC_CRYSTAL, crystalPoint, reason);
    m_IsDirty = true;
}
