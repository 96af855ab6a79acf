#pragma once
// Zestrun::BattleCameraController — the camera rig of the arena's battle
// scene: a pivot that follows the watched unit, a pitch node under it, and
// the main and interface cameras on the pitch node sharing one local
// position and field of view.
//
// The rig blends between a near (level 0) and a far (level 1) zoom
// setting; the default is min + (max - min), the far one. Direct zooms
// (ForceResetCamera, CameraZoomIn, CameraZoomLevel) stop a running return
// or curve. ReturnToDefaultZoomLevel glides back to the default at the rate
// that covers the distance in 0.3 s, ending exactly on it once the main
// camera's z has passed the default's (or after 1 s); a request while one
// runs changes nothing. A zoom curve plays level over time from its start
// time to its last key, beside other routines. SetSafeDisabled cuts the
// main camera's view to nothing past its near plane and restores the far
// clip saved by the first cut.
//
// I() finds the rig on the root of the object tagged "MainCamera" when none
// is registered (one search after each Destroy or refused registration).

#include <cstdint>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/render/Outline.h"

namespace Zestrun {

class BattleCameraController : public engine::Component {
    BD_REFLECT_OBJECT(BattleCameraController)
public:
    class CameraZoomSetting {
        BD_REFLECT_RECORD(CameraZoomSetting)
        CameraZoomSetting() = default;
        CameraZoomSetting(float x, float y, float z, float pitch, float fov)
            : m_CameraPosition(x, y, z), m_CameraPivotEulerX(pitch), m_CameraFov(fov) {}

        engine::Vector3 m_CameraPosition;  // local position of both cameras under the pitch node
        float m_CameraPivotEulerX = 0;     // pitch of the pitch node, degrees
        float m_CameraFov = 60;            // vertical field of view of both cameras, degrees

        CameraZoomSetting operator+(const CameraZoomSetting& o) const;
        CameraZoomSetting operator-(const CameraZoomSetting& o) const;
        CameraZoomSetting operator*(float k) const;
        CameraZoomSetting operator/(float k) const;
    };

    static constexpr float INVALID_FAR_CLIP = 0.0f;  // no saved far clip
    static constexpr float kReturnSeconds = 0.3f;    // a return covers its distance in this time
    static constexpr float kReturnLimit = 1.0f;      // a return ends after this time at the latest

    static BattleCameraController* I();

    engine::Ref<engine::Transform> m_CameraPivot;  // follows the unit (found at start when unset)
    engine::Ref<engine::Transform> m_MainCamera;
    engine::Ref<engine::Transform> m_EulerX;       // the pitch node
    engine::Ref<engine::Transform> m_BattleUICam;  // the in-world interface's camera
    engine::Ref<engine::OutlineEffect> m_TeamOutlineCamera;
    bool m_IsCameraReturning = false;
    bool m_SafeDisabled = false;
    float m_backupFarClip = INVALID_FAR_CLIP;
    CameraZoomSetting m_MinZoomSetting;  // near, level 0
    CameraZoomSetting m_MaxZoomSetting;  // far, level 1

    CameraZoomSetting m_CurrentZoomSetting() const { return m_MinZoomSetting + (m_MaxZoomSetting - m_MinZoomSetting); }

    void ForceResetCamera();
    void ApplyCameraByZoomSetting(const CameraZoomSetting& setting);
    void ApplyCameraByZoomLevel(float level);
    void CameraZoomLevel(float level);
    void CameraZoomIn();
    void CameraZoomOut() { ReturnToDefaultZoomLevel(); }
    void ReturnToDefaultZoomLevel();
    void SetCameraZoomCurve(const engine::AnimationCurve* curve, float startTime);
    void CameraPivotUpdate(const engine::Vector3& position);
    void CameraShake();
    void CameraVibrate();
    void SetEnableTeamOutline(bool on);
    bool safeDisabled() const { return m_SafeDisabled; }
    void SetSafeDisabled(bool cut);
    void Destroy();

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

private:
    CameraZoomSetting ReadBack() const;  // the setting the cameras show now
    engine::Routine ReturnRoutine();
    engine::Routine CurveRoutine(engine::AnimationCurve curve, float startTime);
    void PlayPivotClip(const char* clip);
};

}  // namespace Zestrun
