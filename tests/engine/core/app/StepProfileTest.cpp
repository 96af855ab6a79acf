// The step profile counts exclusive time: a nested section stops its
// outer section's clock, and nothing is counted while it is off.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/app/Application.h"
#include "engine/core/app/StepProfile.h"

namespace {

using engine::StepProfile;

void Busy(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
    }
}

TEST(StepProfileTest, NestedSectionsCountExclusiveTimeAndOffCountsNothing) {
    auto app = std::make_unique<engine::Application>();
    {
        StepProfile::Scope off(StepProfile::Actions);
        Busy(0.005);
    }
    EXPECT_EQ(StepProfile::Seconds(StepProfile::Actions), 0.0);

    StepProfile::SetEnabled(true);
    // The bounds come from clock reads around the sections rather than from
    // the busy times, so a thread descheduled on a loaded machine cannot
    // make the check fail: the outer section's own time lies inside
    // [t0, t3] minus the inner section, which lies inside [t1, t2].
    using Clock = std::chrono::steady_clock;
    const Clock::time_point t0 = Clock::now();
    Clock::time_point t1, t2;
    {
        StepProfile::Scope outer(StepProfile::Actions);
        Busy(0.005);
        t1 = Clock::now();
        {
            StepProfile::Scope inner(StepProfile::Physics);
            Busy(0.040);
        }
        t2 = Clock::now();
        Busy(0.005);
    }
    const Clock::time_point t3 = Clock::now();
    const double actions = StepProfile::Seconds(StepProfile::Actions);
    const double physics = StepProfile::Seconds(StepProfile::Physics);
    const double all = std::chrono::duration<double>(t3 - t0).count();
    const double innerSpan = std::chrono::duration<double>(t2 - t1).count();
    EXPECT_GE(physics, 0.040);
    EXPECT_LE(physics, innerSpan);
    EXPECT_GE(actions, 0.010);
    EXPECT_LE(actions + physics, all);  // the inner 40 ms are not counted in the outer section too
    EXPECT_EQ(StepProfile::Seconds(StepProfile::AI), 0.0);
    StepProfile::Reset();
    EXPECT_EQ(StepProfile::Seconds(StepProfile::Physics), 0.0);
    app.reset();
    EXPECT_FALSE(StepProfile::enabled());  // a new world starts switched off
}

}  // namespace
