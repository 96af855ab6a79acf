/*
 * Applies the same pick rules to the login track and the VIP tracks; member pointers in each track
 * select the profile fields it reads and writes. CheckOrder tells whether a day is the next one
 * due, and Pick stores the count and date that the following CheckOrder reads. Once the count
 * reaches the track's number of rows, the restart function sets it back to 0 on a later server
 * date.
 */
#include "profile/shop/DayGiftTrack.h"

#include <string>

#include "profile/Inventory.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/DownloadDayGiftData.h"
#include "profile/shop/DayGiftLoginStatus.h"
#include "profile/shop/ItemmallAgent.h"

namespace {

const DayGiftTrack kVip[4] = {
    {"Vip1", &Inventory::gotVip1LoginGiftCount, &Inventory::lastGotVip1LoginGiftDate, 1},
    {"Vip2", &Inventory::gotVip2LoginGiftCount, &Inventory::lastGotVip2LoginGiftDate, 2},
    {"Vip3", &Inventory::gotVip3LoginGiftCount, &Inventory::lastGotVip3LoginGiftDate, 3},
    {"Vip4", &Inventory::gotVip4LoginGiftCount, &Inventory::lastGotVip4LoginGiftDate, 4},
};

}  // namespace

const DayGiftTrack DayGiftTrack::Login = {"DayLogin", &Inventory::gotDayLoginGiftCount,
                                          &Inventory::lastGotDayLoginGiftDate, 0};

// The level indexes the table directly and must be 1 to 4; level 4 reads entry 3.
const DayGiftTrack& DayGiftTrack::Vip(int32_t level) { return kVip[level - 1]; }

engine::DateTime DayGiftServerDate() {
    ConnectionManager* connection = ConnectionManager::Registered();
    // No date lies before MinValue, so without a manager CheckOrder answers TimeNotReach for the
    // day that is due.
    return connection ? connection->ServerDate : engine::DateTime::MinValue();
}

std::shared_ptr<DownloadDayGiftData> DayGiftTrack::FindRow(int32_t day) const {
    ConnectionManager* connection = ConnectionManager::Registered();
    if (!connection || !connection->DownloadDayGiftDataList) return nullptr;
    for (const auto& row : *connection->DownloadDayGiftDataList)
        if (row && row->Type == std::string(type) && row->Day == day) return row;
    return nullptr;
}

int32_t DayGiftTrack::CheckOrder(Inventory& inv, int32_t day) const {
    using S = DayGiftLoginStatus;
    const int32_t taken = inv.*takenCount;
    // With 3 taken, day 3 is AlreadyPick, day 5 is PreviousNotPick, and only day 4 goes on to the
    // date check.
    if (taken >= day) return int32_t(S::AlreadyPick);
    // day > taken here, so day - 1 cannot overflow.
    if (taken < day - 1) return int32_t(S::PreviousNotPick);
    if ((inv.*lastPick).Date() >= DayGiftServerDate()) return int32_t(S::TimeNotReach);
    return int32_t(S::Ok);
}

bool DayGiftTrack::HasVip(Inventory& inv) const {
    if (inv.vipLevel() < vipLevel) return false;
    ItemmallAgent product(engine::Text("vip" + std::to_string(vipLevel)), engine::Text(std::string()));
    if (product.PurchasedCount() == 0) return false;
    return inv.IsVipValid(vipLevel);
}

void DayGiftTrack::Pick(Inventory& inv, int32_t day) const {
    // Nothing is checked here, so CheckOrder must have answered Ok first; picking day 6 with 2
    // taken would mark days 3 to 5 as taken too.
    inv.*lastPick = DayGiftServerDate();
    inv.*takenCount = day;
    inv.IsDirty(true);
}

int32_t DayGiftTrack::RowCount() const {
    ConnectionManager* connection = ConnectionManager::Registered();
    if (!connection || !connection->DownloadDayGiftDataList) return 0;
    int32_t count = 0;
    for (const auto& row : *connection->DownloadDayGiftDataList)
        if (row && row->Type == std::string(type)) ++count;
    return count;
}

void RestartFinishedDayGiftTracks() {
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    const engine::DateTime serverDate = DayGiftServerDate();
    for (const DayGiftTrack* track : {&DayGiftTrack::Login, &kVip[0], &kVip[1], &kVip[2], &kVip[3]}) {
        const int32_t rows = track->RowCount();
        // Any count reaches 0 rows, so the first test keeps a missing list from resetting the
        // tracks. The last pick date stays; being before the server date, it lets day 1 pass
        // CheckOrder at once.
        if (rows > 0 && inv->*track->takenCount >= rows && (inv->*track->lastPick).Date() < serverDate) {
            inv->*track->takenCount = 0;
            inv->IsDirty(true);
        }
    }
}
