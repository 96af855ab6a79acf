#pragma once
// UnitAI — the controller of every computer-driven campaign unit: enemies,
// bosses and the guests that join the player's party.
//
// Once per physics step the unit calls onUpdate, which
//   - searches for a target only at scheduled times (a back-off that grows
//     while nothing is found; every fourth fruitless free search looks at
//     any distance), and never while the unit is locked or busy;
//   - with a target, runs the combat decision (onUpdateTarget): combo
//     continuation inside the buffer window, reading the target's action,
//     skill choice, facing, line of sight, an attack delay that shrinks with
//     the initiative, yielding to others already swinging; when no attack
//     starts, the approach walk around other units (dispersal), switching to
//     a navigation path once a straight walk got stuck, and standing instead
//     of pressing on where a stuck walk is already in reach or other units
//     hold it (until the next dispersal);
//   - without a target, follows its leader or carries out its standing order.
// Every move ends in one request to the unit's action machine: a pending
// WALK, IDLE or DASH_STEP. Random draws all go through engine::Random, so a
// battle repeats exactly. The dispersal's scratch lists are class-wide and
// emptied after each use: AIs run one at a time on the main thread.

#include <cfloat>
#include <cstdint>
#include <optional>
#include <vector>

#include "combat/controller/UnitControllerBase.h"
#include "combat/data/NPCAiInfo.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshPath.h"

class CharInfo;
struct SkillEvent;

class UnitAI : public UnitControllerBase {
    BD_REFLECT_OBJECT(UnitAI)
public:
    // One nearby unit the dispersal steers around.
    struct UnitDisperseData {
        Unit* foundUnit = nullptr;          // the nearby unit
        float blockerBodyRadius = 0;        // its body radius
        float centerDistLimit = 0;          // closer centres than this collide
        engine::Vector3 blockerFromMe;      // its position minus the own position
        float blockerFromMeLength = 0;      // horizontal length of that
        engine::Vector3 blockerFromMeR;     // the offset in the goal frame (x right, z along the goal)
    };

    // Tuning of the behaviour; each says what it bounds.
    static constexpr float TURN_SPEED = 360;                 // degrees per second when turning toward a goal
    static constexpr float COMBO_MAX_TURN = 45;              // largest turn into a combo step
    static constexpr float NO_COMBO_DELAY_TIME = 0.6f;       // no new combo roll after a refusal
    static constexpr float SAFE_WALK_SPEED = 6;              // least speed the search timing assumes
    static constexpr float SELF_SKILL_USE_DISTANCE = 12;     // range of a skill that targets no one
    static constexpr float READY_SKILL_EXTRA_DIST = 1.5f;    // skill choice starts this much beyond range
    static constexpr float COLLISION_MARGIN = 0.1f;          // gap kept between dispersing bodies
    static constexpr float SMOOTH_TARGET_DIST = 4;           // a path's end may drift this far ...
    static constexpr float SMOOTH_TARGET_RATIO = 0.25f;      // ... plus this share of the distance
    static constexpr float BLOCKING_ALONG_RATIO = 0.9f;      // a walk short of 90 % of its move is stuck
    static constexpr float BLOCKING_SIDEWAY_RATIO = 0.05f;   // a walk drifting sideways by 5 % is stuck
    static constexpr float HELD_ALONG_RATIO = 0.25f;         // a walk short of a quarter of its move is held
    static constexpr float HELD_TIME = 0.25f;                // held this long, an approach stands
    static constexpr float LOS_REUSE_RADIUS = 0.25f;         // a sight answer holds this close to its line
    static constexpr float LOS_REUSE_RADIUS_SQ = 0.0625f;
    static constexpr float WAKEUP_DASH_TIME_LIMIT = 0.1f;    // extra window of the wake-up dash
    static constexpr float WAKEUP_DASH_INVINCIBLE_TIME = 0.6f;
    static constexpr float WARN_ARROW_BOSS_SPARE_LOW = 2;    // room (in body radii) of the lowest evasion chance
    static constexpr float WARN_ARROW_BOSS_EVADE_PROB_LOW = 0.4f;
    static constexpr float WARN_ARROW_BOSS_SPARE_HIGH = 5;   // room of the highest evasion chance
    static constexpr float WARN_ARROW_BOSS_EVADE_PROB_HIGH = 0.8f;
    static constexpr float FOLLOW_DISTANCE_OUTER = 10;       // a follower drops targets beyond this from its leader
    static constexpr float FOLLOW_DISTANCE_INNER = 1;        // a walking follower stops this close
    static constexpr float FOLLOW_DISTANCE_IDLE = 2;         // an idle follower starts beyond this
    static constexpr float REACH_DISTANCE_OUTER = 0.5f;      // an idle unit has reached a point this close
    static constexpr float REACH_DISTANCE_INNER = 0.15f;     // a walking unit has reached a point this close
    static constexpr float PATROL_WORLD_DISTANCE = 100;      // farthest patrol goal, tried in tenths
    static constexpr float NEVER = FLT_MAX;                  // "no search scheduled"
    static constexpr int DISPERSE_CAPACITY = 16;             // scratch list capacity
    static constexpr float LOS_CAST_RADIUS = 0.75f;          // radius of the line-of-sight sphere cast
    static constexpr float BLOCKED_WAIT_TIME = 0.5f;         // least stand of an approach blocked by units

