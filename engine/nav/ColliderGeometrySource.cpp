/*
 * Turns the colliders of a scene into the shapes a navmesh is built from. Collect() walks the
 * hierarchy under each root object, drops colliders that fail its tests, and passes the
 * description of the rest through FromDesc(), which converts half sizes to full ones.
 */
#include "engine/nav/ColliderGeometrySource.h"

#include "engine/core/object/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

NavShape FromDesc(const ShapeDesc& d, int layer) {
    NavShape s;
    s.position = d.center;
    s.rotation = d.rotation;
    s.scale = Vector3::one;  // a description's sizes are scaled already
    s.layer = layer;
    switch (d.kind) {
        case ShapeKind::Box:
            s.kind = NavShapeKind::Box;
            s.size = d.halfExtents * 2.0f;
            break;
        case ShapeKind::Sphere:
            s.kind = NavShapeKind::Sphere;
            s.radius = d.radius;
            break;
        case ShapeKind::Capsule:
            s.kind = NavShapeKind::Capsule;
            s.radius = d.radius;
            // The half segment leaves out the round caps: with 0.5 and a radius of 0.5 the full
            // height is 2.
            s.height = 2.0f * (d.halfSegment + d.radius);
            s.direction = d.axis;
            break;
        case ShapeKind::Mesh:
            s.kind = NavShapeKind::Mesh;
            s.scale = d.scale;  // mesh vertices are in the object's frame
            // A null array leaves the shape's own list empty.
            if (d.vertices) s.vertices = *d.vertices;
            if (d.triangles) s.triangles = *d.triangles;
            break;
    }
    return s;
}

}  // namespace

// Shapes are appended to `out`; what it already holds stays.
void ColliderGeometrySource::Collect(Scene scene, int32_t layerMask, std::vector<NavShape>& out) {
    for (GameObject* root : scene.GetRootGameObjects())
        for (Collider* c : root->GetComponentsInChildren<Collider>(false)) {
            if (!c->enabled() || c->isTrigger() || dynamic_cast<CharacterController*>(c)) continue;
            const int layer = c->gameObject()->layer();
            // Bit `layer` of the mask decides: mask 8 admits layer 3 alone. The unsigned cast
            // makes the shift fill with zeros.
            if (!(static_cast<uint32_t>(layerMask) >> layer & 1u)) continue;
            if (const Rigidbody* body = c->attachedRigidbody(); body && !body->isKinematic()) continue;
            out.push_back(FromDesc(c->Describe(), layer));
            out.back().name = c->gameObject()->GetPath();
        }
}

}  // namespace engine
