/*
 * Binds one day number to the shared login track: look-up, order check and recording all go
 * through DayGiftTrack::Login, and the profile is fetched anew for each check or pick.
 */
#include "profile/shop/DayGiftLoginAgent.h"

#include "profile/Inventory.h"
#include "profile/services/DownloadDayGiftData.h"
#include "profile/shop/DayGiftTrack.h"

std::shared_ptr<DownloadDayGiftData> DayGiftLoginAgent::DayGiftData() {
    if (!m_Data) m_Data = DayGiftTrack::Login.FindRow(m_Day);
    return m_Data;
}

DayGiftLoginStatus DayGiftLoginAgent::CheckPickStatus() {
    Inventory* inv = Inventory::mainInstance();
    if (!DayGiftData() || !inv) return DayGiftLoginStatus::NotFound;
    return DayGiftLoginStatus(DayGiftTrack::Login.CheckOrder(*inv, m_Day));
}

void DayGiftLoginAgent::PickGiftOk() {
    if (Inventory* inv = Inventory::mainInstance()) DayGiftTrack::Login.Pick(*inv, m_Day);
}

bool DayGiftLoginAgent::IsCurrentDatePick() {
    const DayGiftLoginStatus status = CheckPickStatus();
    if (status == DayGiftLoginStatus::Ok) return true;
    Inventory* inv = Inventory::mainInstance();
    // AlreadyPick covers each day up to the taken count, so with a count of 5 day 5 answers true
    // and day 3 false.
    return status == DayGiftLoginStatus::AlreadyPick && inv && m_Day == inv->gotDayLoginGiftCount;
}
