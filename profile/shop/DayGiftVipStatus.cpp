/*
 * Registers the VIP gift status enum with the reflection system and names its values, the shared
 * answers first and then one ReqVipLevel name per track.
 */
#include "profile/shop/DayGiftVipStatus.h"

BD_REGISTER_TYPE(DayGiftVipStatus)

void Reflect(engine::EnumBuilder<DayGiftVipStatus>& e) {
    using S = DayGiftVipStatus;
    e.Value("Ok", S::Ok)
        .Value("NotFound", S::NotFound)
        .Value("PreviousNotPick", S::PreviousNotPick)
        .Value("TimeNotReach", S::TimeNotReach)
        .Value("AlreadyPick", S::AlreadyPick)
        .Value("ReqVipLevel1", S::ReqVipLevel1)
        .Value("ReqVipLevel2", S::ReqVipLevel2)
        .Value("ReqVipLevel3", S::ReqVipLevel3)
        .Value("ReqVipLevel4", S::ReqVipLevel4);
}
