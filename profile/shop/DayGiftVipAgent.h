#pragma once
// DayGiftVipAgent — the agents of the four VIP day-gift tracks. A VIP
// track's gift needs the track's VIP level besides the login rules: a
// player without it gets the track's ReqVipLevel status before any check
// but NotFound. The grant itself is OfflineManager::PickDayGiftVip1..4's.
//
// The base answers Ok and records nothing; DayGiftVip1Agent..DayGiftVip4Agent
// are the tracks, alike but for their level and their profile fields. Each
// caches its server row once found (a miss is searched for again).

#include <cstdint>
#include <memory>

#include "profile/shop/DayGiftVipStatus.h"

class DownloadDayGiftData;

class DayGiftVipAgent {
public:
    explicit DayGiftVipAgent(int32_t day) : m_Day(day) {}
    virtual ~DayGiftVipAgent() = default;

    int32_t Day() const { return m_Day; }
    virtual std::shared_ptr<DownloadDayGiftData> DayGiftData() = 0;
    virtual DayGiftVipStatus CheckPickStatus() { return DayGiftVipStatus::Ok; }
    virtual bool CanPickGift() { return CheckPickStatus() == DayGiftVipStatus::Ok; }
    virtual void PickGiftOk() {}

protected:
    int32_t m_Day = 0;  // the day number within the track, from 1
};

// One VIP track of level Level (1..4).
template <int32_t Level>
class DayGiftVipTrackAgent : public DayGiftVipAgent {
    static_assert(Level >= 1 && Level <= 4);

public:
    using DayGiftVipAgent::DayGiftVipAgent;

    std::shared_ptr<DownloadDayGiftData> DayGiftData() override;
    // NotFound, ReqVipLevel<Level>, AlreadyPick, PreviousNotPick, TimeNotReach or Ok, in that order.
    DayGiftVipStatus CheckPickStatus() override;
    bool CanPickGift() override { return CheckPickStatus() == DayGiftVipStatus::Ok; }
    void PickGiftOk() override;

private:
    std::shared_ptr<DownloadDayGiftData> m_Data;  // the server row, once found
};

extern template class DayGiftVipTrackAgent<1>;
extern template class DayGiftVipTrackAgent<2>;
extern template class DayGiftVipTrackAgent<3>;
extern template class DayGiftVipTrackAgent<4>;

class DayGiftVip1Agent final : public DayGiftVipTrackAgent<1> {
public:
    using DayGiftVipTrackAgent::DayGiftVipTrackAgent;
};
class DayGiftVip2Agent final : public DayGiftVipTrackAgent<2> {
public:
    using DayGiftVipTrackAgent::DayGiftVipTrackAgent;
};
class DayGiftVip3Agent final : public DayGiftVipTrackAgent<3> {
public:
    using DayGiftVipTrackAgent::DayGiftVipTrackAgent;
};
class DayGiftVip4Agent final : public DayGiftVipTrackAgent<4> {
public:
    using DayGiftVipTrackAgent::DayGiftVipTrackAgent;
};
