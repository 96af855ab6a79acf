/*
 * Turns a unit's entry into a pickup into a call on that unit. The three handlers share one
 * filter, which needs both the unit layer and a unit component on the collider's own object, and
 * the trap zone's entry handler uses it too. InitCrystal gives a crystal its id and size before
 * play and may schedule its removal, which goes through the room by that id.
 */
#include "arena/weapons/Pickups.h"

#include "arena/room/LobbyManager.h"
#include "arena/unit/DummyUnit.h"
#include "engine/core/object/GameObject.h"
#include "engine/math/LayerMask.h"
#include "engine/physics/Collider.h"

BD_REGISTER_TYPE(Zestrun::Crystal)
BD_REGISTER_TYPE(Zestrun::HealthPack)
BD_REGISTER_TYPE(Zestrun::WeaponChest)

namespace Zestrun {

void Crystal::Reflect(engine::TypeBuilder<Crystal>& type) {
    // InitCrystal schedules CrystalExtraDecay by this same string, so a rename must change both
    // places.
    type.Base<engine::Component>()
        .Field("EntityId", &Crystal::EntityId)
        .Method("CrystalExtraDecay", &Crystal::CrystalExtraDecay);
}
void HealthPack::Reflect(engine::TypeBuilder<HealthPack>& type) {
    type.Base<engine::Component>().Field("EntityId", &HealthPack::EntityId);
}
void WeaponChest::Reflect(engine::TypeBuilder<WeaponChest>& type) {
    type.Base<engine::Component>().Field("EntityId", &WeaponChest::EntityId);
}

DummyUnit* UnitOnUnitLayer(engine::Collider& other) {
    if (other.gameObject()->layer() != engine::LayerMask::NameToLayer("IOUnit")) return nullptr;
    return other.gameObject()->GetComponent<DummyUnit>();
}

void Crystal::InitCrystal(uint32_t entityId, uint32_t typeIndex) {
    EntityId = entityId;
    float scale = 1;
    if (typeIndex == 1) scale = 1.5f;
    if (typeIndex == 2) {
        scale = 2;
        Invoke("CrystalExtraDecay", kBigCrystalSeconds);
    }
    // The scale is set, not multiplied, so a repeated call does not add up; a typeIndex other than
    // 1 or 2 gives 1.
    transform()->SetLocalScale(engine::Vector3(1, 1, 1) * scale);
}

void Crystal::CrystalExtraDecay() {
    if (LobbyManager* room = LobbyManager::I()) room->DestroyCrystal(EntityId);
}

void Crystal::OnZoneEntered(engine::Collider& other) {
    DummyUnit* unit = UnitOnUnitLayer(other);
    if (!unit) return;
    // The pickup is already disabled when the unit's method runs.
    SetEnabled(false);
    unit->PickCrystal(this);
}

void HealthPack::OnZoneEntered(engine::Collider& other) {
    DummyUnit* unit = UnitOnUnitLayer(other);
    if (!unit) return;
    SetEnabled(false);
    unit->PickHealthPack(this);
}

void WeaponChest::OnZoneEntered(engine::Collider& other) {
    DummyUnit* unit = UnitOnUnitLayer(other);
    if (!unit) return;
    SetEnabled(false);
    unit->PickWeaponChest(this);
}

}  // namespace Zestrun
