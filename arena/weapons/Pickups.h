#pragma once
// Zestrun::Crystal, HealthPack and WeaponChest — the pickups the room
// replica places when the server announces them. When a collider on the
// layer "IOUnit" that carries a unit enters one, the pickup switches its
// own enabled flag off and tells the unit (whose driving control claims
// it); the replica removes the pickup when the server confirms. A crystal
// of type 1 is 1.5 times, of type 2 twice its template's size, and a
// type-2 crystal removes itself through the replica 10 s after it was set.

#include <cstdint>

#include "engine/core/events/IZoneEnteredHandler.h"
#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

class DummyUnit;

// The unit of a collider on the unit layer, or none.
DummyUnit* UnitOnUnitLayer(engine::Collider& other);

class Crystal : public engine::Component, public engine::IZoneEnteredHandler {
    BD_REFLECT_OBJECT(Crystal)
public:
    static constexpr float kBigCrystalSeconds = 10.0f;

    uint32_t EntityId = 0;

    void InitCrystal(uint32_t entityId, uint32_t typeIndex);
    void CrystalExtraDecay();
    void OnZoneEntered(engine::Collider& other) override;
};

class HealthPack : public engine::Component, public engine::IZoneEnteredHandler {
    BD_REFLECT_OBJECT(HealthPack)
public:
    uint32_t EntityId = 0;

    void OnZoneEntered(engine::Collider& other) override;
};

class WeaponChest : public engine::Component, public engine::IZoneEnteredHandler {
    BD_REFLECT_OBJECT(WeaponChest)
public:
    uint32_t EntityId = 0;

    void OnZoneEntered(engine::Collider& other) override;
};

}  // namespace Zestrun
