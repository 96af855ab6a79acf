/*
 * Checks what reflection reports about types themselves: names and kinds, lookup by name,
 * inheritance, pointer casts, the run-time type of an object and construction. TypeOf gives one
 * Type per C++ type, so results are compared as pointers. Lookup by name works on a process-wide
 * registry that is filled at start-up and also when TypeOf first meets a type. Two tests rely on
 * that first meeting: they register a type with a clashing name while capturing the log, and keep
 * the count because a registration cannot be repeated.
 */
#include <gtest/gtest.h>

#include "ReflectionTestTypes.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/app/Log.h"
#include "engine/core/errors/Exceptions.h"

namespace {

using engine::Reflection;
using engine::Type;
using engine::TypeKind;
using engine::TypeOf;
using namespace reflect_test;

// Scalars and composite types have an empty namespace. A composite's short name still spells its
// element in full, so List<reflect_test::Point> is the same in both columns.
TEST(ReflectionTypes, NamesAndKinds) {
    struct Case {
        const Type* type;
        const char* fullName;
        const char* shortName;
        const char* nameSpace;
        TypeKind kind;
    };
    const Case cases[] = {
        {TypeOf<Robot>(), "reflect_test::Robot", "Robot", "reflect_test", TypeKind::Class},
        {TypeOf<Point>(), "reflect_test::Point", "Point", "reflect_test", TypeKind::Record},
        {TypeOf<IHittable>(), "reflect_test::IHittable", "IHittable", "reflect_test", TypeKind::Interface},
        {TypeOf<Colour>(), "reflect_test::Colour", "Colour", "reflect_test", TypeKind::Enum},
        {TypeOf<::ReflectProbe>(), "ReflectProbe", "ReflectProbe", "", TypeKind::Record},
        {TypeOf<int16_t>(), "int16", "int16", "", TypeKind::Int16},
        {TypeOf<engine::Text>(), "Text", "Text", "", TypeKind::Text},
        {TypeOf<std::vector<Point>>(), "List<reflect_test::Point>", "List<reflect_test::Point>", "",
         TypeKind::List},
        {TypeOf<std::array<float, 3>>(), "float[3]", "float[3]", "", TypeKind::Array},
        {TypeOf<std::shared_ptr<Item>>(), "Shared<reflect_test::Item>", "Shared<reflect_test::Item>", "",
         TypeKind::SharedRecord},
        {TypeOf<engine::Ref<Actor>>(), "Ref<reflect_test::Actor>", "Ref<reflect_test::Actor>", "",
         TypeKind::ObjectRef},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fullName);
        EXPECT_EQ(c.type->FullName(), c.fullName);
        EXPECT_EQ(c.type->ShortName(), c.shortName);
        EXPECT_EQ(c.type->Namespace(), c.nameSpace);
        EXPECT_EQ(c.type->Kind(), c.kind);
    }
    // The element type depends on the kind: an enum gives its underlying integer, a list its
    // items, and a Ref the class it points to.
    EXPECT_EQ(TypeOf<Colour>()->ElementType(), TypeOf<uint8_t>());
    EXPECT_EQ(TypeOf<std::vector<Point>>()->ElementType(), TypeOf<Point>());
    EXPECT_EQ(TypeOf<engine::Ref<Actor>>()->ElementType(), TypeOf<Actor>());
    // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
    // in std::array<float, 3>.
    EXPECT_EQ((TypeOf<std::array<float, 3>>()->FixedLength()), 3u);
    EXPECT_NE(TypeOf<Robot>()->Id(), TypeOf<Actor>()->Id());
}

// A bare name is tried in engine, then globally, then in Zestrun, and last in the remaining
// namespaces, where it must be unique. ReflectProbe exists in the first three and resolves to
// engine's; Twin exists in two others and gives null. A qualified name skips that order, and a dot
// works as well as a double colon.
TEST(ReflectionTypes, FindByNameFollowsTheSearchOrder) {
    struct Case {
        const char* name;
        const Type* expected;
    };
    const Case cases[] = {
        {"ReflectProbe", TypeOf<engine::ReflectProbe>()},                 // engine first
        {"EngineZestrunProbe", TypeOf<engine::EngineZestrunProbe>()},     // engine before Zestrun
        {"GlobalZestrunProbe", TypeOf<::GlobalZestrunProbe>()},           // then global
        {"ZestrunOnlyProbe", TypeOf<Zestrun::ZestrunOnlyProbe>()},        // then Zestrun
        {"Lonely", TypeOf<Lonely>()},                                     // unique elsewhere
        {"Twin", nullptr},                                                // ambiguous elsewhere
        {"engine::ReflectProbe", TypeOf<engine::ReflectProbe>()},
        {"Zestrun.ReflectProbe", TypeOf<Zestrun::ReflectProbe>()},
        {"Zestrun::EngineZestrunProbe", TypeOf<Zestrun::EngineZestrunProbe>()},
        {"reflect_test::Robot", TypeOf<Robot>()},
        {"reflect_test.Weapon", TypeOf<Weapon>()},
        {"Robot", TypeOf<Robot>()},
        {"reflect_test::Nope", nullptr},
        {"robot", nullptr},   // names are case-sensitive
        {"int32", nullptr},   // scalars are not found by name
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Reflection::FindType(c.name), c.expected);
    }
    // The full name settles what the bare Twin leaves ambiguous. FindByFullName does no namespace
    // search, so the bare name finds nothing.
    EXPECT_EQ(Reflection::FindByFullName("reflect_test.Twin"), TypeOf<reflect_test::Twin>());
    EXPECT_EQ(Reflection::FindByFullName("Twin"), nullptr);
    EXPECT_EQ(Reflection::FindByCppType(typeid(Robot)), TypeOf<Robot>());
}

