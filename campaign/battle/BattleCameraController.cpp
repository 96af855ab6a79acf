/*
 * Keeps the battle camera at a view blended from two authored settings by the player's stored zoom
 * level, and lets close-ups, levels and curves override it for a while. Start-up finds the rig,
 * shows the resting view and subscribes to the stored level. From then on a pinch or the zoom
 * button only writes that level, and the edit event brings the camera along through
 * ForceResetCamera. Overrides leave the stored level untouched, so the resting view can be worked
 * out again whenever they end. Timed moves run as routines that share m_IsCameraReturning.
 */
#include "campaign/battle/BattleCameraController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "campaign/config/GameConfigManager.h"
#include "profile/Inventory.h"
#include "profile/defs/StageInfo.h"
#include "engine/anim/Animation.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/StepProfile.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

BD_REGISTER_TYPE(BattleCameraController)
BD_REGISTER_TYPE(BattleCameraController::CameraZoomSetting)

void BattleCameraController::CameraZoomSetting::Reflect(engine::TypeBuilder<CameraZoomSetting>& type) {
    type.Field("m_CameraPosition", &CameraZoomSetting::m_CameraPosition)
        .Field("m_CameraPivotEulerX", &CameraZoomSetting::m_CameraPivotEulerX)
        .Field("m_CameraFov", &CameraZoomSetting::m_CameraFov);
}

void BattleCameraController::Reflect(engine::TypeBuilder<BattleCameraController>& type) {
    // Only the authored references and settings are registered; m_IsCameraReturning and m_Config
    // are run-time state and stay out.
    type.Base<engine::Component>()
        .Field("m_CameraPivot", &BattleCameraController::m_CameraPivot)
        .Field("m_MainCamera", &BattleCameraController::m_MainCamera)
        .Field("m_EulerX", &BattleCameraController::m_EulerX)
        .Field("m_MinZoomSetting", &BattleCameraController::m_MinZoomSetting)
        .Field("m_MaxZoomSetting", &BattleCameraController::m_MaxZoomSetting);
}

using Setting = BattleCameraController::CameraZoomSetting;

// Part-by-part arithmetic lets a blend or a speed be written as one expression over position,
// pitch and field of view together.
Setting Setting::operator+(const Setting& o) const {
    return {m_CameraPosition + o.m_CameraPosition, m_CameraPivotEulerX + o.m_CameraPivotEulerX, m_CameraFov + o.m_CameraFov};
}
Setting Setting::operator-(const Setting& o) const {
    return {m_CameraPosition - o.m_CameraPosition, m_CameraPivotEulerX - o.m_CameraPivotEulerX, m_CameraFov - o.m_CameraFov};
}
Setting Setting::operator*(float k) const { return {m_CameraPosition * k, m_CameraPivotEulerX * k, m_CameraFov * k}; }
Setting Setting::operator/(float k) const { return {m_CameraPosition / k, m_CameraPivotEulerX / k, m_CameraFov / k}; }

namespace {
// NaN needs its own test because std::clamp compares with it, finds both comparisons false and
// hands the NaN back.
float Clamp01(float level) { return std::isnan(level) ? 0.f : std::clamp(level, 0.f, 1.f); }
}  // namespace

float BattleCameraController::StoredZoomLevel() { return Clamp01(GameConfigManager::I()->CameraZoomLevel->Value()); }

// With z -10 at the minimum, -20 at the maximum and a stored level of 0.5, the result has z -15.
Setting BattleCameraController::m_CurrentZoomSetting() const {
    return m_MinZoomSetting + (m_MaxZoomSetting - m_MinZoomSetting) * StoredZoomLevel();
}

BattleCameraController* BattleCameraController::findInstance() {
    engine::GameObject* cam = engine::GameObject::FindWithTag(engine::Camera::kMainCameraTag);
    return cam ? cam->transform()->root()->gameObject()->GetComponent<BattleCameraController>() : nullptr;
}

// The tag lookup runs only when no pivot was authored, and it then replaces the camera reference
// as well. The pitch node has no such fallback.
void BattleCameraController::OnStarted() {
    if (!m_CameraPivot.Get())
        if (engine::GameObject* cam = engine::GameObject::FindWithTag(engine::Camera::kMainCameraTag)) {
            m_MainCamera = cam->transform();
            m_CameraPivot = cam->transform()->root();
        }
    AddStageCameraEffect();
    ForceResetCamera();
    // The settings object is remembered so that OnDestroyed unsubscribes from the same one that
    // was subscribed to here.
    m_Config = GameConfigManager::I();
    m_Config->CameraZoomLevel->editEvent.Add(engine::Delegate<void()>(this, &BattleCameraController::ForceResetCamera));
}

