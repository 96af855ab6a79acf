// The allied guests: the helper picked before the battle, the friends of a
// friend challenge and the guests a tutorial adds during the fight.
#include "campaign/driver/BattleLogicController.h"
#include "campaign/hud/BattleGuestBillboard.h"
#include "combat/controller/UnitControllerBase.h"
#include "combat/stats/CharAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/ui/UIText.h"
#include "foundation/geometry/Vector3B.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/friends/FriendAttrib.h"
#include "profile/records/CharAttrib.h"

namespace {
// Brings allied guests into the battle: the picked helper, the leaders of the chosen friends, and
// guests added during the fight. Each path loads a record's resources, lists the record in
// m_CharAttribToFree and lets PlaceGuest create the unit, join its kill event and enter it in
// m_GuestUnits. AddGuestUnit also notes the guest's id in m_HelperCharUniqueId, and once one is
// noted CreateGuestUnit adds no helper. BodyRadius sets the distance from the start point and is 0
// for a record without charInfo.
float BodyRadius(const CharAttrib& record) { return record.charInfo ? record.charInfo->bodyRadius : 0.0f; }

// The nearest navigation-mesh point within `radius` (all areas), or the
// position itself when none is found.
engine::Vector3 Snap(const engine::Vector3& pos, float radius) {
    engine::NavMeshHit hit;
    if (engine::NavMesh::FindNearestPoint(pos, radius, engine::kNavAllAreas, hit) && hit.hit) return hit.position;
    return pos;
}
}  // namespace

engine::Routine BattleLogicController::CreateGuestUnit() {
    Inventory* inv = Inventory::mainInstance();
    const StageType type = CurStageType();
    if (!m_HelperCharUniqueId.empty() || type == StageType::CharacterDemonstration ||
        type == StageType::FriendChallenge || !inv)
        co_return;
    engine::Transform* position = nullptr;
    engine::Transform* facing = nullptr;
    StartPoint(position, facing);
    std::shared_ptr<CharAttrib> helper = inv->GetCurHelperAttrib(false);
    // A copy, because the routine pauses inside the loop and the Inventory's list could change
    // meanwhile.
    const std::vector<std::shared_ptr<CharAttrib>> guests = inv->battleGuestCharArray;
    for (const std::shared_ptr<CharAttrib>& g : guests) {
        // Only the entry that is the very same record as the current helper is placed; without a
        // helper nothing matches.
        if (!g || g != helper) continue;
        // Two body radii along the start point's heading: a radius of 0.5 puts the helper 1 unit
        // away.
        const engine::Vector3 at =
            position->position() + Vector3B::EulerYVector(facing->eulerAngles().y) * (BodyRadius(*g) * 2);
        co_yield AddGuestUnit(g, at);
    }
}

// The record is taken by value, so the routine keeps it alive across the loading wait.
engine::Routine BattleLogicController::AddGuestUnit(std::shared_ptr<CharAttrib> invCharAttrib, engine::Vector3 unitPos) {
    if (!invCharAttrib) co_return;
    const float oldY = unitPos.y;
    bool loaded = false;
    co_yield LoadCharRes(invCharAttrib, &loaded);
    if (!loaded) co_return;
    // Noted as soon as loading succeeded, before the exits below, so the loaded resources are
    // still listed when no unit gets created.
    m_CharAttribToFree.push_back(invCharAttrib);
    // Without a template no guest fights, so none of its uses is spent.
    if (!m_GuestUnitTemplate) {
        engine::Log::Error(DescribeForLog() + ": no guest unit template");
        co_return;
    }
    m_HelperCharUniqueId = invCharAttrib->charUniqueId.value_or("");
    const bool running = m_GameState > BattleState::STARTING;
    // Read after the loading wait, since the controlled fighter may have moved meanwhile.
    // `running` relies on the order of the BattleState values.
    if (Unit* cur = m_ControlUnit.Get(); running && cur) unitPos = cur->transform()->position();
    unitPos = Snap(unitPos, BodyRadius(*invCharAttrib) * 2);
    // The height comes from the caller, not from the snapped point: a passed y of 2.0 gives 2.1
    // even if the mesh point lies at 1.7.
    unitPos.y = oldY + 0.1f;
    Unit* unit = PlaceGuest(invCharAttrib, unitPos, engine::Quaternion::identity);
    if (!unit) co_return;
    if (running) {
        // The same unit is passed as old and new: control did not change, but listeners hear that
        // a guest joined. Before the battle runs this is not needed, as SwitchControlPlayer sets
        // the guests' follow target.
        controlUnitChangedEvent.Invoke(m_ControlUnit.Get(), m_ControlUnit.Get());
        if (UnitControllerBase* c = unit->unitControllerComponent.Get()) c->setFollowUnit(m_ControlUnit.Get());
    }
}

