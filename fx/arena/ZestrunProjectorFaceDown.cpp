/*
 * Holds an object at a fixed offset and rotation relative to its parent's heading, ignoring the
 * parent's tilt. Capture records the local pose once, and Correct rebuilds the world pose from it
 * each time, so no error builds up from frame to frame.
 */
#include "fx/arena/ZestrunProjectorFaceDown.h"

#include "foundation/geometry/Vector3B.h"

BD_REGISTER_TYPE(Zestrun::ProjectorFaceDown)

namespace Zestrun {

void ProjectorFaceDown::Reflect(engine::TypeBuilder<ProjectorFaceDown>& type) {
    type.Base<engine::Component>().Method("MakeCorrection", &ProjectorFaceDown::MakeCorrection);
}

void ProjectorFaceDown::Capture(const engine::Transform& self, engine::Vector3& relativeWorldPos,
                                engine::Quaternion& fixedRotation) {
    // With a zero offset, an object created without a parent and attached later sits exactly at
    // that parent's position.
    relativeWorldPos = self.parent() ? self.localPosition() : engine::Vector3::zero;
    fixedRotation = self.localRotation();
}

void ProjectorFaceDown::Correct(engine::Transform& self, const engine::Vector3& relativeWorldPos,
                                const engine::Quaternion& fixedRotation) {
    const engine::Transform* parent = self.parent();
    if (!parent) return;
    const engine::Quaternion yaw = Vector3B::EulerYQuaternion(parent->eulerAngles().y);
    self.SetRotation(yaw * fixedRotation);
    // The offset is scaled before it is turned, so the scale acts along the parent's own axes. An
    // offset of (0, 2, 0) under a scale of 3 stays 6 units above the parent at any heading.
    self.SetPosition(parent->position() + yaw * engine::Vector3::Scale(relativeWorldPos, parent->localScale()));
}

void ProjectorFaceDown::MakeCorrection() { Correct(*transform(), relativeWorldPos, fixedRotation); }

}  // namespace Zestrun
