// The engine's wait idiom builds a temporary in the co_yield / co_await
// operand: a WaitUntil holding a lambda with by-value captures, or a nested
// routine taking a std::function built on the spot. A compiler that gets
// the temporary's lifetime wrong destroys it twice (GCC 12 does); under
// ASan these cases then fail with a double free or a use after free, and
// the reference counts below come out wrong.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/routine/Routine.h"
#include "engine/core/time/Time.h"
#include "tests/engine/core/EngineTestSupport.h"

using namespace enginetest;
using engine::Routine;
using engine::Time;

namespace {

// Long enough to live on the heap, so a second destruction is a double free.
const std::string kName = "a name well past the small-string buffer";

enum class Capture { String, Shared, NestedFunction };
enum class Form { Yield, Await };

struct Probe {
    std::shared_ptr<int> shared = std::make_shared<int>(7);  // captured by value
    int ready = 0;    // frame from which the conditions hold
    int checks = 0;   // conditions asked, with intact captures
    int turns = 0;    // waits passed
    int bad = 0;      // a capture read back wrong
};

Routine TakesFunction(std::function<bool()> check) {
    while (!check()) co_yield nullptr;
}

Routine Waits(Capture capture, Form form, Probe* p) {
    for (int i = 0; i < 3; ++i) {
        const std::string name = kName;
        const std::shared_ptr<int> shared = p->shared;
        switch (capture) {
            case Capture::String:
                if (form == Form::Yield)
                    co_yield engine::WaitUntil{[name, p] {
                        ++p->checks;
                        if (name != kName) ++p->bad;
                        return Time::frameCount() >= p->ready;
                    }};
                else
                    co_await engine::WaitUntil{[name, p] {
                        ++p->checks;
                        if (name != kName) ++p->bad;
                        return Time::frameCount() >= p->ready;
                    }};
                break;
            case Capture::Shared:
                if (form == Form::Yield)
                    co_yield engine::WaitUntil{[shared, p] {
                        ++p->checks;
                        if (*shared != 7) ++p->bad;
                        return Time::frameCount() >= p->ready;
                    }};
                else
                    co_await engine::WaitUntil{[shared, p] {
                        ++p->checks;
                        if (*shared != 7) ++p->bad;
                        return Time::frameCount() >= p->ready;
                    }};
                break;
            case Capture::NestedFunction:
                if (form == Form::Yield)
                    co_yield TakesFunction(std::function<bool()>{[name, shared, p] {
                                               ++p->checks;
                                               if (name != kName || *shared != 7) ++p->bad;
                                               return Time::frameCount() >= p->ready;
                                           }});
                else
                    co_await TakesFunction(std::function<bool()>{[name, shared, p] {
                                               ++p->checks;
                                               if (name != kName || *shared != 7) ++p->bad;
                                               return Time::frameCount() >= p->ready;
                                           }});
                break;
        }
        ++p->turns;
    }
}

struct CaptureCase {
    const char* name;
    Capture capture;
    Form form;
};

class CapturingWaits : public EngineTest, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(CapturingWaits, KeepTheirCapturesIntactAndReleaseThemOnce) {
    RecordOnly() = {"none"};
    Recorder* host = MakeRecorded("Host");
    Step();
    for (const bool stepByHand : {false, true}) {
        SCOPED_TRACE(stepByHand ? "stepped by hand" : "run by the engine");
        Probe p;
        p.ready = Time::frameCount() + 2;
        if (stepByHand) {
            Routine r = Waits(GetParam().capture, GetParam().form, &p);
            for (int i = 0; i < 50 && r.MoveNext(); ++i) {
                const engine::Wait& w = r.Current();
                if (w.kind == engine::Wait::Kind::Until && w.condition()) continue;
                Step();
            }
            EXPECT_TRUE(r.IsDone());
        } else {
            engine::RoutineHandle h = host->StartRoutine(Waits(GetParam().capture, GetParam().form, &p));
            Steps(6);
            EXPECT_FALSE(h.IsRunning());
        }
        EXPECT_EQ(p.turns, 3);
        EXPECT_GE(p.checks, 3);
        EXPECT_EQ(p.bad, 0);
        EXPECT_EQ(p.shared.use_count(), 1) << "every copy of the captured pointer was released exactly once";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CapturingWaits,
                         ::testing::Values(CaptureCase{"YieldStringCapture", Capture::String, Form::Yield},
                                           CaptureCase{"AwaitStringCapture", Capture::String, Form::Await},
                                           CaptureCase{"YieldSharedCapture", Capture::Shared, Form::Yield},
                                           CaptureCase{"AwaitSharedCapture", Capture::Shared, Form::Await},
                                           CaptureCase{"YieldNestedWithFunction", Capture::NestedFunction,
                                                       Form::Yield},
                                           CaptureCase{"AwaitNestedWithFunction", Capture::NestedFunction,
                                                       Form::Await}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
