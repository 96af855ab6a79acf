/*
 * Runs small coroutines under the engine's frame loop, and in two tests by hand through MoveNext,
 * to pin down when they resume, in what order, and what ends them. A routine's first step runs
 * inside StartRoutine and later steps run inside Step, so the expected counts are usually one plus
 * the number of frames. The routines report through pointers to the test's locals or through the
 * shared callback log, so those locals must stay alive while frames are stepped. Frame numbers and
 * log order together show both the frame and the phase of a resume.
 */
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>

#include "tests/engine/core/EngineTestSupport.h"
#include "engine/core/app/Log.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/time/Time.h"

using namespace enginetest;
using engine::GameObject;
using engine::Routine;
using engine::RoutineHandle;
using engine::Time;
using Strings = std::vector<std::string>;

namespace {

class RoutineTest : public EngineTest {
protected:
    // A host whose per-step callbacks record, so routine resumes can be placed among them.
    Recorder* host = nullptr;
    // The callback filter is set before the host exists and the log is cleared after its first
    // frame, so a test begins with a started host and an empty log. Without the clear, entries
    // from the starting frame would mix with those the test looks for.
    void SetUp() override {
        RecordOnly() = {"OnPhysicsStep", "OnFrame", "OnLateFrame"};
        host = MakeRecorded("Host");
        Step();  // started
        Calls().clear();
    }
};

// Counts before it yields, so the value is 1 after StartRoutine and 1 + n after n frames. It never
// ends by itself, which lets a frozen count prove that something stopped it.
Routine Counting(int* steps) {
    for (;;) {
        ++*steps;
        co_yield nullptr;
    }
}

TEST_F(RoutineTest, TheFirstStepRunsInsideStartAndOneStepPerFrameFollows) {
    int steps = 0;
    RoutineHandle h = host->StartRoutine(Counting(&steps));
    EXPECT_TRUE(h);
    EXPECT_EQ(steps, 1);
    Steps(3);
    EXPECT_EQ(steps, 4);
    EXPECT_TRUE(h.IsRunning());
}

// Each wait: when does the routine resume? It records the frame number and
// pushes a marker into the callback log, so the phase shows too.
struct WaitCase {
    const char* name;
    std::function<Routine(int*)> make;  // routine under test; writes the frame it resumed in
    double dt;                          // frame length
    float scale;                        // time scale
    int expectedFrame;                  // frame in which it resumed
    const char* after;                  // the callback it resumes right after, in that frame
};

class WaitKinds : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

// The wait begins inside StartRoutine, so the time scale has to be set before it. Frames are then
// stepped until the routine writes its frame number; -1 means not yet resumed, and the limit of 40
// turns a wait that never ends into a failure instead of a hang.
TEST_P(WaitKinds, ResumeInTheirPhase) {
    const WaitCase& tc = GetParam();
    Time::SetTimeScale(tc.scale);
    int resumedFrame = -1;
    host->StartRoutine(tc.make(&resumedFrame));
    const int start = Time::frameCount();
    for (int i = 0; i < 40 && resumedFrame < 0; ++i) {
        // Emptied before each frame, so after the loop the log holds just the frame in which the
        // routine resumed.
        Calls().clear();
        Step(tc.dt);
    }
    ASSERT_GE(resumedFrame, 0) << "never resumed";
    EXPECT_EQ(resumedFrame - start, tc.expectedFrame);
    // The entry just before the marker is the last recorded callback to run before the resume,
    // which identifies the phase. The check against begin() keeps it - 1 valid.
    auto it = std::find(Calls().begin(), Calls().end(), "resumed");
    ASSERT_NE(it, Calls().end());
    ASSERT_NE(it, Calls().begin());
    EXPECT_EQ(*(it - 1), tc.after);
}

// Makes the one wait that the case names, then records the frame and the marker right after it.
// The lambdas in the table merely call this function and are not coroutines themselves, so no
// coroutine depends on a lambda object staying alive.
Routine Marking(int* frame, engine::Wait::Kind kind, float seconds) {
    switch (kind) {
        case engine::Wait::Kind::Seconds: co_yield engine::WaitForSeconds{seconds}; break;
        case engine::Wait::Kind::RealSeconds: co_yield engine::WaitForSecondsRealtime{seconds}; break;
        case engine::Wait::Kind::PhysicsStep: co_yield engine::WaitForPhysicsStep{}; break;
        case engine::Wait::Kind::EndOfFrame: co_yield engine::WaitForEndOfFrame{}; break;
        default: co_yield nullptr; break;
    }
    *frame = Time::frameCount();
    Calls().push_back("resumed");
}

using K = engine::Wait::Kind;
// Expected frames follow from wait length over scaled frame length: 0.1 s at 0.02 s per frame
// takes 5 frames, and at scale 0.5 a frame counts for 0.01 s, so 10. The real-time wait still
// takes 5 at scale 0. A 0.01 s frame covers half a physics step, so the physics wait ends in the
// second frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaitKinds,
    ::testing::Values(
        WaitCase{"NextFrame", [](int* f) { return Marking(f, K::NextFrame, 0); }, 0.02, 1, 1, "Host:OnFrame"},
        WaitCase{"Seconds", [](int* f) { return Marking(f, K::Seconds, 0.1f); }, 0.02, 1, 5, "Host:OnFrame"},
        WaitCase{"SecondsZero", [](int* f) { return Marking(f, K::Seconds, 0); }, 0.02, 1, 1, "Host:OnFrame"},
        WaitCase{"SecondsSlowed", [](int* f) { return Marking(f, K::Seconds, 0.1f); }, 0.02, 0.5f, 10,
                 "Host:OnFrame"},
        WaitCase{"RealSecondsWhilePaused", [](int* f) { return Marking(f, K::RealSeconds, 0.1f); }, 0.02, 0, 5,
                 "Host:OnFrame"},
        WaitCase{"PhysicsStep", [](int* f) { return Marking(f, K::PhysicsStep, 0); }, 0.01, 1, 2,
                 "Host:OnPhysicsStep"},
        WaitCase{"EndOfFrame", [](int* f) { return Marking(f, K::EndOfFrame, 0); }, 0.02, 1, 1,
                 "Host:OnLateFrame"}),
    [](const auto& info) { return std::string(info.param.name); });

