#include "debug/ColliderWire.h"

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/gizmos/Gizmos.h"

namespace debugtools {

using engine::Gizmos;
using engine::Vector3;

namespace {

void DrawBox(const engine::BoxCollider& box, const ColliderWireStyle& style) {
    const Vector3 c = box.center(), s = box.size();
    Gizmos::DrawWireCube(c, s);
    const float len = style.extendLineLength;
    if (!(len > 0)) return;
    Gizmos::SetColor(style.extendColor);
    for (float sx : {-1.0f, 1.0f}) {
        for (float sz : {-1.0f, 1.0f}) {
            const Vector3 corner = c + Vector3(sx * s.x / 2, 0, sz * s.z / 2);
            Gizmos::DrawLine(corner, corner + Vector3(sx * len, 0, 0));
            Gizmos::DrawLine(corner, corner + Vector3(0, 0, sz * len));
        }
    }
    Gizmos::SetColor(style.wireColor);
}

void DrawCapsule(const engine::CapsuleCollider& cap) {
    const Vector3 c = cap.center();
    const float r = cap.radius(), d = cap.height() / 2 - r;
    Vector3 axis, side1, side2;
    switch (cap.direction()) {
        case 0: axis = Vector3::right, side1 = Vector3::up, side2 = Vector3::forward; break;
        case 1: axis = Vector3::up, side1 = Vector3::right, side2 = Vector3::forward; break;
        case 2: axis = Vector3::forward, side1 = Vector3::right, side2 = Vector3::up; break;
        default: break;  // no axis: both spheres at the centre, lines of length 0
    }
    const Vector3 bottom = c - axis * d, top = c + axis * d, along = axis * (2 * d);
    Gizmos::DrawWireSphere(bottom, r);
    Gizmos::DrawWireSphere(top, r);
    for (const Vector3& offset : {side1 * -r, side1 * r, side2 * -r, side2 * r})
        Gizmos::DrawLine(bottom + offset, bottom + offset + along);
}

// Each box, sphere, capsule and mesh collider of `go` and of its
// descendants, depth first, skipping inactive objects (as
// GetComponentsInChildren does). The pass runs for every wired object each
// time it is asked for, so it keeps no lists and tells the kinds by their
// registered types (pointer comparisons) rather than by casts.
template <class F>
void ForEachCollider(const engine::GameObject& go, F&& draw) {
    if (!go.IsAlive() || !go.activeInHierarchy()) return;
    static const engine::Type* const kCollider = engine::TypeOf<engine::Collider>();
    for (size_t i = 0, n = go.ComponentCount(); i < n; ++i) {
        engine::Component* c = go.GetComponentAt(i);
        // A class without a type of its own (null) has no collider among its bases either.
        const engine::Type* type = c && c->IsAlive() ? c->GetType() : nullptr;
        if (type && type->DerivesFrom(kCollider)) draw(*static_cast<engine::Collider*>(c), *type);
    }
    const engine::Transform* t = go.transform();
    for (size_t i = 0; i < t->childCount(); ++i) ForEachCollider(*t->GetChild(i)->gameObject(), draw);
}

// The collider as a T when its type is or derives from T's.
template <class T>
T* As(engine::Collider& collider, const engine::Type& type) {
    static const engine::Type* const kType = engine::TypeOf<T>();
    return type.DerivesFrom(kType) ? static_cast<T*>(&collider) : nullptr;
}

}  // namespace

void DrawColliderWires(engine::GameObject& root, const ColliderWireStyle& style) {
    const engine::Color savedColor = Gizmos::color();
    const engine::Matrix4x4 savedMatrix = Gizmos::matrix();
    Gizmos::SetColor(style.wireColor);
    ForEachCollider(root, [&](engine::Collider& collider, const engine::Type& type) {
        Gizmos::SetMatrix(collider.transform()->localToWorldMatrix());
        if (auto* box = As<engine::BoxCollider>(collider, type)) {
            DrawBox(*box, style);
        } else if (auto* sphere = As<engine::SphereCollider>(collider, type)) {
            Gizmos::DrawWireSphere(sphere->center(), sphere->radius());
        } else if (auto* capsule = As<engine::CapsuleCollider>(collider, type)) {
            DrawCapsule(*capsule);
        } else if (auto* mesh = As<engine::MeshCollider>(collider, type); mesh && style.meshes) {
            Gizmos::DrawWireMesh(mesh->vertices(), mesh->triangles());
        }
    });
    Gizmos::SetColor(savedColor);
    Gizmos::SetMatrix(savedMatrix);
}

}  // namespace debugtools
