#include "arena/control/BattleAIControl.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "arena/room/LobbyManager.h"
#include "engine/core/random/Random.h"
#include "engine/core/time/Time.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "realtime/net/NetCommandId.h"

BD_REGISTER_TYPE(Zestrun::BattleAIControl)

namespace Zestrun {

namespace {

using engine::Vector3;

Vector3 Flat(const Vector3& v) { return Vector3(v.x, 0, v.z); }
float FlatSq(const Vector3& v) { return v.x * v.x + v.z * v.z; }
float FlatDist(const Vector3& a, const Vector3& b) { return std::sqrt(FlatSq(a - b)); }
float FlatDot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.z * b.z; }
// The horizontal direction of v; zero for a vector of horizontal length 0.
Vector3 Dir(const Vector3& v) {
    const float len = std::sqrt(FlatSq(v));
    return len > 0 ? Vector3(v.x / len, 0, v.z / len) : Vector3::zero;
}
float Heading(const Vector3& v) { return std::atan2(v.x, v.z) * engine::Mathf::Rad2Deg; }
Vector3 OfHeading(float degrees) {
    const float r = degrees * engine::Mathf::Deg2Rad;
    return Vector3(std::sin(r), 0, std::cos(r));
}
bool IsZero(const Vector3& v) { return v.x == 0 && v.z == 0; }

bool Sees(const DummyUnit& from, const Vector3& origin, const Vector3& dir, float d, float radii) {
    if (d <= radii || d < 0.00001f || from.CurrentGunBulletInfo->ignoreVisibility()) return true;
    return !engine::Physics::Raycast(origin + Vector3(0, BattleAIControl::shootOffsetY, 0), dir, d,
                                     from.CurrentGunBulletInfo->m_BulletObstacleLayerMask.value);
}

}  // namespace

void BattleAIControl::Reflect(engine::TypeBuilder<BattleAIControl>& type) { type.Base<BattleControlBase>(); }

uint32_t BattleAIControl::PlayerIndex() const { return m_PlayerDummy ? m_PlayerDummy->PlayerIndex : 0; }

void BattleAIControl::OnStarted() {
    DummyUnit* unit = gameObject()->GetComponent<DummyUnit>();
    if (!unit) {
        engine::Object::Destroy(gameObject());
        return;
    }
    AssignPlayerAI(unit);
    if (LobbyManager* room = LobbyManager::I()) {
        room->OnPlayerRevive.Add({this, &BattleAIControl::CheckReinitCase});
        m_SubscribedRevive = true;
    }
}

void BattleAIControl::OnDestroyed() {
    if (m_SubscribedRevive && !LobbyManager::IsDestroy())
        if (LobbyManager* room = LobbyManager::I()) room->OnPlayerRevive.Remove({this, &BattleAIControl::CheckReinitCase});
    if (m_PlayerDummy) DetachUnitEvents(m_PlayerDummy.Get());
}

void BattleAIControl::OnPhysicsStep() { StepControl(); }

void BattleAIControl::AssignPlayerAI(DummyUnit* unit) {
    m_PlayerDummy = engine::Ref<DummyUnit>(unit);
    unit->IsLocal = true;
    AttachUnitEvents(unit);
    m_AllowSearchTarget = true;
    ResetAutoPlayState();
}

void BattleAIControl::ResetAutoPlayState() {
    m_lastSearchTargetTime = engine::Time::time();
    m_CurCommand = CommandEnum::NONE;
    m_TargetPosition = Vector3::zero;
    m_TargetPlayerIndex = 0;
    m_BeingShotDict.clear();
    ClearPath();
}

void BattleAIControl::CheckReinitCase(uint32_t playerIndex) {
    if (playerIndex == PlayerIndex()) ResetAutoPlayState();
}

void BattleAIControl::SetAttackTargetPlayer(uint32_t playerIndex) {
    if (m_CurCommand == CommandEnum::ATTACK_UNIT && m_TargetPlayerIndex == playerIndex) return;
    m_CurCommand = CommandEnum::ATTACK_UNIT;
    m_TargetPlayerIndex = playerIndex;
    ClearPath();
}

void BattleAIControl::SetMoveToPosition(const Vector3& point) {
    if (m_CurCommand == CommandEnum::MOVE_TO_POSITION) return;
    if (point == m_TargetPosition) return;
    m_CurCommand = CommandEnum::MOVE_TO_POSITION;
    m_TargetPosition = point;
    ClearPath();
}

