/*
 * Implements how the map pieces react to colliders, and the crossing queries over the map outline.
 * The trap follows the room's frame counter through a routine, and one switch keeps its flag, its
 * collider and its shown objects in agreement. The velocity zone caches a world-space vector at
 * start and hands it to entering units with itself as the key. The two tree queries keep no state:
 * one tightens the caller's limit down to the nearest crossing, the other stops at the first
 * crossing it meets.
 */
#include "arena/weapons/MapObjects.h"

#include "arena/room/LobbyManager.h"
#include "arena/unit/DummyUnit.h"
#include "arena/weapons/BaseBullet.h"
#include "arena/weapons/Pickups.h"
#include "engine/math/LayerMask.h"
#include "engine/render/Renderer.h"

BD_REGISTER_TYPE(Zestrun::TrapTrigger)
BD_REGISTER_TYPE(Zestrun::VelocityModifier)
BD_REGISTER_TYPE(Zestrun::NavMeshBakingRoot)
BD_REGISTER_TYPE(Zestrun::ShootingTarget)
BD_REGISTER_TYPE(Zestrun::SpawnPointGenerater)

namespace Zestrun {

void TrapTrigger::Reflect(engine::TypeBuilder<TrapTrigger>& type) {
    type.Base<engine::Component>()
        .Field("m_ActiveDuration", &TrapTrigger::m_ActiveDuration)
        .Field("m_TrapActiveObject", &TrapTrigger::m_TrapActiveObject);
}
void VelocityModifier::Reflect(engine::TypeBuilder<VelocityModifier>& type) {
    type.Base<engine::Component>().Field("m_ApplyVelocity", &VelocityModifier::m_ApplyVelocity);
}
void ShootingTarget::Reflect(engine::TypeBuilder<ShootingTarget>& type) {
    type.Base<engine::Component>()
        .Field("EntityId", &ShootingTarget::EntityId)
        .Field("HitEvent", &ShootingTarget::HitEvent)
        .Field("DieEvent", &ShootingTarget::DieEvent);
}
void NavMeshBakingRoot::Reflect(engine::TypeBuilder<NavMeshBakingRoot>& type) {
    type.Base<engine::Component>()
        .Field("colliderRoots", &NavMeshBakingRoot::colliderRoots)
        .Field("applyInactive", &NavMeshBakingRoot::applyInactive);
}
void SpawnPointGenerater::Reflect(engine::TypeBuilder<SpawnPointGenerater>& type) {
    type.Base<engine::Component>().Field("MapId", &SpawnPointGenerater::MapId);
}

// --- trap --------------------------------------------------------------------

void TrapTrigger::OnStarted() {
    m_TriggerCollider = gameObject()->GetComponent<engine::Collider>();
    m_TargetFrame = m_ActiveDuration * kFramesPerSecond;
    if (m_ActiveDuration == 0) {
        SwitchTrigger(true);
        return;
    }
    // Starting off disables the collider and hides objects that the scene left active, so that
    // nothing shows before the first switch frame.
    SwitchTrigger(false);
    StartRoutine(TriggerRoutine());
}

void TrapTrigger::SwitchTrigger(bool switchOn) {
    m_On = switchOn;
    if (m_TriggerCollider) m_TriggerCollider->SetEnabled(switchOn);
    for (const engine::Ref<engine::GameObject>& shown : m_TrapActiveObject)
        if (shown) shown->SetActive(switchOn);
}

engine::Routine TrapTrigger::TriggerRoutine() {
    // Widening before the doubling keeps the product from wrapping at 32 bits. With a duration of
    // 2, m_TargetFrame is 100 and the period 200, so the trap switches on at frames 100, 300 and
    // 500 and off at 200, 400 and 600.
    const uint64_t period = 2 * static_cast<uint64_t>(m_TargetFrame);
    while (true) {
        const LobbyManager* room = LobbyManager::I();
        const uint64_t frame = room ? room->FrameIndex() : 0;
        // Without a room the frame counts as 0, which cannot match a nonzero m_TargetFrame, so the
        // trap stays off. The period is tested first because a modulo by zero is undefined.
        if (period > 0 && frame % period == m_TargetFrame) {
            SwitchTrigger(true);
            // The end is an absolute room frame, so a counter that jumps ahead during the on phase
            // ends it at the next check.
            const uint64_t end = frame + m_TargetFrame;
            while (true) {
                co_yield engine::WaitForPhysicsStep{};
                const LobbyManager* now = LobbyManager::I();
                if (!now || now->FrameIndex() >= end) break;
            }
            SwitchTrigger(false);
        }
        co_yield engine::WaitForPhysicsStep{};
    }
}

void TrapTrigger::OnZoneEntered(engine::Collider& other) {
    if (!m_On) return;
    DummyUnit* unit = UnitOnUnitLayer(other);
    if (!unit) return;
    // A unit without m_CharInfo gets no exemption, even in transform mode.
    if (unit->IsInTransformMode() && unit->m_CharInfo && unit->m_CharInfo->m_TransformIgnoreTrap) return;
    unit->TriggerTrap(this);
}

// --- velocity zone -----------------------------------------------------------

void VelocityModifier::Recalculate() { m_WorldVelocity = transform()->TransformVector(m_ApplyVelocity); }

// The zone itself is the key, so leaving withdraws this zone's push alone. The vector is the one
// from the last Recalculate; a zone turned after its start needs another call before later entries
// get the new direction.
void VelocityModifier::OnZoneEntered(engine::Collider& other) {
    if (DummyUnit* unit = other.gameObject()->GetComponent<DummyUnit>()) unit->AddExtraVelocity(this, m_WorldVelocity);
}

void VelocityModifier::OnZoneLeft(engine::Collider& other) {
    if (DummyUnit* unit = other.gameObject()->GetComponent<DummyUnit>()) unit->RemoveExtraVelocity(this);
}

// --- shooting target ------------------------------------------------------------

void ShootingTarget::OnZoneEntered(engine::Collider& other) {
    if (other.gameObject()->layer() != engine::LayerMask::NameToLayer("IOBullet")) return;
    const BaseBullet* bullet = other.gameObject()->GetComponent<BaseBullet>();
    LobbyManager* room = LobbyManager::I();
    if (!bullet || !room) return;
    if (DummyUnit* shooter = room->UnitOf(bullet->m_PlayerIndex)) shooter->HitShootingTarget(this);
}

// --- navigation baking root ----------------------------------------------------

void NavMeshBakingRoot::OnCreated() {
    // The renderers go first: once this object is inactive, a search without applyInactive could
    // miss those beneath it.
    ChildRendererOff();
    gameObject()->SetActive(false);
}

void NavMeshBakingRoot::SetRenderers(bool on) {
    for (const engine::Ref<engine::Transform>& root : colliderRoots)
        if (root)
            for (engine::Renderer* r : root->gameObject()->GetComponentsInChildren<engine::Renderer>(applyInactive))
                r->SetEnabled(on);
}

// --- spawn-point queries -------------------------------------------------------

namespace {
const Line2D* EdgeAt(const std::vector<Line2D>& edges, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < edges.size() ? &edges[static_cast<size_t>(index)] : nullptr;
}
}  // namespace

// The caller must set lineDiv before the call, for example to 1 for the whole segment. The
// comparison is strict, so a crossing exactly at the limit does not count, and of two equal
// crossings the first one found stays.
bool SpawnPointGenerater::IntersectCollider(const std::vector<Line2D>& edges, const Line2DTreeNode* node,
                                            const Line2D& line, float& lineDiv) {
    if (!node) return false;
    float entry = 0;
    if (!node->bound.IntersectLine(line, entry) || entry >= lineDiv) return false;
    bool hit = false;
    for (const int32_t index : node->lineIndex) {
        const Line2D* edge = EdgeAt(edges, index);
        float along = 0, other = 0;
        if (edge && line.Intersect(*edge, along, other) && along < lineDiv) {
            lineDiv = along;
            hit = true;
        }
    }
    const Line2DTreeNode* first = node->left.get();
    const Line2DTreeNode* second = node->right.get();
    if (first && second) {
        float leftEntry = 0, rightEntry = 0;
        // The child whose box the segment enters first is searched first, so that its hit can rule
        // out the other. If it yields a crossing at 0.3, a second box entered at 0.5 is dropped by
        // the entry test without looking at its edges.
        if (first->bound.IntersectLine(line, leftEntry) && second->bound.IntersectLine(line, rightEntry) &&
            leftEntry < lineDiv && rightEntry < lineDiv && rightEntry < leftEntry)
            std::swap(first, second);
    }
    if (IntersectCollider(edges, first, line, lineDiv)) hit = true;
    // The second child is searched even after a hit, because overlapping boxes may hold a nearer
    // crossing there.
    if (IntersectCollider(edges, second, line, lineDiv)) hit = true;
    return hit;
}

bool SpawnPointGenerater::IntersectCollider(const std::vector<Line2D>& edges, const Line2DTreeNode* node,
                                            const Line2D& line) {
    if (!node || !node->bound.IntersectLine(line)) return false;
    for (const int32_t index : node->lineIndex)
        if (const Line2D* edge = EdgeAt(edges, index); edge && line.Intersect(*edge)) return true;
    return IntersectCollider(edges, node->left.get(), line) || IntersectCollider(edges, node->right.get(), line);
}

}  // namespace Zestrun
