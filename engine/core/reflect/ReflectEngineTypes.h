#pragma once
// Registrations of the engine's value types that live outside engine/core's
// reflection files: vectors, quaternion, colours, matrix, bounds,
// rectangle, layer mask, curves with their keys and wrap modes, the
// date-time and the object model's game object, component and transform. They are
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
class Matrix4x4;
class Bounds;
class Rect;
class LayerMask;
class Keyframe;
class AnimationCurve;
enum class WrapMode : int;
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
void Reflect(TypeBuilder<Matrix4x4>& type);
void Reflect(TypeBuilder<Bounds>& type);
void Reflect(TypeBuilder<Rect>& type);
void Reflect(TypeBuilder<LayerMask>& type);
void Reflect(TypeBuilder<Keyframe>& type);
void Reflect(TypeBuilder<AnimationCurve>& type);
void Reflect(EnumBuilder<WrapMode>& e);
void Reflect(TypeBuilder<DateTime>& type);
void Reflect(EnumBuilder<DateTimeKind>& e);
void Reflect(TypeBuilder<Component>& type);
void Reflect(TypeBuilder<Transform>& type);
void Reflect(TypeBuilder<GameObject>& type);

}  // namespace engine