void BattleAIControl::StepControl() {
    DummyUnit* unit = m_PlayerDummy.Get();
    if (!unit) return;
    if (!unit->IsAcceptingAction() && unit->LatestActionEnum() != ActionEnum::MELEE_ATTACK) return;
    Pb::CmdUnitSnapShot snapshot;
    bool actionTriggering = false;
    ProcessAI(snapshot, actionTriggering);
    const bool fires = snapshot.curstate() == static_cast<uint32_t>(ActionEnum::MELEE_ATTACK);
    SendUnitSnapShot(static_cast<uint16_t>(fires ? NetCommandId::SYS_AI_BULLET_SHOT : NetCommandId::SYS_AI_MOVE),
                     snapshot, actionTriggering);
}

void BattleAIControl::ProcessAI(Pb::CmdUnitSnapShot& snapshot, bool& actionTriggering) {
    actionTriggering = false;
    DummyUnit* unit = m_PlayerDummy.Get();
    if (!unit) return;
    const float now = engine::Time::time();
    Vector3 move, aim;
    bool idle = true;
    switch (m_CurCommand) {
        case CommandEnum::NONE:
            break;
        case CommandEnum::MOVE_TO_POSITION:
            idle = !(ValidatePath(m_TargetPosition) && !MoveAlongPath(move));
            break;
        case CommandEnum::ATTACK_UNIT: {
            DummyUnit* target = nullptr;
            if (TryGetTargetUnit(target)) {
                int32_t flags = DEFAULT;
                m_TargetPosition = ThinkAttackPos(target, flags);
                if (ValidatePath(target, m_TargetPosition, flags))
                    MoveAlongPath(move, true, target->transform()->position());
                if (target->LatestActionEnum() != ActionEnum::DIE) {
                    UpdateOddShot(target);
                    idle = !ShootTarget(target, aim);
                }
            } else if (IsPathValid()) {
                ValidatePath(m_PathDestination);
                idle = MoveAlongPath(move);
            }
            break;
        }
    }
    if (idle && IsPathValid()) ClearPath();

    const bool accepting = unit->IsAcceptingAction();
    ActionEnum state = accepting ? ActionEnum::IDLE : ActionEnum::NONE;
    Pb::TransformAttrib* t = snapshot.mutable_transformattrib();
    if (!IsZero(move)) {
        if (accepting) {
            snapshot.set_movevecx(move.x);
            snapshot.set_movevecz(move.z);
            t->set_facevecx(move.x);
            t->set_facevecz(move.z);
            state = ActionEnum::WALK;
        } else {
            state = ActionEnum::NONE;
            if (unit->AllowStrafe()) {
                snapshot.set_movevecx(move.x);
                snapshot.set_movevecz(move.z);
            }
        }
    }
    if (!IsZero(aim) && unit->AllowTurn()) {
        t->set_facevecx(aim.x);
        t->set_facevecz(aim.z);
        if (m_NextBulletDelay < now) {
            snapshot.set_para1(m_TargetPlayerIndex);
            m_NextBulletDelay = now + unit->GetGunReloadTime();
            state = ActionEnum::MELEE_ATTACK;
        }
    }
    const Vector3 p = unit->transform()->position();
    snapshot.set_playerindex(PlayerIndex());
    t->set_xpos(p.x);
    t->set_zpos(p.z);
    snapshot.set_curstate(static_cast<uint32_t>(state));
    LobbyManager* room = LobbyManager::I();
    snapshot.set_frameindex(room ? room->FrameIndex() : 0);

    if (!m_AllowSearchTarget) return;
    if (idle) {
        if (m_CurCommand != CommandEnum::NONE) {
            m_CurCommand = CommandEnum::NONE;
        } else if (now - m_lastSearchTargetTime > 1) {
            m_lastSearchTargetTime = now;
            if (!SearchTargetUnit(false))
                SearchRandomWorldPos();
            else
                m_lastSearchTargetTime = now + 1;
        }
    } else if (IsZero(aim) && now - m_lastSearchTargetTime > 1) {
        m_lastSearchTargetTime = now;
        if (SearchTargetUnit(true)) m_lastSearchTargetTime = now + 1;
    }
}

