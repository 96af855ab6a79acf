// The month and member cards: 30 days from the server's date, or from the
// current end while a card still runs.
#include "engine/core/app/Log.h"
#include "profile/Inventory.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/ConnectionManager.h"

namespace {

// The reference day of a card: the server's date once its data arrived.
engine::DateTime CardReferenceDay() {
    ConnectionManager* connection = ConnectionManager::Instance();
    if (connection && connection->loadServerDataOk) return connection->ServerDate;
    engine::Log::Error("Should not enter here");
    return engine::DateTime::Today();
}

}  // namespace

void OfflineManager::BuyMonthCardOk() {
    Inventory* profile = inv();
    if (!profile) return;
    const engine::DateTime day = CardReferenceDay();
    if (!profile->IsMonthCardAvailable(day)) {
        profile->monthCardAvailableDate = day.AddDays(30);
        profile->monthCardLastGainGiftDate = day.AddDays(-1);
    } else {
        profile->monthCardAvailableDate = profile->monthCardAvailableDate.AddDays(30);
    }
    profile->MonthCardStatusChanged();
    profile->IsDirty(true);
}

void OfflineManager::BuyMemberCardOk() {
    Inventory* profile = inv();
    if (!profile) return;
    const engine::DateTime day = CardReferenceDay();
    if (!profile->IsMemberCardAvailable(day)) {
        profile->memberCardAvailableDate = day.AddDays(30);
        profile->memberCardLastGainGiftDate = day.AddDays(-1);
    } else {
        profile->memberCardAvailableDate = profile->memberCardAvailableDate.AddDays(30);
    }
    profile->MemberCardStatusChanged();
    profile->IsDirty(true);
}

