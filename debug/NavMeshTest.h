#pragma once
// NavMeshTest — a navigation-mesh probe: each frame it marks the mesh point
// nearest its object (within scanRange) and where a mesh ray from it towards
// rayEnd stops; the editor gizmos of the selected object show both.

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Color.h"
#include "engine/render/gizmos/IEditorGizmoHandler.h"

class NavMeshTest : public engine::Component, public engine::IEditorGizmoHandler {
    BD_REFLECT_OBJECT(NavMeshTest)
public:
    void OnFrame() override;
    void OnDrawEditorGizmosSelected() override;

    float scanRange = 1;                       // search radius of the nearest-point probe
    engine::Ref<engine::Transform> rayEnd;     // end of the probe ray
    int32_t navMeshLayerMask = -1;             // areas searched (all)
    engine::Ref<engine::Transform> nearPoint;  // marker of the nearest point
    engine::Ref<engine::Transform> rayHitPoint;  // marker of the ray's stop
    engine::Color nearPointColor = engine::Color::green;
    engine::Color rayColor = engine::Color::yellow;
    engine::Color rayNormalColor = engine::Color::red;
};
