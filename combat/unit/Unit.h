#pragma once
// Unit — the fighter of a campaign battle: the player's robots, their
// guests, enemies, bosses and summoned allies.
//
// A unit sits on one object with a character controller, a rigid body, an
// audio source, its stats component (UnitAttribCPN) and one controller
// (UnitControllerBase). What it guarantees:
//   - Callers never start actions: they request a pending action and the
//     unit swaps it in at its next physics step. Action objects are pooled,
//     two per kind, so a warm unit allocates nothing for repeated requests.
//   - Each physics step runs, in this order: the stats update, the
//     controller update, the expiry of protection, painless time and
//     control lock, then the action update (skipped while control-locked).
//   - Every living unit is in `livingUnits` and in the attack-target
//     registry; it leaves both at death and destruction and joins again at
//     revival.
//   - Authored indexes (skill levels, action-effect slots, bullet events,
//     bones, cost ids) are checked: an index out of range skips that event
//     and logs an error naming the skill and the event.

#include "engine/core/reflect/Reflection.h"
#include <array>
#include <functional>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "campaign/battle/IPrizeClaimer.h"
#include "combat/data/AttackHitInfo.h"
#include "combat/data/DamageType.h"
#include "combat/data/SkillEvent.h"
#include "combat/data/SkillInfo.h"
#include "combat/data/SkillTargetEnum.h"
#include "combat/data/WeaponOnHand.h"
#include "combat/unit/ActionParticleSlots.h"
#include "engine/core/app/Static.h"
#include "engine/core/events/Event.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/routine/RoutineHandle.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// The attack interfaces and records are the combat data layer's.
#include "combat/data/DamageResult.h"
#include "combat/data/IAttacked.h"
#include "combat/data/IUnitAttribCPN.h"
#include "combat/data/UnitBattleAttrib.h"
#include "fx/unit/UnitGemFXEffect.h"

namespace engine {
class Animation;
class AudioSource;
class CharacterController;
class Collider;
class Renderer;
class Rigidbody;
}  // namespace engine

class AbstractWeaponOnHand;
class CharInfo;
class Chest;
class ChestInfo;
class InvItemEnhanceEffectData;
class TrailMesh;
class UnitAttribCPN;
class UnitControllerBase;
class UnitFootDust;
class UnitGemFXEffect;
class UnitPartChanger;
class UnitTeam;
class WeaponOnHandCategory;

// The kinds of action a unit plays, one at a time.
enum class ActionEnum : int32_t {
    NONE = 0,
    IDLE = 1,
    DIE = 2,
    BEING_HIT = 3,
    WALK = 4,
    MELEE_ATTACK = 5,
    SKILL_ATTACK = 6,
    DASH_STEP = 7,
    SKILL_ATTACK_AI = 8,
    TRANSFORM = 9,
    ACTION_COUNT = 10,
};
void Reflect(engine::EnumBuilder<ActionEnum>& e);

// The one-slot input buffer of a skill: closed, storing, or passing input
// straight on as the pending action.
enum class BufferedActionWindow : int32_t { CLOSED = 0, BUFFER = 1, PEND = 2 };
void Reflect(engine::EnumBuilder<BufferedActionWindow>& e);

enum class UnitDisplayModelType : int32_t { Normal = 0, Transform = 1, Count = 2 };
void Reflect(engine::EnumBuilder<UnitDisplayModelType>& e);

class Unit : public engine::Component, public IAttacker, public IAttacked, public IPrizeClaimer, public IModelRootBone {
    BD_REFLECT_OBJECT(Unit)
public:
    // Who owns the unit's audio source at the moment.
    enum class SoundSource : int32_t { NONE = 0, ACTION = 1, SKILL_EVENT = 2, TRANSFORM = 3 };

    class Action;
    class ActionIdle;
    class ActionDie;
    class ActionMove;
    class ActionBeingHit;
    class ActionSkill;
    class ActionMeleeAttack;
    class ActionSkillAttack;
    class ActionDashStep;
    class ActionSkillAttackAI;
    class ActionTransform;

    using OnKillDelegate = engine::Event<IAttacked*>;
    using OnDamageHitDelegate = engine::Event<int>;
    using OnHitDelegate = engine::Event<IAttacker*>;
    using OnBeingHitDelegate = engine::Event<IAttacker*, const AttackHitData*, SkillInfo*, int, const SkillEvent*>;
    using OnReviveDelegate = engine::Event<>;
    using OnTransformDelegate = engine::Event<bool>;

