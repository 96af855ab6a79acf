// Rank promotion, achievement progress and the daily choice, the card
// checks, the advert counters and the composition previews.
#include <algorithm>

#include "engine/core/app/Log.h"
#include "engine/core/random/Random.h"
#include "engine/core/time/DateTime.h"
#include "engine/core/time/TimeSpan.h"
#include "profile/Inventory.h"
#include "profile/defs/CompoundInfoRes.h"
#include "profile/offline/OfflineResourceLoader.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/InvItemData.h"
#include "profile/records/SupporterAttrib.h"
#include "profile/rewards/AchievementQuest.h"
#include "profile/rewards/AchievementQuestData.h"

// ---- rank -------------------------------------------------------------------------

// A rank at or past the table's last entry can rise no further (-2): the
// table is read only below its length.
int32_t Inventory::canLevelUpRank() const {
    // The entry at the present rank is the fame needed to leave it. The result is 1 when promotion
    // is possible, -1 when fame is short and -2 when the table offers no further rank.
    const std::vector<int32_t>& table = *fameTable;
    if (rank < 0 || static_cast<size_t>(rank) >= table.size()) return -2;
    // Tested before the last-entry rule: with ten entries and rank 9, too little fame gives -1 and
    // enough gives -2. Both are negative, which is what levelUpRank tests for.
    if (fame < table[static_cast<size_t>(rank)]) return -1;
    if (static_cast<size_t>(rank) + 1 >= table.size()) return -2;
    return 1;
}

// Marks the profile dirty: a promotion no caller saved was lost at restart.
bool Inventory::levelUpRank() {
    // This check also proves that the rank is a valid index for the price below.
    if (canLevelUpRank() < 0) return false;
    // The price is read with the old rank, so it must be paid before the rank goes up. Fame beyond
    // the price is kept: 500 held against a price of 300 leaves 200.
    fame -= (*fameTable)[static_cast<size_t>(rank)];
    ++rank;
    m_IsDirty = true;
    return true;
}

// ---- achievements -------------------------------------------------------------------

std::shared_ptr<AchievementQuest> Inventory::getAchievementQuest(int32_t id) {
    // Finds the quest by binary search, so achievementQuestArray must stay sorted by id. A missing
    // quest is created, which means a lookup can grow the array and does not return null.
    const auto it = std::lower_bound(achievementQuestArray.begin(), achievementQuestArray.end(), id,
                                     [](const std::shared_ptr<AchievementQuest>& q, int32_t key) {
                                         return q && q->_id < key;
                                     });
    if (it != achievementQuestArray.end() && *it && (*it)->_id == id) return *it;
    auto quest = std::make_shared<AchievementQuest>(id);
    // Inserting at the search position keeps the order: with ids 1, 3 and 7, a new 5 goes in
    // before the 7.
    achievementQuestArray.insert(it, quest);
    return quest;
}

// Looks at the list as last drawn and does not renew it, so UpdateDailyAchievement has to run
// first when the reset time has passed.
bool Inventory::isCurrentDailyAchievementQuest(int32_t id) const {
    return std::find(dailyAchievementIdArray.begin(), dailyAchievementIdArray.end(), id) !=
           dailyAchievementIdArray.end();
}

