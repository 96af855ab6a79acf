// Stopping every routine of a host (deactivation, Destroy, DestroyImmediate,
// StopAllRoutines) ends them all before any waiter runs: a waiter of the
// same host never runs its body again, and routines started by the waiters
// of other hosts, woken meanwhile, are not stopped in their place.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/routine/Routine.h"
#include "tests/engine/core/EngineTestSupport.h"

using namespace enginetest;
using engine::Routine;
using engine::RoutineHandle;
using Strings = std::vector<std::string>;

namespace {

Routine Forever() {
    for (;;) co_yield nullptr;
}

Routine AwaitThenLog(const RoutineHandle* awaited, Strings* log, std::string name) {
    co_yield *awaited;
    log->push_back(name + " goes on");
}

// Waits for `awaited`; then starts a routine on its own host.
Routine AwaitThenStart(const RoutineHandle* awaited, engine::Component* self, RoutineHandle* started, Strings* log) {
    co_yield *awaited;
    log->push_back("C goes on");
    *started = self->StartRoutine(Forever());
}

struct StopAllCase {
    const char* name;
    std::function<void(Recorder* host)> stop;
};

class StoppingAHost : public EngineTest, public ::testing::WithParamInterface<StopAllCase> {};

TEST_P(StoppingAHost, WakesOnlyOtherHostsWaitersAndStopsOnlyItsOwnRoutines) {
    RecordOnly() = {"none"};
    Recorder* host = MakeRecorded("Host");
    Recorder* other = MakeRecorded("Other");
    Step();
    Strings log;
    RoutineHandle b, a, c, d;
    b = host->StartRoutine(Forever());                          // first in the host's list
    a = host->StartRoutine(AwaitThenLog(&b, &log, "A"));        // same host, waits for b
    c = other->StartRoutine(AwaitThenStart(&a, other, &d, &log));  // other host, waits for a
    Step();  // a later phase than the one they started in: woken waiters go on at once
    ASSERT_TRUE(a.IsRunning() && c.IsRunning());
    GetParam().stop(host);
    EXPECT_FALSE(b.IsRunning());
    EXPECT_FALSE(a.IsRunning());
    EXPECT_EQ(log, (Strings{"C goes on"})) << "the host's own waiter stays stopped";
    EXPECT_TRUE(d) << "the other host's waiter was woken and started a routine";
    EXPECT_TRUE(d.IsRunning()) << "a routine started meanwhile by another host is not stopped";
    Steps(2);
    EXPECT_TRUE(d.IsRunning());
    EXPECT_EQ(log, (Strings{"C goes on"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoppingAHost,
    ::testing::Values(StopAllCase{"Deactivate", [](Recorder* h) { h->gameObject()->SetActive(false); }},
                      StopAllCase{"Destroy", [](Recorder* h) { engine::Object::Destroy(h->gameObject()); }},
                      StopAllCase{"DestroyImmediate",
                                  [](Recorder* h) { engine::Object::DestroyImmediate(h->gameObject()); }},
                      StopAllCase{"StopAllRoutines", [](Recorder* h) { h->StopAllRoutines(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
