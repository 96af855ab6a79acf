#pragma once
// Zestrun::BattleControl — the local player's control in the battle scene:
// the sticks' and buttons' values become the own unit's snapshot of each
// physics step (sent or suppressed by the base), auto-aim picks the
// nearest enemy, the server's level-up offer is shown and the choice sent,
// the camera follows the unit, and the scene's buttons send the revive,
// rejoin, watch and quit requests.
//
// Rules it keeps:
// - Start-up (InitBattle, before the first frame): the control is disabled
//   until the room replica and the arena camera exist, and builds no
//   snapshot until the replica has the own member.
// - Screen vectors (sticks and auto-aim) turn by the main camera's yaw
//   (none: 0). An aim of squared length 0.1 or less does not fire.
// - A level-up choice is sent only while the unit lives and has a skill
//   point; a choice outside the held offer is still sent and hides the
//   panel. An offer of three zeros closes the panel; the hint animation
//   shows after 5 s only below level 10.
// - The handlers take only the scene's controls; none is called by the
//   control itself. m_WatchingDummy is only read.

#include <array>
#include <cstdint>
#include <vector>

#include "arena/control/BattleAIControl.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/routine/RoutineHandle.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "realtime/messages/RoomState.h"

namespace Zestrun {

class JoystickAdvance;
class LoopVerticalScrollRect;
class SkillButton;
class UISkillInfoPopup;

class BattleControl : public BattleAIControl {
    BD_REFLECT_OBJECT(BattleControl)
public:
    static constexpr float kAutoAimDistance = 11.5f;
    static constexpr float kFireThresholdSq = 0.1f;
    static constexpr uint32_t kTrackingBulletId = 20003;
    static constexpr float kHintDelaySeconds = 5;
    static constexpr uint32_t kHintMaxLevel = 9;

    engine::Ref<engine::GameObject> m_UpgradePanel;
    std::vector<engine::Ref<engine::Image>> m_UpgradeBtnImage;
    std::vector<engine::Ref<engine::UIText>> m_UpgradeBtnText;
    std::vector<engine::Ref<LoopVerticalScrollRect>> m_SkillScrollRect;
    std::vector<engine::Ref<engine::Sprite>> m_UpgradeSprites;
    std::vector<engine::RoutineHandle> m_SkillIconRoutines;
    engine::Ref<engine::GameObject> m_UpgradeAnimation;
    engine::Ref<engine::GameObject> m_LowHPWarn;
    engine::Ref<UISkillInfoPopup> m_SkillInfoPopup;
    engine::Vector2 m_MoveVector;
    engine::Vector2 m_FaceVector;
    engine::Vector2 m_LastFaceVector{0, 1};
    bool m_TryTransform = false;
    bool m_CachedAttack = false;
    bool m_AutoAimAttack = false;
    std::array<uint32_t, 3> m_UpgradeIdList{};
    bool m_HoldsOffer = false;
    engine::Ref<DummyUnit> m_WatchingDummy;
    engine::Ref<engine::GameObject> m_BackBtn;
    engine::Ref<JoystickAdvance> m_LHSMoveJoystick;
    engine::Ref<JoystickAdvance> m_RHSAttackJoystick;
    engine::Ref<engine::GameObject> m_RHSAutoAim;
    engine::Ref<SkillButton> m_TransformBtn;
    bool m_IsInitScrollRect = false;

    uint32_t PlayerIndex() const override;
    void StepControl() override;

    // The scene's controls.
    void OnMoveJoystickValueChanged(engine::Vector2 value) { m_MoveVector = value; }
    void OnAttackJoystickValueChanged(engine::Vector2 value) { m_FaceVector = value; }
    void OnAttackBtnPressed(bool pressed) { m_CachedAttack = pressed; }
    void OnAutoAimBtnPressed(bool pressed);
    void OnTransformBtnPressed(bool pressed) { m_TryTransform = pressed; }
    void LevelUpgrade(int32_t index);
    void Revive() { Revive(true); }
    void Revive(bool isRealRevive);
    void Rejoin() { Revive(false); }
    void StarWatching();
    void Quit();

    // The replica's and the unit's events.
    void GenerateLevelUpPanel(uint32_t t1, uint32_t t2, uint32_t t3);
    void CheckReinitCase(uint32_t revivedIndex);
    void OnRoomStateChange(RoomState state);
    void SetupJoystickMode();
    void UnitAttribChanged();
    void OnPlayerBuffChanged(uint32_t buffIndex);
    void OnPlayerApplyAction() {}

    uint32_t GetAimingTargetIndex(float maxDistance);
    void OnPlayerReady();
    void ShowUpgradeAnim();
    engine::Routine TryCacheBullet();
    engine::Routine InitBattle();

    // The world direction of a screen vector at the main camera's yaw.
    static engine::Vector3 ScreenToWorld(engine::Vector2 v);

protected:
    void OnStarted() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroyed() override;

private:
    bool m_Attached = false;
    engine::RoutineHandle m_HintRoutine;
    engine::Routine HintAfterDelay();
    engine::Routine RollIconList(size_t list, uint32_t type, float stopAfter);
    void HideUpgradePanel();
};

}  // namespace Zestrun
