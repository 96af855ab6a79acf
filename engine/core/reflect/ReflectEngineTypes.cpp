/*
 * Describes the engine's maths types, curves, date-time and object classes to the reflection
 * registry. TypeOf picks a Reflect overload by its builder type and runs it once, when the type is
 * first asked for. The registration lines at the end ask for them all during static
 * initialisation, so lookup by name works from start-up. The descriptions hold no state of their
 * own; what they list goes into the registry's entry.
 */
#include "engine/core/reflect/ReflectEngineTypes.h"

#include "engine/core/object/Component.h"
#include "engine/core/time/DateTime.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Keyframe.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/math/WrapMode.h"

namespace engine {

// The strings are the names that reflection looks up, separate from the C++ members: renaming a
// member alone leaves its reflected name unchanged.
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

// Exposes the four stored components, not Euler angles, so writing just one can leave the
// quaternion without unit length.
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

// Shares its channel names with Color but is a separate entry, with the channel type taken from
// Color32's own members.
void Reflect(TypeBuilder<Color32>& type) {
    type.AsEngineValue()
        .Serializable()
        .Field("r", &Color32::r)
        .Field("g", &Color32::g)
        .Field("b", &Color32::b)
        .Field("a", &Color32::a);
}

// The elements in the order the matrix declares them (column by column).
void Reflect(TypeBuilder<Matrix4x4>& type) {
    // The first digit runs fastest: m10 is the second entry and m01 the fifth.
    type.AsEngineValue()
        .Serializable()
        .Field("m00", &Matrix4x4::m00)
        .Field("m10", &Matrix4x4::m10)
        .Field("m20", &Matrix4x4::m20)
        .Field("m30", &Matrix4x4::m30)
        .Field("m01", &Matrix4x4::m01)
        .Field("m11", &Matrix4x4::m11)
        .Field("m21", &Matrix4x4::m21)
        .Field("m31", &Matrix4x4::m31)
        .Field("m02", &Matrix4x4::m02)
        .Field("m12", &Matrix4x4::m12)
        .Field("m22", &Matrix4x4::m22)
        .Field("m32", &Matrix4x4::m32)
        .Field("m03", &Matrix4x4::m03)
        .Field("m13", &Matrix4x4::m13)
        .Field("m23", &Matrix4x4::m23)
        .Field("m33", &Matrix4x4::m33);
}

void Reflect(TypeBuilder<Bounds>& type) {
    type.AsEngineValue().Serializable().Field("center", &Bounds::center).Field("extents", &Bounds::extents);
}

void Reflect(TypeBuilder<Rect>& type) {
    type.AsEngineValue()
        .Serializable()
        .Field("x", &Rect::x)
        .Field("y", &Rect::y)
        .Field("width", &Rect::width)
        .Field("height", &Rect::height);
}

void Reflect(TypeBuilder<LayerMask>& type) { type.AsEngineValue().Serializable().Field("value", &LayerMask::value); }

// Time is a plain field here; keeping keys in order is the job of the curve's Settle step.
void Reflect(TypeBuilder<Keyframe>& type) {
    type.AsEngineValue()
        .Serializable()
        .Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value)
        .Field("inTangent", &Keyframe::inTangent)
        .Field("outTangent", &Keyframe::outTangent);
}

namespace {

// The curve keeps its keys private and hands them out read-only; the
// reflected field writes them in place, and Settle then puts them back in
// time order (one key per time) as the curve requires.
std::vector<Keyframe>* CurveKeys(AnimationCurve& curve) { return const_cast<std::vector<Keyframe>*>(&curve.keys()); }

// Passes a separate copy because keys() refers to the curve's own list, which SetKeys is about to
// replace. Keys written at times 2, 0, 1 end up as 0, 1, 2.
void SettleCurve(AnimationCurve& curve) { curve.SetKeys(std::vector<Keyframe>(curve.keys())); }

}  // namespace

// FieldAt takes a function that yields the address, since the private key list has no member
// pointer to give. Code that writes keys through it must run Settle afterwards.
void Reflect(TypeBuilder<AnimationCurve>& type) {
    type.AsEngineValue()
        .Serializable()
        .FieldAt("keys", &CurveKeys)
        .Field("preWrapMode", &AnimationCurve::preWrapMode)
        .Field("postWrapMode", &AnimationCurve::postWrapMode)
        .Settle(&SettleCurve);
}

// Not marked as flags, so a value is one mode and not a combination. A new mode needs a line here
// to have a reflected name.
void Reflect(EnumBuilder<WrapMode>& e) {
    e.Value("Default", WrapMode::Default)
        .Value("Once", WrapMode::Once)
        .Value("Clamp", WrapMode::Clamp)
        .Value("Loop", WrapMode::Loop)
        .Value("PingPong", WrapMode::PingPong)
        .Value("ClampForever", WrapMode::ClampForever);
}

// The date-time keeps its ticks and kind private; readers and writers go
// through its own text forms, so it lists no fields.
void Reflect(TypeBuilder<DateTime>& type) { type.AsDateTime().Serializable(); }

// The underlying unsigned char makes this enumeration's element type UInt8.
void Reflect(EnumBuilder<DateTimeKind>& e) {
    e.Value("Unspecified", DateTimeKind::Unspecified).Value("Utc", DateTimeKind::Utc).Value("Local", DateTimeKind::Local);
}

// The object model's classes; their state is reached through their own
// accessors, so they list no fields.
void Reflect(TypeBuilder<Component>& type) { (void)type; }
// C++ inheritance is not discovered by itself; without this Base call the registry would record no
// parent for Transform.
void Reflect(TypeBuilder<Transform>& type) { type.Base<Component>(); }
void Reflect(TypeBuilder<GameObject>& type) { (void)type; }

}  // namespace engine

// Statics in one source file are initialised from top to bottom, so this order decides the order
// in NamedTypes, except for types that were requested earlier; those keep their existing entry.
BD_REGISTER_TYPE(engine::Component)
BD_REGISTER_TYPE(engine::Transform)
BD_REGISTER_TYPE(engine::GameObject)
BD_REGISTER_TYPE(engine::Vector2)
BD_REGISTER_TYPE(engine::Vector3)
BD_REGISTER_TYPE(engine::Vector4)
BD_REGISTER_TYPE(engine::Quaternion)
BD_REGISTER_TYPE(engine::Color)
BD_REGISTER_TYPE(engine::Color32)
BD_REGISTER_TYPE(engine::Matrix4x4)
BD_REGISTER_TYPE(engine::Bounds)
BD_REGISTER_TYPE(engine::Rect)
BD_REGISTER_TYPE(engine::LayerMask)
BD_REGISTER_TYPE(engine::Keyframe)
BD_REGISTER_TYPE(engine::AnimationCurve)
BD_REGISTER_TYPE(engine::WrapMode)
BD_REGISTER_TYPE(engine::DateTime)
BD_REGISTER_TYPE(engine::DateTimeKind)
