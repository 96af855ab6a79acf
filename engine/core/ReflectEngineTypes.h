#pragma once
// Registrations of the engine's value types that live outside engine/core's
// reflection files: vectors, quaternion, colours, the date-time and the
// object model's game object, component and transform. They are
// found by argument-dependent lookup when TypeOf<Vector3>() and the like
// are first used; the type itself must be complete there (include its
// header where the field is declared).

namespace engine {

template <class T>
class TypeBuilder;
template <class E>
class EnumBuilder;

class Vector2;
class Vector3;
class Vector4;
class Quaternion;
class Color;
class Color32;
class DateTime;
class Component;
class Transform;
class GameObject;
enum class DateTimeKind : unsigned char;

void Reflect(TypeBuilder<Vector2>& type);
void Reflect(TypeBuilder<Vector3>& type);
void Reflect(TypeBuilder<Vector4>& type);
void Reflect(TypeBuilder<Quaternion>& type);
void Reflect(TypeBuilder<Color>& type);
void Reflect(TypeBuilder<Color32>& type);
void Reflect(TypeBuilder<DateTime>& type);
void Reflect(EnumBuilder<DateTimeKind>& e);
void Reflect(TypeBuilder<Component>& type);
void Reflect(TypeBuilder<Transform>& type);
void Reflect(TypeBuilder<GameObject>& type);

}  // namespace engine
