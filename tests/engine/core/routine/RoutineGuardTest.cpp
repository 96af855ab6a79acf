// User code the scheduler calls between steps (a wait object's isDone(), a
// WaitUntil condition) may throw. The scheduler logs it with the host's
// path and ends only that routine; nothing escapes StartRoutine or the
// frame, and the routines queued behind it still run.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/app/Log.h"
#include "engine/core/routine/AsyncOperation.h"
#include "engine/core/routine/Routine.h"
#include "tests/engine/core/EngineTestSupport.h"

using namespace enginetest;
using engine::Routine;
using engine::RoutineHandle;

namespace {

// Answers "not done" until its poll number `throwAt` (1-based), which
// throws; after that it reports done, so a routine that wrongly went on
// would resume.
struct Poller {
    int throwAt = 1;  // poll that throws
    int polls = 0;    // polls so far
    bool Poll() {
        if (++polls == throwAt) throw std::runtime_error("wait broke");
        return polls > throwAt;
    }
};

class ThrowingOperation : public engine::AsyncOperation {
public:
    explicit ThrowingOperation(std::shared_ptr<Poller> p) : m_Poller(std::move(p)) {}
    bool isDone() const override { return m_Poller->Poll(); }

private:
    std::shared_ptr<Poller> m_Poller;  // shared with the test
};

enum class WaitKind { Operation, Condition };

// Waits one frame first when `frameFirst`, then on the throwing wait; counts
// the steps after it (there must be none).
Routine WaitOn(WaitKind kind, std::shared_ptr<Poller> p, bool frameFirst, int* after) {
    if (frameFirst) co_yield nullptr;
    if (kind == WaitKind::Operation)
        co_yield std::make_shared<ThrowingOperation>(p);
    else
        co_yield engine::WaitUntil{[p] { return p->Poll(); }};
    ++*after;
}

Routine Counting(int* steps) {
    for (;;) {
        ++*steps;
        co_yield nullptr;
    }
}

struct GuardCase {
    const char* name;
    WaitKind kind;
    bool frameFirst;  // the wait is yielded in a frame step, not inside StartRoutine
    int throwAt;      // poll that throws
};

class ThrowingWaits : public EngineTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(ThrowingWaits, EndOnlyTheirRoutineAndAreLoggedWithTheHostPath) {
    const GuardCase& tc = GetParam();
    RecordOnly() = {"none"};
    Recorder* host = MakeRecorded("Host");
    Recorder* other = MakeRecorded("Other");
    Step();
    engine::LogCapture log;
    auto poller = std::make_shared<Poller>();
    poller->throwAt = tc.throwAt;
    int after = 0, bystander = 0;
    RoutineHandle h;
    EXPECT_NO_THROW(h = host->StartRoutine(WaitOn(tc.kind, poller, tc.frameFirst, &after)));
    // Filed behind the failing routine, on another host.
    other->StartRoutine(Counting(&bystander));
    for (int frame = 1; frame <= 4; ++frame) {
        EXPECT_NO_THROW(Step()) << "frame " << frame;
        EXPECT_EQ(bystander, 1 + frame) << "the routine behind it still runs, frame " << frame;
    }
    EXPECT_GE(poller->polls, tc.throwAt) << "the throwing poll was reached";
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(after, 0) << "the body never goes on past a wait that threw";
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "wait broke"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "/Host"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ThrowingWaits,
                         ::testing::Values(GuardCase{"OperationWhenYieldedInStart", WaitKind::Operation, false, 1},
                                           GuardCase{"OperationWhenYieldedInAFrame", WaitKind::Operation, true, 1},
                                           GuardCase{"OperationOnALaterPoll", WaitKind::Operation, false, 3},
                                           GuardCase{"ConditionWhenYieldedInStart", WaitKind::Condition, false, 1},
                                           GuardCase{"ConditionWhenYieldedInAFrame", WaitKind::Condition, true, 1},
                                           GuardCase{"ConditionOnALaterPoll", WaitKind::Condition, false, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
