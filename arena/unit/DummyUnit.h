#pragma once
// Zestrun::DummyUnit — the arena's unit: one per room member, on a copy of
// the unit template. It holds the member's attributes and buffs, plays the
// member's robot model (or its transform model), moves with the character
// controller each physics step and applies the unit snapshots that arrive
// for it.
//
// Rules it keeps:
// - Every state has an end time: MELEE_ATTACK lasts 0.667 s when fired
//   while moving or in dragon form, else the gun's reload time; BEING_HIT
//   1 s; every other state never expires (WALK included), so "unexpired"
//   for them means "current".
// - A dead unit (unexpired DIE) ignores snapshots and pending actions and
//   does not move; a local unit drops a snapshot older than its last frame
//   unless the snapshot corrects an error.
// - Server values are bounded where used: a snapshot, placement or
//   created-unit message with a non-finite float is dropped (one warning
//   per kind and member, logged by index); a buff's EffectType of 7 or more
//   fills no slot (one warning); a barrel level past the spread table takes
//   its last entry; the level-speed term is computed in 64 bits. A unit
//   made without a character controller logs its object's name and stays
//   still.
// - A character change destroys both model copies (robot and transform) and
//   clears both animators and the gun before the new ones are made.
//
// The team test is the room replica's (LobbyManager::IsSameTeam); without
// one a unit is on nobody's team but its own.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "arena/data/BulletInfo.h"
#include "arena/data/CharInfo.h"
#include "arena/unit/ActionEnum.h"
#include "engine/anim/Animator.h"
#include "engine/core/events/Event.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "fx/arena/ZestrunFootDust.h"
#include "realtime/client/IArenaUnit.h"

namespace Zestrun {

class GunModule;
class UIUnitRadarClient;
class BattleUnitBillboard;
class Crystal;
class HealthPack;
class WeaponChest;
class TrapTrigger;
class ShootingTarget;

class DummyUnit : public engine::Component, public IArenaUnit {
    BD_REFLECT_OBJECT(DummyUnit)
public:
    static constexpr int32_t BASE_MOVE_SPEED = 7;
    static constexpr int32_t BUFF_COUNT = 7;
    static constexpr float kNeverExpires = 3.4028235e38f;
    static constexpr float kMovingAttackSeconds = 0.667f;
    static constexpr float kBeingHitSeconds = 1.0f;
    static constexpr float kDragonSizeScale = 1.8f;
    static constexpr float kDragonMoveSpeed = 5.5f;
    static constexpr uint32_t kDragonCharInfoId = 3;
    // Physics-step order: the network manager (-100), the room replica's
    // action packs, the controls, then the units' movement.
    static constexpr int kClassOrder = -30;

    // Where the unit stood and faced at a moment, for aiming at it steadily.
    struct FaceDirectionSample {
        float m_Direction = 0;  // yaw, degrees
        engine::Vector3 m_Position;
        float m_Time = 0;      // game seconds
        float m_Duration = 0;  // seconds the sample holds
        int32_t m_Priority = 0;  // 0 movement, 1 firing

        bool IsReplacedByNew(const FaceDirectionSample& next) const {
            return next.m_Priority > m_Priority || next.m_Time - m_Time >= m_Duration;
        }
    };

    // Effect objects authored on the template.
    engine::Ref<engine::GameObject> m_OnEatCrystalEffect;
    engine::Ref<engine::GameObject> m_OnEatHealthPackEffect;
    engine::Ref<engine::GameObject> m_LevelUpFXEffect;
    engine::Ref<engine::GameObject> m_InvincibleUIEffect;
    engine::Ref<engine::GameObject> m_InvincibleFXEffect;
    engine::Ref<engine::GameObject> m_TrapSlowFXEffect;
    engine::Ref<engine::GameObject> m_DamageGainFXEffect;
    engine::Ref<engine::GameObject> m_DartAuraFXEffect;
    engine::Ref<engine::GameObject> m_ReflectFXEffect;
    engine::Ref<engine::GameObject> m_SpeedUpFXEffect;
    engine::Ref<engine::GameObject> m_HPRegenFXEffect;
    engine::Ref<engine::GameObject> m_FriendTeamFXEffect;
    engine::Ref<engine::GameObject> m_EnemyTeamFXEffect;

