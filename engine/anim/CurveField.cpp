/*
 * Turns the type, path and field names of an animation curve into one place to write, then writes
 * sampled values there. Names are handled in a fixed order: the active flag, then transform parts,
 * then fields found by reflection. Check and Resolve use the same two name helpers for the last
 * two groups, so a field name refused by one is refused by the other. Resolve stores what it
 * found, and Set works from that alone, without parsing names again. Writes to transforms and
 * reflected fields compare first, so a held value does not mark the transform as changed.
 */
#include "engine/anim/CurveField.h"

#include <cmath>
#include <cstring>

#include "engine/anim/AnimationClip.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

namespace {

bool Writable(TypeKind k) { return IsNumericKind(k) && k != TypeKind::Char16; }

constexpr const char* kTransformType = "Transform";

// The transform part and axis a "Transform" curve's field names; false
// when it names none.
bool TransformFieldOf(const std::string& field, CurveField::TransformPart& part, int& axis) {
    using P = CurveField::TransformPart;
    struct Name {
        const char* prefix;
        P part;
        const char* axes;
    };
    static const Name kNames[] = {{"localPosition.", P::Position, "xyz"},
                                  {"localScale.", P::Scale, "xyz"},
                                  {"localEulerAngles.", P::Euler, "xyz"},
                                  {"localRotation.", P::Rotation, "xyzw"}};
    for (const Name& n : kNames) {
        const std::string prefix = n.prefix;
        // The size test demands exactly one character after the prefix: "localPosition.x" is 14 +
        // 1 characters and passes, while "localPosition.xy" goes on to the next entry and in the
        // end matches none.
        if (field.size() != prefix.size() + 1 || field.compare(0, prefix.size(), prefix) != 0) continue;
        const char* at = std::strchr(n.axes, field.back());
        // strchr also matches the terminating zero of its string, so a field ending in a zero byte
        // would otherwise count as axis 3 of "xyz".
        if (at == nullptr || field.back() == '\0') return false;
        part = n.part;
        // The distance into the letters is the component index: "z" gives 2 and "w" gives 3. Both
        // outputs are assigned only on success, so a caller's defaults survive a refused name.
        axis = static_cast<int>(at - n.axes);
        return true;
    }
    return false;
}

}  // namespace

// Splits the field at its first dot and resolves each half by reflection. On failure the outputs
// may already be partly filled, so callers must go by the result and not by the pointers.
bool CurveField::Lookup(const AnimationCurveBinding& b, const Type*& type, const Field*& field, const Field*& part,
                        std::string& error) {
    type = Reflection::FindType(b.type);
    if (!type || !type->IsObjectType() || !type->DerivesFrom(TypeOf<Component>())) {
        error = "unknown component type \"" + b.type + "\"";
        return false;
    }
    const size_t dot = b.field.find('.');
    // Without a dot the substring is the whole name. With one, "offset.x" gives the head "offset"
    // and the part "x"; a second dot stays inside the part name, so parts do not nest.
    const std::string head = b.field.substr(0, dot);
    field = type->FindField(head);
    part = nullptr;
    if (!field || field->IsStatic()) {
        error = "unknown field \"" + head + "\" of " + type->FullName();
        return false;
    }
    if (dot != std::string::npos) {
        const Type* vt = field->FieldType();
        part = vt->Kind() == TypeKind::EngineValue || vt->Kind() == TypeKind::Record ? vt->FindField(b.field.substr(dot + 1))
                                                                                      : nullptr;
        if (!part || part->FieldType()->Kind() != TypeKind::Float) {
            error = "\"" + b.field + "\" is not a float part of a value field of " + type->FullName();
            return false;
        }
        return true;
    }
    if (!Writable(field->FieldType()->Kind())) {
        error = "field \"" + head + "\" of " + type->FullName() + " holds no number or bool a curve can set";
        return false;
    }
    return true;
}

// The two special type names must be tested before Lookup, because their field names are curve
// names that are not looked up by reflection.
bool CurveField::Check(const AnimationCurveBinding& b, std::string& error) {
    if (b.type == "GameObject") {
        if (b.field == "m_IsActive") return true;
        error = "a GameObject curve sets \"m_IsActive\", not \"" + b.field + "\"";
        return false;
    }
    if (b.type == kTransformType) {
        TransformPart part;
        int axis;
        if (TransformFieldOf(b.field, part, axis)) return true;
        error = "a Transform curve sets localPosition.x/y/z, localScale.x/y/z, localEulerAngles.x/y/z or "
                "localRotation.x/y/z/w, not \"" + b.field + "\"";
        return false;
    }
    const Type* type;
    const Field* field;
    const Field* part;
    return Lookup(b, type, field, part, error);
}

// Needs a non-null root; an empty path means the root itself. Each failure returns a CurveField
// whose references are still empty, which is what makes valid() false, even if Lookup has filled
// some of the pointers.
CurveField CurveField::Resolve(GameObject* root, const AnimationCurveBinding& b) {
    CurveField out;
    Transform* t = b.path.empty() ? root->transform() : root->transform()->Find(b.path);
    if (!t) return out;
    GameObject* target = t->gameObject();
    if (b.type == "GameObject") {
        out.m_Active = true;
        out.m_Object = Ref<GameObject>(target);
        return out;
    }
    if (b.type == kTransformType) {
        if (TransformFieldOf(b.field, out.m_Part3, out.m_Axis)) out.m_Component = Ref<Component>(t);
        return out;
    }
    std::string error;
    if (!Lookup(b, out.m_Type, out.m_Field, out.m_Part, error)) return out;
    Component* c = target->GetComponent(*out.m_Type);
    if (!c) return out;
    out.m_Component = Ref<Component>(c);
    // Lookup accepts only Float parts, so a part fixes the kind; otherwise the field's own kind
    // decides how Set writes.
    out.m_Kind = out.m_Part ? TypeKind::Float : out.m_Field->FieldType()->Kind();
    return out;
}

