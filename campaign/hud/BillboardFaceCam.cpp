/*
 * Computes a rotation that makes an object face the main camera and applies it late in the frame.
 * OnLateFrame passes the camera's transform and projection to adjustTransform, which picks the
 * rule by faceCameraMode. The perspective Billboard mode and the Stretch mode get their direction
 * from newTransformForward; the other modes work from the camera's rotation or its yaw alone.
 */
#include "campaign/hud/BillboardFaceCam.h"

#include "engine/core/app/StepProfile.h"
#include "engine/core/object/Transform.h"
#include "engine/render/Camera.h"

BD_REGISTER_TYPE(BillboardFaceCam::BillboardMode)
BD_REGISTER_TYPE(BillboardFaceCam)

const engine::Quaternion BillboardFaceCam::rotY180Quat(0, 1, 0, 0);
const engine::Quaternion BillboardFaceCam::stretchAxisQuat(-0.5f, -0.5f, -0.5f, 0.5f);

void Reflect(engine::EnumBuilder<BillboardFaceCam::BillboardMode>& e) {
    using M = BillboardFaceCam::BillboardMode;
    e.Value("Billboard", M::Billboard)
        .Value("SortedBillboard", M::SortedBillboard)
        .Value("Stretch", M::Stretch)
        .Value("HorizontalBillboard", M::HorizontalBillboard)
        .Value("VerticalBillboard", M::VerticalBillboard);
}

void BillboardFaceCam::Reflect(engine::TypeBuilder<BillboardFaceCam>& type) {
    type.Base<engine::Component>()
        .Field("faceCameraMode", &BillboardFaceCam::faceCameraMode)
        .Field("rotY180", &BillboardFaceCam::rotY180);
}

engine::Vector3 BillboardFaceCam::newTransformForward(const engine::Vector3& posFromCamera,
                                                      const engine::Vector3& cameraForward, bool orthographic,
                                                      bool backface) {
    // A zero offset has no direction to normalise, so the camera's forward stands in. An offset of
    // (0, 0, 4) in perspective gives (0, 0, 1), or (0, 0, -1) for a back face.
    const engine::Vector3 d =
        !orthographic && posFromCamera != engine::Vector3::zero ? posFromCamera.normalized() : cameraForward;
    return backface ? -d : d;
}

void BillboardFaceCam::adjustTransform(const engine::Transform& camera, bool orthographic) {
    using engine::Quaternion;
    engine::Transform* t = transform();
    const float yaw = camera.eulerAngles().y;
    switch (faceCameraMode) {
        case BillboardMode::Billboard:
            if (!orthographic) {
                const engine::Vector3 d =
                    newTransformForward(t->position() - camera.position(), camera.forward(), false, rotY180);
                t->SetRotation(Quaternion::LookRotation(d, camera.up()));
                break;
            }
            // An orthographic camera's lines of sight are parallel, so position makes no
            // difference and the camera's own rotation serves.
            [[fallthrough]];
        case BillboardMode::SortedBillboard:
            // Multiplying on the right makes the half turn about the camera's own up axis, so a
            // tilted camera still gets an exact reverse.
            t->SetRotation(rotY180 ? camera.rotation() * rotY180Quat : camera.rotation());
            break;
        case BillboardMode::Stretch: {
            const engine::Vector3 d =
                newTransformForward(t->position() - camera.position(), camera.forward(), orthographic, rotY180);
            // The look rotation has its z along the object's right and its y towards d.
            // stretchAxisQuat sends local x to that z and local z to that y, so right is unchanged
            // and forward becomes d made perpendicular to it.
            t->SetRotation(Quaternion::LookRotation(t->right(), d) * stretchAxisQuat);
            break;
        }
        case BillboardMode::HorizontalBillboard:
            // The extra half turn offsets the opposite pitch, so the top edge points along the
            // camera's heading either way: yaw 30 gives (90, 30, 0) or (-90, 210, 0).
            t->SetRotation(rotY180 ? Quaternion::Euler(-90, yaw + 180, 0) : Quaternion::Euler(90, yaw, 0));
            break;
        case BillboardMode::VerticalBillboard:
            t->SetRotation(Quaternion::Euler(0, rotY180 ? yaw + 180 : yaw, 0));
            break;
    }
}

void BillboardFaceCam::OnLateFrame() {
    engine::StepProfile::Scope profile(engine::StepProfile::Hud);
    // Looked up each frame, so a change of main camera is followed at once.
    engine::Camera* cam = engine::Camera::main();
    if (cam) adjustTransform(*cam->transform(), cam->orthographic);
}