    static constexpr int MaxDisplaymodelTypeCount = 2;            // normal and transform model
    static constexpr const char* TRANSFORMING_ANIMNAME = "Transform";
    static constexpr float MOVE_SPEED_RATIO = 0.2f;               // stats move speed to world speed
    static constexpr int FRIENDLY_NPC_SIDEID = 0;
    static constexpr int PLAYER_SIDEID = 1;
    static constexpr int HOSTILE_SIDEID = 2;
    static constexpr const char* ROOT_BONE_NAME = "Reference";    // skeleton root under a display model
    static constexpr float HITTED_PARTICLE_MARGIN = 0.5f;         // hit effect pulled toward the target's axis
    static constexpr float HIT_GROUND_EFFECT_TIME = 0.3f;         // seconds down before the dust may play
    static constexpr float PREFAB_BODY_HEIGHT = 2.4f;             // standard body height of model viewers
    static constexpr float UNKNOWN_ANIM_DURATION = 1.0f;          // length of a clip the model lacks
    static constexpr int ALLOC_ACTION = 2;                        // pooled action objects per kind
    static constexpr int ACTION_PARTICLE_SLOT_COUNT = 5;          // effect slots of skill events
    static constexpr float MAX_CLEAR_ACTION_PARTICLES_REMAIN_LIFE = 3.0f;
    static constexpr float IMPACT_GROUND_DECELERATION = 20.0f;    // knock-back slowdown on the ground
    static constexpr float SKILL_FALL_SPEED = -2.5f;              // extra fall while airborne in a skill
    static constexpr int allUnitsNavLayerMask = -1;               // every navigation area
    static constexpr float NO_NEXT_EVENT = 3.4028235e38f;         // "no later event" of the dispatcher

    // --- class-wide state -------------------------------------------------
    static engine::Static<std::vector<Unit*>> livingUnits;        // units alive in the battle, join order
    static engine::Static<int32_t> allUnitsLayerMask;             // layers any unit has used
    static engine::Static<std::optional<int>> bulletsLayerId;     // layer "Bullets", looked up once
    static engine::Static<std::optional<int>> npcBulletsLayerId;  // layer "NpcBullets", looked up once
    static int BulletsLayerId();
    static int NpcBulletsLayerId();

    // --- authored fields ----------------------------------------------------
    engine::Ref<engine::Transform> damageTextPrefab;        // floating damage and heal number
    engine::Ref<engine::Transform> hitGroundEffectPrefab;   // dust when a downed unit lands
    engine::Ref<engine::Transform> explosionEffectPrefab;   // extra effect when a dying unit lands
    std::vector<engine::Ref<engine::Transform>> junkEffectPrefabArray;  // debris, one picked at random
    engine::Ref<SkillInfo> readySkillInfo;                  // wind-up before an AI's skill attack
    engine::Ref<TrailMesh> trailMeshPrefab;                 // after-image trail per model renderer
    engine::Ref<Chest> chestPrefab;                         // chest spawned at death with a drop list
    engine::Ref<engine::CharacterController> characterController;  // found on the object
    engine::Ref<UnitAttribCPN> unitAttribComponent;         // stats
    engine::Ref<UnitPartChanger> partChangerComponent;      // mesh part swaps, optional
    engine::Ref<UnitControllerBase> unitControllerComponent;  // input or AI
    engine::Ref<UnitFootDust> unitFootDustComponent;        // walking dust, optional
    engine::Ref<engine::Component> trapVictimComponent;     // trap bookkeeping (a "UnitTrapVictim"), optional
    engine::Ref<UnitGemFXEffect> unitGemFXEffectComponent;  // gem effect, optional
    engine::Ref<engine::Transform> blobShadow;              // simple shadow object
    engine::Ref<engine::Transform> faceDirArrow;            // facing marker
    engine::Ref<engine::Animation> targetAnimationComponent;  // plays the actions: the shown model's
    std::array<engine::Ref<engine::Animation>, MaxDisplaymodelTypeCount> displayModelAnimationComponents;
    std::vector<engine::Ref<TrailMesh>> bodyTrailMeshes;    // after-image trails of the model
    uint8_t prepareModelDoneState = 0;                      // 0 none, 1 created, 2 model prepared
    uint8_t onStartDone = 0;                                // 0 not started, 1 running, 2 started
    bool inactiveOnStartDone = false;                       // deactivate once start has run
    bool walkGiven = false;                                 // this step's motion came from walking
    UnitDisplayModelType curUnitDisplayModelType = UnitDisplayModelType::Normal;
    int damageTextCount = 0;                                // sorting order of the next number
    float damageTextLastTime = 0;                           // game time of the last number
    bool transformState = false;                            // in the transform state
    bool transformStateUseDefaultAnim = false;              // transformed, but normal idle and walk
    float moveSpeedRatio = MOVE_SPEED_RATIO;                // stats speed to world speed
    float moveSpeedAdd = 0;                                 // world speed added when transformed
    engine::RoutineHandle transformBackgroundSkillCoroutine;  // super transform's background skill

