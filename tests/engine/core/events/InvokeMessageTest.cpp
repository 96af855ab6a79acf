/*
 * Tests calls of component methods by name: delayed with Invoke, sent with SendMessage, bound to
 * an event or made through CallByName. Callee components write what happens to them into the
 * journal behind Calls(), and RecordOnly() narrows it to the entries a test cares about. A test
 * creates its callees, makes the request, advances frames with Step where the call is delayed,
 * then compares the journal. Hooks on a callee run from within its callbacks, which lets a test
 * act in the middle of a frame.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/EngineTestSupport.h"
#include "engine/core/events/BoundEvent.h"
#include "engine/core/app/Log.h"
#include "engine/core/reflect/CallByName.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/time/Time.h"

using namespace enginetest;
using engine::GameObject;
using engine::MethodArg;
using Strings = std::vector<std::string>;

namespace {

class InvokeTest : public EngineTest {
protected:
    // A Callee on an object of that name, created before the first frame.
    Callee* MakeCallee(const std::string& name, engine::Transform* parent = nullptr) {
        // The name matters to the checks: it prefixes the journal entries, as in "M:Ping()", and
        // ends the object path looked for in the log, as in "/N".
        GameObject* go = GameObject::Create(name, parent);
        return go->AddComponent<Callee>();
    }
};

// Each frame advances game time by 0.1 s times the scale. With delay 0.5 and scale 2 that is 0.2 s
// a frame: 0.4 s after frame 2 is too early, 0.6 s after frame 3 is enough, so the call is
// expected in frame 3.
struct InvokeCase {
    const char* name;
    float delay;   // Invoke delay
    float scale;   // time scale
    std::function<void(Callee*)> meanwhile;  // done right after the Invoke call
    int expectedFrame;  // frame (1-based, of 0.1 s) in which Ping ran; 0 = never within 20
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base beside the one the fixture already has.
class InvokeTiming : public InvokeTest, public ::testing::WithParamInterface<InvokeCase> {};

TEST_P(InvokeTiming, RunsAfterScaledGameTimeUnlessDropped) {
    const InvokeCase& tc = GetParam();
    RecordOnly() = {"Ping()"};
    Callee* c = MakeCallee("C");
    engine::Time::SetTimeScale(tc.scale);
    c->Invoke("Ping", tc.delay);
    EXPECT_TRUE(c->IsInvoking("Ping"));
    // This step may destroy the component, so from here on the test reads only the journal and no
    // longer touches c.
    if (tc.meanwhile) tc.meanwhile(c);
    int ranIn = 0;
    // Twenty frames make 2 s at normal speed, well past the longest delay of 0.5 s, so a call that
    // has not shown up by then counts as never.
    for (int frame = 1; frame <= 20 && ranIn == 0; ++frame) {
        Step(0.1);
        if (!Calls().empty()) ranIn = frame;
    }
    EXPECT_EQ(ranIn, tc.expectedFrame);
    EXPECT_LE(Calls().size(), 1u) << "an invoke runs once";
}

// Disabling the component or deactivating its object does not hold an invoke back, so those cases
// still expect frame 2; destroying it or cancelling by the matching name or by no name drops the
// call. The last argument turns the name field into the test's name, so names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, InvokeTiming,
    ::testing::Values(
        InvokeCase{"ZeroDelay", 0, 1, nullptr, 1},
        InvokeCase{"HalfSecond", 0.5f, 1, nullptr, 5},
        InvokeCase{"DoubleSpeed", 0.5f, 2, nullptr, 3},
        InvokeCase{"FrozenAtScaleZero", 0.5f, 0, nullptr, 0},
        InvokeCase{"WhileDisabled", 0.2f, 1, [](Callee* c) { c->SetEnabled(false); }, 2},
        InvokeCase{"WhileInactive", 0.2f, 1, [](Callee* c) { c->gameObject()->SetActive(false); }, 2},
        InvokeCase{"Destroyed", 0.2f, 1, [](Callee* c) { engine::Object::Destroy(c); }, 0},
        InvokeCase{"CancelledByName", 0.2f, 1, [](Callee* c) { c->CancelInvoke("Ping"); }, 0},
        InvokeCase{"CancelledAll", 0.2f, 1, [](Callee* c) { c->CancelInvoke(); }, 0},
        InvokeCase{"OtherNameCancelled", 0.2f, 1, [](Callee* c) { c->CancelInvoke("Other"); }, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The delay is taken by value, so it is kept in the coroutine's own frame across the wait. The
// entry goes straight into the journal, without an object prefix.
engine::Routine WaitThenRecord(float seconds) {
    co_yield engine::WaitForSeconds{seconds};
    Calls().push_back("Waited");
}

// A delay asked inside a physics step counts from that step's fixed time, not
// from the frame's time: asked in the first of a 0.1 s frame's five steps
// (0.08 s before the frame's time), 0.05 s is due in that same frame and
// 0.12 s in the next (a time wait resumes no earlier than the next frame).
TEST_F(InvokeTest, DelaysAskedInAPhysicsStepCountFromTheStepsFixedTime) {
    struct Case {
        const char* name;
        std::function<void(Callee*, GameObject* target)> ask;
        const char* effect;  // the recorded call the delay leads to
        int frame;           // the frame it shows in, 1 being the frame that asked
    };
    // With T as the frame's time, the first step is at T - 0.08: adding 0.05 gives T - 0.03, due
    // in this frame, and adding 0.12 gives T + 0.04, due in the next. Counted from T instead, they
    // would show one frame later, in frames 2 and 3, so the expected frames tell the two rules
    // apart.
    const Case cases[] = {
        {"Invoke", [](Callee* c, GameObject*) { c->Invoke("Ping", 0.05f); }, "Ping()", 1},
        {"Destroy", [](Callee*, GameObject* target) { engine::Object::Destroy(target, 0.05f); }, "OnDestroyed", 1},
        {"WaitForSeconds", [](Callee* c, GameObject*) { c->StartRoutine(WaitThenRecord(0.12f)); }, "Waited", 2},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Calls().clear();
        // "Waited" is not listed because the routine pushes it into the journal itself.
        RecordOnly() = {"Ping()", "OnDestroyed"};
        // The case name goes into both object names, which keeps them distinct from objects that
        // earlier cases left behind.
        GameObject* target = MakeRecorded(std::string("Target") + tc.name)->gameObject();
        Callee* c = MakeCallee(std::string("Asker") + tc.name);
        bool asked = false;
        c->hook = [&](Recorder& r, const std::string& callback) {
            if (callback != "OnPhysicsStep" || asked) return;
            // Set before asking so that only the first physics step of the first frame makes the
            // request; the later steps of that frame would otherwise ask again, each from a later
            // fixed time.
            asked = true;
            tc.ask(static_cast<Callee*>(&r), target);
        };
        int shownIn = 0;
        for (int frame = 1; frame <= 3 && shownIn == 0; ++frame) {
            Step(0.1);
            if (!CallsWith(tc.effect).empty()) shownIn = frame;
        }
        EXPECT_TRUE(asked);
        EXPECT_EQ(shownIn, tc.frame);
        // The hook refers to locals of this loop pass, while the component lives on and gets
        // callbacks in later frames, so it has to be cleared before those locals go away.
        c->hook = nullptr;
    }
}

TEST_F(InvokeTest, ZeroDelayFromOnFrameRunsInTheSameFrameBeforeOnLateFrame) {
    RecordOnly() = {"OnFrame", "Ping()", "OnLateFrame"};
    Callee* c = MakeCallee("C");
    // One frame runs without the hook so that start-up is over; the journal is then cleared and
    // holds just the frame under test.
    Step();
    Calls().clear();
    c->hook = [](Recorder& self, const std::string& cb) {
        if (cb == "OnFrame") self.Invoke("Ping", 0);
    };
    Step();
    EXPECT_EQ(Calls(), (Strings{"C:OnFrame", "C:Ping()", "C:OnLateFrame"}));
}

TEST_F(InvokeTest, ReInvokingFromTheInvokedMethodWaitsForTheNextFrame) {
    RecordOnly() = {"Ping()", "OnLateFrame"};
    Callee* c = MakeCallee("C");
    // Each Ping asks for another with no delay. If such a request were served in the same round,
    // the first frame would never end; one Ping before each OnLateFrame shows that it waits.
    c->hook = [](Recorder& self, const std::string& cb) {
        if (cb == "Ping()") self.Invoke("Ping", 0);
    };
    c->Invoke("Ping", 0);
    Steps(2);
    EXPECT_EQ(Calls(), (Strings{"C:Ping()", "C:OnLateFrame", "C:Ping()", "C:OnLateFrame"}));
    // The second Ping has just queued a third, so one is still pending.
    EXPECT_TRUE(c->IsInvoking("Ping"));
    EXPECT_FALSE(c->IsInvoking("Pong"));
}

TEST_F(InvokeTest, CallsRunInOrderOfDueTimeThenOfRequest) {
    RecordOnly() = {"Ping()", "Both()"};
    Callee* a = MakeCallee("A");
    Callee* b = MakeCallee("B");
    // Asked first but due last, at 0.05 s. The other two are both due at 0.01 s, so the order of
    // request decides between them and B goes before A. One 0.1 s frame covers all three.
    a->Invoke("Ping", 0.05f);
    b->Invoke("Ping", 0.01f);
    a->Invoke("Both", 0.01f);
    Step(0.1);
    EXPECT_EQ(Calls(), (Strings{"B:Ping()", "A:Both()", "A:Ping()"}));
    EXPECT_FALSE(a->IsInvoking());
}

TEST_F(InvokeTest, UnknownAndFailingMethodsAreLoggedAndTheFrameGoesOn) {
    engine::LogCapture log;
    RecordOnly() = {"Ping()"};
    Callee* c = MakeCallee("C");
    c->Invoke("NoSuchMethod", 0);
    c->Invoke("Fail", 0);
    // Asked last on purpose: it runs only if neither the unknown name nor the exception before it
    // ends the round of calls.
    c->Invoke("Ping", 0);
    Step();
    EXPECT_EQ(Calls(), (Strings{"C:Ping()"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "NoSuchMethod"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "method failed"), 1);
    // Both errors, the unknown name and the exception, have to mention the object's path.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "/C"), 2);
}

struct MessageCase {
    const char* name;
    const char* method;
    MethodArg arg;
    Strings expected;  // the one Callee's records
};

class Messages : public InvokeTest, public ::testing::WithParamInterface<MessageCase> {};

// No frame is stepped between sending and checking, so the receiver must have been called before
// SendMessage returns.
TEST_P(Messages, CallTheArgumentFormElseTheParameterlessOne) {
    const MessageCase& tc = GetParam();
    Callee* c = MakeCallee("M");
    Calls().clear();
    c->gameObject()->SendMessage(tc.method, tc.arg);
    EXPECT_EQ(Calls(), tc.expected);
}

// "Both" has a float form and a parameterless one: 2.5f picks the float form, recorded as 25/10,
// while the int 3 is not converted to float and falls back to the form without a parameter. The
// reverse does not hold: PingInt sent without an argument is not called, as it has no
// parameterless form.
INSTANTIATE_TEST_SUITE_P(
    Cases, Messages,
    ::testing::Values(MessageCase{"NoArgument", "Ping", {}, {"M:Ping()"}},
                      MessageCase{"IntArgument", "PingInt", MethodArg{int32_t{5}}, {"M:PingInt(5)"}},
                      MessageCase{"TextArgument", "PingText", MethodArg{std::string("hi")}, {"M:PingText(hi)"}},
                      MessageCase{"FloatFormChosen", "Both", MethodArg{2.5f}, {"M:Both(25/10)"}},
                      MessageCase{"FallsBackToParameterless", "Both", MethodArg{int32_t{3}}, {"M:Both()"}},
                      MessageCase{"ArgumentDroppedForPing", "Ping", MethodArg{true}, {"M:Ping()"}},
                      MessageCase{"NoReceiverIsFine", "Nobody", {}, {}},
                      MessageCase{"ArgumentFormOnlyNeedsTheArgument", "PingInt", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InvokeTest, MessagesReachDisabledComponentsButNotInactiveObjects) {
    engine::LogCapture log;
    Callee* root = MakeCallee("Root");
    GameObject* second = root->gameObject();
    // The object is inactive while the second callee is added, so its id is in place before the
    // object becomes active again.
    second->SetActive(false);
    auto* other = second->AddComponent<Callee>();
    other->id = "2";
    second->SetActive(true);
    other->SetEnabled(false);
    Callee* kid = MakeCallee("Kid", root->transform());
    // Active and below an active parent, so it would show up in the journal if the message went
    // deeper than direct children.
    Callee* grandkid = MakeCallee("Grandkid", kid->transform());
    Callee* off = MakeCallee("Off", root->transform());
    off->gameObject()->SetActive(false);
    (void)grandkid;
    Calls().clear();
    RecordOnly() = {"Ping()"};
    root->gameObject()->SendMessage("Ping");
    EXPECT_EQ(Calls(), (Strings{"Root:Ping()", "Root.2:Ping()"}));
    Calls().clear();
    root->gameObject()->SendMessageToChildren("Ping");
    EXPECT_EQ(Calls(), (Strings{"Kid:Ping()"})) << "direct children only; inactive ones hear nothing";
    Calls().clear();
    // Root carries two receivers that both throw, so two logged errors mean the first exception
    // did not keep the message from the second one, which is disabled.
    root->gameObject()->SendMessage("Fail");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "method failed"), 2) << "each receiver's failure is caught";
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Exception in the message Fail of "), 2) << "named by its message";
}

TEST_F(InvokeTest, AReceiverThatDestroysItselfDoesNotHideTheNextOne) {
    RecordOnly() = {"Ping()"};
    Callee* first = MakeCallee("M");
    first->id = "1";
    // The component is destroyed while the message is still going through the object's components.
    // A plain walk by index would then skip M.2, which moves into the freed place.
    first->hook = [](Recorder& self, const std::string& cb) {
        if (cb == "Ping()") engine::Object::DestroyImmediate(&self);
    };
    GameObject* go = first->gameObject();
    go->AddComponent<Callee>()->id = "2";
    go->AddComponent<Callee>()->id = "3";
    go->SendMessage("Ping");
    EXPECT_EQ(Calls(), (Strings{"M.1:Ping()", "M.2:Ping()", "M.3:Ping()"}));
    Calls().clear();
    go->SendMessage("Ping");
    EXPECT_EQ(Calls(), (Strings{"M.2:Ping()", "M.3:Ping()"})) << "the destroyed one hears no more";
}

// A method returning a routine, called by name, runs as a routine hosted by
// the component it was called on: its first step inside the call, its next
// step a frame later, and it stops with its host's routines.
struct RoutineCallCase {
    const char* name;
    // Has to start the routine on the given callee, since that component's StopAllRoutines is what
    // the test uses to end it.
    std::function<void(Callee*)> call;  // calls the method by name
    const char* label;                  // what the routine records ("Blink()")
    int framesBefore;                   // frames before the first step runs
};

class RoutinesByName : public InvokeTest, public ::testing::WithParamInterface<RoutineCallCase> {};

TEST_P(RoutinesByName, RunAsRoutinesOfTheReceiver) {
    const RoutineCallCase& tc = GetParam();
    const std::string first = std::string("C:") + tc.label, resumed = first + " resumed";
    Callee* c = MakeCallee("C");
    // Both passes use the same component, so the call must also work again after a first routine
    // has run on it.
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped by its host" : "left running");
        Calls().clear();
        RecordOnly() = {tc.label, std::string(tc.label) + " resumed"};
        tc.call(c);
        for (int i = 0; i < tc.framesBefore; ++i) {
            // Checked before each awaited frame: a delayed call must not take its first step
            // inside the request itself.
            EXPECT_TRUE(Calls().empty());
            Step();
        }
        EXPECT_EQ(Calls(), (Strings{first}));
        // The stop falls between the first step and the resumption, so the "resumed" entry must
        // stay away.
        if (stop) c->StopAllRoutines();
        Step();
        EXPECT_EQ(Calls(), stop ? Strings{first} : (Strings{first, resumed}));
    }
}

// Invoke waits for the next frame to start the routine, hence its 1; the other ways run the first
// step inside the call. In the BoundListener case the event is a local that is gone when the
// lambda returns, yet the routine still resumes, since its host is the component. ArgKind::None
// picks the parameterless Blink over the one taking text.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoutinesByName,
    ::testing::Values(
        RoutineCallCase{"Invoke", [](Callee* c) { c->Invoke("Blink", 0); }, "Blink()", 1},
        RoutineCallCase{"SendMessage", [](Callee* c) { c->gameObject()->SendMessage("Blink"); }, "Blink()", 0},
        RoutineCallCase{"SendMessageWithArgument",
                        [](Callee* c) { c->gameObject()->SendMessage("Blink", MethodArg{std::string("x")}); },
                        "Blink(x)", 0},
        RoutineCallCase{"BoundListener",
                        [](Callee* c) {
                            engine::BoundEvent<> onPress;
                            engine::BoundListener l;
                            l.target = c;
                            l.method = engine::TypeOf<Callee>()->FindMethod("Blink", engine::ArgKind::None);
                            onPress.BoundListeners().push_back(l);
                            onPress.Invoke();
                        },
                        "Blink()", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A call by name on one component (animation events): the same choice of
// form as messages, a result that says whether a method was found, and
// the method's exception caught and logged.
struct ByNameCase {
    const char* name;
    const char* method;
    MethodArg arg;
    // Says that a fitting method exists, not that it succeeded: Fail throws and still gives true,
    // with one error logged.
    bool found;        // CallByName's result
    Strings expected;  // the Callee's records
    int errors;        // errors logged
};

class CallsByName : public InvokeTest, public ::testing::WithParamInterface<ByNameCase> {};

TEST_P(CallsByName, CallOneComponentsMethodAndSayWhetherOneWasFound) {
    const ByNameCase& tc = GetParam();
    Callee* c = MakeCallee("N");
    // Created after the callee, so it counts only errors from the call by name.
    engine::LogCapture log;
    Calls().clear();
    EXPECT_EQ(engine::CallByName(c, tc.method, tc.arg), tc.found);
    EXPECT_EQ(Calls(), tc.expected);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), tc.errors);
    if (tc.errors > 0) EXPECT_EQ(log.Count(engine::LogLevel::Error, "/N"), tc.errors) << "logged with the path";
}

// A name or form that is not found gives false and logs nothing here, whereas Invoke logs an
// unknown name as an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, CallsByName,
    ::testing::Values(ByNameCase{"NoArgument", "Ping", {}, true, {"N:Ping()"}, 0},
                      ByNameCase{"IntArgument", "PingInt", MethodArg{int32_t{7}}, true, {"N:PingInt(7)"}, 0},
                      ByNameCase{"TextArgument", "PingText", MethodArg{std::string("step")}, true,
                                 {"N:PingText(step)"}, 0},
                      ByNameCase{"FloatFormChosen", "Both", MethodArg{1.5f}, true, {"N:Both(15/10)"}, 0},
                      ByNameCase{"FallsBackToParameterless", "Ping", MethodArg{int32_t{1}}, true, {"N:Ping()"}, 0},
                      ByNameCase{"RoutineStartsOnTheComponent", "Blink", MethodArg{std::string("e")}, true,
                                 {"N:Blink(e)"}, 0},
                      ByNameCase{"UnknownName", "Footstep", {}, false, {}, 0},
                      ByNameCase{"ArgumentMissing", "PingInt", {}, false, {}, 0},
                      ByNameCase{"ThrowingMethodWasFound", "Fail", {}, true, {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InvokeTest, CallByNameCallsNothingOnADestroyedComponent) {
    Callee* c = MakeCallee("Gone");
    // No frame runs between this and the call below, so the component has to be refused from the
    // moment its destruction is requested, not only once a frame has passed.
    engine::Object::Destroy(c);
    Calls().clear();
    EXPECT_FALSE(engine::CallByName(c, "Ping"));
    EXPECT_FALSE(engine::CallByName(nullptr, "Ping"));
    EXPECT_TRUE(Calls().empty());
}

}  // namespace
