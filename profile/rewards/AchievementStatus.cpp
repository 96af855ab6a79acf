/*
 * Registers AchievementStatus with the reflection system and gives each of its four values a text
 * name.
 */
#include "profile/rewards/AchievementStatus.h"

BD_REGISTER_TYPE(AchievementStatus)

void Reflect(engine::EnumBuilder<AchievementStatus>& e) {
    using S = AchievementStatus;
    e.Value("NotFound", S::NotFound)
        .Value("Completed", S::Completed)
        .Value("NotCompleted", S::NotCompleted)
        .Value("Rewarded", S::Rewarded);
}
