// User code that the scheduler calls re-entering the engine: a wait's
// condition or isDone() that deactivates, destroys or stops its own host,
// starts routines or quits; a step that quits; and handles kept past their
// Application. Run
// under ASan: a freed wait or host read afterwards fails here.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/app/Log.h"
#include "engine/core/object/Ref.h"
#include "engine/core/routine/AsyncOperation.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/time/Time.h"
#include "tests/engine/core/EngineTestSupport.h"

using namespace enginetest;
using engine::Routine;
using engine::RoutineHandle;

namespace {

// Long enough to live on the heap, so a read after its free is caught.
const std::string kText = "text that does not fit the small-string buffer";

Routine Forever() {
    for (;;) co_yield nullptr;
}

using Act = std::function<void(Recorder* host)>;

// A wait object that runs `act` on its first poll and then reads its own
// state; only the routine holds it.
class ActingOperation : public engine::AsyncOperation {
public:
    ActingOperation(Act act, Recorder* host, int* reads) : m_Act(std::move(act)), m_Host(host), m_Reads(reads) {}
    bool isDone() const override {
        if (m_Act) std::exchange(m_Act, nullptr)(m_Host);
        if (m_Text == kText) ++*m_Reads;
        return false;
    }

private:
    mutable Act m_Act;    // run once
    Recorder* m_Host;     // passed to the act
    int* m_Reads;         // intact reads of m_Text
    std::string m_Text = kText;
};

enum class WaitKind { Condition, Operation };

Routine ActingWait(WaitKind kind, bool frameFirst, Act act, Recorder* host, int* reads, int* after) {
    if (frameFirst) co_yield nullptr;
    if (kind == WaitKind::Condition) {
        const std::string text = kText;
        co_yield engine::WaitUntil{[act = std::move(act), host, reads, text]() mutable {
            if (act) std::exchange(act, nullptr)(host);
            if (text == kText) ++*reads;
            return false;
        }};
    } else {
        co_yield std::make_shared<ActingOperation>(std::move(act), host, reads);
    }
    ++*after;
}

struct ReentryCase {
    const char* name;
    Act act;
    bool stops;  // the waiting routine ends
};

class WaitReentry : public EngineTest, public ::testing::WithParamInterface<ReentryCase> {};

TEST_P(WaitReentry, AWaitThatReentersTheEngineIsNotFreedWhileItRuns) {
    for (const WaitKind kind : {WaitKind::Condition, WaitKind::Operation})
        for (const bool frameFirst : {false, true}) {
            SCOPED_TRACE(std::string(kind == WaitKind::Condition ? "condition" : "wait object") +
                         (frameFirst ? ", asked in a frame" : ", asked inside StartRoutine"));
            RecordOnly() = {"none"};
            Recorder* host = MakeRecorded("Host");
            const engine::Ref<Recorder> alive(host);
            Step();
            int reads = 0, after = 0;
            RoutineHandle h = host->StartRoutine(ActingWait(kind, frameFirst, GetParam().act, host, &reads, &after));
            Steps(3);
            EXPECT_GE(reads, 1) << "the wait read its own state after the act";
            EXPECT_EQ(after, 0);
            EXPECT_EQ(h.IsRunning(), !GetParam().stops);
            if (alive) engine::Object::DestroyImmediate(alive->gameObject());
        }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WaitReentry,
    ::testing::Values(
        ReentryCase{"DeactivatesTheHost", [](Recorder* h) { h->gameObject()->SetActive(false); }, true},
        ReentryCase{"DestroysTheHost", [](Recorder* h) { engine::Object::Destroy(h->gameObject()); }, true},
        ReentryCase{"DestroysTheHostAtOnce", [](Recorder* h) { engine::Object::DestroyImmediate(h->gameObject()); },
                    true},
        ReentryCase{"DestroysTheHostComponentAtOnce", [](Recorder* h) { engine::Object::DestroyImmediate(h); }, true},
        ReentryCase{"StopsAllRoutinesOfTheHost", [](Recorder* h) { h->StopAllRoutines(); }, true},
        ReentryCase{"StartsRoutinesOnTheHost",
                    [](Recorder* h) {
                        for (int i = 0; i < 64; ++i) h->StartRoutine(Forever());
                    },
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

// Quitting from a wait: inside a frame the quit waits for the frame's end,
// outside one it happens inside the call; either way the routine ends and
// nothing freed is touched.
TEST(RoutineQuit, AWaitOrAStepThatQuitsTheApplication) {
    for (const WaitKind kind : {WaitKind::Condition, WaitKind::Operation})
        for (const bool frameFirst : {false, true}) {
            SCOPED_TRACE(std::string(kind == WaitKind::Condition ? "condition" : "wait object") +
                         (frameFirst ? ", in a frame" : ", outside a frame"));
            engine::Application app;
            auto* host = engine::GameObject::Create("Host")->AddComponent<Recorder>();
            int reads = 0, after = 0;
            RoutineHandle h = host->StartRoutine(
                ActingWait(kind, frameFirst, [](Recorder*) { engine::Application::Quit(); }, host, &reads, &after));
            engine::Application::StepFrame(0.02);
            EXPECT_TRUE(engine::Application::hasQuit());
            EXPECT_FALSE(h.IsRunning());
            EXPECT_EQ(reads, 1);
            EXPECT_EQ(after, 0);
        }
}

Routine QuitsThenGoesOn(bool frameFirst, int* after) {
    if (frameFirst) co_yield nullptr;
    engine::Application::Quit();
    const std::string text = kText;  // the step goes on after the quit
    *after += text == kText;
    co_yield nullptr;
    ++*after;
}

TEST(RoutineQuit, AStepThatQuitsFinishesAndEnds) {
    for (const bool frameFirst : {false, true}) {
        SCOPED_TRACE(frameFirst ? "in a frame" : "outside a frame");
        engine::Application app;
        auto* host = engine::GameObject::Create("Host")->AddComponent<Recorder>();
        int after = 0;
        RoutineHandle h = host->StartRoutine(QuitsThenGoesOn(frameFirst, &after));
        engine::Application::StepFrame(0.02);
        engine::Application::StepFrame(0.02);
        EXPECT_TRUE(engine::Application::hasQuit());
        EXPECT_FALSE(h.IsRunning());
        EXPECT_EQ(after, 1) << "the step that quit finishes; no further step runs";
    }
}

TEST(RoutineHandles, AHandleOfAnEndedApplicationNamesNothingInTheNext) {
    RoutineHandle old;
    {
        engine::Application first;
        old = engine::GameObject::Create("Host")->AddComponent<Recorder>()->StartRoutine(Forever());
        ASSERT_TRUE(old.IsRunning());
    }
    engine::Application second;
    auto* host = engine::GameObject::Create("Host")->AddComponent<Recorder>();
    RoutineHandle now = host->StartRoutine(Forever());
    EXPECT_FALSE(old.IsRunning());
    host->StopRoutine(old);
    EXPECT_TRUE(now.IsRunning());
}

}  // namespace