// Returns null without a template, so callers must check the result.
Unit* BattleLogicController::PlaceGuest(const std::shared_ptr<CharAttrib>& record, const engine::Vector3& at,
                                        const engine::Quaternion& rotation) {
    if (!m_GuestUnitTemplate) {
        engine::Log::Error(DescribeForLog() + ": no guest unit template");
        return nullptr;
    }
    Unit* unit = engine::Instantiate(m_GuestUnitTemplate.Get(), at, rotation);
    if (auto* stats = unit->gameObject()->GetComponent<CharAttribCPN>()) {
        stats->charAttrib = record;
        stats->SetSupporter(m_TeamSupporter);
    }
    // Guest kills go to the same handler as the player's and add to m_MobKillCount.
    unit->killEvent.Add({this, &BattleLogicController::OnPlayerKill});
    m_HookedUnits.emplace_back(unit);
    m_GuestUnits.emplace_back(unit);
    return unit;
}

void BattleLogicController::ForceAddGuestUnit(std::shared_ptr<CharAttrib> invCharAttrib) {
    Unit* cur = m_ControlUnit.Get();
    // Without a controlled fighter the driver's own position is used.
    StartRoutine(AddGuestUnit(std::move(invCharAttrib), cur ? cur->transform()->position() : transform()->position()));
}

void BattleLogicController::SwitchGuestUnit() {
    // Each guest is flipped on its own, so if one is shown and another hidden, they trade places.
    for (const engine::Ref<Unit>& g : m_GuestUnits)
        if (Unit* u = g.Get()) u->gameObject()->SetActive(!u->gameObject()->activeSelf());
}

engine::Routine BattleLogicController::CreateFriendGuestUnit() {
    Inventory* inv = Inventory::mainInstance();
    if (!inv || CurStageType() != StageType::FriendChallenge) co_return;
    engine::Transform* position = nullptr;
    engine::Transform* facing = nullptr;
    StartPoint(position, facing);
    const std::vector<std::shared_ptr<FriendAttrib>> friends = inv->battleFriendChallengeCharArray;
    for (const std::shared_ptr<FriendAttrib>& f : friends) {
        std::shared_ptr<CharAttrib> leader = f ? f->m_LeaderAttrib() : nullptr;
        if (!leader) continue;
        bool loaded = false;
        co_yield LoadCharRes(leader, &loaded);
        // A leader that fails to load is skipped and the other friends still come.
        if (!loaded) continue;
        m_CharAttribToFree.push_back(leader);
        const float heading = facing->eulerAngles().y;
        const float radius = BodyRadius(*leader) * 2;
        // The doubled body radius serves both as the distance from the start point and as the
        // search range on the mesh; the small lift is added after snapping.
        const engine::Vector3 at = Snap(position->position() + Vector3B::EulerYVector(heading) * radius, radius) +
                                   engine::Vector3(0, 0.05f, 0);
        // Turned to face back towards the start point: a heading of 90 gives 270.
        Unit* guest = PlaceGuest(leader, at, Vector3B::EulerYQuaternion(heading + 180.0f));
        // Null means there is no template, which would stop the remaining friends as well, so the
        // routine ends.
        if (!guest) co_return;
        if (auto* tag = guest->gameObject()->GetComponentInChildren<BattleGuestBillboard>(true)) {
            if (engine::UIText* name = tag->m_UnitName.Get()) name->SetText(f->m_PlayerName);
            // Shown only after the name is set, so the tag does not appear with its old text.
            tag->gameObject()->SetActive(true);
        }
    }
}
