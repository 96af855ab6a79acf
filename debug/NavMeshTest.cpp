/*
 * Runs two navigation mesh queries per frame from the object's position and keeps their results in
 * the marker objects: a marker's position is the point found, its active flag tells whether there
 * is one. The gizmo drawing runs no query of its own but reads the markers back, so it shows what
 * the last OnFrame left.
 */
#include "debug/NavMeshTest.h"

#include <cmath>

#include "engine/core/object/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/gizmos/Gizmos.h"

BD_REGISTER_TYPE(NavMeshTest)

using engine::Vector3;

void NavMeshTest::Reflect(engine::TypeBuilder<NavMeshTest>& type) {
    type.Base<engine::Component>()
        .Field("scanRange", &NavMeshTest::scanRange)
        .Field("rayEnd", &NavMeshTest::rayEnd)
        .Field("navMeshLayerMask", &NavMeshTest::navMeshLayerMask)
        .Field("nearPoint", &NavMeshTest::nearPoint)
        .Field("rayHitPoint", &NavMeshTest::rayHitPoint)
        .Field("nearPointColor", &NavMeshTest::nearPointColor)
        .Field("rayColor", &NavMeshTest::rayColor)
        .Field("rayNormalColor", &NavMeshTest::rayNormalColor);
}

void NavMeshTest::OnFrame() {
    const Vector3 from = transform()->position();
    engine::NavMeshHit hit;
    if (engine::Transform* near = nearPoint.Get()) {
        const bool found = engine::NavMesh::FindNearestPoint(from, scanRange, navMeshLayerMask, hit);
        near->gameObject()->SetActive(found);
        // After a miss hit is not read, and the hidden marker keeps its old position.
        if (found) near->SetPosition(hit.position);
    }
    engine::Transform* end = rayEnd.Get();
    engine::Transform* marker = rayHitPoint.Get();
    if (!end || !marker) return;
    const bool stopped = engine::NavMesh::CastRay(from, end->position(), navMeshLayerMask, hit);
    marker->gameObject()->SetActive(stopped);
    if (!stopped) return;
    marker->SetPosition(hit.position);
    // LookAt needs an up vector that is not parallel to the view direction. A floor normal (0, 1,
    // 0) exceeds 0.9 and takes right; a wall normal (1, 0, 0) takes up.
    const Vector3 up = std::fabs(hit.normal.y) > 0.9f ? Vector3::right : Vector3::up;
    marker->LookAt(hit.position + hit.normal, up);
}

void NavMeshTest::OnDrawEditorGizmosSelected() {
    using engine::Gizmos;
    const Vector3 from = transform()->position();
    engine::Transform* near = nearPoint.Get();
    if (near && near->gameObject()->activeSelf()) {
        Gizmos::SetColor(nearPointColor);
        Gizmos::DrawSphere(near->position(), 0.1f);
    }
    engine::Transform* marker = rayHitPoint.Get();
    // An active marker means the ray was stopped, so the line ends there; otherwise it runs on to
    // rayEnd.
    if (marker && marker->gameObject()->activeSelf()) {
        Gizmos::SetColor(rayNormalColor);
        Gizmos::DrawRay(marker->position(), marker->forward());
        Gizmos::SetColor(rayColor);
        Gizmos::DrawLine(from, marker->position());
    } else if (engine::Transform* end = rayEnd.Get()) {
        Gizmos::SetColor(rayColor);
        Gizmos::DrawLine(from, end->position());
    }
}
