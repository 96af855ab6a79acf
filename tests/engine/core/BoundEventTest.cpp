/*
 * Tests events that hold two lists of listeners: bound ones, which name a reflected method on a
 * target, and delegates added at run time. Listener's methods append a line to g_Calls, so a test
 * raises an event and compares the whole sequence of calls. Bind fills in a bound listener by
 * hand, and the last test reaches the bound list through reflection.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/BoundEvent.h"
#include "engine/core/Reflection.h"
#include "foundation/Exceptions.h"

namespace bound_test {

std::vector<std::string> g_Calls;  // what listeners were called, in order

class Listener : public engine::Object {
    BD_REFLECT_OBJECT(Listener)
    void Ping() { g_Calls.push_back(GetName() + ".Ping"); }
    void Count(int n) { g_Calls.push_back(GetName() + ".Count(" + std::to_string(n) + ")"); }
    void Say(const std::string& s) { g_Calls.push_back(GetName() + ".Say(" + s + ")"); }
    // Left out of Reflect, so FindMethod has no entry for it and its lines in g_Calls come from
    // delegates.
    void Runtime(int n) { g_Calls.push_back(GetName() + ".Runtime(" + std::to_string(n) + ")"); }
};

void Listener::Reflect(engine::TypeBuilder<Listener>& type) {
    type.Method("Ping", &Listener::Ping).Method("Count", &Listener::Count).Method("Say", &Listener::Say);
}

struct Panel {
    BD_REFLECT_RECORD(Panel)
    engine::BoundEvent<int> onChange;  // raised with the new value
};

void Panel::Reflect(engine::TypeBuilder<Panel>& type) { type.Field("onChange", &Panel::onChange); }

}  // namespace bound_test

namespace {

using namespace bound_test;

// Resolves the target and the method at once. The method must be registered in Listener::Reflect
// with that argument kind. The fixed argument fields are left alone, so a caller that wants one
// sets them on the result.
engine::BoundListener Bind(Listener& target, const char* method, engine::ArgKind arg) {
    engine::BoundListener l;
    l.targetPath = target.GetName();
    l.componentType = "Listener";
    l.methodName = method;
    l.target = &target;
    l.method = engine::TypeOf<Listener>()->FindMethod(method, arg);
    return l;
}

class BoundEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list is global and would still hold the calls of an earlier test in the same run.
        g_Calls.clear();
        a.SetName("a");
        b.SetName("b");
    }
    Listener a, b;
};

TEST_F(BoundEventTest, BoundListenersRunFirstThenRuntimeOnes) {
    engine::BoundEvent<int> ev;
    // Added before the bound listeners but expected to run after them, so the order comes from the
    // kind of listener and not from the time of adding.
    ev.AddListener(engine::Delegate<void(int)>(&b, &Listener::Runtime));
    ev.BoundListeners().push_back(Bind(a, "Ping", engine::ArgKind::None));
    auto fixed = Bind(b, "Say", engine::ArgKind::Text);
    fixed.hasArgument = true;
    fixed.argumentKind = engine::ArgKind::Text;
    fixed.textArgument = "hi";
    ev.BoundListeners().push_back(fixed);
    ev.BoundListeners().push_back(Bind(a, "Count", engine::ArgKind::Int));  // takes the event's argument
    // The 7 reaches Count and Runtime. Ping takes no argument, and Say gets its own stored "hi"
    // instead of the event's value.
    ev.Invoke(7);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Ping", "b.Say(hi)", "a.Count(7)", "b.Runtime(7)"}));
}

TEST_F(BoundEventTest, RemovingAllListenersKeepsTheBoundOnes) {
    engine::BoundEvent<int> ev;
    ev.BoundListeners().push_back(Bind(a, "Ping", engine::ArgKind::None));
    ev.AddListener(engine::Delegate<void(int)>(&b, &Listener::Runtime));
    ev.AddListener(engine::Delegate<void(int)>(&a, &Listener::Runtime));
    // The delegate is built anew here, so removal matches target and method and not the identity
    // of the delegate object.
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
    // The event still lists the destroyed listener. The live one placed after it shows that a
    // skipped entry does not end the call.
    gone.reset();
    ev.Invoke();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Ping"}));
}

TEST_F(BoundEventTest, AMethodThatNeedsAnArgumentTheEventLacksFails) {
    engine::BoundEvent<> ev;
    ev.BoundListeners().push_back(Bind(a, "Count", engine::ArgKind::Int));
    // Neither the event nor the bound listener has a value for Count's int parameter, so the call
    // is refused before Count runs.
    EXPECT_THROW(ev.Invoke(), InvalidCastException);
    EXPECT_TRUE(g_Calls.empty());
}

TEST_F(BoundEventTest, EventArgumentKinds) {
    EXPECT_EQ(engine::BoundEvent<>().EventArgumentKind(), engine::ArgKind::None);
    EXPECT_EQ(engine::BoundEvent<int>().EventArgumentKind(), engine::ArgKind::Int);
    EXPECT_EQ(engine::BoundEvent<float>().EventArgumentKind(), engine::ArgKind::Float);
    EXPECT_EQ(engine::BoundEvent<bool>().EventArgumentKind(), engine::ArgKind::Bool);
    EXPECT_EQ(engine::BoundEvent<std::string>().EventArgumentKind(), engine::ArgKind::Text);
    EXPECT_EQ(engine::BoundEvent<Listener*>().EventArgumentKind(), engine::ArgKind::Object);
    // Two arguments report None, just like no argument. The extra parentheses keep the comma in
    // the template list from splitting the macro's arguments.
    EXPECT_EQ((engine::BoundEvent<int, int>().EventArgumentKind()), engine::ArgKind::None);
}

TEST_F(BoundEventTest, ReflectedFieldsExposeTheBoundList) {
    Panel panel;
    const engine::Field* f = engine::TypeOf<Panel>()->FindField("onChange");
    ASSERT_EQ(f->FieldType()->Kind(), engine::TypeKind::BoundEvent);
    // Turns the field's raw address into the event's base class. It must be the member itself and
    // not a copy, or the listener added through it would not run when panel.onChange is raised.
    engine::BoundEventBase* ev = f->FieldType()->AsBoundEvent(f->Address(&panel));
    ASSERT_EQ(ev, &panel.onChange);
    ev->BoundListeners().push_back(Bind(b, "Count", engine::ArgKind::Int));
    panel.onChange.Invoke(3);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"b.Count(3)"}));
}

}  // namespace
