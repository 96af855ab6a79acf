/*
 * Moves the battle cameras between zoom settings, at once or over several frames. Direct zooms,
 * the return and the curve all end in ApplyCameraByZoomSetting, which writes position, field of
 * view and pitch to the rig. The return keeps no pose of its own: each frame it reads the rig
 * through ReadBack, adds a step and writes the result. Lookup, creation and destruction share
 * s_Instance and s_RefindInstance, so one rig is registered at a time.
 */
#include "arena/hud/BattleCameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"

BD_REGISTER_TYPE(Zestrun::BattleCameraController::CameraZoomSetting)
BD_REGISTER_TYPE(Zestrun::BattleCameraController)

namespace Zestrun {

using Setting = BattleCameraController::CameraZoomSetting;

namespace {

engine::Static<engine::Ref<BattleCameraController>> s_Instance;  // the registered rig
engine::Static<bool> s_RefindInstance{true};                     // the next lookup may search the scene

engine::Camera* CameraOf(const engine::Ref<engine::Transform>& t) {
    return t ? t->gameObject()->GetComponent<engine::Camera>() : nullptr;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Stays beyond the near plane even when that is 0; a near plane of 0.5 gives 0.505 + 0.1 = 0.605.
float CutFarClip(const engine::Camera& camera) { return camera.nearClipPlane * 1.01f + 0.1f; }

}  // namespace

Setting Setting::operator+(const Setting& o) const {
    return {m_CameraPosition.x + o.m_CameraPosition.x, m_CameraPosition.y + o.m_CameraPosition.y,
            m_CameraPosition.z + o.m_CameraPosition.z, m_CameraPivotEulerX + o.m_CameraPivotEulerX,
            m_CameraFov + o.m_CameraFov};
}
Setting Setting::operator-(const Setting& o) const { return *this + o * -1.0f; }
Setting Setting::operator*(float k) const {
    return {m_CameraPosition.x * k, m_CameraPosition.y * k, m_CameraPosition.z * k, m_CameraPivotEulerX * k,
            m_CameraFov * k};
}
Setting Setting::operator/(float k) const {
    return {m_CameraPosition.x / k, m_CameraPosition.y / k, m_CameraPosition.z / k, m_CameraPivotEulerX / k,
            m_CameraFov / k};
}

void Setting::Reflect(engine::TypeBuilder<Setting>& type) {
    type.Field("m_CameraPosition", &Setting::m_CameraPosition)
        .Field("m_CameraPivotEulerX", &Setting::m_CameraPivotEulerX)
        .Field("m_CameraFov", &Setting::m_CameraFov);
}

void BattleCameraController::Reflect(engine::TypeBuilder<BattleCameraController>& type) {
    using C = BattleCameraController;
    type.Base<engine::Component>()
        .Field("m_CameraPivot", &C::m_CameraPivot)
        .Field("m_MainCamera", &C::m_MainCamera)
        .Field("m_EulerX", &C::m_EulerX)
        .Field("m_BattleUICam", &C::m_BattleUICam)
        .Field("m_TeamOutlineCamera", &C::m_TeamOutlineCamera)
        .Field("m_MinZoomSetting", &C::m_MinZoomSetting)
        .Field("m_MaxZoomSetting", &C::m_MaxZoomSetting);
}

BattleCameraController* BattleCameraController::I() {
    if (*s_Instance) return s_Instance->Get();
    // The flag is cleared before the search, so a scene without a tagged object or a rig on its
    // root is not searched again on each call.
    if (!*s_RefindInstance) return nullptr;
    *s_RefindInstance = false;
    engine::GameObject* tagged = engine::GameObject::FindWithTag("MainCamera");
    if (tagged == nullptr) return nullptr;
    auto* rig = tagged->transform()->root()->gameObject()->GetComponent<BattleCameraController>();
    *s_Instance = engine::Ref<BattleCameraController>(rig);
    return rig;
}

void BattleCameraController::OnCreated() {
    // A second rig does not replace the registered one but allows a new search. If a new scene's
    // rig is created before the old one is destroyed, OnDestroyed clears the reference and the
    // next I() can find the new rig by tag.
    if (*s_Instance) {
        *s_RefindInstance = true;
        return;
    }
    *s_Instance = engine::Ref<BattleCameraController>(this);
}

void BattleCameraController::OnDestroyed() {
    // The reference already reads none while its object is being destroyed: compare ids.
    if (s_Instance->InstanceID() == GetInstanceID()) *s_Instance = engine::Ref<BattleCameraController>();
}

void BattleCameraController::OnStarted() {
    const float step = engine::Time::fixedDeltaTime();
    // Rounded, because the float quotient can fall just below the whole number: a step of 0.02
    // must give 50, not 49.
    if (step > 0) engine::Application::SetTargetFrameRate(static_cast<int>(std::lround(1.0f / step)));
    // An unset pivot replaces m_MainCamera too, so both come from one hierarchy. This has to
    // precede ForceResetCamera, which skips unset references.
    if (!m_CameraPivot) {
        if (engine::GameObject* tagged = engine::GameObject::FindWithTag("MainCamera")) {
            m_MainCamera = engine::Ref<engine::Transform>(tagged->transform());
            m_CameraPivot = engine::Ref<engine::Transform>(tagged->transform()->root());
        }
    }
    ForceResetCamera();
}

// Unregisters the rig but leaves the component in place, so a later I() may find and register it
// again.
void BattleCameraController::Destroy() {
    if (s_Instance->Get() != this) return;
    *s_Instance = engine::Ref<BattleCameraController>();
    *s_RefindInstance = true;
}

void BattleCameraController::ApplyCameraByZoomSetting(const Setting& setting) {
    for (const engine::Ref<engine::Transform>* t : {&m_MainCamera, &m_BattleUICam}) {
        if (!*t) continue;
        (*t)->SetLocalPosition(setting.m_CameraPosition);
        if (engine::Camera* camera = CameraOf(*t)) camera->fieldOfView = setting.m_CameraFov;
    }
    if (m_EulerX) m_EulerX->SetLocalRotation(engine::Quaternion::Euler(setting.m_CameraPivotEulerX, 0, 0));
}

// Levels outside 0 to 1 are clamped: with fields of view 40 and 60, level 0.5 gives 50 and level
// 1.5 gives 60.
void BattleCameraController::ApplyCameraByZoomLevel(float level) {
    ApplyCameraByZoomSetting(m_MinZoomSetting + (m_MaxZoomSetting - m_MinZoomSetting) * Clamp01(level));
}

void BattleCameraController::ForceResetCamera() {
    // A routine left running would overwrite the new pose on its next step. A stopped
    // ReturnRoutine never reaches the line that clears m_IsCameraReturning, so it is cleared here;
    // otherwise later returns would be ignored.
    StopAllRoutines();
    m_IsCameraReturning = false;
    ApplyCameraByZoomSetting(m_CurrentZoomSetting());
}

void BattleCameraController::CameraZoomLevel(float level) {
    StopAllRoutines();
    m_IsCameraReturning = false;
    ApplyCameraByZoomLevel(level);
}

void BattleCameraController::CameraZoomIn() {
    StopAllRoutines();
    m_IsCameraReturning = false;
    ApplyCameraByZoomSetting(m_MinZoomSetting);
}

void BattleCameraController::ReturnToDefaultZoomLevel() {
    if (m_IsCameraReturning) return;
    StopAllRoutines();
    // Set before the start, so that a routine finishing in its first step still has the last word
    // on the flag.
    m_IsCameraReturning = true;
    StartRoutine(ReturnRoutine());
}

void BattleCameraController::SetCameraZoomCurve(const engine::AnimationCurve* curve, float startTime) {
    if (curve == nullptr) {
        ReturnToDefaultZoomLevel();
        return;
    }
    StartRoutine(CurveRoutine(*curve, startTime));
}

// Starts from the default setting, so a part whose node or camera is unset reads as already there
// and gets a rate of 0 in ReturnRoutine. The interface camera is not read, since it is written
// with the same values as the main one.
Setting BattleCameraController::ReadBack() const {
    Setting now = m_CurrentZoomSetting();
    if (m_MainCamera) {
        now.m_CameraPosition = m_MainCamera->localPosition();
        if (const engine::Camera* camera = CameraOf(m_MainCamera)) now.m_CameraFov = camera->fieldOfView;
    }
    if (m_EulerX) {
        // A pitch set to -10 can read as 350. Without the correction, a return to 10 would turn by
        // -340 degrees instead of 20.
        float pitch = m_EulerX->localEulerAngles().x;
        if (pitch > 180.0f) pitch -= 360.0f;  // read back as authored, -180..180
        now.m_CameraPivotEulerX = pitch;
    }
    return now;
}

engine::Routine BattleCameraController::ReturnRoutine() {
    const Setting target = m_CurrentZoomSetting();
    // The rate is fixed once, from the pose at the start. From z -6 to -12 it is -20 per second;
    // with frames of 0.125 s, z goes to -8.5, -11 and -13.5, which has passed -12 and ends the
    // loop.
    const Setting rate = (target - ReadBack()) / kReturnSeconds;
    float elapsed = 0;
    while (elapsed < kReturnLimit) {
        const float dt = engine::Time::deltaTime();
        ApplyCameraByZoomSetting(ReadBack() + rate * dt);
        elapsed += dt;
        const float z = m_MainCamera ? m_MainCamera->localPosition().z : target.m_CameraPosition.z;
        const float wantedZ = target.m_CameraPosition.z;
        // The side to test depends on the direction of travel. Without a main camera z equals the
        // target and never passes it, so the time limit ends the loop.
        const bool passed = rate.m_CameraPosition.z > 0 ? z > wantedZ : rate.m_CameraPosition.z < 0 && z < wantedZ;
        if (passed) break;
        co_yield nullptr;
    }
    m_IsCameraReturning = false;
    // Replaces the overshoot of the last step, such as -13.5, with the exact target.
    ApplyCameraByZoomSetting(target);
}

// The curve is taken by value, so the routine's own copy lives across frames whatever the caller
// does with the original.
engine::Routine BattleCameraController::CurveRoutine(engine::AnimationCurve curve, float startTime) {
    // An empty curve has no last key to read below.
    if (curve.length() == 0) co_return;
    const float end = curve.keys().back().time;
    float time = startTime;
    while (time < end) {
        ApplyCameraByZoomLevel(curve.Evaluate(time));
        time += engine::Time::deltaTime();
        co_yield nullptr;
    }
    // The last step usually jumps over the end: with the last key at 1.0, time may go from 0.9 to
    // 1.1. This plays the final level exactly, also when startTime is already past the end.
    ApplyCameraByZoomLevel(curve.Evaluate(end));
}

void BattleCameraController::CameraPivotUpdate(const engine::Vector3& position) {
    if (m_CameraPivot) m_CameraPivot->SetPosition(position);
}

void BattleCameraController::PlayPivotClip(const char* clip) {
    if (!m_CameraPivot) return;
    if (auto* animation = m_CameraPivot->gameObject()->GetComponent<engine::Animation>()) animation->Play(clip);
}

void BattleCameraController::CameraShake() { PlayPivotClip("CameraEffectShake"); }
void BattleCameraController::CameraVibrate() { PlayPivotClip("CameraEffectSkillLastHit"); }

void BattleCameraController::SetEnableTeamOutline(bool on) {
    if (m_TeamOutlineCamera) m_TeamOutlineCamera->SetEnabled(on);
}

void BattleCameraController::SetSafeDisabled(bool cut) {
    // A repeated cut must stop here, or it would save the shortened far clip as the one to
    // restore.
    if (cut == m_SafeDisabled) return;
    engine::Camera* camera = CameraOf(m_MainCamera);
    // Saved even when no camera is found: INVALID_FAR_CLIP then makes the later restore leave the
    // far clip alone.
    if (!m_SafeDisabled) m_backupFarClip = camera ? camera->farClipPlane : INVALID_FAR_CLIP;
    m_SafeDisabled = cut;
    if (camera == nullptr) return;
    if (cut) {
        camera->farClipPlane = CutFarClip(*camera);
    } else if (m_backupFarClip > INVALID_FAR_CLIP) {
        // The near plane may have moved during the cut; the larger value keeps the far clip beyond
        // it.
        camera->farClipPlane = std::max(CutFarClip(*camera), m_backupFarClip);
    }
}

}  // namespace Zestrun