float BattleAIControl::FullReach(const DummyUnit& self, const DummyUnit& other) {
    const float range = self.CurrentGunBulletInfo ? static_cast<float>(self.CurrentGunBulletInfo->m_BulletRange) : 0;
    return self.FrontShootOffset + range + self.RangeByBulletBody + other.m_BodyRadius;
}

float BattleAIControl::SideReach(const DummyUnit& self, const DummyUnit& other) {
    const float range = self.CurrentGunBulletInfo ? static_cast<float>(self.CurrentGunBulletInfo->m_BulletRange) : 0;
    return self.RangeByBulletBody + range + other.m_BodyRadius;
}

bool BattleAIControl::SpreadOfLevel(const BulletInfo& info, uint32_t level, float& spread) {
    if (info.m_SpreadAngles.empty() || level == 0) return false;
    spread = info.m_SpreadAngles[std::min<size_t>(level - 1, info.m_SpreadAngles.size() - 1)];
    return true;
}

Vector3 BattleAIControl::ThinkAttackPos(DummyUnit* target, int32_t& flags) {
    flags = DEFAULT;
    DummyUnit* self = m_PlayerDummy.Get();
    const Vector3 T = target->transform()->position();
    if (!self || !self->CurrentGunBulletInfo || !target->CurrentGunBulletInfo) return T;
    const BulletInfo& own = *self->CurrentGunBulletInfo;
    const BulletInfo& their = *target->CurrentGunBulletInfo;
    const Vector3 P = self->transform()->position();
    const Vector3 D = Flat(T - P);
    const float d = std::sqrt(FlatSq(D));

    float R = std::max(FullReach(*self, *target), FullReach(*target, *self)) + 1;
    if (IsPathValid() && (m_PathForCombat & COMBAT)) R += 1;
    if (d > R) return T;

    const float radii = self->m_BodyRadius + target->m_BodyRadius;
    const Vector3 toTarget = d > 0 ? D * (1 / d) : Vector3::zero;
    const bool botSees = Sees(*self, P, toTarget, d, radii);
    const bool targetSees = own.m_BulletObstacleLayerMask.value == their.m_BulletObstacleLayerMask.value
                                ? botSees
                                : Sees(*target, T, toTarget * -1.0f, d, radii);
    if (!botSees && !targetSees) return T;
    flags |= COMBAT;

    if (own.m_MinAttackRange > 0) {
        float v = self->FrontShootOffset + own.m_MinAttackRange;
        if (IsPathValid() && (m_PathForCombat & ESCAPING)) v += 1;
        if (v > 0 && d > 0.00001f && d < v) {
            flags |= ESCAPING;
            return P - D * (v / d);
        }
    }
    const float targetReach = FullReach(*target, *self);
    if (d > targetReach) return T;

    const float H0 = target->StablizedFaceDirection();
    const Vector3 fromTarget = Flat(P - target->StablizedPosition());
    const float B = FlatSq(fromTarget) <= 0.001f * 0.001f ? H0 : Heading(fromTarget);
    const float a = engine::Mathf::DeltaAngle(H0, B);
    const Pb::GunAttrib& guns = target->m_UnitAttrib->gunattrib();
    const float side = SideReach(*target, *self);
    uint32_t level = 0;
    float H = H0, w = 0, m = side;
    if (a >= 0 && a < 45) {
        level = guns.gunfrontlevel(), w = evadeDegree, m = targetReach;
    } else if (a > -45 && a < 0) {
        level = guns.gunfrontlevel(), w = -evadeDegree, m = targetReach;
    } else if (a >= 45 && a <= 90) {
        level = guns.gunsidelevel(), H = H0 + 90, w = -evadeDegree;
    } else if (a > 90 && a < 135) {
        level = guns.gunsidelevel(), H = H0 + 90, w = evadeDegree;
    } else if (a >= 135) {
        level = guns.gunrearlevel(), H = H0 + 180, w = -evadeDegree;
    } else if (a >= -90 && a <= -45) {
        level = guns.gunsidelevel(), H = H0 - 90, w = evadeDegree;
    } else if (a > -135 && a < -90) {
        level = guns.gunsidelevel(), H = H0 - 90, w = -evadeDegree;
    } else {
        level = guns.gunrearlevel(), H = H0 + 180, w = evadeDegree;
    }
    float spread = 0;
    if (level == 0 || !SpreadOfLevel(their, level, spread)) return T;
    if (!(d <= m && spread < 22.5f && std::fabs(engine::Mathf::DeltaAngle(H, B)) < evadeDegree)) return T;
    const Vector3 dir = OfHeading(H + w);
    const float length = std::min(FullReach(*self, *target) - 1, m + 1);
    if (!(length > 0)) return T;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(T, dir, hit, length, own.m_BulletObstacleLayerMask.value)) {
        flags |= EVADE_BY_ANGLE;
        return T + dir * length;
    }
    if (hit.distance > target->FrontShootOffset + 2 * self->m_BodyRadius) {
        flags |= EVADE_BY_ANGLE;
        return hit.point;
    }
    return T;
}