Routine UntilFlag(bool* flag, int* frame) {
    co_yield engine::WaitUntil{[flag] { return *flag; }};
    *frame = Time::frameCount();
}

// The hook raises the flag during OnFrame, and the condition is asked after that callback, so the
// routine must resume within the same Step and not one frame later.
TEST_F(RoutineTest, WaitUntilResumesInTheFrameTheConditionHolds) {
    bool flag = false;
    int frame = -1;
    host->StartRoutine(UntilFlag(&flag, &frame));
    Steps(3);
    EXPECT_EQ(frame, -1);
    host->hook = [&](Recorder&, const std::string& cb) {
        if (cb == "OnFrame") flag = true;
    };
    Step();
    EXPECT_EQ(frame, Time::frameCount());
    // A condition already true does not wait at all.
    int now = -1;
    bool yes = true;
    // No Step follows, so the frame number can only have been written inside StartRoutine.
    host->StartRoutine(UntilFlag(&yes, &now));
    EXPECT_EQ(now, Time::frameCount());
}

Routine Inner(Strings* log, int frames) {
    for (int i = 0; i < frames; ++i) {
        log->push_back("inner " + std::to_string(i));
        co_yield nullptr;
    }
    log->push_back("inner done");
}

// The inner routine takes its first step inside this routine's first step, before the handle is
// stored. With innerFrames 0 it has already ended when the handle is yielded.
Routine Outer(engine::Component* on, Strings* log, int innerFrames, RoutineHandle* inner) {
    *inner = on->StartRoutine(Inner(log, innerFrames));
    co_yield *inner;
    log->push_back("outer after inner");
}

// The inner routine logs "inner 1" in the first frame and ends in the second. The outer one has
// not yet run in that phase, so it goes on in the same frame, right behind "inner done".
TEST_F(RoutineTest, WaitingForAnotherRoutineEndsWhenItEnds) {
    Strings log;
    RoutineHandle inner;
    RoutineHandle outer = host->StartRoutine(Outer(host, &log, 2, &inner));
    EXPECT_EQ(log, (Strings{"inner 0"}));
    Steps(2);
    EXPECT_EQ(log, (Strings{"inner 0", "inner 1", "inner done", "outer after inner"}));
    EXPECT_FALSE(outer.IsRunning());
    // An inner routine that ends at once does not hold the outer one.
    log.clear();
    host->StartRoutine(Outer(host, &log, 0, &inner));
    EXPECT_EQ(log, (Strings{"inner done", "outer after inner"}));
}

