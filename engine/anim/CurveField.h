#pragma once
// engine::CurveField — where a clip's curve writes: a numeric field of a
// component (or a float part of an engine-value field), or an object's
// active flag. Resolved by name through the reflection registry, once per
// binding and animated object.

#include <string>

#include "engine/core/object/Ref.h"
#include "engine/core/reflect/TypeKind.h"

namespace engine {

class Component;
class Field;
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

    bool valid() const { return m_Active ? static_cast<bool>(m_Object) : static_cast<bool>(m_Component); }
    bool isBool() const { return m_Active || m_Kind == TypeKind::Bool; }
    // Writes a curve value (bools: above 0.5 is true).
    void Set(float value) const;
    // Whether two fields write the same place.
    bool SameTarget(const CurveField& o) const {
        return m_Active == o.m_Active && m_Object.Get() == o.m_Object.Get() &&
               m_Component.Get() == o.m_Component.Get() && m_Field == o.m_Field && m_Part == o.m_Part;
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
};

}  // namespace engine