bool BattleAIControl::IsPathQueryFilterValid(int32_t agentType, int32_t areaMask) const {
    return agentType == m_PathAgentTypeID && areaMask == m_PathAreaMask;
}

bool BattleAIControl::ValidatePath(const Vector3& destination) {
    DummyUnit* unit = m_PlayerDummy.Get();
    if (!unit) return false;
    const engine::NavQueryFilter& filter = unit->PathSearchQueryFilter;
    if (IsPathValid() && IsPathQueryFilterValid(filter.agentTypeID, filter.areaMask) && !IsAwayPath()) return true;
    engine::NavMeshPath path;
    if (!engine::NavMesh::FindPath(unit->transform()->position(), destination, filter, path)) return false;
    SetPath(destination, DEFAULT, filter.agentTypeID, filter.areaMask, path.corners);
    return true;
}

bool BattleAIControl::ValidatePath(DummyUnit* target, const Vector3& attackPosition, int32_t flags) {
    DummyUnit* unit = m_PlayerDummy.Get();
    if (!unit) return false;
    const engine::NavQueryFilter& filter = unit->PathSearchQueryFilter;
    const bool S = IsPathValid() && IsPathQueryFilterValid(filter.agentTypeID, filter.areaMask);
    if (target->IsInvisible()) return S;
    const Vector3 P = unit->transform()->position();
    if (S) {
        const float shiftSq = FlatSq(attackPosition - m_PathDestination);
        const float targetSq = FlatSq(target->transform()->position() - P);
        if ((shiftSq < 1 || targetSq >= 64 * shiftSq) && !IsAwayPath()) return true;
    }
    engine::NavMeshPath path;
    const bool found = engine::NavMesh::FindPath(P, attackPosition, filter, path);
    SetPath(attackPosition, flags, filter.agentTypeID, filter.areaMask, path.corners);
    return found;
}

bool BattleAIControl::IsAwayPath() const {
    if (!m_PlayerDummy || m_PathCornerIndex < 1 || m_PathCornerIndex >= static_cast<int32_t>(m_PathCorners.size()))
        return false;
    const Vector3 prev = m_PathCorners[m_PathCornerIndex - 1];
    const Vector3 seg = Flat(m_PathCorners[m_PathCornerIndex] - prev);
    const Vector3 off = Flat(m_PlayerDummy->transform()->position() - prev);
    const float cross = off.x * seg.z - off.z * seg.x;
    return cross * cross > FlatSq(seg);
}

bool BattleAIControl::MoveAlongPath(Vector3& move) { return MoveAlongPath(move, false, Vector3::zero); }

