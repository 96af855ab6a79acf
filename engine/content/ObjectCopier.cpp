/*
 * Copies a live object tree by going over it three times: record the tree, build the copied
 * objects and components, then fill in the component fields. Two maps link these steps. One leads
 * from each original to its copy and drives retargeting, and the other holds the components whose
 * fields still wait. Fields have to wait because a reference may point to a part of the tree that
 * is copied later. The copies are made through the SceneBuilder, and activating them is left to
 * the caller.
 */
#include "engine/content/ObjectCopier.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/events/BoundEventBase.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/scene/SceneBuilder.h"
#include "engine/core/object/Transform.h"
#include "engine/core/errors/Exceptions.h"

namespace engine {
namespace {

// Decides which fields a copy takes over: instance fields that are serialized and either public or
// marked as serialize-field. A field refused here keeps the value the new component was
// constructed with.
bool IsAuthored(const Field& f) {
    return !f.IsStatic() && !f.IsNonSerialized() && (f.IsPublic() || f.IsSerializeField());
}

}  // namespace

// The map outlives Copy, so a caller can still ask for the counterpart of one component
// afterwards, as InstantiateComponent's path does.
Object* ObjectCopier::CopyOf(Object* original) const {
    auto it = m_Copies.find(original);
    return it == m_Copies.end() ? nullptr : it->second;
}

void ObjectCopier::Snapshot(GameObject* original) {
    // An index, not a reference, because the recursive calls append to m_Tree and may move its
    // elements. A root with children A and B, where A has child A1, is recorded as (root, 2), (A,
    // 1), (A1, 0), (B, 0).
    const size_t at = m_Tree.size();
    m_Tree.emplace_back(original, 0);
    Transform* t = original->transform();
    for (size_t i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (!child->IsAlive()) continue;  // destroyed parts are not copied
        // Only living children are counted, so the count matches the entries that follow and
        // CopyObjects can walk the list without looking at the live hierarchy again.
        ++m_Tree[at].second;
        Snapshot(child);
    }
}

GameObject* ObjectCopier::Copy(GameObject* original, Transform* parent, const std::string& rootName) {
    // The tree is read before the first copy exists: a copy placed inside
    // its own original would otherwise be found there and copied into
    // itself, without end.
    m_Tree.clear();
    Snapshot(original);
    size_t next = 0;
    GameObject* root = CopyObjects(next, parent, rootName);
    m_Tree.clear();
    // The pending map has no defined order, so its entries go into a vector that can be sorted.
    std::vector<std::pair<Component*, Component*>> pairs;
    for (auto& [from, to] : m_Pending) pairs.emplace_back(static_cast<Component*>(from), static_cast<Component*>(to));
    // Fields in a stable order: the original components' instance ids.
    std::sort(pairs.begin(), pairs.end(),
              [](const auto& a, const auto& b) { return a.first->GetInstanceID() < b.first->GetInstanceID(); });
    // By now m_Copies is complete, so a reference to any copied object or component finds its
    // counterpart, whichever was made first.
    for (auto& [from, to] : pairs) CopyFields(from, to);
    m_Pending.clear();
    return root;
}

GameObject* ObjectCopier::CopyObjects(size_t& next, Transform* parent, const std::string& name) {
    // Taking the entry moves next on to this object's first child, or past the whole subtree if it
    // has none.
    const auto [original, childCount] = m_Tree[next++];
    Transform* from = original->transform();
    // A specialised transform is copied as its own kind, its authored
    // fields with the components' (references into the tree retargeted).
    const Type* kind = Reflection::RuntimeType(from);
    const bool specialised = kind && kind != TypeOf<Transform>();
    std::unique_ptr<Transform> special;
    if (specialised) {
        std::string error;
        special = Transform::CreateOfType(*kind, error);
        if (!special)
            throw InvalidOperationException("cannot copy the transform of " + original->GetPath() + ": " + error);
    } else if (!kind) {
        throw InvalidOperationException("cannot copy a transform of unregistered type on " + original->GetPath());
    }
    // For a plain transform, special is null here and the builder is left to supply the transform.
    GameObject* copy = m_Builder.CreateObject(name, parent, std::move(special));
    m_Copies[original] = copy;
    copy->SetTag(original->tag());
    copy->SetLayer(original->layer());
    Transform* to = copy->transform();
    to->SetLocalPosition(from->localPosition());
    to->SetLocalRotation(from->localRotation());
    to->SetLocalScale(from->localScale());
    m_Copies[from] = to;
    // Only a specialised transform has fields waiting. The position, rotation and scale set above
    // are all that is carried over from a plain one.
    if (specialised) m_Pending[from] = to;
    for (size_t i = 0; i < original->ComponentCount(); ++i) {
        Component* c = original->GetComponentAt(i);
        // The transform is also skipped here, since it was dealt with above and would otherwise be
        // added twice.
        if (!c || c == from || !c->IsAlive()) continue;  // destroyed parts are not copied
        const Type* type = Reflection::RuntimeType(c);
        if (!type || !type->CanCreate())
            throw InvalidOperationException("cannot copy a component of unregistered type on " + original->GetPath());
        std::unique_ptr<Object> made = type->CreateObject();
        Component* added = m_Builder.AddComponent(copy, std::unique_ptr<Component>(static_cast<Component*>(made.release())));
        added->SetEnabled(c->enabled());
        m_Copies[c] = added;
        m_Pending[c] = added;
    }
    // Each call consumes one child's whole subtree, so next stands at the following sibling when
    // it returns.
    for (size_t i = 0; i < childCount; ++i) CopyObjects(next, to, m_Tree[next].first->GetName());
    copy->SetActive(original->activeSelf());
    return copy;
}

void ObjectCopier::CopyFields(Component* from, Component* to) {
    // The run-time type of the original serves both sides, because the copy was created from that
    // same type.
    const Type* type = Reflection::RuntimeType(from);
    void* src = type->FromObject(from);
    void* dst = type->FromObject(to);
    for (const Field& f : type->AllFields()) {
        if (!IsAuthored(f)) continue;
        const Type* ft = f.FieldType();
        if (ft->Kind() == TypeKind::BoundEvent) {
            // Only what content bound is copied; run-time listeners stay with the original.
            ft->AsBoundEvent(f.Address(dst))->BoundListeners() = ft->AsBoundEvent(f.Address(src))->BoundListeners();
        } else if (ft->CanCopy()) {
            ft->Copy(f.Address(dst), f.Address(src));
        } else {
            // A type that cannot be copied leaves the field at its construction default, with
            // nothing to retarget.
            continue;
        }
        Retarget(ft, f.Address(dst));
    }
}

// Works on the copied value in place and descends through lists, records and shared records. A
// reference with no entry in m_Copies, such as one to an object outside the tree, is left as it
// is.
void ObjectCopier::Retarget(const Type* type, void* value) {
    switch (type->Kind()) {
        case TypeKind::ObjectRef:
            if (Object* copy = CopyOf(type->GetReference(value))) type->SetReference(value, copy);
            return;
        case TypeKind::Array:
        case TypeKind::List:
        case TypeKind::NullableList: {
            const size_t n = type->Count(value);
            for (size_t i = 0; i < n; ++i) Retarget(type->ElementType(), type->Element(value, i));
            return;
        }
        case TypeKind::Record:
        case TypeKind::EngineValue:
            for (const Field& f : type->AllFields())
                if (!f.IsStatic()) Retarget(f.FieldType(), f.Address(value));
            return;
        case TypeKind::SharedRecord: {
            if (!type->Pointee(value)) return;
            // A deep copy of the held record, of its run-time type.
            const Type* record = type->PointeeType(value);
            // Returning before the walk matters: this record still belongs to the original too,
            // and retargeting inside it would change the original's references.
            if (!record->CanCreate() || !record->CanCopy()) return;  // kept shared
            std::shared_ptr<void> made = record->CreateShared();
            record->Copy(made.get(), type->DynamicPointee(value));
            // The new pointer shares ownership with made but points to the part seen as the
            // field's element type, so a derived record is kept alive and released whole.
            type->SetShared(value, std::shared_ptr<void>(made, record->CastTo(made.get(), type->ElementType())));
            Retarget(record, made.get());
            return;
        }
        case TypeKind::BoundEvent:
            // The target and the object argument are looked up separately, so one may move into
            // the copy while the other stays outside.
            for (BoundListener& l : type->AsBoundEvent(value)->BoundListeners()) {
                if (Object* copy = CopyOf(l.target.Get())) l.target = copy;
                if (Object* copy = CopyOf(l.objectArgument.Get())) l.objectArgument = copy;
            }
            return;
        default: return;
    }
}

}  // namespace engine