// The log is checked without another Step, so the waiter must be woken inside StopRoutine. "inner
// done" is missing because a stopped body is abandoned at its yield and does not run to its end.
TEST_F(RoutineTest, WaitingForAStoppedRoutineGoesOnImmediately) {
    Strings log;
    RoutineHandle inner;
    host->StartRoutine(Outer(host, &log, 100, &inner));
    Step();
    host->StopRoutine(inner);
    EXPECT_EQ(log, (Strings{"inner 0", "inner 1", "outer after inner"}));
}

// Takes a pointer because the awaited handle does not exist yet when this routine starts. The
// first yield puts off reading it until the next frame, by which time the test has filled it in.
Routine AwaitLater(RoutineHandle* awaited, Strings* log) {
    co_yield nullptr;
    log->push_back("outer waits at frame " + std::to_string(Time::frameCount()));
    co_yield *awaited;
    log->push_back("outer goes on at frame " + std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, AWaiterThatAlreadyRanInThisPhaseGoesOnInTheNextOne) {
    Strings log;
    RoutineHandle inner;
    host->StartRoutine(AwaitLater(&inner, &log));   // resumes first in each frame phase
    inner = host->StartRoutine(Inner(&log, 1));     // ends in the same phase, after it
    // In frame start + 1 the outer routine runs first and begins to wait, then the inner one ends.
    // Having had its turn in that phase, the outer one goes on in frame start + 2.
    const int start = Time::frameCount();
    Steps(2);
    const std::string f1 = std::to_string(start + 1), f2 = std::to_string(start + 2);
    EXPECT_EQ(log, (Strings{"inner 0", "outer waits at frame " + f1, "inner done", "outer goes on at frame " + f2}));
}

// The bounds are inclusive, so from > to ends the routine without a yield.
Routine YieldValues(int from, int to) {
    for (int v = from; v <= to; ++v) co_yield std::any(v);
}

Routine NestedValues() {
    co_yield std::any(1);
    co_yield YieldValues(2, 3);
    co_yield YieldValues(1, 0);  // yields nothing
    co_yield std::any(4);
}

// Nested values appear as the outer routine's own Current(), one per MoveNext. The empty range
// between 3 and 4 must not cost a turn: MoveNext runs on to the next real value, giving four turns
// in total. Once done, a further MoveNext returns false.
TEST(RoutineManualStep, NestedRoutinesPassTheirValuesOn) {
    Routine r = NestedValues();
    std::vector<int> seen;
    while (r.MoveNext()) {
        ASSERT_EQ(r.Current().kind, engine::Wait::Kind::Value);
        seen.push_back(std::any_cast<int>(r.Current().value));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(r.IsDone());
    EXPECT_FALSE(r.MoveNext());
}

Routine ThrowsAfter(int steps) {
    for (int i = 0; i < steps; ++i) co_yield nullptr;
    throw std::runtime_error("routine broke");
}

Routine NestedThrow() { co_yield ThrowsAfter(1); }

// The first MoveNext stops at the nested routine's yield. The second resumes it, and its exception
// passes through the outer routine to the caller, leaving the outer routine done as well.
TEST(RoutineManualStep, AnExceptionComesOutOfMoveNextAndEndsTheRoutine) {
    Routine r = NestedThrow();
    EXPECT_TRUE(r.MoveNext());
    EXPECT_THROW(r.MoveNext(), std::runtime_error);
    EXPECT_TRUE(r.IsDone());
}

// The failing routine is started first, so it throws ahead of the counting one in the first frame.
// The count of 3, one at the start plus two frames, shows that the second routine missed no step.
TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutineAndIsLoggedWithThePath) {
    engine::LogCapture log;
    int steps = 0;
    RoutineHandle bad = host->StartRoutine(ThrowsAfter(1));
    RoutineHandle good = host->StartRoutine(Counting(&steps));
    Steps(2);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_TRUE(good.IsRunning());
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "/Host"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "routine broke"), 1);
}

struct StopCase {
    const char* name;
    std::function<void(Recorder* host, RoutineHandle h)> act;
    bool stops;  // the routine has stopped afterwards
};

class StopRules : public RoutineTest, public ::testing::WithParamInterface<StopCase> {};