bool BattleAIControl::MoveAlongPath(Vector3& move, bool attacking, const Vector3& stopPosition) {
    move = Vector3::zero;
    DummyUnit* unit = m_PlayerDummy.Get();
    const int32_t count = static_cast<int32_t>(m_PathCorners.size());
    if (!unit || count == 0 || m_PathCornerIndex >= count) return true;
    const Vector3 P = unit->transform()->position();
    if (attacking && !(m_PathForCombat & (ESCAPING | EVADE_BY_ANGLE)) && unit->CurrentGunBulletInfo) {
        const bool moving = m_LastSnapShot && (m_LastSnapShot->movevecx() != 0 || m_LastSnapShot->movevecz() != 0);
        const float margin = moving ? 1.0f : 0.5f;
        const BulletInfo& info = *unit->CurrentGunBulletInfo;
        const float reach = unit->FrontShootOffset + static_cast<float>(info.m_BulletRange) + unit->RangeByBulletBody;
        if ((info.ignoreVisibility() || m_PathCornerIndex == count - 1) && FlatDist(P, stopPosition) <= reach - margin)
            return true;
    }
    if (m_PathCornerIndex < 1) m_PathCornerIndex = 1;
    Vector3 C, Q;
    float g = 0;
    for (;;) {
        if (m_PathCornerIndex >= count) return true;
        C = m_PathCorners[m_PathCornerIndex];
        Q = m_PathCorners[m_PathCornerIndex - 1];
        g = FlatDot(P - C, Q - C);
        const bool stalled =
            g <= StuckThreshold * std::sqrt(FlatSq(Q - C)) &&
            static_cast<int>(m_WalkPathHistory.size()) >= WalkPathHistoryDelay &&
            std::none_of(m_WalkPathHistory.begin(), m_WalkPathHistory.end(), [g](float h) { return h > g; });
        if (!(g <= 0 || FlatSq(P - C) < 0.00001f || stalled)) break;
        ++m_PathCornerIndex;
        m_WalkPathHistory.clear();
    }
    const Vector3 QC = Flat(Q - C);
    const Vector3 F = Flat(C) + QC * (g / FlatSq(QC));
    const Vector3 off = Flat(P) - F;
    if (FlatSq(off) < stepErrorSq)
        move = Dir(C - P);
    else if (FlatSq(F - Flat(C)) >= bodyErrorSq)
        move = Dir(Dir(C - Q) - off);
    else
        move = Dir(C - P);
    if (static_cast<int>(m_WalkPathHistory.size()) >= WalkPathHistoryMax) m_WalkPathHistory.pop_front();
    m_WalkPathHistory.push_back(g);
    return false;
}

bool BattleAIControl::TryGetTargetUnit(DummyUnit*& unit) {
    unit = nullptr;
    LobbyManager* room = LobbyManager::I();
    if (!room || m_TargetPlayerIndex == 0 || !room->GetLobbyPlayer(m_TargetPlayerIndex)) return false;
    unit = room->UnitOf(m_TargetPlayerIndex);
    return unit && !unit->IsInvisible();
}

bool BattleAIControl::IsTargetValid() {
    DummyUnit* unit = nullptr;
    return TryGetTargetUnit(unit);
}

float BattleAIControl::GetPathDist(const engine::NavMeshPath& path) {
    float sum = 0;
    for (size_t i = 1; i < path.corners.size(); ++i) sum += FlatDist(path.corners[i], path.corners[i - 1]);
    return sum;
}

void BattleAIControl::SetPath(const Vector3& destination, int32_t flags, int32_t agentType, int32_t areaMask,
                              const std::vector<Vector3>& corners) {
    m_PathDestination = destination;
    m_PathForCombat = flags;
    m_PathAgentTypeID = agentType;
    m_PathAreaMask = areaMask;
    m_PathCorners = corners;
    m_PathCornerIndex = 1;
    m_WalkPathHistory.clear();
}

void BattleAIControl::ClearPath() {
    m_PathCorners.clear();
    m_PathCornerIndex = 0;
    m_WalkPathHistory.clear();
}

bool BattleAIControl::SearchTargetUnit(bool preferCurrent) {
    DummyUnit* self = m_PlayerDummy.Get();
    LobbyManager* room = LobbyManager::I();
    if (!self || !room) return false;
    DummyUnit* current = nullptr;
    const bool preferring = preferCurrent && m_CurCommand == CommandEnum::ATTACK_UNIT && TryGetTargetUnit(current);
    const uint32_t own = PlayerIndex();
    const Vector3 P = self->transform()->position();
    struct Candidate {
        float rank;
        uint32_t index;
        DummyUnit* unit;
    };
    std::vector<Candidate> ranked;
    for (const auto& [index, member] : room->m_LobbyPlayerMap) {
        if (room->IsSameTeam(own, index)) continue;
        DummyUnit* unit = member->m_Unit.Get();
        if (!unit || unit->IsInvisible() || unit->LatestActionEnum() == ActionEnum::DIE) continue;
        const float bonus = preferring && index == m_TargetPlayerIndex ? curTargetBonusDistance : 0;
        const float rank = FlatDist(P, unit->transform()->position()) - bonus;
        // A tie goes before the candidate already ranked.
        auto at = std::find_if(ranked.begin(), ranked.end(), [rank](const Candidate& c) { return c.rank >= rank; });
        ranked.insert(at, {rank, index, unit});
    }
    const engine::NavQueryFilter& filter = self->PathSearchQueryFilter;
    float best = std::numeric_limits<float>::max();
    const Candidate* chosen = nullptr;
    engine::NavMeshPath bestPath;
    for (const Candidate& c : ranked) {
        if (!(c.rank < best)) break;
        engine::NavMeshPath path;
        if (!engine::NavMesh::FindPath(P, c.unit->transform()->position(), filter, path) ||
            path.status != engine::NavMeshPathStatus::Complete)
            continue;
        const float bonus = preferring && c.index == m_TargetPlayerIndex ? curTargetBonusDistance : 0;
        const float length = GetPathDist(path) - bonus;
        if (length < best) {
            best = length;
            chosen = &c;
            bestPath = path;
        }
    }
    if (!chosen) return false;
    if (preferring && chosen->index == m_TargetPlayerIndex) return true;
    if (m_CurCommand != CommandEnum::ATTACK_UNIT || m_TargetPlayerIndex != chosen->index) {
        m_CurCommand = CommandEnum::ATTACK_UNIT;
        m_TargetPlayerIndex = chosen->index;
        ClearPath();
    }
    SetPath(chosen->unit->transform()->position(), DEFAULT, filter.agentTypeID, filter.areaMask, bestPath.corners);
    return true;
}

