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
    {
        StepProfile::Scope outer(StepProfile::Actions);
        Busy(0.005);
        {
            StepProfile::Scope inner(StepProfile::Physics);
            Busy(0.040);
        }
        Busy(0.005);
    }
    const double actions = StepProfile::Seconds(StepProfile::Actions);
    const double physics = StepProfile::Seconds(StepProfile::Physics);
    EXPECT_GE(physics, 0.040);
    EXPECT_GE(actions, 0.010);
    EXPECT_LT(actions, 0.035);  // the inner 40 ms are not counted in the outer section too
    EXPECT_EQ(StepProfile::Seconds(StepProfile::AI), 0.0);
    StepProfile::Reset();
    EXPECT_EQ(StepProfile::Seconds(StepProfile::Physics), 0.0);
    app.reset();
    EXPECT_FALSE(StepProfile::enabled());  // a new world starts switched off
}

}  // namespace
