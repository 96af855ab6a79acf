#pragma once
// BattleCameraController — the campaign battle's camera rig: a pivot that
// follows the action, a pitch node under it and the camera under that.
//
// Rules it keeps:
// - The resting view is the straight blend between the two authored zoom
//   settings at the player's stored zoom level (GameConfigManager's
//   CameraZoomLevel). The stored level is outside input: it is read
//   clamped to 0..1, NaN as 0.
// - Every write of the stored level resets the camera to the resting view
//   (the rig listens to the setting's edit event from its start to its
//   destruction), so a pinch or the zoom button moves the camera at once.
// - Overrides (a close-up, a zoom level, a zoom curve) stop the camera
//   routines first, except a zoom curve, which runs beside a return.
// - The rig's live state is its transforms and camera: the camera's local
//   position and field of view, the pitch node's rotation about x, and
//   m_IsCameraReturning while the smooth return runs. A missing camera or
//   pitch node leaves that part alone; a missing pivot (or one without an
//   Animation) drops follows and shakes.

#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

class GameConfigManager;

class BattleCameraController : public engine::Component {
    BD_REFLECT_OBJECT(BattleCameraController)
public:
    // One authored view of the rig; settings combine on all five numbers.
    struct CameraZoomSetting {
        BD_REFLECT_RECORD(CameraZoomSetting)
        engine::Vector3 m_CameraPosition;  // camera position local to the pitch node
        float m_CameraPivotEulerX = 0;     // pitch node rotation about x, degrees
        float m_CameraFov = 0;             // vertical field of view, degrees

        CameraZoomSetting operator+(const CameraZoomSetting& o) const;
        CameraZoomSetting operator-(const CameraZoomSetting& o) const;
        CameraZoomSetting operator*(float k) const;
        CameraZoomSetting operator/(float k) const;
    };

    static constexpr const char* SHAKE_CLIP = "CameraEffectShake";           // played when the player deals damage
    static constexpr const char* VIBRATE_CLIP = "CameraEffectSkillLastHit";  // played when the player is hit hard
    static constexpr float RETURN_SECONDS = 0.3f;        // the smooth return's planned length
    static constexpr float RETURN_MAX_SECONDS = 1.0f;    // the return snaps to its target by then
    static constexpr float PINCH_LEVEL_PER_PIXEL = 0.01f;  // zoom level per pixel of finger distance
    static constexpr float FORCE_ZOOM_LEVEL = 0.7f;      // the zoom button's far level

    engine::Ref<engine::Transform> m_CameraPivot;  // the rig root that follows the action, or none
    engine::Ref<engine::Transform> m_MainCamera;   // the camera object, or none
    engine::Ref<engine::Transform> m_EulerX;       // the pitch node, or none
    bool m_IsCameraReturning = false;              // the smooth return routine runs
    CameraZoomSetting m_MinZoomSetting;            // the view at zoom level 0 (closest)
    CameraZoomSetting m_MaxZoomSetting;            // the view at zoom level 1 (farthest)

    // The resting view: min + (max - min) x the stored zoom level.
    CameraZoomSetting m_CurrentZoomSetting() const;
    // The stored zoom level as the rig reads it: clamped to 0..1, NaN as 0.
    static float StoredZoomLevel();

    // The rig on the root of the object tagged "MainCamera", or none.
    static BattleCameraController* findInstance();
    void ForceResetCamera();
    void ApplyCameraByZoomSetting(const CameraZoomSetting& setting);
    void ApplyCameraByZoomLevel(float level);
    void CameraPivotUpdate(const engine::Vector3& pos);
    void CameraShake();
    void CameraVibrate();
    void CameraZoomIn();
    void CameraZoomOut();
    void ReturnToDefaultZoomLevel();
    void CameraZoomLevel(float level);
    // With a curve (copied), follows its zoom level from startTime; without one, returns to the default.
    void SetCameraZoomCurve(const engine::AnimationCurve* curve, float startTime);
    void ForceZoomCamera();

protected:
    void OnStarted() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    engine::Routine ReturnCameraProcess();
    engine::Routine CameraZoomCurveProcess(engine::AnimationCurve curve, float startTime);
    // The view the rig shows now; a missing camera or pitch node reads as `target`'s part.
    CameraZoomSetting LiveView(const CameraZoomSetting& target) const;
    void StopCameraRoutines();
    // A copy of the battle stage's camera effect template, under the camera.
    void AddStageCameraEffect();
    void PlayPivotClip(const std::string& name);
    void PinchZoom();

    engine::Ref<GameConfigManager> m_Config;  // the settings whose zoom level edit event the rig listens to
};