    uint32_t PlayerIndex = 0;
    bool IsLocal = false;

    int32_t m_Modifiers[BUFF_COUNT] = {};
    std::map<uint32_t, std::shared_ptr<Pb::AddBuff>> m_Buffs;
    engine::Ref<engine::CharacterController> m_UnitController;
    engine::Ref<Zestrun::UnitFootDust> m_UnitFootDust;  // walking dust, optional
    engine::Ref<engine::Animator> m_UnitAnimator;
    engine::Ref<engine::Rigidbody> m_Rigibody;
    engine::Ref<GunModule> m_UnitGunModule;
    engine::Ref<UIUnitRadarClient> m_RadarIcon;
    engine::Ref<BattleUnitBillboard> m_UnitBillboard;
    engine::Ref<engine::Animator> m_RobotAnimator;
    engine::Ref<engine::Animator> m_TransformAnimator;
    std::shared_ptr<const CharInfo> m_CharInfo;
    uint32_t m_LastCharInfoID = 0;
    ActionEnum m_LastState = ActionEnum::IDLE;
    float m_LastStateEndTime = 0;
    bool m_ShootStrafeOn = false;
    bool m_Invisible = false;
    uint32_t m_LastCharLevel = 1;
    float m_SizeScale = 1;
    float m_BodyRadius = 1;
    std::shared_ptr<const BulletInfo> CurrentGunBulletInfo;
    float m_GunReloadTime = 1;
    int32_t m_GunShootAnimationType = 0;
    float FrontShootOffset = 0;
    float FrontGunSpreadAngle = 0;
    float SideGunSpreadAngle = 0;
    float RearGunSpreadAngle = 0;
    float RangeByBulletBody = 0;
    float m_MovementSpeed = BASE_MOVE_SPEED;
    engine::NavQueryFilter PathSearchQueryFilter;
    engine::Vector3 m_CurVelocity;
    std::map<const void*, engine::Vector3> m_ExtraVelocityTable;  // by zone, in key order
    engine::Vector3 m_ExtraVelocity;
    bool m_ExtraVelocityUpdated = true;
    uint32_t m_LastFrameIndex = 0;
    bool m_LastFaceDirSampleExist = false;
    FaceDirectionSample m_LastFaceDirSample;
    std::vector<std::string> m_NonFiniteWarned;  // message kinds already refused once
    bool m_EffectTypeWarned = false;             // a buff type without a slot was logged

    engine::Event<uint32_t, uint32_t, uint32_t> BeingHitEvent;  // shooter, bullet, sub-index
    engine::Event<Crystal*> PickCrystalEvent;
    engine::Event<WeaponChest*> PickWeaponChestEvent;
    engine::Event<HealthPack*> PickHealthPackEvent;
    engine::Event<TrapTrigger*> TriggerTrapEvent;
    engine::Event<ShootingTarget*> HitShootingTargetEvent;
    engine::Event<> AnimationStateChangeEvent;
    engine::Event<> UnitAttribUpdateEvent;
    engine::Event<uint32_t> BuffUpdateEvent;

    int ClassOrder() const override { return kClassOrder; }

    // State queries (against the game time).
    bool IsInvisible() const { return m_Invisible; }
    bool IsStateExpired() const;
    bool IsAcceptingAction() const;
    ActionEnum LatestActionEnum() const;
    bool AllowStrafe() const;
    bool AllowTurn() const;
    float GetMovementSpeed() const;
    engine::Vector3 GetFinalVelocity();
    float StablizedFaceDirection() const;
    engine::Vector3 StablizedPosition() const;
    float GetGunReloadTime() const { return m_GunReloadTime; }
    bool IsInTransformMode() const { return m_Modifiers[4] != 0; }
    bool IsDragonForm() const { return m_UnitAttrib->charinfoid() == kDragonCharInfoId; }
    bool IsDeadNow() const;  // an unexpired DIE