    // Action state (see UnitActions.h).
    Action* curAction = nullptr;                            // the running action
    Action* pendingAction = nullptr;                        // swapped in at the next update
    BufferedActionWindow acceptingBufferedActionFlag = BufferedActionWindow::CLOSED;
    Action* bufferedAction = nullptr;                       // input stored for later
    engine::Vector3 moveVelocity;                           // walking velocity set by the controller
    std::array<Action*, static_cast<int>(ActionEnum::ACTION_COUNT) * ALLOC_ACTION> allocActionArray{};
    std::string curActionAnimationName;                     // animation of the current action
    float curActionAnimationLength = 0;                     // its length (played through after it)
    float curActionPlayedTime = 0;                          // seconds the current action has run
    float curActionPlayedDeltaTime = 0;                     // the last update's step
    float lastUpdateCurActionTime = 0;                      // game time of the last update
    bool forceAcceptActionAfterDisable = false;             // next action starts hard after re-enabling

    std::array<action_particles::Slot, ACTION_PARTICLE_SLOT_COUNT> curActionParticles;  // by slot
    engine::Ref<engine::Transform> transformStateParticle;  // effect of the transform state
    SoundSource audioPlaying = SoundSource::NONE;           // who owns the playing sound
    float lastHitSoundTime = -1;                            // last hit sound this unit caused
    engine::Vector3 impactVelocity;                         // knock-back velocity
    engine::Ref<AbstractWeaponOnHand> meleeWeapon;          // weapon model in the hands
    engine::Ref<WeaponOnHandCategory> meleeWeaponMotion;    // animation set of that weapon
    std::array<engine::Ref<engine::Transform>, 5> equipmentAttachment;  // equipment models by slot
    std::array<InvItemEnhanceEffectData*, 5> equipEnhanceEffectData{};  // enhancement glow per slot

    int32_t sideId = 0;                                     // side: 0 friendly NPC, 1 player, 2 enemy
    bool guestTarget = false;                               // a guest's target
    UnitTeam* team = nullptr;                               // the unit list of its side, or none

    bool protectAttackerFlag = false;                       // a protection window is open
    int32_t protectAttackerUnitInstId = 0;                  // attacker the first expiry applies to
    float protectSameAttackerExpireTime = 0;                // end of protection against that attacker
    float protectOtherAttackExpireTime = 0;                 // end of protection against all others
    bool painlessFlag = false;                              // hits cause no reaction
    float painlessExpireTime = 0;                           // end of painless time
    bool controlDisabled = false;                           // frozen, actions not updated
    float controlDisabledExpireTime = 0;                    // end of a timed lock, 0 when none
    int32_t controlDisabledCount = 0;                       // counted locks
    engine::Ref<ChestInfo> dropList;                        // what the unit drops at death
    bool dropListDone = false;                              // the drop list was executed

    OnKillDelegate killEvent;                               // this unit's hit killed a target
    OnDamageHitDelegate damageHitEvent;                     // this unit's hit dealt damage
    OnHitDelegate beforeHitEvent;                           // a hit on this unit is about to apply
    OnBeingHitDelegate beingHitEvent;                       // a hit on this unit was applied
    OnHitDelegate dieEvent;                                 // this unit died
    OnReviveDelegate reviveEvent;                           // this unit came back to life
    OnTransformDelegate transformEvent;                     // the transform state changed
    OnDamageHitDelegate WorldBossDamageHitEvent;            // amount of each hit suffered