// The act comes right after the first step, so a stopped routine stays at 1 and a surviving one
// reaches 1 + 2 = 3. The count also catches a routine that gets one more step before it ends.
TEST_P(StopRules, StopOnlyWhenTheHostObjectGoesAwayOrWhenAsked) {
    int steps = 0;
    RoutineHandle h = host->StartRoutine(Counting(&steps));
    GetParam().act(host, h);
    Steps(2);
    EXPECT_EQ(h.IsRunning(), !GetParam().stops);
    EXPECT_EQ(steps, GetParam().stops ? 1 : 3);
}

// Disabling the component leaves its routines running, while deactivating or destroying ends them.
// A handle passed to a different component's StopRoutine has no effect.
INSTANTIATE_TEST_SUITE_P(
    Cases, StopRules,
    ::testing::Values(
        StopCase{"DisableHostComponent", [](Recorder* r, RoutineHandle) { r->SetEnabled(false); }, false},
        StopCase{"DeactivateHostObject", [](Recorder* r, RoutineHandle) { r->gameObject()->SetActive(false); },
                 true},
        StopCase{"DeactivateParent",
                 [](Recorder* r, RoutineHandle) {
                     // The host's own active flag is not touched here; it becomes inactive through
                     // its new parent, and that must stop the routine too.
                     GameObject* p = GameObject::Create("Parent");
                     r->transform()->SetParent(p->transform());
                     p->SetActive(false);
                 },
                 true},
        StopCase{"DestroyHostObject", [](Recorder* r, RoutineHandle) { engine::Object::Destroy(r->gameObject()); },
                 true},
        StopCase{"DestroyHostComponent", [](Recorder* r, RoutineHandle) { engine::Object::Destroy(r); }, true},
        StopCase{"StopByHandle", [](Recorder* r, RoutineHandle h) { r->StopRoutine(h); }, true},
        StopCase{"StopByAnotherComponentIgnored",
                 [](Recorder*, RoutineHandle h) { GameObject::Create("X")->AddComponent<Recorder>()->StopRoutine(h); },
                 false},
        StopCase{"StopAll", [](Recorder* r, RoutineHandle) { r->StopAllRoutines(); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A count of 0 shows that the body was never entered, not even for the first step that normally
// runs inside StartRoutine.
TEST_F(RoutineTest, StartingOnAnInactiveObjectLogsAndGivesAnEmptyHandle) {
    engine::LogCapture log;
    host->gameObject()->SetActive(false);
    int steps = 0;
    RoutineHandle h = host->StartRoutine(Counting(&steps));
    EXPECT_FALSE(h);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "/Host"), 1);
}

TEST_F(RoutineTest, ARoutineLivesWithItsHostNotWithTheCaller) {
    Recorder* caller = MakeRecorded("Caller");
    int steps = 0;
    RoutineHandle h = host->StartRoutine(Counting(&steps));  // the caller's routine, hosted by Host
    (void)caller;
    caller->gameObject()->SetActive(false);
    Step();
    EXPECT_TRUE(h.IsRunning());
    // Deactivation ends the routine inside the call, so the handle reports it without another
    // frame.
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
}

Routine EndOfFrameLoop(int* count) {
    for (;;) {
        ++*count;
        co_yield engine::WaitForEndOfFrame{};
    }
}

Routine PhysicsLoop(int* count) {
    for (;;) {
        ++*count;
        co_yield engine::WaitForPhysicsStep{};
    }
}

// Both loops yield the same wait again as soon as they resume, so resuming twice in one phase
// would inflate the counts. Three frames give 3 end-of-frame resumes, and two physics steps in
// each give 6, on top of the first step inside StartRoutine.
TEST_F(RoutineTest, ARoutineResumesAtMostOncePerPhase) {
    int ends = 0, physics = 0;
    host->StartRoutine(EndOfFrameLoop(&ends));
    host->StartRoutine(PhysicsLoop(&physics));
    Steps(3, 0.04);  // two physics steps per frame
    EXPECT_EQ(ends, 1 + 3);
    EXPECT_EQ(physics, 1 + 6);
}

class Operation : public engine::AsyncOperation {
public:
    // Lets a test choose the moment at which the operation completes.
    void Finish() { SetDone(); }
};

// The shared pointer is a by-value parameter, so the coroutine keeps its own share in the
// operation while it waits.
Routine AwaitOperation(std::shared_ptr<Operation> op, int* frame) {
    co_await op;
    *frame = Time::frameCount();
}

// Finish is called between frames, and the recorded number must be that of the following frame. A
// routine resumed inside Finish would have written the earlier number and failed here.
TEST_F(RoutineTest, WaitsForAnAsyncOperation) {
    auto op = std::make_shared<Operation>();
    int frame = -1;
    host->StartRoutine(AwaitOperation(op, &frame));
    Steps(2);
    EXPECT_EQ(frame, -1);
    op->Finish();
    Step();
    EXPECT_EQ(frame, Time::frameCount());
}

// The co_return makes this a coroutine although it has nothing to wait for; it ends inside
// StartRoutine.
Routine EndsAtOnce() { co_return; }

// Turns of a loop that yields only waits that are already over. With
// `frameFirst` the routine first waits for the next frame.
Routine SatisfiedWaits(K kind, RoutineHandle ended, bool frameFirst, int* turns) {
    // One finished operation serves all five turns, so no turn has anything left to wait for.
    auto done = std::make_shared<Operation>();
    done->Finish();
    if (frameFirst) co_yield nullptr;
    for (int i = 0; i < 5; ++i) {
        switch (kind) {
            case K::Until: co_yield engine::WaitUntil{[] { return true; }}; break;
            case K::Routine: co_yield ended; break;
            default: co_yield done; break;
        }
        ++*turns;
    }
}

class SatisfiedWaitLoops : public RoutineTest, public ::testing::WithParamInterface<K> {};

TEST_P(SatisfiedWaitLoops, PassOneSatisfiedWaitAtOncePerPhase) {
    const RoutineHandle ended = host->StartRoutine(EndsAtOnce());
    ASSERT_FALSE(ended.IsRunning());
    for (const bool frameFirst : {false, true}) {
        SCOPED_TRACE(frameFirst ? "after a frame wait" : "from the start");
        int turns = 0;
        RoutineHandle h = host->StartRoutine(SatisfiedWaits(GetParam(), ended, frameFirst, &turns));
        // From the start, the first satisfied wait passes inside StartRoutine
        // and the second waits for the frame; after a frame wait, the first
        // passes in that frame's routine phase.
        const int first = frameFirst ? 0 : 1;
        EXPECT_EQ(turns, first);
        // From the start, turns is 1 and four frames bring it to 5; after a frame wait it goes
        // from 0 to 5 in five frames. Both ways the loop ends in the last frame stepped, so the
        // handle is no longer running afterwards.
        for (int frame = 1; frame <= 5 - first; ++frame) {
            Calls().clear();
            Step();
            EXPECT_EQ(turns, first + frame) << "frame " << frame;
        }
        EXPECT_FALSE(h.IsRunning());
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SatisfiedWaitLoops, ::testing::Values(K::Until, K::Routine, K::Async),
                         [](const auto& info) {
                             // GoogleTest needs unique names made of letters, digits or
                             // underscores, so each kind is given one by hand.
                             return std::string(info.param == K::Until     ? "Until"
                                                : info.param == K::Routine ? "EndedRoutine"
                                                                           : "DoneOperation");
                         });

Routine SelfDeactivating(engine::Component* host, int* after) {
    co_yield nullptr;
    host->gameObject()->SetActive(false);
    ++*after;  // the current step still finishes
    co_yield nullptr;
    ++*after;
}

// The first increment follows SetActive within the same step and still happens. The routine then
// ends at its next yield, so the second increment is never reached and the count stays at 1 over
// the remaining frames.
TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnHostEndsAfterThatStep) {
    int after = 0;
    RoutineHandle h = host->StartRoutine(SelfDeactivating(host, &after));
    Steps(3);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(h.IsRunning());
}

Routine StartedInOnStarted(Strings* log) {
    log->push_back("first step");
    co_yield nullptr;
    log->push_back("second step");
}

// The log order shows that the first step runs before StartRoutine returns to the callback. The
// yield then holds until the next frame: the second step must not appear in the frame that started
// the routine.
TEST_F(RoutineTest, ARoutineStartedInOnStartedRunsItsFirstStepInside) {
    Strings log;
    RecordOnly() = {"OnStarted"};
    MakeRecorded("Starter", nullptr, true, [&](Recorder& self, const std::string& cb) {
        if (cb != "OnStarted") return;
        self.StartRoutine(StartedInOnStarted(&log));
        log.push_back("after start");
    });
    Step();
    EXPECT_EQ(log, (Strings{"first step", "after start"}));
    Step();
    EXPECT_EQ(log, (Strings{"first step", "after start", "second step"}));
}

}  // namespace