    // Snapshots and actions.
    void HandleNetworkMsg(const Pb::CmdUnitSnapShot& snapshot);
    void ApplyPendingAction(float moveX, float moveZ, float faceX, float faceZ, ActionEnum state, int32_t frameForward);
    void SetAnimationState(ActionEnum nextState, bool movingAttack);
    void SetStrafeParameters(const engine::Vector3& velocity);
    void StepMovement();
    // Whether the receivers' extrapolation of `last` (moving along its move
    // vector at the base speed for `frames` fixed steps) still matches
    // `next`; the thresholds are tuned to the 0.02 s step. Face vectors and
    // the Para fields are not compared.
    bool IsActionPackOnTrack(const Pb::CmdUnitSnapShot& next, const Pb::CmdUnitSnapShot& last, int32_t frames) const;

    // Extra velocities of zones, one per key.
    void AddExtraVelocity(const void* key, const engine::Vector3& velocity);
    void RemoveExtraVelocity(const void* key);
    void ClearExtraVelocity();
    engine::Vector3 GetTotalExtraVelocity();

    engine::Routine LerpPositionRoutine(engine::Vector3 target, int32_t frameLeft);
    engine::Routine LerpRotationRoutine(engine::Quaternion target, int32_t frameLeft);

    void InitTeamDetail(const std::string& nickName);

    // IArenaUnit: what the server's messages change.
    void Die() override;
    void AddBuff(std::shared_ptr<Pb::AddBuff> buff) override;
    void RemoveBuff(std::shared_ptr<Pb::RemoveBuff> buff) override;
    void ApplyUnitAttrib(std::shared_ptr<Pb::UnitAttrib> attrib) override;
    void SetVisible(bool visible) override;
    void ApplyTransformAttrib(const Pb::TransformAttrib& transform) override;
    void SyncCurHp(uint32_t hp) override;
    void SyncLevelExpSp(uint32_t level, uint32_t exp, uint32_t skillPoint) override;

    void UpdateModifier();
    void RefreshModel();
    engine::Routine TransformOperation();
    void Revive(const engine::Vector3& position);
    void OnBeingHit(uint32_t shooter, uint32_t bullet, uint32_t subIndex);
    void PickCrystal(Crystal* crystal);
    void PickHealthPack(HealthPack* pack);
    void PickWeaponChest(WeaponChest* chest);
    void TriggerTrap(TrapTrigger* trap);
    void HitShootingTarget(ShootingTarget* target);

    // The speed of a level and speed upgrades: clamp((140 - q) / 140 x 7, 1, 7)
    // with q = 5 x (level - 2 x upgrades) / 2, truncating, in 64 bits.
    static float LevelMoveSpeed(uint32_t level, uint32_t moveSpeedLevel);
    // The spread of a barrel level: 0 for level 0, else the level's entry
    // (the last one past the table) plus the size term.
    static float SpreadAngle(const BulletInfo& info, uint32_t barrelLevel, uint32_t sizeLevel);
    // A snapshot, placement or created unit is taken only with finite floats.
    static bool IsFinite(const Pb::TransformAttrib& transform);
    static bool IsFinite(const Pb::CmdUnitSnapShot& snapshot);
    // Logs the first refusal of a message kind for this unit; later ones are quiet.
    void WarnNonFiniteOnce(const char* kind);

protected:
    void OnCreated() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;

private:
    bool IsOnOwnTeam() const;
    bool IsOwnPlayer() const;
    void ReplaceModels(uint32_t charInfoId);
    void SetColliders(bool enabled);
    void SetYaw(float degrees);
    float Yaw() const;
    void StoreSample(const FaceDirectionSample& sample);
    static void ShowEffect(const engine::Ref<engine::GameObject>& effect, bool show);
};

}  // namespace Zestrun
