#pragma once
// BattleCameraController — the battle camera rig. Units and their
// controllers ask it to move, shake and zoom; until the camera's own
// routines come with the battle subsystem, each request is recorded in
// order (for the HUD tests and the sample driver) and the zoom level kept.

#include "engine/core/reflect/Reflection.h"
#include <string>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

class BattleCameraController : public engine::Component {
    BD_REFLECT_OBJECT(BattleCameraController)
public:
    // One authored view of the rig.
    struct CameraZoomSetting {
        engine::Vector3 m_CameraPosition;  // camera position local to the pitch node
        float m_CameraPivotEulerX = 0;     // pitch node rotation about x, degrees
        float m_CameraFov = 0;             // vertical field of view, degrees
    };

    std::vector<std::string> calls;  // requests received, in order ("CameraVibrate", ...)
    float zoomLevel = 0;             // the last zoom level applied, 0..1
    engine::Vector3 pivotPos;        // the last pivot position
    engine::Ref<engine::Transform> m_CameraPivot;  // the rig root that follows the action, or none
    CameraZoomSetting m_MinZoomSetting;            // the view at zoom level 0 (closest)
    bool m_IsCameraReturning = false;              // a return to the default zoom runs
    CameraZoomSetting appliedSetting;              // the last setting applied

    // The rig on the root of the object tagged "MainCamera", or none.
    static BattleCameraController* findInstance();
    void CameraPivotUpdate(const engine::Vector3& pos);
    void CameraVibrate();
    void CameraZoomIn();
    void CameraZoomOut();
    void ReturnToDefaultZoomLevel();
    void CameraZoomLevel(float level);
    void SetCameraZoomCurve(const engine::AnimationCurve* curve, float startTime);
    void CameraShake();
    void ForceZoomCamera();
    void ApplyCameraByZoomSetting(const CameraZoomSetting& setting);
};