    NPCAiPara aiPara;                          // the parameters in force
    engine::Ref<CharInfo> unitCharInfo;        // the unit's character definition (taken at start)
    float bodyRadius = 0;                      // own body radius
    float normalAttackRange = 0;               // own body radius + normal-attack range
    float normalAttackDelay = 0;               // seconds from the start of the normal attack to its hit
    bool isNormalAttackBullet = false;         // the normal attack shoots (needs a free line)
    float maxSkillAttackRange = 0;             // largest range of the targeting skills; -1 without skills
    std::optional<std::vector<float>> skillAttackRange;  // per character skill; none without skills
    IAttacked* curTarget = nullptr;            // the current target
    Unit* curTargetUnit = nullptr;             // the same when it is a unit
    float curTargetBodyRadius = 0;             // its body radius
    float curTargetNormalAttackDelay = 0;      // the target unit's normal-attack hit delay
    float curTargetNormalAttackRange = 0;      // its body radius + normal-attack range; 0 for objects
    int searchTargetCount = 0;                 // consecutive fruitless searches
    float searchTargetTime = 0;                // game time of the next search; NEVER = none
    int delayAttackFlag = 0;                   // 0 none, 1 attack delay, 2 combo-refusal delay
    float delayAttackTime = 0;                 // end of that delay
    int nextSkillId = -1;                      // skill chosen for the next attack
    float nextSkillIdExpireTime = 0;           // when the choice is made again
    float regularAttackTime = 0;               // earliest start of the next attack
    float lastAttackingTime = 0;               // last step seen in its own attack
    bool allowWakeupTurn = false;              // the next facing snaps to the target
    float lastWakeupTime = 0;                  // last step seen getting up
    int32_t hostileGuestID = 0;                // the one guest this AI may attack; 0 none
    Unit* curFollowUnit = nullptr;             // the leader, or none
    float curFollowBodyRadius = 0;             // its body radius
    bool hasBackgroundCommand = false;         // a standing order was set by code
    CommandEnum backgroundCommandType = CommandEnum::STOP;  // the standing order
    engine::Vector3 spawnPosition;             // own position at start
    bool hasPatrolPosition = false;            // a patrol goal is set
    engine::Vector3 patrolPosition;            // the patrol goal
    IAttacked* backgroundCommandTarget = nullptr;  // target of the standing order
    bool pathMoveEnable = false;               // a navigation path move runs
    bool pathMoveFindResult = false;           // the last path request found a path
    engine::Vector3 pathMoveStartPos;          // start of the last request
    engine::NavMeshPath pathMovePath;          // reused for every request
    std::vector<engine::Vector3> pathMoveWayPoints;  // corners being followed
    int pathMoveStepHeading = 0;               // index of the corner walked to
    int pathMoveStepSafe = 0;                  // index of the last corner reached
    bool prevExpectMove = false;               // a move was expected in the previous step
    engine::Vector3 prevExpectMoveFromPos, prevExpectMoveDeltaPos;
    bool expectMove = false;                   // a move is requested in this step
    engine::Vector3 expectMoveFromPos, expectMoveDeltaPos;
    bool lastLOSTest = false;                  // a line-of-sight answer is cached
    bool lastLOSResult = false;                // its value
    engine::Vector3 lastLOSSourcePos, lastLOSTargetPos, lastLOSCollidePos;
    bool lastDispersedPosFlag = false;         // a dispersal or evasion goal is active
    engine::Vector3 lastDispersedMyPos, lastDispersedTargetPos, lastDispersedPos;
    float lastDispersedDetectTime = -FLT_MAX;  // when it was computed (never: a first one may come at once)
    float lastDispersedExpireTime = 0;         // when it lapses
    bool lastDispersedNeedDash = false;        // reach the goal with a step dash
    float heldSince = 0;                       // start of the approach walks held in a row
    float blockedWaitUntil = 0;                // a unit-blocked approach stands until then

    static engine::Static<std::vector<UnitDisperseData>> nearUnitListA;  // dispersal scratch
    static engine::Static<std::vector<UnitDisperseData>> nearUnitListB;

    UnitAI() = default;

