/*
 * Supplies the registration side of the reflection test types: each Reflect function describes one
 * type to a builder, giving its bases, interfaces, fields, methods or enum values. The tests'
 * expected names, overloads and attributes come from these descriptions, so a change here shows up
 * there. The probe and twin types have empty descriptions because just their names and namespaces
 * matter. The registrations at the end make types findable by name without a test having to ask
 * for them through TypeOf first.
 */
#include "ReflectionTestTypes.h"

namespace reflect_test {

// The class only declares this static, so it needs storage here. Its address is a plain int32_t
// pointer, not a member pointer, so Robot's Field call for it covers the static case.
int32_t Robot::s_Built = 0;

// An enum cannot have member functions, so its description is a free function in the enum's own
// namespace. The values are sparse (1, 2, 250), so a name cannot be found by using the value as an
// index.
void Reflect(engine::EnumBuilder<Colour>& e) {
    e.Value("Red", Colour::Red).Value("Green", Colour::Green).Value("Blue", Colour::Blue);
}

// Flags marks the values as combinable bits. ReadWrite names a combination, 1 | 2 = 3, and Admin
// is the sign bit alone, which makes it negative as an int32_t.
void Reflect(engine::EnumBuilder<Access>& e) {
    e.Flags()
        .Value("None", Access::None)
        .Value("Read", Access::Read)
        .Value("Write", Access::Write)
        .Value("Execute", Access::Execute)
        .Value("ReadWrite", Access::ReadWrite)
        .Value("Admin", Access::Admin);
}

void Point::Reflect(engine::TypeBuilder<Point>& type) { type.Field("x", &Point::x).Field("y", &Point::y); }

void Item::Reflect(engine::TypeBuilder<Item>& type) {
    // The field is called id in reflection while its key column attribute carries a different
    // name, itemId.
    type.Serializable().Field("id", &Item::id, engine::KeyColumn("itemId")).Field("count", &Item::count);
}

void Weapon::Reflect(engine::TypeBuilder<Weapon>& type) {
    // Serializable is not repeated here, and it does not carry over from Item.
    type.Base<Item>().Field("damage", &Weapon::damage, engine::Column());
}

// IHittable declares Reflect by hand, so it states here that it is an interface. Naming
// IDamageable is what lets a type that lists just IHittable count as implementing both.
void IHittable::Reflect(engine::TypeBuilder<IHittable>& type) { type.AsInterface().Implements<IDamageable>(); }

// Heal is overloaded, so &Actor::Heal alone is ambiguous; the template arguments, result first and
// then parameter, pick the form.
void Actor::Reflect(engine::TypeBuilder<Actor>& type) {
    type.Field("m_Health", &Actor::m_Health)
        .Field("m_Log", &Actor::m_Log, engine::NonSerialized)
        .Method("Reset", &Actor::Reset)
        .Method("SetAlive", &Actor::SetAlive)
        .Method<void, int>("Heal", &Actor::Heal)
        .Method<void>("Heal", &Actor::Heal)
        .Method("Doubled", &Actor::Doubled);
}

// Members of Actor are left out because they are reached through the base. The casts choose
// between the Place overloads. A member pointer does not reveal its access level, so Protected and
// Private have to be stated by hand.
void Robot::Reflect(engine::TypeBuilder<Robot>& type) {
    type.Base<Actor>()
        .Implements<IHittable>()
        .Field("m_Flag", &Robot::m_Flag)
        .Field("m_Letter", &Robot::m_Letter)
        .Field("m_I8", &Robot::m_I8)
        .Field("m_U8", &Robot::m_U8)
        .Field("m_I16", &Robot::m_I16)
        .Field("m_U16", &Robot::m_U16)
        .Field("m_I64", &Robot::m_I64)
        .Field("m_U32", &Robot::m_U32)
        .Field("m_U64", &Robot::m_U64)
        .Field("m_Speed", &Robot::m_Speed)
        .Field("m_Precise", &Robot::m_Precise)
        .Field("m_Title", &Robot::m_Title)
        .Field("m_Nick", &Robot::m_Nick)
        .Field("m_Colour", &Robot::m_Colour)
        .Field("m_Access", &Robot::m_Access)
        .Field("m_Scores", &Robot::m_Scores)
        .Field("m_Triple", &Robot::m_Triple)
        .Field("m_Path", &Robot::m_Path)
        .Field("m_Maybe", &Robot::m_Maybe)
        .Field("m_Home", &Robot::m_Home)
        .Field("m_Held", &Robot::m_Held)
        .Field("m_Buddy", &Robot::m_Buddy)
        .Field("m_Position", &Robot::m_Position)
        .Field("m_Turn", &Robot::m_Turn)
        .Field("m_Born", &Robot::m_Born)
        .Field("s_Built", &Robot::s_Built)
        .Field("m_Secret", &Robot::m_Secret, engine::Protected | engine::SerializeField)
        .Field("m_Hidden", &Robot::m_Hidden, engine::Private)
        .Method("Damage", &Robot::Damage)
        .Method("Rename", &Robot::Rename)
        .Method("Boost", &Robot::Boost)
        .Method("Follow", &Robot::Follow)
        .Method("Paint", &Robot::Paint)
        .Method("Place", static_cast<void (Robot::*)(const engine::Vector3&)>(&Robot::Place))
        .Method("Place", static_cast<void (Robot::*)(engine::Vector2)>(&Robot::Place))
        .Method("GoHome", &Robot::GoHome);
}

void Plain::Reflect(engine::TypeBuilder<Plain>& type) { type.Field("a", &Plain::a); }
// The cast to Plain must go through the real C++ conversion, since the base need not start at the
// address of the Poly.
void Poly::Reflect(engine::TypeBuilder<Poly>& type) { type.Base<Plain>().Field("b", &Poly::b); }

void Lonely::Reflect(engine::TypeBuilder<Lonely>& type) { type.Field("value", &Lonely::value); }
void Twin::Reflect(engine::TypeBuilder<Twin>&) {}

}  // namespace reflect_test