    std::vector<IAttacker*> targetByList;                   // attackers that target this unit
    bool targetable = false;                                // may be chosen as a target
    std::vector<IAttackedReferer*> refererList;             // holders that must hear of its loss
    std::vector<engine::Ref<engine::Renderer>> hideRendererList;  // renderers hidden by a skill event
    bool hideRendererListMade = false;                      // a HIDE_RENDERER made the list

    Unit();
    ~Unit() override;

    // --- properties ---------------------------------------------------------
    int32_t SideId() const override { return sideId; }
    UnitTeam* Team() const { return team; }
    void SetTeam(UnitTeam* value) { team = value; }
    ChestInfo* DropList() const;
    void SetDropList(ChestInfo* value);
    bool Targetable() const override { return targetable; }
    void SetTargetable(bool value);
    std::vector<IAttacker*>& TargetByList() override { return targetByList; }
    std::vector<IAttackedReferer*>& RefererList() override { return refererList; }
    bool IsGuestTarget() const override { return guestTarget; }
    bool ControlDisabled() const { return controlDisabled; }
    IUnitAttribCPN* UnitAttribComponent() const override;
    UnitAttribCPN* stats() const { return unitAttribComponent.Get(); }
    // The stats' character definition, or none.
    CharInfo* charInfo() const;
    uint8_t PrepareModelDoneState() const { return prepareModelDoneState; }
    void SetPrepareModelDoneState(uint8_t v) { prepareModelDoneState = v; }
    bool PrepareModelDone() const { return prepareModelDoneState == 2; }
    bool OnStartDone() const { return onStartDone == 2; }
    bool IsSuperTransformProgress() const { return static_cast<bool>(transformBackgroundSkillCoroutine); }

    static bool isHostileSide(int sideIdA, int sideIdB) { return sideIdA != sideIdB && (sideIdA ^ sideIdB) != 1; }
    // The unit behind a collider, on a layer some unit has used; else none.
    static Unit* getUnit(engine::Collider* collider);
    bool Equals(const IAttacked* target) const;
    void setInactiveOnStartDone() { inactiveOnStartDone = true; }

    // --- IAttackedReferer / IAttacker / IAttacked -------------------------------
    engine::GameObject* gameObject() const override { return Component::gameObject(); }
    engine::Transform* transform() const override { return Component::transform(); }
    int32_t GetInstanceID() const override { return Object::GetInstanceID(); }
    bool isPlayer() const override;
    void setTarget(IAttacked* newTarget) override;
    IAttacked* getTarget() const override;
    void replaceTarget(IAttacked* oldTarget, IAttacked* newTarget) override;
    void onTargetLost(IAttacked* lostTarget) override;
    void onMakeDamage(IAttacked* target, int32_t damage) override;
    void onKill(IAttacked* target) override;
    bool isTargetType(IAttacker* sourceUnit, int32_t sourceSideId, SkillTargetEnum targetType) override;
    bool canSufferDamage(IAttacker* sourceUnit, int32_t sideId) override;
    bool execBeforeHitEvent(IAttacker* sourceUnit) override;
    bool inUnitSearchArea(engine::Transform* searcherTransform, const engine::Vector3& localDelta,
                          float unitBodyRadius, float unitBodyHeight, const engine::Vector3& searchDimension,
                          const engine::Vector3& searchEAngles) override;
    engine::Vector3 ClosestPointOnBounds(const engine::Vector3& bulletPos) override;
    void receiveHeal(IAttacker* sourceUnit, SkillInfo* sourceSkillInfo, int32_t skilllevel,
                     const SkillEvent* bulletEvent) override;
    void onSufferDamage(IAttacker* sourceUnit, DamageResult damageResult, const AttackHitData* attackHitData,
                        SkillInfo* skillInfo, int32_t skilllevel, const SkillEvent* skillEvent) override;
    void addImpact(const engine::Vector3& impactForce) override;

