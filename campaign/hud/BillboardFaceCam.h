#pragma once
// BillboardFaceCam — turns its object towards the main camera after each
// frame's updates, in one of five modes. It enables itself when a renderer
// of its object comes into view and disables itself when the renderer
// leaves every view, so only visible billboards turn. Without a main camera
// it does nothing that frame.

#include <cstdint>

#include "engine/core/events/IVisibilityHandler.h"
#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

class BillboardFaceCam : public engine::Component, public engine::IVisibilityHandler {
    BD_REFLECT_OBJECT(BillboardFaceCam)
public:
    // The value 1 has no name and leaves the object as it is.
    enum class BillboardMode : int32_t {
        Billboard = 0,            // along the line from the camera (perspective), else as the camera
        SortedBillboard = 2,      // the camera's rotation
        Stretch = 3,              // its right axis kept, turned about it towards the camera
        HorizontalBillboard = 4,  // lying flat, turned with the camera's yaw
        VerticalBillboard = 5,    // upright, turned with the camera's yaw
    };

    static const engine::Quaternion rotY180Quat;      // a half turn about the vertical axis
    static const engine::Quaternion stretchAxisQuat;  // takes a stretched quad's axes onto the look rotation's

    BillboardMode faceCameraMode = BillboardMode::SortedBillboard;  // how it faces
    bool rotY180 = false;                                           // face the other way

    void adjustTransform(const engine::Transform& camera, bool orthographic);
    // The direction the object faces: for a perspective camera and an
    // offset from it, the normalised offset; otherwise the camera's
    // forward; negated for a back face.
    static engine::Vector3 newTransformForward(const engine::Vector3& posFromCamera,
                                               const engine::Vector3& cameraForward, bool orthographic, bool backface);

    void OnBecameVisible() override { SetEnabled(true); }
    void OnBecameInvisible() override { SetEnabled(false); }
    void OnLateFrame() override;
};
void Reflect(engine::EnumBuilder<BillboardFaceCam::BillboardMode>& e);
