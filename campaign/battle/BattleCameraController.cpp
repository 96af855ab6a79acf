#include "campaign/battle/BattleCameraController.h"

#include <algorithm>

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"

BD_REGISTER_TYPE(BattleCameraController)

void BattleCameraController::Reflect(engine::TypeBuilder<BattleCameraController>& type) {
    type.Base<engine::Component>()
        .Field("zoomLevel", &BattleCameraController::zoomLevel)
        .Field("m_CameraPivot", &BattleCameraController::m_CameraPivot);
}

BattleCameraController* BattleCameraController::findInstance() {
    engine::GameObject* cam = engine::GameObject::FindWithTag("MainCamera");
    return cam ? cam->transform()->root()->gameObject()->GetComponent<BattleCameraController>() : nullptr;
}

void BattleCameraController::CameraPivotUpdate(const engine::Vector3& pos) {
    pivotPos = pos;
    calls.push_back("CameraPivotUpdate");
}
void BattleCameraController::CameraVibrate() { calls.push_back("CameraVibrate"); }
void BattleCameraController::CameraZoomIn() {
    zoomLevel = 0;
    calls.push_back("CameraZoomIn");
}
void BattleCameraController::CameraZoomOut() { ReturnToDefaultZoomLevel(); }
void BattleCameraController::ReturnToDefaultZoomLevel() { calls.push_back("ReturnToDefaultZoomLevel"); }
void BattleCameraController::CameraZoomLevel(float level) {
    zoomLevel = std::clamp(level, 0.f, 1.f);
    calls.push_back("CameraZoomLevel");
}
void BattleCameraController::SetCameraZoomCurve(const engine::AnimationCurve* curve, float startTime) {
    (void)startTime;
    if (!curve) {
        ReturnToDefaultZoomLevel();
        return;
    }
    calls.push_back("SetCameraZoomCurve");
}
void BattleCameraController::CameraShake() { calls.push_back("CameraShake"); }
void BattleCameraController::ForceZoomCamera() { calls.push_back("ForceZoomCamera"); }
void BattleCameraController::ApplyCameraByZoomSetting(const CameraZoomSetting& setting) {
    appliedSetting = setting;
    calls.push_back("ApplyCameraByZoomSetting");
}
