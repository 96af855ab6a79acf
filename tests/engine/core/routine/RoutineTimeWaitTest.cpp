// Time waits sit in a heap per clock instead of the frame queue. These
// cases check that this changes nothing a game sees: a routine whose time
// comes resumes at the place its wait was filed among the frame-queue
// routines, and stopped or replaced waiters never resume.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/routine/Routine.h"
#include "engine/core/time/Time.h"
#include "tests/engine/core/EngineTestSupport.h"

using namespace enginetest;
using engine::Routine;
using engine::RoutineHandle;
using engine::Time;
using Strings = std::vector<std::string>;

namespace {

class RoutineTimeWaitTest : public EngineTest {
protected:
    Recorder* host = nullptr;
    void SetUp() override {
        RecordOnly() = {"none"};
        host = MakeRecorded("Host");
        Step();
    }
};

int g_Start = 0;  // frame count when the case began
std::string Frame() { return std::to_string(Time::frameCount() - g_Start); }

enum class Clock { Game, Real };

Routine WaitThenLog(Clock clock, float seconds, Strings* log, std::string name) {
    if (clock == Clock::Game)
        co_yield engine::WaitForSeconds{seconds};
    else
        co_yield engine::WaitForSecondsRealtime{seconds};
    log->push_back(name + "@" + Frame());
}

Routine EveryFrame(Strings* log, std::string name) {
    for (;;) {
        co_yield nullptr;
        log->push_back(name + "@" + Frame());
    }
}

Routine UntilFrame(int frame, Strings* log, std::string name) {
    co_yield engine::WaitUntil{[frame] { return Time::frameCount() >= frame; }};
    log->push_back(name + "@" + Frame());
}

TEST_F(RoutineTimeWaitTest, DueTimeWaitsResumeInTheirFilingOrderAmongFrameWaits) {
    for (const Clock clock : {Clock::Game, Clock::Real}) {
        SCOPED_TRACE(clock == Clock::Game ? "game time" : "real time");
        Strings log;
        g_Start = Time::frameCount();
        // Filed in this order: a long wait, a frame loop, a condition, two
        // shorter waits, due in the same frame as each other.
        RoutineHandle a = host->StartRoutine(WaitThenLog(clock, 0.06f, &log, "A"));
        RoutineHandle b = host->StartRoutine(EveryFrame(&log, "B"));
        host->StartRoutine(UntilFrame(g_Start + 2, &log, "U"));
        host->StartRoutine(WaitThenLog(clock, 0.04f, &log, "D"));
        host->StartRoutine(WaitThenLog(clock, 0.03f, &log, "C"));
        Steps(4);
        EXPECT_EQ(log, (Strings{"B@1",                       //
                                "U@2", "D@2", "C@2", "B@2",  // filed before B's wait of frame 1
                                "A@3", "B@3",                // A was filed first of all
                                "B@4"}));
        EXPECT_FALSE(a.IsRunning());
        host->StopRoutine(b);
    }
}

TEST_F(RoutineTimeWaitTest, StoppedTimeWaitersNeverResumeAndTheirSlotsServeNewWaits) {
    Strings log;
    g_Start = Time::frameCount();
    // Enough stopped waiters to make the heaps drop their entries.
    std::vector<RoutineHandle> stopped;
    for (int i = 0; i < 300; ++i)
        stopped.push_back(host->StartRoutine(WaitThenLog(i % 2 ? Clock::Game : Clock::Real, 0.02f * (1 + i % 3),
                                                         &log, "stopped")));
    for (RoutineHandle h : stopped) host->StopRoutine(h);
    // New waiters take the freed slots, with later wakes than the old entries.
    RoutineHandle late = host->StartRoutine(WaitThenLog(Clock::Game, 0.1f, &log, "late"));
    RoutineHandle real = host->StartRoutine(WaitThenLog(Clock::Real, 0.08f, &log, "real"));
    EXPECT_NE(late.Index(), 0u);
    Steps(6);
    EXPECT_EQ(log, (Strings{"real@4", "late@5"}));
    EXPECT_FALSE(late.IsRunning());
    EXPECT_FALSE(real.IsRunning());
}

TEST_F(RoutineTimeWaitTest, AWaitStopsWithItsHostWhileTheHeapHoldsIt) {
    Strings log;
    g_Start = Time::frameCount();
    RoutineHandle h = host->StartRoutine(WaitThenLog(Clock::Game, 0.04f, &log, "A"));
    host->gameObject()->SetActive(false);
    host->gameObject()->SetActive(true);
    RoutineHandle again = host->StartRoutine(WaitThenLog(Clock::Game, 0.08f, &log, "B"));
    Steps(5);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(log, (Strings{"B@4"}));
    EXPECT_FALSE(again.IsRunning());
}

}  // namespace