void BattleCameraController::AddStageCameraEffect() {
    engine::Transform* cam = m_MainCamera.Get();
    Inventory* inv = Inventory::mainInstance();
    StageInfo* stage = inv ? inv->battleStageInfo.Get() : nullptr;
    engine::Transform* effect = stage ? stage->cameraParticleEffectPrefab.Get() : nullptr;
    if (!cam || !effect) return;
    // A weather or screen effect that moves with the camera; the copy keeps
    // the template's local position and rotation, now under the camera.
    engine::Instantiate(effect->gameObject(), cam);
}

void BattleCameraController::OnDestroyed() {
    // The settings object may have gone first (both leave with the scene).
    if (GameConfigManager* config = m_Config.Get())
        config->CameraZoomLevel->editEvent.Remove(engine::Delegate<void()>(this, &BattleCameraController::ForceResetCamera));
}

void BattleCameraController::OnFrame() {
    engine::StepProfile::Scope scope(engine::StepProfile::Campaign);
    PinchZoom();
}

void BattleCameraController::PinchZoom() {
    if (engine::Input::touchCount() < 2) return;
    std::vector<engine::Touch> down;
    for (const engine::Touch& t : engine::Input::touches())
        if (t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled) down.push_back(t);
    // Ended and cancelled touches are already dropped, so this counts fingers still down; three or
    // more do nothing, just like one.
    if (down.size() != 2) return;
    // One finger over the UI cancels the whole pinch, so dragging on a widget does not zoom the
    // battle.
    if (engine::EventSystem* events = engine::EventSystem::current())
        for (const engine::Touch& t : down)
            if (events->IsPointerOverGameObject(t.fingerId)) return;
    const engine::Touch& a = down[0];
    const engine::Touch& b = down[1];
    // Last frame's distance is rebuilt from each touch's delta, so no pinch state has to be kept
    // between frames.
    const float previous = ((a.position - a.deltaPosition) - (b.position - b.deltaPosition)).magnitude();
    const float current = (b.position - a.position).magnitude();
    // Fingers closing from 200 to 180 pixels apart add 0.01 x 20 = 0.2, taking level 0.5 to 0.7,
    // which is farther out; spreading them moves closer.
    const float level = Clamp01(StoredZoomLevel() + PINCH_LEVEL_PER_PIXEL * (previous - current));
    // Fingers held still leave the setting alone: no write, no camera reset.
    GCValue<float>& stored = *GameConfigManager::I()->CameraZoomLevel;
    if (level != stored.Value()) stored.Value(level);
}

// The flag is cleared here because a stopped return never reaches its own last lines; left set, it
// would make ReturnToDefaultZoomLevel ignore every later call.
void BattleCameraController::StopCameraRoutines() {
    StopAllRoutines();
    m_IsCameraReturning = false;
}

void BattleCameraController::ForceResetCamera() {
    StopCameraRoutines();
    ApplyCameraByZoomSetting(m_CurrentZoomSetting());
}

// Position is written in local space, so the view holds while the pivot moves. The pitch node's y
// and z rotation are set to zero.
void BattleCameraController::ApplyCameraByZoomSetting(const CameraZoomSetting& setting) {
    if (engine::Transform* cam = m_MainCamera.Get()) {
        cam->SetLocalPosition(setting.m_CameraPosition);
        if (auto* camera = cam->gameObject()->GetComponent<engine::Camera>()) camera->fieldOfView = setting.m_CameraFov;
    }
    if (engine::Transform* pitch = m_EulerX.Get())
        pitch->SetLocalRotation(engine::Quaternion::Euler(setting.m_CameraPivotEulerX, 0, 0));
}

// Curve values pass through here too, so a key of 1.3 shows the same view as 1.
void BattleCameraController::ApplyCameraByZoomLevel(float level) {
    ApplyCameraByZoomSetting(m_MinZoomSetting + (m_MaxZoomSetting - m_MinZoomSetting) * Clamp01(level));
}

// Starting from the target makes a missing part differ by zero, so the return gives it no speed.
// For a target pitch of -10, a node reading 350 comes back as -10 and one reading 5 as 5.
Setting BattleCameraController::LiveView(const CameraZoomSetting& target) const {
    Setting live = target;
    if (engine::Transform* cam = m_MainCamera.Get()) {
        live.m_CameraPosition = cam->localPosition();
        if (auto* camera = cam->gameObject()->GetComponent<engine::Camera>()) live.m_CameraFov = camera->fieldOfView;
    }
    // The rotation reads back in [0, 360): take the turn nearest the target,
    // so a return to a negative pitch does not swing the long way round.
    if (engine::Transform* pitch = m_EulerX.Get())
        live.m_CameraPivotEulerX =
            target.m_CameraPivotEulerX -
            engine::Mathf::DeltaAngle(pitch->localRotation().eulerAngles().x, target.m_CameraPivotEulerX);
    return live;
}