    // --- action state machine -------------------------------------------------
    ActionEnum LatestActionEnum() const;
    Action* LatestAction() const { return pendingAction ? pendingAction : curAction; }
    ActionEnum BufferedActionEnum() const;
    SkillInfo* CurActionSkillInfo() const;
    engine::Vector3 MoveActionVelocity() const;
    int CurNormalAttackSeq() const;
    bool isAcceptingAction() const;
    bool isAcceptingBufferedAction() const;
    bool canPaySkillCost(ActionEnum nextAction, SkillInfo* skillInfo, int charSkillId, int skilllevel) const;
    void setPendingAction(ActionEnum nextAction);
    void setPendingAction(ActionEnum nextAction, const engine::Vector3& velocity);
    void setPendingAction(ActionEnum nextAction, IAttacker* attacker, const AttackHitData& attackHitData);
    void setPendingAction(ActionEnum nextAction, SkillInfo* skillInfo, float eulerAngleY, int normalAttackSeq,
                          int skilllevel);
    void setBufferedAction(ActionEnum nextAction, SkillInfo* skillInfo, float eulerAngleY, int normalAttackSeq,
                           int skilllevel);
    void setPendingActionFromBufferred();
    void clearBufferedAction();
    Action* allocAction(ActionEnum kind);
    void releaseAction(Action* action);
    void updateAction();
    bool isDyingFinish() const;
    bool isWakingUp() const;
    // Objects of actions made so far (the pool's creations), for checks.
    int actionObjectsCreated() const { return m_ActionsCreated; }

    // --- skill events ---------------------------------------------------------
    float executeSkillEvent(SkillInfo* skillInfo, int skilllevel, float startTime, float endTime);
    void endSkillEvent();
    void clearActionParticle(int fxSlot, float minRemainLife, float maxRemainLife, bool detachParent, bool emitOff);
    engine::RoutineHandle PlaySkillEventSequence(SkillInfo* skillInfo, int skillLevel, float repeatingPlayTime,
                                                 std::function<void()> endEvent);
    const SkillEvent* getNextAttackEvent() const;

    // --- IPrizeClaimer: the battle's prizes ------------------------------------
    // A player unit (isPlayer, above) takes prizes lying on the floor.
    void runPrizeSkillEvents(SkillInfo* skillInfo, int32_t skilllevel, float startTime, float endTime) override {
        executeSkillEvent(skillInfo, skilllevel, startTime, endTime);
    }
    float getEventTimeFromNow(float eventTime) const;

    // --- target search ----------------------------------------------------------
    static bool isUnitRelationship(const Unit* targetUnit, int targetSideId, const Unit* sourceUnit,
                                   int sourceSideId, SkillTargetEnum targetType);
    // Every target in the area, each once (a target with several colliders
    // is produced at its first); searched afresh on each call.
    std::vector<IAttacked*> searchAllTargetInArea(const engine::Vector3& searchDimension,
                                                  const engine::Vector3& searchEAngles, bool targetDead,
                                                  SkillTargetEnum targetType);
    // The same search calling `visit` per target as it is found, without a list.
    template <class Visit>
    void forEachTargetInArea(const engine::Vector3& searchDimension, const engine::Vector3& searchEAngles,
                             bool targetDead, SkillTargetEnum targetType, Visit&& visit);
    IAttacked* searchSingleTargetInArea(const engine::Vector3& searchDimension, const engine::Vector3& searchEAngles,
                                        bool targetDead, SkillTargetEnum targetType);
    float calcNormalAttackRange(bool& isBulletRange, float& normalAttackDelay) const;

    // --- hits, heals, damage texts ---------------------------------------------
    void damageTarget(IAttacked* target, const UnitBattleAttrib* attackerBattleAttrib, SkillInfo* skillInfo,
                      int skilllevel, const SkillEvent& skillEvent);

    // --- display models, bones, equipment ------------------------------------------
    void prepareModel(CharInfo* charInfo);
    void switchDisplayModel(UnitDisplayModelType type);
    void setTransformState(bool state);
    bool getTransformState() const { return transformState; }
    engine::Transform* findRootBone(UnitDisplayModelType type) const;
    engine::Transform* normalModelRootBone() const override { return findRootBone(UnitDisplayModelType::Normal); }
    static engine::Transform* FindRootBone(engine::Transform* tr);
    static engine::Transform* FindTransformRecursive(engine::Transform* tr, const std::string& boneName);
    static std::vector<engine::Transform*> FindMatchBones(const std::vector<engine::Transform*>& srcBones,
                                                          engine::Transform* rootBone);
    static engine::Transform* FindSpineBone(engine::Transform* rootBone);
    void setWeaponDisplay(bool state);
    void setRendererDisplay(bool state);
    void changeMeleeWeapon(AbstractWeaponOnHand* weaponModelPrefab, engine::Transform* attachModelPrefab,
                           int weaponRare, engine::Transform* attachModelPrefab2,
                           const WeaponOnHandParam& weaponOnHandParam);
    void changeEquipmentAttachment(int equipSlot, engine::Transform* attachModelPrefab,
                                   const std::string& attachBoneName);

