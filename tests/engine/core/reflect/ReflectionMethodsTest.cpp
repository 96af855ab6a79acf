/*
 * Exercises calling methods through reflection: a method is looked up on a Type by name, argument
 * kind and, for value arguments, the value's type, and is then invoked on an object with a
 * MethodArg. Which names and overloads can be found is decided by the Reflect functions of Robot
 * and Actor. A failed lookup gives a null pointer, while Invoke throws InvalidCastException when
 * the object or the argument does not fit. Effects are read back from the object's public fields
 * or from the std::any that Invoke returns.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ReflectionTestTypes.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector4.h"
#include "engine/core/errors/Exceptions.h"

namespace {

using engine::ArgKind;
using engine::MethodArg;
using engine::TypeOf;
using namespace reflect_test;

// Each row is one lookup and one call. The C++ type of the arg initialiser selects the argument
// kind, hence the explicit int32_t and std::string; empty braces mean no argument. Paint shows an
// enum travelling as its number: 250 arrives as Colour::Blue.
TEST(ReflectionMethods, CallsByNameWithEachArgumentKind) {
    // The Follow row holds a raw pointer to this actor and its check captures buddy by reference,
    // so buddy has to outlive the table and the loop.
    auto buddy = std::make_unique<Actor>();
    struct Case {
        const char* name;
        MethodArg arg;
        std::function<bool(const Robot&)> check;
    };
    const Case cases[] = {
        {"Reset", {}, [](const Robot& r) { return r.m_Log == "Reset;"; }},
        {"SetAlive", false, [](const Robot& r) { return r.m_Log == "dead;"; }},
        {"Heal", int32_t{5}, [](const Robot& r) { return r.m_Health == 105; }},
        {"Heal", {}, [](const Robot& r) { return r.m_Health == 101; }},
        {"Damage", int32_t{30}, [](const Robot& r) { return r.m_Health == 70; }},
        {"Boost", 2.0f, [](const Robot& r) { return r.m_Speed == 3.0f; }},
        {"Rename", std::string("Rex"), [](const Robot& r) { return r.m_Title == "Rex"; }},
        {"Follow", static_cast<engine::Object*>(buddy.get()),
         [&](const Robot& r) { return r.m_Buddy.Get() == buddy.get(); }},
        {"Paint", int32_t{250}, [](const Robot& r) { return r.m_Colour == Colour::Blue; }},
        {"Place", engine::ValueArgOf(engine::Vector3(1, 2, 3)),
         [](const Robot& r) { return r.m_Position.Equals(engine::Vector3(1, 2, 3)); }},
        {"Place", engine::ValueArgOf(engine::Vector2(4, 5)),
         [](const Robot& r) { return r.m_Position.Equals(engine::Vector3(4, 5, -1)); }},
        {"GoHome", engine::ValueArgOf(Point{6, 7}), [](const Robot& r) { return r.m_Home.x == 6 && r.m_Home.y == 7; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new robot per row keeps the expected numbers independent of row order: Heal with 5
        // gives 100 + 5 = 105, and Boost with 2 gives 1.5 * 2 = 3.
        Robot robot;
        // get_if yields null unless the argument is a ValueArg. The type it carries is what picks
        // between the two Place forms.
        const auto* value = std::get_if<engine::ValueArg>(&c.arg);
        const engine::Method* m =
            TypeOf<Robot>()->FindMethod(c.name, engine::ArgKindOf(c.arg), value ? value->type : nullptr);
        // A failed lookup ends the test here, before Invoke is called through a null pointer.
        ASSERT_NE(m, nullptr);
        m->Invoke(&robot, c.arg);
        EXPECT_TRUE(c.check(robot));
    }
}

TEST(ReflectionMethods, LookupByNameAndArgument) {
    const engine::Type* robot = TypeOf<Robot>();
    // Heal is registered by Actor, so a search started at Robot reaches the base and still reports
    // Actor as the declaring type.
    EXPECT_EQ(robot->FindMethod("Heal", ArgKind::Int)->DeclaringType(), TypeOf<Actor>());
    // Heal exists with an int and with no argument; a float is not converted to reach either.
    EXPECT_EQ(robot->FindMethod("Heal", ArgKind::Float), nullptr);
    EXPECT_EQ(robot->FindMethod("Boost", ArgKind::Float)->Argument(), ArgKind::Float);
    EXPECT_EQ(robot->FindMethod("Follow", ArgKind::Object)->ArgumentType(), TypeOf<Actor>());
    EXPECT_EQ(robot->FindMethods("Heal").size(), 2u);
    EXPECT_TRUE(robot->FindMethods("Nothing").empty());
    EXPECT_EQ(TypeOf<Actor>()->FindMethod("Boost", ArgKind::Float), nullptr);  // derived only
    // Value forms are told apart by their parameter's type.
    EXPECT_EQ(robot->FindMethod("Place", ArgKind::Value, TypeOf<engine::Vector2>())->ArgumentType(),
              TypeOf<engine::Vector2>());
    EXPECT_EQ(robot->FindMethod("Place", ArgKind::Value, TypeOf<engine::Vector3>())->ArgumentType(),
              TypeOf<engine::Vector3>());
    EXPECT_EQ(robot->FindMethod("Place", ArgKind::Value, TypeOf<engine::Vector4>()), nullptr);
    // Without a type, a value form is found by name and kind alone, which is enough for GoHome
    // because it has a single form.
    EXPECT_EQ(robot->FindMethod("GoHome", ArgKind::Value)->ArgumentType(), TypeOf<Point>());
}

TEST(ReflectionMethods, ResultsComeBack) {
    Robot robot;
    std::any r = TypeOf<Robot>()->FindMethod("Doubled", ArgKind::None)->Invoke(&robot);
    // Doubled gives 100 * 2 = 200. any_cast needs the exact stored type, so this also checks that
    // the result is kept as an int.
    EXPECT_EQ(std::any_cast<int>(r), 200);
    EXPECT_FALSE(TypeOf<Robot>()->FindMethod("Reset", ArgKind::None)->Invoke(&robot).has_value());
}

// A subclass without a registration of its own reports its registered
// base's type; the methods of that base and of the bases above reach it,
// and a method of a class it does not derive from is still refused.
TEST(ReflectionMethods, MethodsReachObjectsOfUnregisteredSubclasses) {
    struct Clone : Robot {
        int extra = 7;
    };
    Clone clone;
    TypeOf<Robot>()->FindMethod("Boost", ArgKind::Float)->Invoke(&clone, 2.0f);
    TypeOf<Robot>()->FindMethod("Reset", ArgKind::None)->Invoke(&clone);
    TypeOf<Actor>()->FindMethod("Heal", ArgKind::Int)->Invoke(&clone, int32_t{4});
    EXPECT_EQ(clone.m_Speed, 3.0f);
    EXPECT_EQ(clone.m_Log, "Reset;");
    EXPECT_EQ(clone.m_Health, 104);
    EXPECT_EQ(clone.extra, 7);
    // Mimic shares the Actor base with Robot but has no m_Speed for Boost to write, so the call
    // must throw and leave the object alone.
    struct Mimic : Actor {};
    Mimic mimic;
    EXPECT_THROW(TypeOf<Robot>()->FindMethod("Boost", ArgKind::Float)->Invoke(&mimic, 2.0f), InvalidCastException);
    EXPECT_EQ(mimic.m_Health, 100);
}

TEST(ReflectionMethods, MismatchedCallsAreRefused) {
    Robot robot;
    Actor actor;
    const engine::Type* t = TypeOf<Robot>();
    EXPECT_THROW(t->FindMethod("Heal", ArgKind::Int)->Invoke(&robot, 1.0f), InvalidCastException);
    EXPECT_THROW(t->FindMethod("Reset", ArgKind::None)->Invoke(&robot, true), InvalidCastException);
    EXPECT_THROW(t->FindMethod("Boost", ArgKind::Float)->Invoke(&actor, 2.0f), InvalidCastException);
    EXPECT_THROW(t->FindMethod("Boost", ArgKind::Float)->Invoke(nullptr, 2.0f), InvalidCastException);
    // Stranger is an engine::Object but not an Actor. Passing it as Object* gets past the
    // compiler, so the refusal has to come from a run-time check.
    struct Stranger : engine::Object {};
    Stranger stranger;
    EXPECT_THROW(t->FindMethod("Follow", ArgKind::Object)->Invoke(&robot, static_cast<engine::Object*>(&stranger)),
                 InvalidCastException);
    // A value of another type, or no value, is refused by a value form.
    const engine::Method* place = t->FindMethod("Place", ArgKind::Value, TypeOf<engine::Vector3>());
    EXPECT_THROW(place->Invoke(&robot, engine::ValueArgOf(engine::Vector2(1, 1))), InvalidCastException);
    EXPECT_THROW(place->Invoke(&robot, 1.0f), InvalidCastException);
    EXPECT_THROW(place->Invoke(&robot), InvalidCastException);
    // The label says Vector3 but the std::any holds a float, so the type label alone is not enough
    // to accept a value.
    EXPECT_THROW(place->Invoke(&robot, engine::ValueArg{TypeOf<engine::Vector3>(), std::any(1.0f)}),
                 InvalidCastException);
    // The refused calls must have had no effect: position, speed and buddy still hold their
    // initial values.
    EXPECT_TRUE(robot.m_Position.Equals(engine::Vector3()));
    EXPECT_EQ(robot.m_Speed, 1.5f);
    EXPECT_EQ(robot.m_Buddy.Get(), nullptr);
    // A null object argument is passed as null.
    robot.m_Buddy = &actor;
    // The buddy was set beforehand so that a call which did nothing would fail the next check. The
    // cast makes this a null of the object kind, as opposed to a missing argument.
    t->FindMethod("Follow", ArgKind::Object)->Invoke(&robot, static_cast<engine::Object*>(nullptr));
    EXPECT_EQ(robot.m_Buddy.Get(), nullptr);
}

}  // namespace
