/*
 * Feeds real time into the frame count, once at creation and then after each camera rendering.
 */
#include "debug/FPSTextMesh.h"

#include "engine/core/time/Time.h"
#include "engine/render/Camera.h"

BD_REGISTER_TYPE(FPSTextMesh)

void FPSTextMesh::Reflect(engine::TypeBuilder<FPSTextMesh>& type) {
    type.Base<engine::Component>().Field("targetTextMesh", &FPSTextMesh::targetTextMesh);
}

void FPSTextMesh::OnCreated() { count.Start(engine::Time::realtimeSinceStartup()); }

void FPSTextMesh::OnAfterRender(engine::Camera& camera) {
    (void)camera;
    // Count runs before the target is tested, so the periods go on without a text.
    if (auto text = count.Count(engine::Time::realtimeSinceStartup()); text && targetTextMesh)
        targetTextMesh->SetText(std::move(*text));
}