void other_test::Twin::Reflect(engine::TypeBuilder<Twin>&) {}
void ReflectProbe::Reflect(engine::TypeBuilder<ReflectProbe>&) {}
// After the qualified function name, the parameter list is looked up inside the class, so
// ReflectProbe here means the engine one and not the global one.
void engine::ReflectProbe::Reflect(engine::TypeBuilder<ReflectProbe>&) {}
void engine::EngineZestrunProbe::Reflect(engine::TypeBuilder<EngineZestrunProbe>&) {}
void Zestrun::ReflectProbe::Reflect(engine::TypeBuilder<ReflectProbe>&) {}
void Zestrun::EngineZestrunProbe::Reflect(engine::TypeBuilder<EngineZestrunProbe>&) {}
void GlobalZestrunProbe::Reflect(engine::TypeBuilder<GlobalZestrunProbe>&) {}
void Zestrun::GlobalZestrunProbe::Reflect(engine::TypeBuilder<GlobalZestrunProbe>&) {}
// This name exists in Zestrun alone, whereas the other probe names repeat in two or three
// namespaces to test which one wins.
void Zestrun::ZestrunOnlyProbe::Reflect(engine::TypeBuilder<ZestrunOnlyProbe>&) {}

// Registered at start-up so that lookups by name find them.
BD_REGISTER_TYPE(reflect_test::Robot)
BD_REGISTER_TYPE(reflect_test::Weapon)
BD_REGISTER_TYPE(reflect_test::Lonely)
BD_REGISTER_TYPE(reflect_test::Twin)
BD_REGISTER_TYPE(other_test::Twin)
BD_REGISTER_TYPE(ReflectProbe)
BD_REGISTER_TYPE(engine::ReflectProbe)
BD_REGISTER_TYPE(engine::EngineZestrunProbe)
BD_REGISTER_TYPE(Zestrun::ReflectProbe)
BD_REGISTER_TYPE(Zestrun::EngineZestrunProbe)
BD_REGISTER_TYPE(Zestrun::ZestrunOnlyProbe)
BD_REGISTER_TYPE(GlobalZestrunProbe)
BD_REGISTER_TYPE(Zestrun::GlobalZestrunProbe)
