/*
 * Tests events that hold two lists of listeners: bound ones, described as data and called through
 * reflected methods, and run-time ones, added as delegates. An invoke calls the bound list first
 * and then the run-time list, passing the event's argument or a bound listener's fixed one.
 * Listeners write to g_Calls, which the tests compare in order, and g_OnPing lets a test act from
 * within a bound call. Much of this is about what may happen during an invoke: lists that change,
 * listeners that throw, targets that are gone and an event that is itself destroyed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/app/Log.h"
#include "engine/core/events/BoundEvent.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/core/errors/Exceptions.h"

namespace bound_test {

std::vector<std::string> g_Calls;  // what listeners were called, in order
class Listener;
// Tests set it to lambdas that refer to their own locals, so each sets it back to nullptr before
// those go.
std::function<void(Listener&)> g_OnPing;  // run after each Ping, when set

// The target of both kinds of listener. Each method but Fail writes its object's name and
// argument, so one line in g_Calls tells who was called and with what.
class Listener : public engine::Object {
    BD_REFLECT_OBJECT(Listener)
    void Ping() {
        g_Calls.push_back(GetName() + ".Ping");
        // Comes after the line is written, so the ping is on record even when the hook destroys
        // the event that called it.
        if (g_OnPing) g_OnPing(*this);
    }
    void Count(int n) { g_Calls.push_back(GetName() + ".Count(" + std::to_string(n) + ")"); }
    void Say(const std::string& s) { g_Calls.push_back(GetName() + ".Say(" + s + ")"); }
    // Left out of Reflect, so it is reached only through a Delegate and never by name.
    void Runtime(int n) { g_Calls.push_back(GetName() + ".Runtime(" + std::to_string(n) + ")"); }
    void Steer(engine::Vector2 v) { g_Calls.push_back(GetName() + ".Steer" + v.ToString()); }
    // Takes its argument by const reference where Steer takes it by value; both forms can be
    // bound.
    void Aim(const engine::Vector3& v) { g_Calls.push_back(GetName() + ".Aim" + v.ToString()); }
    void Fail() { throw std::runtime_error(GetName() + " failed"); }
};

void Listener::Reflect(engine::TypeBuilder<Listener>& type) {
    type.Method("Ping", &Listener::Ping)
        .Method("Count", &Listener::Count)
        .Method("Say", &Listener::Say)
        .Method("Steer", &Listener::Steer)
        .Method("Aim", &Listener::Aim)
        .Method("Fail", &Listener::Fail);
}

// An owner for an event, used to destroy the event during its own invoke and to reach it through
// reflection.
struct Panel {
    BD_REFLECT_RECORD(Panel)
    engine::BoundEvent<int> onChange;  // raised with the new value
};

void Panel::Reflect(engine::TypeBuilder<Panel>& type) { type.Field("onChange", &Panel::onChange); }

}  // namespace bound_test

namespace {

using namespace bound_test;

// Fills in the description (path, component type, method name) and also the resolved target and
// method, since these listeners sit in no scene where a path could be looked up. The argument kind
// is part of the method search, so it has to match the method's parameter.
engine::BoundListener Bind(Listener& target, const char* method, engine::ArgKind arg) {
    engine::BoundListener l;
    l.targetPath = target.GetName();
    l.componentType = "Listener";
    l.methodName = method;
    l.target = &target;
    l.method = engine::TypeOf<Listener>()->FindMethod(method, arg);
    return l;
}

// The names "a" and "b" are what the expected call lists begin with.
class BoundEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Calls.clear();
        a.SetName("a");
        b.SetName("b");
    }
    Listener a, b;
};

TEST_F(BoundEventTest, BoundListenersRunFirstThenRuntimeOnes) {
    engine::BoundEvent<int> ev;
    // Added before any bound listener, yet expected last: the kind of listener decides first, and
    // the order of adding counts only within a kind.
    ev.AddListener(engine::Delegate<void(int)>(&b, &Listener::Runtime));
    ev.BoundListeners().push_back(Bind(a, "Ping", engine::ArgKind::None));
    auto fixed = Bind(b, "Say", engine::ArgKind::Text);
    // With a fixed argument the listener gets "hi" instead of the event's 7, so a text method can
    // hang on an int event.
    fixed.hasArgument = true;
    fixed.argumentKind = engine::ArgKind::Text;
    fixed.textArgument = "hi";
    ev.BoundListeners().push_back(fixed);
    ev.BoundListeners().push_back(Bind(a, "Count", engine::ArgKind::Int));  // takes the event's argument
    ev.Invoke(7);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Ping", "b.Say(hi)", "a.Count(7)", "b.Runtime(7)"}));
}

TEST_F(BoundEventTest, ValueArgumentsReachMethodsOfTheirType) {
    engine::BoundEvent<engine::Vector2> ev;
    ev.BoundListeners().push_back(Bind(a, "Steer", engine::ArgKind::Value));
    auto fixed = Bind(b, "Aim", engine::ArgKind::Value);
    fixed.hasArgument = true;
    fixed.argumentKind = engine::ArgKind::Value;
    // The fixed Vector3 replaces the event's Vector2, so the argument types of method and event
    // need not agree here.
    fixed.valueArgument = engine::ValueArgOf(engine::Vector3(7, 8, 9));
    ev.BoundListeners().push_back(fixed);
    ev.Invoke(engine::Vector2(0.5f, -1));
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Steer(0.50, -1.00)", "b.Aim(7.00, 8.00, 9.00)"}));
    EXPECT_EQ(ev.EventArgumentType(), engine::TypeOf<engine::Vector2>());

    // A method taking another value type gets no argument from the event:
    // the call fails, and is logged.
    g_Calls.clear();
    engine::LogCapture log;
    engine::BoundEvent<engine::Vector2> other;
    // Aim takes a Vector3 and the event offers a Vector2. Both are ArgKind::Value, so the kind
    // alone does not settle whether the argument fits.
    other.BoundListeners().push_back(Bind(a, "Aim", engine::ArgKind::Value));
    EXPECT_NO_THROW(other.Invoke(engine::Vector2(1, 1)));
    EXPECT_TRUE(g_Calls.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "'a' (bound_test::Listener)"), 1);
}

TEST_F(BoundEventTest, RemovingAllListenersKeepsTheBoundOnes) {
    engine::BoundEvent<int> ev;
    ev.BoundListeners().push_back(Bind(a, "Ping", engine::ArgKind::None));
    ev.AddListener(engine::Delegate<void(int)>(&b, &Listener::Runtime));
    ev.AddListener(engine::Delegate<void(int)>(&a, &Listener::Runtime));
    // The delegate is built anew and not kept from the add: equal object and method are enough to
    // find the listener. The one on b has the same method but another object and stays, which
    // leaves a count of 1.
    EXPECT_TRUE(ev.RemoveListener(engine::Delegate<void(int)>(&a, &Listener::Runtime)));
    EXPECT_EQ(ev.RuntimeListenerCount(), 1u);
    ev.RemoveAllListeners();
    EXPECT_EQ(ev.RuntimeListenerCount(), 0u);
    EXPECT_EQ(ev.BoundListenerCount(), 1u);
    ev.Invoke(1);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Ping"}));
}

TEST_F(BoundEventTest, DestroyedTargetsAreSkipped) {
    engine::BoundEvent<> ev;
    auto gone = std::make_unique<Listener>();
    gone->SetName("gone");
    ev.BoundListeners().push_back(Bind(*gone, "Ping", engine::ArgKind::None));
    ev.BoundListeners().push_back(Bind(a, "Ping", engine::ArgKind::None));
    // The bound listener stays in the list with a target that no longer exists; the invoke passes
    // over it and goes on to a.
    gone.reset();
    ev.Invoke();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Ping"}));
}

TEST_F(BoundEventTest, AMethodThatNeedsAnArgumentTheEventLacksFailsAndIsLogged) {
    engine::LogCapture log;
    engine::BoundEvent<> ev;
    ev.BoundListeners().push_back(Bind(a, "Count", engine::ArgKind::Int));
    EXPECT_NO_THROW(ev.Invoke());
    EXPECT_TRUE(g_Calls.empty());
    // Counts errors of any text, so the failed call logs once and nothing else complains.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

// What listeners do to the event while it is invoked. Each case runs one
// invoke of an event whose listeners are, in order: bound a.Ping, bound
// b.Ping, run-time "r1", "r2", "r3" (lambdas logging their name); the first
// listener of the given kind does `act`. Then a second invoke shows what the
// event holds afterwards.
struct DuringCase {
    const char* name;
    bool fromRuntime;  // `act` runs in r1 (else in the bound a.Ping, through a hook)
    std::function<void(engine::BoundEvent<int>&, std::vector<engine::Delegate<void(int)>>&, Listener& b)> act;
    std::vector<std::string> first;   // calls of the invoke in which `act` ran
    std::vector<std::string> second;  // calls of the next invoke
};

class ChangesDuringInvoke : public BoundEventTest, public ::testing::WithParamInterface<DuringCase> {};

// The rules: a listener added during an invoke waits for the next one, and one removed before its
// turn is not called any more. The second invoke shows what the lists hold in the end.
TEST_P(ChangesDuringInvoke, FollowTheSnapshotRulesWithoutACopy) {
    const DuringCase& tc = GetParam();
    engine::BoundEvent<int> ev;
    std::vector<engine::Delegate<void(int)>> runtime;
    bool acted = false;
    auto act = [&] {
        // Set before the change is made, so neither the second invoke nor an invoke nested in the
        // change makes it again.
        if (acted) return;
        acted = true;
        tc.act(ev, runtime, b);
    };
    for (const char* name : {"r1", "r2", "r3"}) {
        const std::string n = name;
        // The name is captured by value because the loop moves on, act and tc by reference because
        // they outlive both invokes.
        runtime.emplace_back([n, &act, &tc](int) {
            g_Calls.push_back(n);
            if (n == "r1" && tc.fromRuntime) act();
        });
        // A copy stays in runtime, so the cases can remove a listener by its index: r[0] is r1,
        // r[2] is r3.
        ev.AddListener(runtime.back());
    }
    ev.BoundListeners().push_back(Bind(a, "Ping", engine::ArgKind::None));
    ev.BoundListeners().push_back(Bind(b, "Ping", engine::ArgKind::None));
    g_OnPing = [&](Listener& who) {
        if (!tc.fromRuntime && &who == &a) act();
    };
    ev.Invoke(1);
    EXPECT_EQ(g_Calls, tc.first) << "the invoke in which the listeners changed";
    g_Calls.clear();
    ev.Invoke(2);
    EXPECT_EQ(g_Calls, tc.second) << "the next invoke";
    // The hook refers to locals of this test and would dangle if a later test pinged.
    g_OnPing = nullptr;
}

using Runtime = std::vector<engine::Delegate<void(int)>>;
using Calls = std::vector<std::string>;

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangesDuringInvoke,
    ::testing::Values(
        DuringCase{"AddedRuntimeIsNotCalledByThatInvoke", true,
                   [](engine::BoundEvent<int>& ev, Runtime&, Listener&) {
                       // Two lists per row: the first lacks "added", the second ends with it.
                       ev.AddListener([](int) { g_Calls.push_back("added"); });
                   },
                   Calls{"a.Ping", "b.Ping", "r1", "r2", "r3"},
                   Calls{"a.Ping", "b.Ping", "r1", "r2", "r3", "added"}},
        DuringCase{"AddedBoundIsNotCalledByThatInvoke", false,
                   [](engine::BoundEvent<int>& ev, Runtime&, Listener& b) {
                       // Enough to move the list while a listener of it runs.
                       for (int i = 0; i < 16; ++i) ev.BoundListeners().push_back(Bind(b, "Count", engine::ArgKind::Int));
                   },
                   Calls{"a.Ping", "b.Ping", "r1", "r2", "r3"},
                   Calls{"a.Ping", "b.Ping", "b.Count(2)", "b.Count(2)", "b.Count(2)", "b.Count(2)", "b.Count(2)",
                         "b.Count(2)", "b.Count(2)", "b.Count(2)", "b.Count(2)", "b.Count(2)", "b.Count(2)",
                         "b.Count(2)", "b.Count(2)", "b.Count(2)", "b.Count(2)", "b.Count(2)", "r1", "r2", "r3"}},
        DuringCase{"RemovedLaterListenerIsNotCalledAfterItsRemoval", true,
                   [](engine::BoundEvent<int>& ev, Runtime& r, Listener&) { EXPECT_TRUE(ev.RemoveListener(r[1])); },
                   Calls{"a.Ping", "b.Ping", "r1", "r3"}, Calls{"a.Ping", "b.Ping", "r1", "r3"}},
        DuringCase{"RemovingItselfKeepsTheOthers", true,
                   [](engine::BoundEvent<int>& ev, Runtime& r, Listener&) { EXPECT_TRUE(ev.RemoveListener(r[0])); },
                   Calls{"a.Ping", "b.Ping", "r1", "r2", "r3"}, Calls{"a.Ping", "b.Ping", "r2", "r3"}},
        DuringCase{"RemovedFromABoundListener", false,
                   [](engine::BoundEvent<int>& ev, Runtime& r, Listener&) { EXPECT_TRUE(ev.RemoveListener(r[0])); },
                   Calls{"a.Ping", "b.Ping", "r2", "r3"}, Calls{"a.Ping", "b.Ping", "r2", "r3"}},
        DuringCase{"RemoveAllStopsTheRuntimeOnes", true,
                   [](engine::BoundEvent<int>& ev, Runtime&, Listener&) {
                       // r2 and r3 are dropped before their turn. "added" then joins a list that
                       // has just been emptied, and still it must wait for the next invoke instead
                       // of filling a freed place in this one.
                       ev.RemoveAllListeners();
                       EXPECT_EQ(ev.RuntimeListenerCount(), 0u);
                       ev.AddListener([](int) { g_Calls.push_back("added"); });
                   },
                   Calls{"a.Ping", "b.Ping", "r1"}, Calls{"a.Ping", "b.Ping", "added"}},
        DuringCase{"ANestedInvokeFollowsTheSameRules", true,
                   [](engine::BoundEvent<int>& ev, Runtime& r, Listener&) {
                       ev.RemoveListener(r[2]);
                       // The nested invoke runs in full, a.Ping, b.Ping, r1, r2, before the outer
                       // one goes on with its own r2; that gives r2 twice at the end. r3 was
                       // removed first and appears in neither.
                       ev.Invoke(9);  // r1 is called again, but acts only once
                   },
                   Calls{"a.Ping", "b.Ping", "r1", "a.Ping", "b.Ping", "r1", "r2", "r2"},
                   Calls{"a.Ping", "b.Ping", "r1", "r2"}}),
    [](const auto& info) { return std::string(info.param.name); });

// One thrower of each kind, each with a listener behind it. Both b.Ping and b.Runtime(4) must
// still come, so the exception is caught per listener and not around the whole invoke.
TEST_F(BoundEventTest, AThrowingListenerIsLoggedAndTheNextOneStillRuns) {
    engine::LogCapture log;
    engine::BoundEvent<int> ev;
    ev.BoundListeners().push_back(Bind(a, "Fail", engine::ArgKind::None));
    ev.BoundListeners().push_back(Bind(b, "Ping", engine::ArgKind::None));
    ev.AddListener([](int) { throw std::runtime_error("run-time listener failed"); });
    ev.AddListener(engine::Delegate<void(int)>(&b, &Listener::Runtime));
    EXPECT_NO_THROW(ev.Invoke(4));
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"b.Ping", "b.Runtime(4)"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "a failed"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "'a'"), 1) << "names the bound listener's target";
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "run-time listener failed"), 1);
}

// A listener that destroys the event's owner ends the invoke: nothing of
// the freed event is read again (ASan checks it) and no later listener runs.
TEST_F(BoundEventTest, AnEventDestroyedByItsListenerStopsAtOnce) {
    for (const bool fromBound : {true, false}) {
        SCOPED_TRACE(fromBound ? "by a bound listener" : "by a run-time listener");
        g_Calls.clear();
        auto panel = std::make_unique<Panel>();
        if (fromBound) {
            panel->onChange.BoundListeners().push_back(Bind(a, "Ping", engine::ArgKind::None));
            // Frees the Panel, and with it the event whose Invoke is still on the call stack.
            g_OnPing = [&](Listener&) { panel.reset(); };
        } else {
            panel->onChange.AddListener([&](int) {
                g_Calls.push_back("destroyer");
                // Placed last because it destroys the event that holds this very lambda; nothing
                // captured is read afterwards.
                panel.reset();
            });
        }
        panel->onChange.AddListener([](int) { g_Calls.push_back("after"); });
        panel->onChange.Invoke(1);
        EXPECT_EQ(panel, nullptr);
        // A single entry: "after" is missing although it was in the list when the invoke began.
        EXPECT_EQ(g_Calls, (std::vector<std::string>{fromBound ? "a.Ping" : "destroyer"}));
        g_OnPing = nullptr;
    }
}

TEST_F(BoundEventTest, EventArgumentKinds) {
    EXPECT_EQ(engine::BoundEvent<>().EventArgumentKind(), engine::ArgKind::None);
    EXPECT_EQ(engine::BoundEvent<int>().EventArgumentKind(), engine::ArgKind::Int);
    EXPECT_EQ(engine::BoundEvent<float>().EventArgumentKind(), engine::ArgKind::Float);
    EXPECT_EQ(engine::BoundEvent<bool>().EventArgumentKind(), engine::ArgKind::Bool);
    EXPECT_EQ(engine::BoundEvent<std::string>().EventArgumentKind(), engine::ArgKind::Text);
    EXPECT_EQ(engine::BoundEvent<Listener*>().EventArgumentKind(), engine::ArgKind::Object);
    EXPECT_EQ(engine::BoundEvent<engine::Vector2>().EventArgumentKind(), engine::ArgKind::Value);
    EXPECT_EQ(engine::BoundEvent<engine::Vector3>().EventArgumentKind(), engine::ArgKind::Value);
    // With two arguments there is no single one to hand on, so the kind is None. The extra
    // parentheses keep the comma in <int, int> from splitting the macro's arguments.
    EXPECT_EQ((engine::BoundEvent<int, int>().EventArgumentKind()), engine::ArgKind::None);
    // The type is given for value types such as Vector2; for an int the kind says it all and the
    // type is null.
    EXPECT_EQ(engine::BoundEvent<int>().EventArgumentType(), nullptr);
}

TEST_F(BoundEventTest, ReflectedFieldsExposeTheBoundList) {
    Panel panel;
    const engine::Field* f = engine::TypeOf<Panel>()->FindField("onChange");
    ASSERT_EQ(f->FieldType()->Kind(), engine::TypeKind::BoundEvent);
    // Leads from the owner's address to the event inside it, seen through its base class. The
    // check below makes sure it is the very same event and not a copy, so a listener pushed
    // through it is called by panel.onChange.
    engine::BoundEventBase* ev = f->FieldType()->AsBoundEvent(f->Address(&panel));
    ASSERT_EQ(ev, &panel.onChange);
    ev->BoundListeners().push_back(Bind(b, "Count", engine::ArgKind::Int));
    panel.onChange.Invoke(3);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"b.Count(3)"}));
}

}  // namespace
