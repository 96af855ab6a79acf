/*
 * Checks how the engine treats what a routine yields: a wait object derived from AsyncOperation
 * suspends it until isDone() turns true, a plain value costs one frame and a warning, and a wait
 * read from another routine keeps its meaning. The routines leave traces in ints owned by the
 * test, such as a resumption frame or a step count. StartRoutine runs a body at once up to its
 * first real suspension, and each Step() is one more frame in which a wait can end.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

#include "tests/engine/core/EngineTestSupport.h"
#include "engine/core/routine/AsyncOperation.h"
#include "engine/core/app/Log.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/time/Time.h"

using namespace enginetest;
using engine::Routine;
using engine::Time;

namespace {

// A game's own wait object: suspended while a flag it watches holds. It
// overrides nothing but isDone().
class WhileLoading : public engine::AsyncOperation {
public:
    explicit WhileLoading(const bool* loading) : m_Loading(loading) {}
    bool isDone() const override {
        ++polls;
        return !*m_Loading;
    }
    mutable int polls = 0;  // isDone() calls so far

private:
    const bool* m_Loading;  // the state waited on
};

class RoutineWaitObjectTest : public EngineTest {
protected:
    Recorder* host = nullptr;
    void SetUp() override {
        RecordOnly() = {"none"};
        host = MakeRecorded("Host");
        Step();
    }
};

Routine WaitWhileLoading(std::shared_ptr<WhileLoading> wait, int* resumedFrame) {
    co_yield wait;
    *resumedFrame = Time::frameCount();
}

// The inner routine writes the resumption frame and the outer one then adds 1000, so frame 7 reads
// as 1007. A missing 1000 would mean that the outer body had not gone on.
Routine NestedWhileLoading(std::shared_ptr<WhileLoading> wait, int* resumedFrame) {
    co_yield WaitWhileLoading(std::move(wait), resumedFrame);
    *resumedFrame += 1000;  // the outer body goes on after the inner one
}

TEST_F(RoutineWaitObjectTest, AGameWaitObjectHoldsTheRoutineWhileItsStateHolds) {
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "nested" : "direct");
        bool loading = true;
        auto wait = std::make_shared<WhileLoading>(&loading);
        int resumed = -1;
        host->StartRoutine(nested ? NestedWhileLoading(wait, &resumed) : WaitWhileLoading(wait, &resumed));
        const int framesWaiting = 4;
        Steps(framesWaiting);
        EXPECT_EQ(resumed, -1);
        // Polled when yielded and then once in each frame, not more.
        EXPECT_GE(wait->polls, framesWaiting);
        EXPECT_LE(wait->polls, framesWaiting + 1);
        // The flag is only read in isDone(), so the change takes effect at the next poll, inside
        // the Step() below. The nested case must finish both bodies within that one frame.
        loading = false;
        Step();
        EXPECT_EQ(resumed, Time::frameCount() + (nested ? 1000 : 0));
    }
}

TEST_F(RoutineWaitObjectTest, AWaitObjectThatIsAlreadyDoneLetsTheFirstStepGoOn) {
    bool loading = false;
    int resumed = -1;
    host->StartRoutine(WaitWhileLoading(std::make_shared<WhileLoading>(&loading), &resumed));
    // No Step() comes before this: the body ran through its wait inside StartRoutine, so a
    // finished wait costs no frame.
    EXPECT_EQ(resumed, Time::frameCount());
}

struct Mistyped {};  // looks like a wait object but derives from nothing

enum class Yielded { ObjectByValue, SharedNonOperation, Int, NextFrame, Operation };

// Counts a step before each turn's yield, so the count tells how far the loop has got: 1 when
// first suspended, 2 after one frame, 3 after two.
Routine YieldThrice(Yielded what, int* steps) {
    for (int i = 0; i < 3; ++i) {
        ++*steps;
        switch (what) {
            case Yielded::ObjectByValue: co_yield Mistyped{}; break;
            case Yielded::SharedNonOperation: co_yield std::make_shared<Mistyped>(); break;
            case Yielded::Int: co_yield std::any(7); break;
            case Yielded::NextFrame: co_yield nullptr; break;
            case Yielded::Operation: {
                // Static because the wait object keeps a pointer to it. This wait is done from the
                // outset and does not suspend, so the nullptr yield after it supplies the one
                // frame per step.
                static const bool notLoading = false;
                co_yield std::make_shared<WhileLoading>(&notLoading);
                co_yield nullptr;
                break;
            }
        }
    }
}

struct ValueCase {
    const char* name;
    Yielded what;
    const char* typeFragment;  // in the warning; "" = no warning expected
};

class PlainValueYields : public RoutineWaitObjectTest, public ::testing::WithParamInterface<ValueCase> {};

// Two routines run the same body and yield three times each. Two warnings in total rule out one
// per yield, which would give six, and one per type, which would give one.
TEST_P(PlainValueYields, WaitOneFrameAndWarnOncePerRoutineNamingTheType) {
    const ValueCase& tc = GetParam();
    engine::LogCapture log;
    int first = 0, second = 0;
    host->StartRoutine(YieldThrice(tc.what, &first));
    host->StartRoutine(YieldThrice(tc.what, &second));
    Step();
    EXPECT_EQ(first, 2) << "one step inside the start, one in the next frame";
    Steps(3);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 3);
    const bool warns = *tc.typeFragment != '\0';
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), warns ? 2 : 0) << "one per routine";
    if (warns) {
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, tc.typeFragment), 2);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "/Host"), 2) << "names the host";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlainValueYields,
                         ::testing::Values(ValueCase{"ObjectByValue", Yielded::ObjectByValue, "Mistyped"},
                                           ValueCase{"SharedNonOperation", Yielded::SharedNonOperation,
                                                     "std::shared_ptr<(anonymous namespace)::Mistyped>"},
                                           ValueCase{"Int", Yielded::Int, "type int"},
                                           ValueCase{"NextFrame", Yielded::NextFrame, ""},
                                           ValueCase{"Operation", Yielded::Operation, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Here the test drives the routine, not the engine, so the value comes out untouched in Current().
// MoveNext() returns true at the three yields and false when the body ends.
TEST_F(RoutineWaitObjectTest, SteppingByHandPassesValuesOnWithoutAWarning) {
    engine::LogCapture log;
    int steps = 0;
    Routine r = YieldThrice(Yielded::ObjectByValue, &steps);
    int values = 0;
    while (r.MoveNext()) {
        ASSERT_EQ(r.Current().kind, engine::Wait::Kind::Value);
        EXPECT_NE(std::any_cast<Mistyped>(&r.Current().value), nullptr);
        ++values;
    }
    EXPECT_EQ(values, 3);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

}  // namespace

// A routine that steps an inner one by hand passes the inner's wait on as it
// is: the engine then waits for what the inner routine waits for, not one
// frame, and names no plain value.
Routine InnerWaits(int* step) {
    *step = 1;
    co_yield engine::WaitForSeconds{0.5f};
    *step = 2;
    co_yield engine::WaitUntil{[] { return Time::time() >= 1.0f; }};
    *step = 3;
}

// The inner routine lives in this routine's frame and is resumed only once the wait yielded on its
// behalf is over.
Routine StepsInnerByHand(int* step) {
    Routine inner = InnerWaits(step);
    while (inner.MoveNext()) co_yield inner.Current();
}

TEST_F(RoutineWaitObjectTest, AWaitReadFromAnotherRoutineIsPassedOnAsItIs) {
    engine::LogCapture log;
    int step = 0;
    const float start = Time::time();
    host->StartRoutine(StepsInnerByHand(&step));
    // The loops below have time limits, so a wait that never ends fails the checks instead of
    // hanging the test. The 1e-4 allows for rounding in float time.
    EXPECT_EQ(step, 1);
    while (step == 1 && Time::time() - start < 2.0f) Step();
    EXPECT_GE(Time::time() - start + 1e-4f, 0.5f);  // the seconds were waited, not one frame
    EXPECT_EQ(step, 2);
    while (step == 2 && Time::time() < 3.0f) Step();
    EXPECT_GE(Time::time() + 1e-4f, 1.0f);
    EXPECT_EQ(step, 3);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}