    // --- controller slots --------------------------------------------------------
    void OnCreated() override;
    void OnDestroyed() override;
    void onStart() override;
    void onUpdate() override;
    void setTarget(IAttacked* newTarget) override;
    IAttacked* getTarget() const override { return curTarget; }
    void replaceTarget(IAttacked* oldTarget, IAttacked* newTarget) override;
    void onTargetLost(IAttacked* lostTarget) override;
    void setFollowUnit(Unit* followUnit) override;
    void warnDamageLine(IAttacker* sourceUnit, const engine::Vector3& startPos, const engine::Vector3& lineDir,
                        float lineDist, bool isNearest) override;

    // --- orders and targets --------------------------------------------------------
    void setBackgroundCommand(CommandEnum commandType, IAttacked* comandTarget);
    void setTargetUnit(Unit* newTarget);
    // Drops the target; with willFindTarget the next search comes within
    // 0.1-0.2 s, else searching stops until a revive.
    void aiClearTarget(bool willFindTarget);
    void clearCurTarget();
    void clearFollowUnit() { curFollowUnit = nullptr; }
    void clearBackgroundCommandTarget() { backgroundCommandTarget = nullptr; }
    bool isValidTarget(Unit* u);
    bool isValidTarget(IAttacked* t);
    bool isValidTargetNearFollowUnit(Unit* u);
    bool isValidTargetNearFollowUnit(IAttacked* t);
    bool isHostileGuest(int32_t targetInstanceID) const { return hostileGuestID == targetInstanceID; }
    void addHostileGuest(int32_t targetInstanceID) {
        if (hostileGuestID == 0) hostileGuestID = targetInstanceID;
    }
    void findNewTarget();
    void findNewTargetHasTarget();
    void findNewTargetHasFollow();
    void reviewHeldTarget(float now, const ValidTargetUnitDelegate& valid, float minWait, float maxWait);
    void idleAndBackOff(float now);
    void onDie() { aiClearTarget(false); }
    void onDieMessage(engine::Component* killer);
    void onRevive();
    void disable();

    // --- combat decision -------------------------------------------------------------
    void onUpdateTarget();
    float getDistFromAttackEvent(Unit* sourceUnit, const SkillEvent& sve) const;
    bool lineOfSightTest();
    bool insideLightOfSightVol(const engine::Vector3& unitPos, int intervalType) const;

    // --- movement ----------------------------------------------------------------------
    void onUpdateStop();
    void onUpdateStand();
    void onUpdateFollow();
    void onUpdatePatrolWorld();
    void findPatrolWorldPosition();
    engine::Vector3 getDispersedPos(IAttacked* moveTarget, int& dispersingType);
    engine::Vector3 getDispersedPos(const engine::Vector3& targetPos, IAttacked* moveTarget, int& dispersingType);
    void pathMoveBegin(const engine::Vector3& newDestPos);
    void pathMoveUpdateTarget(const engine::Vector3& newDestPos);
    bool onUpdatePathMove();
    void pathMoveEnd() { pathMoveEnable = false; }
    void setExpectMove(const engine::Vector3& fromPos, const engine::Vector3& deltaPos);
    void clearExpectMove() { expectMove = false; }
    bool isExpectMoveAndFail() const;
    // The last walk got less than a quarter of its expected move (pressed
    // into something rather than sliding along it).
    bool isExpectMoveHeld() const;
    void onBeforeHit(IAttacker* attacker);

private:
    // The movement step after a decision that started no attack.
    void moveTowardTarget(engine::Vector3 toTarget, float D, float gap, bool threat);
    // The approach of steps 2.1-2.3 toward a goal: path or dispersal, then a walk.
    // Returns true when a path move moved the unit (the walk is then not made).
    bool approach(const engine::Vector3& destPos, IAttacked* moveTarget, Unit* pathUnit, bool pathAlways,
                  engine::Vector3& toGoal, float& D);
    // A new target: no dispersal goal, path move, hold or wait of the old one.
    void restartApproach();
    void walkAlong(const engine::Vector3& w);
    void faceAndIdle(const engine::Vector3& w);
    void turnToward(float targetYaw, float maxDelta);
    float yaw() const;
    void setYaw(float y);
    bool accepting() const;
    float speedRef() const;
    void takeFound(Unit* found);
    float targetRadiusOf(IAttacked* t) const;
    void joinTarget(IAttacked* t);
    void leaveTarget(IAttacked* t);

    engine::Ref<Unit> m_SubscribedUnit;  // the unit whose hit and revive events this AI listens to
    // The own unit as it stands in other units' lists. Kept raw because a
    // unit being destroyed already reads as absent through its Ref, while
    // its entries must still be taken out; it is only compared, never used.
    Unit* m_ListedAs = nullptr;
};