// The cast holds because Resolve sets a transform part only together with a component reference to
// that Transform.
Transform* CurveField::transformTarget() const {
    return m_Part3 == TransformPart::None ? nullptr : static_cast<Transform*>(m_Component.Get());
}

void CurveField::Set(float value) const {
    if (m_Active) {
        if (GameObject* go = m_Object.Get()) go->SetActive(value > 0.5f);
        return;
    }
    // The reference is read again on every write, so a component that is gone makes the write a
    // no-op.
    Component* c = m_Component.Get();
    if (!c) return;
    if (m_Part3 != TransformPart::None) {
        auto* t = static_cast<Transform*>(c);
        if (m_Part3 == TransformPart::Position || m_Part3 == TransformPart::Scale) {
            const bool position = m_Part3 == TransformPart::Position;
            Vector3 v = position ? t->localPosition() : t->localScale();
            if (v[m_Axis] == value) return;  // held: no stamp
            v[m_Axis] = value;
            if (position) t->SetLocalPosition(v);
            else t->SetLocalScale(v);
        } else {
            // A rotation part written alone (the mixer puts a clip's parts together).
            float euler[3] = {NAN, NAN, NAN};
            // NaN marks a part as not set. An Euler curve on axis 1 with value 90 passes {NaN, 90,
            // NaN}, and ComposeRotation keeps the current x and z angles.
            float parts[4] = {NAN, NAN, NAN, NAN};
            (m_Part3 == TransformPart::Euler ? euler : parts)[m_Axis] = value;
            WriteRotation(*t, ComposeRotation(*t, euler, parts));
        }
        return;
    }
    // The field belongs to m_Type, so its address is taken from that type's instance pointer and
    // not from the Component pointer.
    void* instance = m_Type->FromObject(c);
    void* address = m_Field->Address(instance);
    // Writes `v` into `slot`; true when that changed what it held.
    const auto write = [](auto* slot, auto v) {
        if (*slot == v) return false;
        *slot = v;
        return true;
    };
    bool changed = false;
    if (m_Part) {
        changed = write(static_cast<float*>(m_Part->Address(address)), value);
    } else {
        switch (m_Kind) {
            case TypeKind::Bool: changed = write(static_cast<bool*>(address), value > 0.5f); break;
            case TypeKind::Float: changed = write(static_cast<float*>(address), value); break;
            case TypeKind::Double: changed = write(static_cast<double*>(address), static_cast<double>(value)); break;
            default: {
                const Type* type = m_Field->FieldType();
                // Integers are compared by reading the field back, so what counts is the stored
                // result and not the sampled float. A field holding 3 that is given 2.6 rounds to
                // 3 and counts as unchanged; lround takes halves away from zero, so 2.5 also
                // becomes 3.
                const int64_t before = type->ReadInteger(address);
                type->WriteInteger(address, static_cast<int64_t>(std::lround(value)));
                changed = type->ReadInteger(address) != before;
                break;
            }
        }
    }
    // A value that changed stamps the object's transform, so readers that
    // watch stamps (the canvas update placing rects) see the write; a
    // curve holding its value stamps nothing.
    if (changed) c->transform()->MarkChanged();
}

}  // namespace engine

namespace engine {

// Starts from the current rotation and overrides only the parts that are not NaN. Quaternion parts
// go last, so they win over Euler parts for the same component.
Quaternion CurveField::ComposeRotation(const Transform& t, const float euler[3], const float parts[4]) {
    Quaternion q = t.localRotation();
    // With no Euler part the quaternion is left as it is, sparing it a conversion to angles and
    // back.
    if (!std::isnan(euler[0]) || !std::isnan(euler[1]) || !std::isnan(euler[2])) {
        Vector3 e = t.localEulerAngles();
        for (int i = 0; i < 3; ++i)
            if (!std::isnan(euler[i])) e[i] = euler[i];
        q = Quaternion::Euler(e);
    }
    bool anyPart = false;
    for (int i = 0; i < 4; ++i)
        if (!std::isnan(parts[i])) {
            q[i] = parts[i];
            anyPart = true;
        }
    // Replacing single components can break unit length: x = 1 put into (0, 0, 0, 1) gives (1, 0,
    // 0, 1), which normalizes to about (0.707, 0, 0, 0.707).
    return anyPart ? q.normalized() : q;
}

void CurveField::WriteRotation(Transform& t, const Quaternion& rotation) {
    const Quaternion& now = t.localRotation();
    // The comparison is exact and by component, so a negated quaternion counts as a change
    // although it describes the same rotation.
    if (now.x == rotation.x && now.y == rotation.y && now.z == rotation.z && now.w == rotation.w) return;  // held
    t.SetLocalRotation(rotation);
}

}  // namespace engine
