#pragma once
// Zestrun::BattleTutorControl — the local player's control of the arena's
// offline tutorial ("BattleSceneTutor"). It makes the player's unit itself
// through the room replica, turns the sticks into one unit snapshot per
// physics step that goes straight into the replica's queue (nothing is
// sent), plays the server's part for that unit (damage, experience,
// level-ups, health packs, the weapon chest, waypoints) and walks the
// player through the lessons, one overlay layer each.
//
// Rules it keeps:
// - PlayerIndex is always 1; the unit is not local, so it applies its own
//   queued snapshots as a remote unit does. Without a unit a physics step
//   does nothing.
// - A stick value that arrives while its block holds is stored as zero, so
//   a stick held through the end of a block keeps the unit still until it
//   moves again.
// - A held attack button with the aim at rest fires towards the last aim,
//   (0, 1) at first, turned by the camera's heading.
// - A snapshot that does not fire is dropped by the same dead-reckoning
//   test as a sent one (BattleControlBase), else it is queued.
// - Practice targets: only entity ids 1 to 3 count; a count that reached
//   TARGET_HP is ignored; the destroying hit raises the count once more
//   (to TARGET_HP + 1) and the target's die event, unless the target's
//   object is gone, which raises nothing.
// - A local level-up choice without a skill point changes nothing.
// - The lesson flow only goes forward; its waits use "at least".

#include <array>
#include <cstdint>
#include <vector>

#include "arena/control/BattleAIControl.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/routine/Routine.h"
#include "engine/math/Vector2.h"

namespace Zestrun {

class UISkillInfoPopup;

class BattleTutorControl : public BattleAIControl {
    BD_REFLECT_OBJECT(BattleTutorControl)
public:
    static constexpr int32_t TARGET_HP = 3;
    static constexpr uint32_t kTutorPlayerIndex = 1;
    static constexpr uint32_t kChestGunType = 20004;
    static constexpr uint32_t kHitDamage = 10;
    static constexpr uint32_t kCrystalExp = 2;
    static constexpr uint32_t kExpPerLevel = 10;
    static constexpr uint32_t kHealthPackHP = 30;
    static constexpr uint32_t kHPUpgrade = 25;
    static constexpr float kFireThresholdSq = 0.1f;

    engine::Ref<engine::GameObject> m_MoveControl;
    engine::Ref<engine::GameObject> m_AttackControl;
    engine::Ref<engine::GameObject> m_UpgradePanel;
    std::vector<engine::Ref<engine::GameObject>> m_TutorLayer;  // lessons 0 to 8
    engine::Ref<engine::AudioSource> m_FinishAudioSource;       // optional
    engine::Ref<UISkillInfoPopup> m_SkillInfoPopup;
    bool m_CachedAttack = false;
    bool m_BlockMove = true;
    bool m_BlockShot = true;
    bool m_BGClicked = false;
    int32_t m_TrapPassedIndex = 0;  // waypoints and trap contacts so far
    std::array<int32_t, 3> m_TargetHitTime{};  // by entity id - 1
    engine::Vector2 m_MoveVector;
    engine::Vector2 m_FaceVector;
    engine::Vector2 m_LastFaceVector{0, 1};

    uint32_t PlayerIndex() const override { return kTutorPlayerIndex; }
    void StepControl() override;

    // The scene's controls.
    void OnMoveJoystickValueChanged(engine::Vector2 value);
    void OnAttackJoystickValueChanged(engine::Vector2 value);
    void OnAttackBtnPressed(bool pressed) { m_CachedAttack = pressed; }
    void OnTutorBGBtnClicked() { m_BGClicked = true; }
    void LevelUpgradeTutor(int32_t choice);
    // The match's networked form: without a connection the frame stays queued.
    void LevelUpgrade(int32_t choice);
    void GenerateLevelUpPanel(uint32_t t1, uint32_t t2, uint32_t t3);
    void ShowTutorLayer(int32_t index);

    // The unit's events, answered as the server would.
    void SendBeingHitTutor(uint32_t shooter, uint32_t bullet, uint32_t subIndex);
    void PickCrystalTutor(Crystal* crystal);
    void PickHealthPackTutor(HealthPack* pack);
    void PickWeaponChestTutor(WeaponChest* chest);
    void TrapPassedTutor(TrapTrigger* trap);
    void ShootingTargetHit(ShootingTarget* target);
    void UnitAttribChanged() {}

    engine::Routine InitTutorBattle();
    engine::Routine TutorialFlow();

    // The index of the layer shown, or -1.
    int32_t ShownTutorLayer() const;

protected:
    void OnStarted() override;
    void OnLateFrame() override;
    void OnDestroyed() override;

private:
    bool m_Attached = false;
    void AttachTutorEvents(DummyUnit* unit);
    void DetachTutorEvents(DummyUnit* unit);
    void ApplyAttrib();
};

}  // namespace Zestrun
