/*
 * Passes creation and physics steps on to the Zestrun functions: Capture fills the two stored
 * values, and each later Correct works from them, so Capture must come first.
 */
#include "fx/unit/ProjectorFaceDown.h"

#include "engine/core/object/Transform.h"
#include "fx/arena/ZestrunProjectorFaceDown.h"

BD_REGISTER_TYPE(ProjectorFaceDown)

void ProjectorFaceDown::Reflect(engine::TypeBuilder<ProjectorFaceDown>& type) { type.Base<engine::Component>(); }

void ProjectorFaceDown::OnCreated() { Zestrun::ProjectorFaceDown::Capture(*transform(), relativeWorldPos, fixedRotation); }

void ProjectorFaceDown::OnPhysicsStep() {
    Zestrun::ProjectorFaceDown::Correct(*transform(), relativeWorldPos, fixedRotation);
}