// Classes and interfaces are kept apart: a type derives from itself and its base classes but
// implements interfaces. IHittable extending IDamageable therefore counts as implementing it,
// although in C++ both are inheritance.
TEST(ReflectionTypes, DerivesFromAndImplements) {
    struct Case {
        const Type* type;
        const Type* other;
        bool derives;
        bool implements;
    };
    const Case cases[] = {
        {TypeOf<Robot>(), TypeOf<Robot>(), true, false},
        {TypeOf<Robot>(), TypeOf<Actor>(), true, false},
        {TypeOf<Actor>(), TypeOf<Robot>(), false, false},
        {TypeOf<Robot>(), TypeOf<IHittable>(), false, true},
        {TypeOf<Robot>(), TypeOf<IDamageable>(), false, true},  // through IHittable
        {TypeOf<Robot>(), TypeOf<IOther>(), false, false},
        {TypeOf<Actor>(), TypeOf<IDamageable>(), false, false},
        {TypeOf<Weapon>(), TypeOf<Item>(), true, false},
        {TypeOf<IHittable>(), TypeOf<IDamageable>(), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type->FullName() + " / " + c.other->FullName());
        EXPECT_EQ(c.type->DerivesFrom(c.other), c.derives);
        EXPECT_EQ(c.type->Implements(c.other), c.implements);
        // Assignability is the union of the two relations, so the table needs no column for it.
        EXPECT_EQ(c.type->IsAssignableTo(c.other), c.derives || c.implements);
    }
}

TEST(ReflectionTypes, CastsReachBasesAndInterfacesAtTheirAddresses) {
    Robot robot;
    // As a void pointer the address has lost its C++ type, so CastTo has to apply the base offsets
    // itself. The static_cast on the other side of each check gives the address the compiler would
    // use.
    void* self = &robot;
    EXPECT_EQ(TypeOf<Robot>()->CastTo(self, TypeOf<Actor>()), static_cast<Actor*>(&robot));
    EXPECT_EQ(TypeOf<Robot>()->CastTo(self, TypeOf<IHittable>()), static_cast<IHittable*>(&robot));
    EXPECT_EQ(TypeOf<Robot>()->CastTo(self, TypeOf<IDamageable>()), static_cast<IDamageable*>(&robot));
    EXPECT_NE(TypeOf<Robot>()->CastTo(self, TypeOf<IDamageable>()), self);  // second base: moved
    EXPECT_EQ(TypeOf<Robot>()->CastTo(self, TypeOf<IOther>()), nullptr);
    // Poly covers single inheritance with an offset: its virtual destructor adds a table pointer
    // that Plain lacks, so the base may not sit at the start.
    Poly poly;
    EXPECT_EQ(TypeOf<Poly>()->CastTo(&poly, TypeOf<Plain>()), static_cast<Plain*>(&poly));
}

TEST(ReflectionTypes, RunTimeTypeOfObjects) {
    Robot robot;
    Actor actor;
    // Held as Object pointers, the two look alike to the compiler, so telling them apart depends
    // on their run-time type.
    engine::Object* objects[] = {&robot, &actor};
    EXPECT_EQ(Reflection::RuntimeType(objects[0]), TypeOf<Robot>());
    EXPECT_EQ(Reflection::RuntimeType(objects[1]), TypeOf<Actor>());
    EXPECT_EQ(Reflection::RuntimeType(nullptr), nullptr);
    EXPECT_EQ(TypeOf<Robot>()->FromObject(objects[0]), static_cast<void*>(&robot));
    // FromObject works as a checked cast: an Actor that is not a Robot gives null, while the Robot
    // below converts to its Actor base.
    EXPECT_EQ(TypeOf<Robot>()->FromObject(objects[1]), nullptr);
    EXPECT_EQ(TypeOf<Actor>()->FromObject(objects[0]), static_cast<void*>(static_cast<Actor*>(&robot)));
}

