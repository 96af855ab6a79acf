#pragma once
// engine::CurveField — where a clip's curve writes: a numeric field of a
// component (or a float part of an engine-value field), an object's active
// flag, or one part of a transform's local position, rotation or scale.
// Resolved by name through the reflection registry, once per binding and
// animated object.
//
// Transform curves name the type "Transform" and a field
// "localPosition.x|y|z", "localScale.x|y|z", "localEulerAngles.x|y|z"
// (degrees) or "localRotation.x|y|z|w" (a quaternion's components). The
// rotation parts a clip sets on one transform make one rotation
// (ComposeRotation), which CurveMixer blends with other clips'.

#include <cstdint>
#include <string>

#include "engine/core/object/Ref.h"
#include "engine/core/reflect/TypeKind.h"
#include "engine/math/Quaternion.h"

namespace engine {

class Component;
class Field;
class Transform;
class GameObject;
class Type;
struct AnimationCurveBinding;

class CurveField {
public:
    // What a binding names, checked without an object: false with `error`
    // set when the type or field is unknown or not numeric.
    static bool Check(const AnimationCurveBinding& binding, std::string& error);
    // The target below `root`; an invalid CurveField when the child or the
    // component is missing (a clip may animate parts a copy lacks).
    static CurveField Resolve(GameObject* root, const AnimationCurveBinding& binding);

    // What part of a transform a curve sets.
    enum class TransformPart : uint8_t { None, Position, Scale, Euler, Rotation };

    bool valid() const { return m_Active ? static_cast<bool>(m_Object) : static_cast<bool>(m_Component); }
    TransformPart transformPart() const { return m_Part3; }
    // A rotation part (Euler or quaternion): written with the others of its transform.
    bool isRotation() const { return m_Part3 == TransformPart::Euler || m_Part3 == TransformPart::Rotation; }
    // The component index written (0-3: x, y, z, w) of a transform part.
    int axis() const { return m_Axis; }
    // The transform a transform part writes, or null.
    Transform* transformTarget() const;
    bool isBool() const { return m_Active || m_Kind == TypeKind::Bool; }
    // Writes a curve value (bools: above 0.5 is true).
    void Set(float value) const;
    // One clip's rotation of `t`: its Euler parts over the current Euler
    // angles, then its quaternion parts over those components (normalized);
    // NaN for a part the clip does not set.
    static Quaternion ComposeRotation(const Transform& t, const float euler[3], const float parts[4]);
    // Sets the local rotation; one that comes out the same stamps nothing.
    static void WriteRotation(Transform& t, const Quaternion& rotation);
    // Whether two fields write the same place.
    bool SameTarget(const CurveField& o) const {
        return m_Active == o.m_Active && m_Object.Get() == o.m_Object.Get() &&
               m_Component.Get() == o.m_Component.Get() && m_Field == o.m_Field && m_Part == o.m_Part &&
               m_Part3 == o.m_Part3 && m_Axis == o.m_Axis;
    }

private:
    static bool Lookup(const AnimationCurveBinding& binding, const Type*& type, const Field*& field,
                       const Field*& part, std::string& error);
    Ref<GameObject> m_Object;        // active-flag target
    Ref<Component> m_Component;      // field target
    const Field* m_Field = nullptr;  // the component's field
    const Field* m_Part = nullptr;   // its float part, for engine values
    const Type* m_Type = nullptr;    // the component type named
    TypeKind m_Kind = TypeKind::Float;  // kind written
    bool m_Active = false;           // writes the active flag
    TransformPart m_Part3 = TransformPart::None;  // the transform part written (m_Component is the transform)
    int m_Axis = 0;                  // its component index
};

}  // namespace engine