    // --- motion ---------------------------------------------------------------
    float CurMoveSpeedW() const;
    void setMoveVelocity(const engine::Vector3& velocity) { moveVelocity = velocity; }
    void characterControllerBoundedMove(const engine::Vector3& moveVector);
    void characterControllerBoundedSimpleMove(const engine::Vector3& velocity);
    engine::Vector3 transformVectorRadial(const engine::Vector3& srcVec, const engine::Vector3& atVec) const;
    engine::Vector3 transformVector(const engine::Vector3& srcVec, const engine::Vector3& atVec) const {
        return transformVectorRadial(srcVec, atVec);
    }
    engine::Vector3 transformVectorEulerY(const engine::Vector3& srcVec) const;
    engine::Vector3 getLocomotionDelta(float eventTime) const;
    engine::Vector3 calcSkillEndPosition(float& skillEndDelay) const;
    bool characterControllerBoundedCheck(const engine::Vector3& startPos, const engine::Vector3& moveVector,
                                         const engine::Vector3& terminateDir, engine::Vector3& newMoveVector,
                                         int recurDepth);
    void updateImpactMotion(float dt);

    // --- protection, control lock, death, revive ----------------------------------
    void addProtectFurtherDamage(float protectDuration);
    void addProtectFurtherDamage(IAttacker* attacker, const AttackHitData& attackHitData);
    void addPainlessTime(float painlessDuration);
    void addControlDisabledTime(float disableDuration);
    void addControlDisabledCount();
    void decControlDisabledCount();
    void controlDisableOn();
    void updateControlDisabled();
    void onDie(IAttacker* attacker);
    void onDie() { onDie(nullptr); }
    // The "onDie" message the stats send at death, with the killer (an
    // engine object that is an IAttacker) or none.
    void onDieMessage(engine::Component* killer);
    void onRevive();
    void ExecuteChestInfo(ChestInfo* chestInfo);

    // --- helpers other parts use ------------------------------------------------
    // The bone of SkillInfo::attachBoneNames[index] under the shown model,
    // else the unit itself; an index outside the table is an error (logged
    // with the skill and the event) and gives none.
    engine::Transform* attachPoint(const SkillInfo* skill, const SkillEvent& e, int index) const;
    // The unit's body centre (its position raised by half the body height).
    engine::Vector3 bodyCenter() const;
    float bodyRadius() const;
    float bodyHeight() const;
    engine::AudioSource* audioSource() const;
    engine::Rigidbody* rigidbody() const;
    // Length of the named animation on the shown model; 1 s when it has
    // none (warned once per model and name).
    float animationLength(const std::string& name) const;
    // "skill 'name' event #i (KIND)" for error messages.
    static std::string describeEvent(const SkillInfo* skill, const SkillEvent* e);

    void OnCreated() override;
    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnPhysicsStep() override;
    void onStart();

private:
    template <class T, class Init>
    void requestInto(Action*& slot, ActionEnum kind, bool canCreate, Init&& init);
    void playCurActionAnimation();
    void warnMissingClip(const std::string& name) const;
    static engine::Static<std::set<std::string>> s_WarnedClips;  // "model id/clip" already warned
    void playActionSound();
    void startSkillEvent(SkillInfo* skill, int level, const SkillEvent& e, int index);
    void spawnDieEffects(bool withExplosion);
    void showDamageText(DamageResult result, bool heal);
    engine::Routine skillSequenceRoutine(engine::Ref<SkillInfo> skill, int level, float repeatingPlayTime,
                                         std::function<void()> endEvent, float firstNext);
    bool levelInRange(const SkillInfo* skill, int level, const SkillEvent* e) const;
    void fireBullet(SkillInfo* skill, int level, const SkillEvent& e);
    void warnDamageLine(const SkillEvent& e);
    void summonNpc(const SkillInfo* skill, const SkillEvent& e);
    int bulletLayerOfUnit() const;
    static AbstractWeaponOnHand* rightHandTemplateOf(AbstractWeaponOnHand* weapon);

    int m_ActionsCreated = 0;  // action objects made (not taken from the pool)
    bool m_Inert = false;      // no stats or no character controller: the unit does nothing
};