TEST(ReflectionTypes, ParameterlessConstruction) {
    std::unique_ptr<engine::Object> object = TypeOf<Robot>()->CreateObject();
    auto* robot = dynamic_cast<Robot*>(object.get());
    // The checks below dereference robot, so a failed cast has to end the test here.
    ASSERT_NE(robot, nullptr);
    // The default title shows that the real constructor ran and that the memory was not merely
    // allocated.
    EXPECT_EQ(robot->m_Title, "bot");
    EXPECT_EQ(robot->GetType(), TypeOf<Robot>());

    // Create hands over a raw void pointer that the caller owns. It must go back to Destroy on the
    // same Type, because a void pointer cannot be deleted with the right destructor.
    void* point = TypeOf<Point>()->Create();
    EXPECT_EQ(static_cast<Point*>(point)->x, 0);
    TypeOf<Point>()->Destroy(point);

    // The shared form needs no Destroy call: the shared_ptr releases the weapon when its last
    // owner goes.
    std::shared_ptr<void> weapon = TypeOf<Weapon>()->CreateShared();
    EXPECT_FLOAT_EQ(static_cast<Weapon*>(weapon.get())->damage, 2.5f);

    EXPECT_FALSE(TypeOf<IDamageable>()->CanCreate());
    EXPECT_THROW(TypeOf<IDamageable>()->Create(), NotSupportedException);
    // Point can be created, as shown above, but it is not an engine::Object and so cannot be
    // returned as one.
    EXPECT_THROW(TypeOf<Point>()->CreateObject(), NotSupportedException);
}

// Registered lazily, inside the test, under a name another type already has.
struct Impostor {
    BD_REFLECT_RECORD(Impostor)
};
// Replaces the name that would come from the C++ type with the full name Point already holds,
// which causes the clash.
void Impostor::Reflect(engine::TypeBuilder<Impostor>& type) { type.Name("reflect_test::Point"); }

// A type registers once per process, so the clash is reported only by the
// first TypeOf<Impostor>(). That registration is made here, after Point's,
// and what it logged is kept, so the check reads the same whatever ran
// before and on every repeat of the test.
int ErrorsLoggedWhenTheImpostorRegistered() {
    // A local static is initialised once, so the lambda runs on the first call and later calls
    // return the stored count.
    static const int errors = [] {
        // Point has to register first to be the holder of the name. The capture starts after it,
        // so messages from Point's own registration are not counted.
        TypeOf<Point>();
        engine::LogCapture log;
        TypeOf<Impostor>();
        return log.Count(engine::LogLevel::Error, "two types are registered as reflect_test::Point");
    }();
    return errors;
}

TEST(ReflectionTypes, ASecondTypeOfTheSameNameIsNotFound) {
    // This has to come before the test's own TypeOf<Impostor>(); otherwise the registration would
    // happen outside the capture and the count would be 0.
    EXPECT_EQ(ErrorsLoggedWhenTheImpostorRegistered(), 1);
    const Type* point = TypeOf<Point>();
    const Type* impostor = TypeOf<Impostor>();
    // The later type still gets a working Type of its own with the same full name; it just cannot
    // be reached by that name.
    EXPECT_NE(impostor, point);
    EXPECT_EQ(impostor->FullName(), "reflect_test::Point");
    EXPECT_EQ(Reflection::FindType("reflect_test::Point"), point);
    EXPECT_EQ(Reflection::FindByFullName("reflect_test::Point"), point);
}

// Registered lazily with a second full name, one free and one that Point
// already holds.
struct Renamed {
    BD_REFLECT_RECORD(Renamed)
};
void Renamed::Reflect(engine::TypeBuilder<Renamed>& type) {
    // These names are plain strings and need not match a C++ namespace: Renamed itself lives in
    // the unnamed one. The last name is taken, and refusing it leaves the other two in force.
    type.Name("reflect_test::Renamed").AlsoNamed("arena_test::Renamed").AlsoNamed("reflect_test::Point");
}

// As with the impostor, the refusal is logged by the first registration only.
int ErrorsLoggedWhenRenamedRegistered() {
    static const int errors = [] {
        // The same order as for the impostor: Point must own its name before Renamed tries to
        // claim it.
        TypeOf<Point>();
        engine::LogCapture log;
        TypeOf<Renamed>();
        return log.Count(engine::LogLevel::Error, "reflect_test::Point already names reflect_test::Point");
    }();
    return errors;
}

TEST(ReflectionTypes, ASecondNameFindsTheSameTypeAndATakenOneIsRefused) {
    EXPECT_EQ(ErrorsLoggedWhenRenamedRegistered(), 1);
    const Type* renamed = TypeOf<Renamed>();
    EXPECT_EQ(renamed->FullName(), "reflect_test::Renamed");
    // The bare Renamed matches under both reflect_test and arena_test, yet it is not ambiguous as
    // Twin is, because both names lead to one Type.
    for (const char* name : {"arena_test::Renamed", "arena_test.Renamed", "reflect_test::Renamed", "Renamed"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Reflection::FindType(name), renamed);
    }
    EXPECT_EQ(Reflection::FindByFullName("arena_test::Renamed"), renamed);
    EXPECT_EQ(Reflection::FindType("reflect_test::Point"), TypeOf<Point>()) << "a taken name keeps its first type";
}

TEST(ReflectionTypes, MarkedSerializable) {
    EXPECT_TRUE(TypeOf<Item>()->IsSerializable());
    EXPECT_FALSE(TypeOf<Weapon>()->IsSerializable());  // not inherited: each type says so itself
    // IDamageable is abstract because its Damage is pure virtual, which fits with CanCreate being
    // false for it.
    EXPECT_TRUE(TypeOf<IDamageable>()->IsAbstract());
}

}  // namespace
