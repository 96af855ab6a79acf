#pragma once
// LootReport — the loot narrator of a campaign stage's scene: one line for
// each chest opened and each floor prize taken,
//   chest: opened, drop <prize|none>
//   floor: <prize> claimed by <character>
// where <prize> is the prize template's name and <character> the claiming
// unit's character (its object's name without one).
//
// It holds each chest the root spawner places (as one of the chest's target
// holders, so the opening's lost notice reaches it) and looks for new floor
// prizes only in a frame where one can have appeared (a start, a chest
// opening, a death reported by the spawner): each prize found gets a
// FloorPrizeWatch, which hears the prize's own zone notices after the prize
// does. A drop is the new prize standing where the opened chest stood.
// Silent while BattleReport::quiet is set.

#include <string>
#include <vector>

#include "combat/data/IAttacked.h"
#include "engine/core/events/IZoneEnteredHandler.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector3.h"

class ChestSpawned;
class EnemySpawner;
class ItemOnFloor;
class UnitSpawned;

class LootReport : public engine::Component, public IAttackedReferer {
    BD_REFLECT_OBJECT(LootReport)
public:
    void OnStarted() override;
    void OnLateFrame() override;
    void OnDestroyed() override;

    // --- IAttackedReferer ------------------------------------------------------
    engine::GameObject* gameObject() const override { return Component::gameObject(); }
    engine::Transform* transform() const override { return Component::transform(); }
    void replaceTarget(IAttacked*, IAttacked*) override {}
    void onTargetLost(IAttacked* lostTarget) override;

    // Prints a line unless the reports are silenced.
    static void Line(const std::string& text);
    // A copy's name without the copy suffix: the template's name.
    static std::string TemplateName(const engine::GameObject* go);

private:
    void OnChestSpawn(ChestSpawned* chest);
    void OnChestDie(ChestSpawned*) { m_Look = true; }
    void OnUnitDie(UnitSpawned*) { m_Look = true; }
    // Gives every unwatched floor prize of the scene a watch; reports the
    // opened chests' drops.
    void look();

    engine::Ref<EnemySpawner> m_Spawner;        // the root spawner, hooked at start
    std::vector<engine::Vector3> m_Opened;      // where chests opened since the last look
    bool m_Look = true;                         // a prize may have appeared
};

// Reports the claim of the floor prize on its object.
class FloorPrizeWatch : public engine::Component, public engine::IZoneEnteredHandler {
    BD_REFLECT_OBJECT(FloorPrizeWatch)
public:
    void OnZoneEntered(engine::Collider& other) override;

private:
    bool m_Reported = false;
};
