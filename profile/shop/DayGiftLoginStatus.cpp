/*
 * Registers the login gift's status enum with the reflection system and pairs each value with its
 * text name.
 */
#include "profile/shop/DayGiftLoginStatus.h"

BD_REGISTER_TYPE(DayGiftLoginStatus)

void Reflect(engine::EnumBuilder<DayGiftLoginStatus>& e) {
    using S = DayGiftLoginStatus;
    e.Value("Ok", S::Ok)
        .Value("NotFound", S::NotFound)
        .Value("PreviousNotPick", S::PreviousNotPick)
        .Value("TimeNotReach", S::TimeNotReach)
        .Value("AlreadyPick", S::AlreadyPick);
}