// Once the reset time has passed, draws a new set of daily quests and clears the progress of all
// daily rows. Before that it returns without touching anything, so it may be called often.
void Inventory::UpdateDailyAchievement() {
    const engine::DateTime now = engine::DateTime::Now();
    if (!(now > dailyAchievementResetTime)) return;
    dailyAchievementIdArray.clear();
    // The next reset is set before the table is read, so a day with an unreadable table keeps an
    // empty list until then.
    dailyAchievementResetTime = engine::DateTime::Today().AddDays(1).AddHours(5);

    // The daily groups with a pool of their own, in drawing order.
    static constexpr int32_t kOwnPools[] = {1, 2, 4, 7, 8, 9};
    constexpr size_t kDailyCount = 8;
    // Runs parallel to kOwnPools: group 7 is the fourth entry there and fills pools[3].
    std::vector<std::vector<int32_t>> pools(std::size(kOwnPools));
    std::vector<int32_t> common;
    // A table that cannot be read counts as empty.
    const OfflineList<AchievementQuestData> table = OfflineResourceLoader::GetAchievementQuestDataList();
    if (table) {
        for (const auto& row : *table) {
            // Rows without a positive group take no part in the daily draw and keep their
            // progress.
            if (!row || row->GroupId <= 0) continue;
            // Each daily row is reset, not just the drawn ones, so whichever quest comes up starts
            // from zero with its reward unclaimed.
            const auto quest = getAchievementQuest(row->Id);
            quest->_counter = 0;
            quest->_gotReward = false;
            const auto own = std::find(std::begin(kOwnPools), std::end(kOwnPools), row->GroupId);
            if (own != std::end(kOwnPools)) {
                pools[static_cast<size_t>(own - std::begin(kOwnPools))].push_back(row->Id);
            } else if (row->GroupId != 10 && row->Type != engine::Text("UnitRareUp")) {
                // Group 10 and the UnitRareUp rows that have no pool of their own stay out of the
                // draw, although their progress was reset above.
                common.push_back(row->Id);
            }
        }
    }
    // An empty pool is skipped and the common pool may run out: the day then
    // has fewer than eight, rather than a draw from nothing.
    for (const auto& pool : pools) {
        if (pool.empty()) continue;
        dailyAchievementIdArray.push_back(pool[static_cast<size_t>(engine::Random::Range(0, int(pool.size())))]);
    }
    // Fills the day up to eight. With all six own pools filled, two come from here; each empty
    // pool leaves one more place to fill.
    while (dailyAchievementIdArray.size() < kDailyCount && !common.empty()) {
        const size_t pick = static_cast<size_t>(engine::Random::Range(0, int(common.size())));
        dailyAchievementIdArray.push_back(common[pick]);
        // Removing the drawn entry keeps it from being drawn again for the same day.
        common.erase(common.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    m_IsDirty = true;
}

// ---- cards --------------------------------------------------------------------------

namespace {

// Days left on a card, less one when the gift of curDate is already taken: 10 days become 9. The
// comparison is exact, so curDate must be in the same form as the stored gift date.
int32_t ValidDays(engine::DateTime available, engine::DateTime lastGift, engine::DateTime curDate) {
    if (!(available > curDate)) return 0;
    int32_t days = (available - curDate).Days();
    if (lastGift == curDate) --days;
    // When Days() gives 0 and the gift is taken, the count would be -1; it is held at 0.
    return std::max(days, 0);
}

}  // namespace

// A card whose end date equals curDate has already run out.
bool Inventory::IsMonthCardAvailable(engine::DateTime curDate) const { return monthCardAvailableDate > curDate; }

// The date must be strictly later than the last gift, so a second pick on the same date is
// refused.
bool Inventory::IsMonthCardCanPick(engine::DateTime curDate) const {
    return IsMonthCardAvailable(curDate) && curDate > monthCardLastGainGiftDate;
}

// Zero does not prove that the card has run out: one day left with that date's gift already taken
// also gives 0.
int32_t Inventory::GetMonthCardValidDay(engine::DateTime curDate) const {
    return ValidDays(monthCardAvailableDate, monthCardLastGainGiftDate, curDate);
}

bool Inventory::IsMemberCardAvailable(engine::DateTime curDate) const { return memberCardAvailableDate > curDate; }

// The same rule as for the month card, kept on the member card's own dates, so a gift from one
// does not use up the other.
bool Inventory::IsMemberCardCanPick(engine::DateTime curDate) const {
    return IsMemberCardAvailable(curDate) && curDate > memberCardLastGainGiftDate;
}

int32_t Inventory::GetMemberCardValidDay(engine::DateTime curDate) const {
    return ValidDays(memberCardAvailableDate, memberCardLastGainGiftDate, curDate);
}

// No end date is involved: buying is possible again as soon as curDate is later than the last
// gift.
bool Inventory::IsMemberCard2CanBuy(engine::DateTime curDate) const { return curDate > memberCard2LastGainGiftDate; }

bool Inventory::IsMemberCard3CanBuy(engine::DateTime curDate) const { return curDate > memberCard3LastGainGiftDate; }

// ---- counters and previews ------------------------------------------------------------

void Inventory::addAdMobGiftCounter() {
    // Stops at the maximum because overflowing a signed integer is undefined in C++.
    if (adMobGiftCounter < INT32_MAX) ++adMobGiftCounter;
    m_IsDirty = true;
}

void Inventory::addAdMobGiftGetCount() {
    if (adMobGiftGetCount < INT32_MAX) ++adMobGiftGetCount;
    m_IsDirty = true;
}

// Builds the preview on first request and hands out the same shared record afterwards, so a change
// made by one caller is seen by the others. Previews are kept apart from the owned items and do
// not mark the profile dirty.
std::shared_ptr<InvItemData> Inventory::getCompoundItem(int32_t itemId) {
    const auto it = compoundItemDataArray.find(itemId);
    if (it != compoundItemDataArray.end()) return it->second;
    const ItemCompoundInfoRes* table = itemCompoundInfoRes.Get();
    // A null result is stored as well, so later calls for that id return it without asking the
    // table again.
    return compoundItemDataArray[itemId] = table ? table->getCompoundItem(itemId) : nullptr;
}

// Works as getCompoundItem does, with a cache of its own; the character is not added to the owned
// ones.
std::shared_ptr<CharAttrib> Inventory::getCompoundChar(int32_t itemId) {
    const auto it = compoundCharAttribArray.find(itemId);
    if (it != compoundCharAttribArray.end()) return it->second;
    const ItemCompoundInfoRes* table = itemCompoundInfoRes.Get();
    return compoundCharAttribArray[itemId] = table ? table->getCompoundChar(itemId) : nullptr;
}

// The same find-or-build for supporters, again remembering a null result.
std::shared_ptr<SupporterAttrib> Inventory::getCompoundSupporter(int32_t itemId) {
    const auto it = compoundSupporterAttribArray.find(itemId);
    if (it != compoundSupporterAttribArray.end()) return it->second;
    const ItemCompoundInfoRes* table = itemCompoundInfoRes.Get();
    return compoundSupporterAttribArray[itemId] = table ? table->getCompoundSupporter(itemId) : nullptr;
}