bool BattleAIControl::SearchRandomWorldPos() {
    DummyUnit* self = m_PlayerDummy.Get();
    if (!self) return false;
    const engine::NavQueryFilter& filter = self->PathSearchQueryFilter;
    const Vector3 P = self->transform()->position();
    for (int attempt = 0; attempt < 8; ++attempt) {
        const Vector3 s = engine::Random::onUnitSphere();
        const Vector3 point = P + Vector3(s.x, 0, s.y) * engine::Random::Range(10.0f, 20.0f);
        engine::NavMeshHit hit;
        if (!engine::NavMesh::FindNearestPoint(point, 4, filter, hit)) continue;
        engine::NavMeshPath path;
        if (!engine::NavMesh::FindPath(P, hit.position, filter, path) || path.corners.empty()) continue;
        const Vector3 last = path.corners.back();
        SetMoveToPosition(last);
        SetPath(last, DEFAULT, filter.agentTypeID, filter.areaMask, path.corners);
        return true;
    }
    return false;
}

void BattleAIControl::UpdateOddShot(DummyUnit* target) {
    DummyUnit* self = m_PlayerDummy.Get();
    if (!self || !self->CurrentGunBulletInfo) return;
    const float t = engine::Time::time();
    float s = m_OddShootStartTime;
    if (t >= s + oddShootMinPeriod) {
        if (t - s >= 20) {
            s = t + engine::Random::value() * oddShootExpirePeriod;
        } else {
            while (s < t) s += engine::Random::Range(oddShootMinPeriod, oddShootExpirePeriod);
        }
        m_OddShootStartTime = s;
    }
    const bool fastTarget = self->CurrentGunBulletInfo->m_BulletSpeed < 2.5f * target->GetMovementSpeed();
    const bool oddWindow = s <= t && t < s + self->GetGunReloadTime();
    m_IsPredictShoot = fastTarget != oddWindow;
}

bool BattleAIControl::ShootTarget(DummyUnit* target, Vector3& aim) {
    aim = Vector3::zero;
    DummyUnit* self = m_PlayerDummy.Get();
    if (!self || !target || target->LatestActionEnum() == ActionEnum::DIE) return false;
    if (target->IsInvisible()) return true;
    const Vector3 P = self->transform()->position();
    const Vector3 T = target->transform()->position();
    const float d = FlatDist(P, T);
    if (d > FullReach(*self, *target) + 2) return true;
    Vector3 point = T;
    const float now = engine::Time::time();
    if (m_IsPredictShoot && m_NextBulletDelay <= now + 2 * engine::Time::fixedDeltaTime()) {
        const float speed = self->CurrentGunBulletInfo ? self->CurrentGunBulletInfo->m_BulletSpeed : 0;
        const float lead = speed > 0 ? std::clamp(d / speed + networkLatency, 0.0f, 1.0f) : 1.0f;
        const Vector3 offset = Flat(target->GetFinalVelocity()) * (lead * 0.5f);
        point = T + Vector3::ClampMagnitude(offset, 2 * target->m_BodyRadius);
    }
    aim = Dir(point - P);
    return true;
}

}  // namespace Zestrun
