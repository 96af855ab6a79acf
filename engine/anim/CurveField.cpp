#include "engine/anim/CurveField.h"

#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"

namespace engine {

namespace {

bool Writable(TypeKind k) { return IsNumericKind(k) && k != TypeKind::Char16; }

}  // namespace

bool CurveField::Lookup(const AnimationCurveBinding& b, const Type*& type, const Field*& field, const Field*& part,
                        std::string& error) {
    type = Reflection::FindType(b.type);
    if (!type || !type->IsObjectType() || !type->DerivesFrom(TypeOf<Component>())) {
        error = "unknown component type \"" + b.type + "\"";
        return false;
    }
    const size_t dot = b.field.find('.');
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

bool CurveField::Check(const AnimationCurveBinding& b, std::string& error) {
    if (b.type == "GameObject") {
        if (b.field == "m_IsActive") return true;
        error = "a GameObject curve sets \"m_IsActive\", not \"" + b.field + "\"";
        return false;
    }
    const Type* type;
    const Field* field;
    const Field* part;
    return Lookup(b, type, field, part, error);
}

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
    std::string error;
    if (!Lookup(b, out.m_Type, out.m_Field, out.m_Part, error)) return out;
    Component* c = target->GetComponent(*out.m_Type);
    if (!c) return out;
    out.m_Component = Ref<Component>(c);
    out.m_Kind = out.m_Part ? TypeKind::Float : out.m_Field->FieldType()->Kind();
    return out;
}

void CurveField::Set(float value) const {
    if (m_Active) {
        if (GameObject* go = m_Object.Get()) go->SetActive(value > 0.5f);
        return;
    }
    Component* c = m_Component.Get();
    if (!c) return;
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
