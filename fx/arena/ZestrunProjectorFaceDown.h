#pragma once
// Zestrun::ProjectorFaceDown — keeps a projector at the offset from its
// parent it had at creation, turning only with the parent's heading (yaw):
// the parent's pitch and roll, and the scale of the parent's own parents,
// play no part; the offset is scaled by the parent's local scale. The arena
// copy corrects itself after each frame's updates and whenever its parent
// changes; the campaign copy (::ProjectorFaceDown) once per physics step,
// through the same Correct.

#include "engine/core/events/IParentChangedHandler.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Zestrun {

class ProjectorFaceDown : public engine::Component, public engine::IParentChangedHandler {
    BD_REFLECT_OBJECT(ProjectorFaceDown)
public:
    void MakeCorrection();
    void OnParentChanged() override { MakeCorrection(); }

    // The offset and rotation a projector takes at creation: its local
    // position under its parent ((0, 0, 0) without one) and local rotation.
    static void Capture(const engine::Transform& self, engine::Vector3& relativeWorldPos,
                        engine::Quaternion& fixedRotation);
    // Places `self` by its parent's position, heading and local scale; nothing without a parent.
    static void Correct(engine::Transform& self, const engine::Vector3& relativeWorldPos,
                        const engine::Quaternion& fixedRotation);

protected:
    void OnCreated() override { Capture(*transform(), relativeWorldPos, fixedRotation); }
    void OnLateFrame() override { MakeCorrection(); }

private:
    engine::Vector3 relativeWorldPos;    // local position under the parent at creation
    engine::Quaternion fixedRotation;    // local rotation at creation
};

}  // namespace Zestrun
