/*
 * Runs the login track's steps for a VIP track chosen at compile time, with the VIP check placed
 * between the row look-up and the order check.
 */
#include "profile/shop/DayGiftVipAgent.h"

#include "profile/Inventory.h"
#include "profile/services/DownloadDayGiftData.h"
#include "profile/shop/DayGiftTrack.h"

template <int32_t Level>
std::shared_ptr<DownloadDayGiftData> DayGiftVipTrackAgent<Level>::DayGiftData() {
    if (!m_Data) m_Data = DayGiftTrack::Vip(Level).FindRow(m_Day);
    return m_Data;
}

template <int32_t Level>
DayGiftVipStatus DayGiftVipTrackAgent<Level>::CheckPickStatus() {
    Inventory* inv = Inventory::mainInstance();
    if (!DayGiftData() || !inv) return DayGiftVipStatus::NotFound;
    const DayGiftTrack& track = DayGiftTrack::Vip(Level);
    // The ReqVipLevel values are consecutive, so level 3 gives 5 + 3 - 1 = 7, ReqVipLevel3.
    if (!track.HasVip(*inv)) return DayGiftVipStatus(int32_t(DayGiftVipStatus::ReqVipLevel1) + Level - 1);
    // The cast relies on both status enums giving their shared answers the same numbers.
    return DayGiftVipStatus(track.CheckOrder(*inv, m_Day));
}

template <int32_t Level>
void DayGiftVipTrackAgent<Level>::PickGiftOk() {
    if (Inventory* inv = Inventory::mainInstance()) DayGiftTrack::Vip(Level).Pick(*inv, m_Day);
}

template class DayGiftVipTrackAgent<1>;
template class DayGiftVipTrackAgent<2>;
template class DayGiftVipTrackAgent<3>;
template class DayGiftVipTrackAgent<4>;
