#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/BoundEvent.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/core/errors/Exceptions.h"

namespace bound_test {

std::vector<std::string> g_Calls;  // what listeners were called, in order

class Listener : public engine::Object {
    BD_REFLECT_OBJECT(Listener)
    void Ping() { g_Calls.push_back(GetName() + ".Ping"); }
    void Count(int n) { g_Calls.push_back(GetName() + ".Count(" + std::to_string(n) + ")"); }
    void Say(const std::string& s) { g_Calls.push_back(GetName() + ".Say(" + s + ")"); }
    void Runtime(int n) { g_Calls.push_back(GetName() + ".Runtime(" + std::to_string(n) + ")"); }
    void Steer(engine::Vector2 v) { g_Calls.push_back(GetName() + ".Steer" + v.ToString()); }
    void Aim(const engine::Vector3& v) { g_Calls.push_back(GetName() + ".Aim" + v.ToString()); }
};

void Listener::Reflect(engine::TypeBuilder<Listener>& type) {
    type.Method("Ping", &Listener::Ping)
        .Method("Count", &Listener::Count)
        .Method("Say", &Listener::Say)
        .Method("Steer", &Listener::Steer)
        .Method("Aim", &Listener::Aim);
}

struct Panel {
    BD_REFLECT_RECORD(Panel)
    engine::BoundEvent<int> onChange;  // raised with the new value
};

void Panel::Reflect(engine::TypeBuilder<Panel>& type) { type.Field("onChange", &Panel::onChange); }

}  // namespace bound_test

namespace {

using namespace bound_test;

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
        g_Calls.clear();
        a.SetName("a");
        b.SetName("b");
    }
    Listener a, b;
};

TEST_F(BoundEventTest, BoundListenersRunFirstThenRuntimeOnes) {
    engine::BoundEvent<int> ev;
    ev.AddListener(engine::Delegate<void(int)>(&b, &Listener::Runtime));
    ev.BoundListeners().push_back(Bind(a, "Ping", engine::ArgKind::None));
    auto fixed = Bind(b, "Say", engine::ArgKind::Text);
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
    fixed.valueArgument = engine::ValueArgOf(engine::Vector3(7, 8, 9));
    ev.BoundListeners().push_back(fixed);
    ev.Invoke(engine::Vector2(0.5f, -1));
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Steer(0.50, -1.00)", "b.Aim(7.00, 8.00, 9.00)"}));
    EXPECT_EQ(ev.EventArgumentType(), engine::TypeOf<engine::Vector2>());

    // A method taking another value type gets no argument from the event.
    g_Calls.clear();
    engine::BoundEvent<engine::Vector2> other;
    other.BoundListeners().push_back(Bind(a, "Aim", engine::ArgKind::Value));
    EXPECT_THROW(other.Invoke(engine::Vector2(1, 1)), InvalidCastException);
    EXPECT_TRUE(g_Calls.empty());
}

TEST_F(BoundEventTest, RemovingAllListenersKeepsTheBoundOnes) {
    engine::BoundEvent<int> ev;
    ev.BoundListeners().push_back(Bind(a, "Ping", engine::ArgKind::None));
    ev.AddListener(engine::Delegate<void(int)>(&b, &Listener::Runtime));
    ev.AddListener(engine::Delegate<void(int)>(&a, &Listener::Runtime));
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
    gone.reset();
    ev.Invoke();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Ping"}));
}

TEST_F(BoundEventTest, AMethodThatNeedsAnArgumentTheEventLacksFails) {
    engine::BoundEvent<> ev;
    ev.BoundListeners().push_back(Bind(a, "Count", engine::ArgKind::Int));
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
    EXPECT_EQ(engine::BoundEvent<engine::Vector2>().EventArgumentKind(), engine::ArgKind::Value);
    EXPECT_EQ(engine::BoundEvent<engine::Vector3>().EventArgumentKind(), engine::ArgKind::Value);
    EXPECT_EQ((engine::BoundEvent<int, int>().EventArgumentKind()), engine::ArgKind::None);
    EXPECT_EQ(engine::BoundEvent<int>().EventArgumentType(), nullptr);
}

TEST_F(BoundEventTest, ReflectedFieldsExposeTheBoundList) {
    Panel panel;
    const engine::Field* f = engine::TypeOf<Panel>()->FindField("onChange");
    ASSERT_EQ(f->FieldType()->Kind(), engine::TypeKind::BoundEvent);
    engine::BoundEventBase* ev = f->FieldType()->AsBoundEvent(f->Address(&panel));
    ASSERT_EQ(ev, &panel.onChange);
    ev->BoundListeners().push_back(Bind(b, "Count", engine::ArgKind::Int));
    panel.onChange.Invoke(3);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"b.Count(3)"}));
}

}  // namespace