void BattleCameraController::CameraPivotUpdate(const engine::Vector3& pos) {
    if (engine::Transform* pivot = m_CameraPivot.Get()) pivot->SetPosition(pos);
}

void BattleCameraController::PlayPivotClip(const std::string& name) {
    engine::Transform* pivot = m_CameraPivot.Get();
    if (auto* anim = pivot ? pivot->gameObject()->GetComponent<engine::Animation>() : nullptr) anim->Play(name);
}

void BattleCameraController::CameraShake() { PlayPivotClip(SHAKE_CLIP); }
void BattleCameraController::CameraVibrate() { PlayPivotClip(VIBRATE_CLIP); }

// The close-up does not change the stored level, so a later return still knows where to go.
void BattleCameraController::CameraZoomIn() {
    StopCameraRoutines();
    ApplyCameraByZoomSetting(m_MinZoomSetting);
}

// Despite the name, this heads for the view at the stored level, not for the farthest setting.
void BattleCameraController::CameraZoomOut() { ReturnToDefaultZoomLevel(); }

void BattleCameraController::ReturnToDefaultZoomLevel() {
    // A return already under way is left to finish; restarting it would recompute the speed from
    // the current view and stretch the move.
    if (m_IsCameraReturning) return;
    StopAllRoutines();
    // An inactive rig runs no routines: it shows the target at once rather
    // than staying flagged as returning for ever.
    if (!gameObject()->activeInHierarchy()) {
        ApplyCameraByZoomSetting(m_CurrentZoomSetting());
        return;
    }
    m_IsCameraReturning = true;
    StartRoutine(ReturnCameraProcess());
}

void BattleCameraController::CameraZoomLevel(float level) {
    StopCameraRoutines();
    ApplyCameraByZoomLevel(level);
}

void BattleCameraController::SetCameraZoomCurve(const engine::AnimationCurve* curve, float startTime) {
    if (!curve) {
        ReturnToDefaultZoomLevel();
        return;
    }
    // Routines already running are not stopped here, and an inactive rig ignores the curve.
    if (gameObject()->activeInHierarchy()) StartRoutine(CameraZoomCurveProcess(*curve, startTime));
}

// Toggles between level 0 and FORCE_ZOOM_LEVEL, judging by the camera's live z. Truncation makes
// the match loose: -10.4 and -10.9 both count as -10.
void BattleCameraController::ForceZoomCamera() {
    engine::Transform* cam = m_MainCamera.Get();
    if (!cam) return;
    // Compared as truncated floats: an authored z outside int's range has no integer form.
    const bool atMin = std::trunc(cam->localPosition().z) == std::trunc(m_MinZoomSetting.m_CameraPosition.z);
    GameConfigManager::I()->CameraZoomLevel->Value(atMin ? FORCE_ZOOM_LEVEL : 0.f);
}

engine::Routine BattleCameraController::ReturnCameraProcess() {
    const Setting target = m_CurrentZoomSetting();
    // The speed is fixed once, at the start: 6 units of z to cover in 0.3 s gives 20 units a
    // second.
    const Setting velocity = (target - LiveView(target)) / RETURN_SECONDS;
    float elapsed = 0;
    for (;;) {
        const float dt = engine::Time::deltaTime();
        elapsed += dt;
        // Each step adds to the view read back from the rig, not to a remembered start.
        ApplyCameraByZoomSetting(LiveView(target) + velocity * dt);
        const float z = LiveView(target).m_CameraPosition.z;
        const float goal = target.m_CameraPosition.z;
        // Passing the goal's z ends the move. When z has no distance to cover neither test can
        // hold, and the elapsed limit ends the loop.
        if ((velocity.m_CameraPosition.z > 0 && z > goal) || (velocity.m_CameraPosition.z < 0 && z < goal)) break;
        co_yield nullptr;
        if (elapsed >= RETURN_MAX_SECONDS) break;
    }
    m_IsCameraReturning = false;
    // The last step may land beyond the target, so the exact view is applied at the end.
    ApplyCameraByZoomSetting(target);
}

// The curve is taken by value because the routine outlives the call that started it, and the
// caller's pointer may not.
engine::Routine BattleCameraController::CameraZoomCurveProcess(engine::AnimationCurve curve, float startTime) {
    // Without keys there is no last key to read the end time from.
    if (curve.keys().empty()) co_return;
    float t = startTime;
    const float end = curve.keys().back().time;
    while (t < end) {
        ApplyCameraByZoomLevel(curve.Evaluate(t));
        t += engine::Time::deltaTime();
        co_yield nullptr;
    }
    // The last step usually jumps over the end: from 0.99 with a 0.02 frame, t becomes 1.01 and a
    // curve ending at 1 would never show its final level. A start time past the end lands here
    // directly.
    ApplyCameraByZoomLevel(curve.Evaluate(end));
}
