#pragma once
// DayGiftLoginAgent — answers whether the daily login gift of one day can
// be taken now and records a pick. The grant itself is
// OfflineManager::PickDayGiftLogin's.
//
// The server row of the day is cached once found; a miss is searched for
// again at the next use (the list may arrive later).

#include <cstdint>
#include <memory>

#include "profile/shop/DayGiftLoginStatus.h"

class DownloadDayGiftData;

class DayGiftLoginAgent {
public:
    explicit DayGiftLoginAgent(int32_t day) : m_Day(day) {}

    int32_t Day() const { return m_Day; }
    // The server row of the login track for this day, or null.
    std::shared_ptr<DownloadDayGiftData> DayGiftData();
    // NotFound, AlreadyPick, PreviousNotPick, TimeNotReach or Ok, in that order.
    DayGiftLoginStatus CheckPickStatus();
    bool CanPickGift() { return CheckPickStatus() == DayGiftLoginStatus::Ok; }
    // The pick date becomes the server date, the taken count this day.
    void PickGiftOk();
    // Ok, or AlreadyPick for the day taken last.
    bool IsCurrentDatePick();

private:
    int32_t m_Day = 0;                            // the day number within the track, from 1
    std::shared_ptr<DownloadDayGiftData> m_Data;  // the server row, once found
};
