#pragma once
// ProjectorFaceDown — the campaign's face-down projector: as
// Zestrun::ProjectorFaceDown (its offset and rotation taken at creation,
// turning with the parent's heading only), corrected once per physics step.

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class ProjectorFaceDown : public engine::Component {
    BD_REFLECT_OBJECT(ProjectorFaceDown)
protected:
    void OnCreated() override;
    void OnPhysicsStep() override;

private:
    engine::Vector3 relativeWorldPos;  // local position under the parent at creation
    engine::Quaternion fixedRotation;  // local rotation at creation
};
