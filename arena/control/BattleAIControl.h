#pragma once
// Zestrun::BattleAIControl — the brain of a bot this client drives (added
// by the room replica on a take-over, by its registered type name). Each
// physics step it decides where to walk and where to aim and sends one
// unit snapshot as SYS_AI_MOVE or, when it fires, SYS_AI_BULLET_SHOT,
// through the base's dead-reckoning suppression (never forced).
//
// Rules it keeps:
// - Commands: NONE -> MOVE_TO_POSITION (a wander point found) or
//   ATTACK_UNIT (a target found by path length, the current one counting 4
//   shorter). A bot that turns idle with another command gets NONE at the
//   end of that step and searches again more than 1 s later.
// - Target searches run at most once per second (twice as rarely after a
//   success); paths are recomputed only when the filter changed, the bot
//   strayed more than 1 from the path, or the attack point moved noticeably
//   relative to the distance to the target.
// - Evasion reads the target's spread of its gun level L as entry L - 1;
//   past the end of the table the last entry, with no entries no evasion.
// - Navigation failures are quiet: the bot stands and tries again later.

#include <cstdint>
#include <deque>
#include <vector>

#include "arena/control/BattleControlBase.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshPath.h"

namespace Zestrun {

class BattleAIControl : public BattleControlBase {
    BD_REFLECT_OBJECT(BattleAIControl)
public:
    enum class CommandEnum : int32_t { NONE = 0, MOVE_TO_POSITION = 1, ATTACK_UNIT = 2 };
    // Bits: why the current path was made.
    enum PathDestinationFlag : int32_t { DEFAULT = 0, COMBAT = 1, ESCAPING = 2, EVADE_BY_ANGLE = 4 };

    static constexpr int WalkPathHistoryDelay = 10;
    static constexpr int WalkPathHistoryMax = 15;
    static constexpr float StuckThreshold = 0.2f;
    static constexpr float stepErrorSq = 0.0004f;
    static constexpr float bodyError = 1, bodyErrorSq = 1;
    static constexpr float curTargetBonusDistance = 4;
    static constexpr float shootOffsetY = 1.2f;
    static constexpr float evadeDegree = 35;
    static constexpr float networkLatency = 0.06f;
    static constexpr float oddShootExpirePeriod = 4;
    static constexpr float oddShootMinPeriod = 3;

    bool m_AllowSearchTarget = false;
    float m_lastSearchTargetTime = 0;
    CommandEnum m_CurCommand = CommandEnum::NONE;
    engine::Vector3 m_TargetPosition;
    uint32_t m_TargetPlayerIndex = 0;
    engine::Vector3 m_PathDestination;
    int32_t m_PathForCombat = DEFAULT;
    int32_t m_PathAgentTypeID = 0;
    int32_t m_PathAreaMask = 0;
    std::vector<engine::Vector3> m_PathCorners;  // empty: no path
    int32_t m_PathCornerIndex = 0;
    std::deque<float> m_WalkPathHistory;
    float m_OddShootStartTime = 0;
    bool m_IsPredictShoot = false;

    uint32_t PlayerIndex() const override;
    CommandEnum CurrentAutoPlayCommand() const { return m_CurCommand; }
    engine::Vector3 AutoPlayTargetPosition() const { return m_TargetPosition; }
    uint32_t AutoPlayTargetPlayerIndex() const { return m_TargetPlayerIndex; }

    void AssignPlayerAI(DummyUnit* unit);
    void ResetAutoPlayState();
    void CheckReinitCase(uint32_t playerIndex);
    void SetAttackTargetPlayer(uint32_t playerIndex);
    void SetMoveToPosition(const engine::Vector3& point);
    void ProcessAI(Pb::CmdUnitSnapShot& snapshot, bool& actionTriggering);
    virtual void StepControl();

    bool ShootTarget(DummyUnit* target, engine::Vector3& aim);
    bool SearchTargetUnit(bool preferCurrent);
    bool SearchRandomWorldPos();
    engine::Vector3 ThinkAttackPos(DummyUnit* target, int32_t& flags);
    bool ValidatePath(const engine::Vector3& destination);
    bool ValidatePath(DummyUnit* target, const engine::Vector3& attackPosition, int32_t flags);
    bool MoveAlongPath(engine::Vector3& move);
    bool MoveAlongPath(engine::Vector3& move, bool attacking, const engine::Vector3& stopPosition);
    void UpdateOddShot(DummyUnit* target);
    bool TryGetTargetUnit(DummyUnit*& unit);
    bool IsTargetValid();
    bool IsPathValid() const { return !m_PathCorners.empty(); }
    bool IsPathQueryFilterValid(int32_t agentType, int32_t areaMask) const;
    bool IsAwayPath() const;
    static float GetPathDist(const engine::NavMeshPath& path);
    void SetPath(const engine::Vector3& destination, int32_t flags, int32_t agentType, int32_t areaMask,
                 const std::vector<engine::Vector3>& corners);
    void ClearPath();

    // The reach of `self` facing `other`: with the front offset (full) or without (side).
    static float FullReach(const DummyUnit& self, const DummyUnit& other);
    static float SideReach(const DummyUnit& self, const DummyUnit& other);
    // The spread of a gun level from a record's table: entry level - 1, the
    // last past the end; none without entries.
    static bool SpreadOfLevel(const BulletInfo& info, uint32_t level, float& spread);

protected:
    void OnStarted() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;

private:
    bool m_SubscribedRevive = false;
};

}  // namespace Zestrun
