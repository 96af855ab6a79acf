/*
 * Describes the engine's math, colour, date-time and object-model types to the reflection
 * registry. Each type has its own Reflect overload, which fills in the builder it is handed, and a
 * registration line at the end of the file. The value types with open members pair a text name
 * with a member pointer for each one, while the object-model classes give at most their base.
 */
#include "engine/core/ReflectEngineTypes.h"

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// The text is the name reflection knows the member by, and the member pointer says where the value
// lies. Renaming the C++ member leaves the text as it was.
void Reflect(TypeBuilder<Vector2>& type) {
    type.AsEngineValue().Serializable().Field("x", &Vector2::x).Field("y", &Vector2::y);
}

void Reflect(TypeBuilder<Vector3>& type) {
    type.AsEngineValue().Serializable().Field("x", &Vector3::x).Field("y", &Vector3::y).Field("z", &Vector3::z);
}

void Reflect(TypeBuilder<Vector4>& type) {
    type.AsEngineValue()
        .Serializable()
        .Field("x", &Vector4::x)
        .Field("y", &Vector4::y)
        .Field("z", &Vector4::z)
        .Field("w", &Vector4::w);
}

// Lists the four raw components, not angles, so a value set field by field is not normalised here.
void Reflect(TypeBuilder<Quaternion>& type) {
    type.AsEngineValue()
        .Serializable()
        .Field("x", &Quaternion::x)
        .Field("y", &Quaternion::y)
        .Field("z", &Quaternion::z)
        .Field("w", &Quaternion::w);
}

void Reflect(TypeBuilder<Color>& type) {
    type.AsEngineValue()
        .Serializable()
        .Field("r", &Color::r)
        .Field("g", &Color::g)
        .Field("b", &Color::b)
        .Field("a", &Color::a);
}

void Reflect(TypeBuilder<Color32>& type) {
    type.AsEngineValue()
        .Serializable()
        .Field("r", &Color32::r)
        .Field("g", &Color32::g)
        .Field("b", &Color32::b)
        .Field("a", &Color32::a);
}

// The date-time keeps its ticks and kind private; readers and writers go
// through its own text forms, so it lists no fields.
void Reflect(TypeBuilder<DateTime>& type) { type.AsDateTime().Serializable(); }

// Names are tied to enumerators by hand, so an enumerator added to DateTimeKind needs its own
// Value call here.
void Reflect(EnumBuilder<DateTimeKind>& e) {
    e.Value("Unspecified", DateTimeKind::Unspecified).Value("Utc", DateTimeKind::Utc).Value("Local", DateTimeKind::Local);
}

// The object model's classes; their state is reached through their own
// accessors, so they list no fields.
void Reflect(TypeBuilder<Component>& type) { (void)type; }
// Naming the base links Transform to Component in the registry; C++ inheritance alone does not
// tell the builder.
void Reflect(TypeBuilder<Transform>& type) { type.Base<Component>(); }
void Reflect(TypeBuilder<GameObject>& type) { (void)type; }

}  // namespace engine

// These lines stand outside the namespace, hence the qualified names. The enum goes through the
// same macro as the classes.
BD_REGISTER_TYPE(engine::Component)
BD_REGISTER_TYPE(engine::Transform)
BD_REGISTER_TYPE(engine::GameObject)
BD_REGISTER_TYPE(engine::Vector2)
BD_REGISTER_TYPE(engine::Vector3)
BD_REGISTER_TYPE(engine::Vector4)
BD_REGISTER_TYPE(engine::Quaternion)
BD_REGISTER_TYPE(engine::Color)
BD_REGISTER_TYPE(engine::Color32)
BD_REGISTER_TYPE(engine::DateTime)
BD_REGISTER_TYPE(engine::DateTimeKind)
