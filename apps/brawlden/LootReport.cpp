/*
 * Prints a line for each opened chest with its drop and for each floor prize claimed. LootReport
 * hooks the root spawner, joins the holders of each chest it spawns, and notes where a chest stood
 * when it was opened. These notices only set a flag; the search for new prizes waits for the late
 * frame, because the prize is dropped after the notice. Each prize found gets a FloorPrizeWatch,
 * which prints the claim and also marks the prize as already seen.
 */
#include "LootReport.h"

#include <cstdio>

#include "BattleReport.h"
#include "campaign/battle/Chest.h"
#include "campaign/battle/IPrizeClaimer.h"
#include "campaign/battle/ItemOnFloor.h"
#include "campaign/spawn/ChestSpawned.h"
#include "campaign/spawn/EnemySpawner.h"
#include "combat/stats/UnitAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/content/Instantiate.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/scene/SceneManager.h"
#include "profile/defs/CharInfo.h"

BD_REGISTER_TYPE(LootReport)
BD_REGISTER_TYPE(FloorPrizeWatch)

void LootReport::Reflect(engine::TypeBuilder<LootReport>& type) {
    type.Base<engine::Component>().Implements<IAttackedReferer>();
}

void FloorPrizeWatch::Reflect(engine::TypeBuilder<FloorPrizeWatch>& type) { type.Base<engine::Component>(); }

void LootReport::Line(const std::string& text) {
    if (*BattleReport::quiet) return;
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

std::string LootReport::TemplateName(const engine::GameObject* go) {
    std::string name = go->GetName();
    const std::string suffix = engine::kCopySuffix;
    // The length test must come first: the subtraction is unsigned and would wrap around for a
    // name shorter than the suffix.
    if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.erase(name.size() - suffix.size());
    return name;
}

void LootReport::OnStarted() {
    engine::GameObject* root = engine::GameObject::Find("EnemySpawnRoot");
    EnemySpawner* spawner = root ? root->GetComponent<EnemySpawner>() : nullptr;
    m_Spawner = spawner;
    // With no root spawner nothing is hooked, but m_Look starts out true, so prizes already lying
    // in the scene still get their watch.
    if (!spawner) return;
    spawner->chestSpawnEvent.Add({this, &LootReport::OnChestSpawn});
    spawner->chestDieEvent.Add({this, &LootReport::OnChestDie});
    spawner->unitDieEvent.Add({this, &LootReport::OnUnitDie});
}

void LootReport::OnDestroyed() {
    if (EnemySpawner* spawner = m_Spawner.Get()) {
        spawner->chestSpawnEvent.Remove({this, &LootReport::OnChestSpawn});
        spawner->chestDieEvent.Remove({this, &LootReport::OnChestDie});
        spawner->unitDieEvent.Remove({this, &LootReport::OnUnitDie});
    }
}

void LootReport::OnChestSpawn(ChestSpawned* record) {
    // A chest unit (a unit placed as the spawner's chest) has no Chest: its
    // drop comes at its death, which the spawner reports.
    if (auto* chest = record->gameObject()->GetComponent<Chest>()) chest->RefererList().push_back(this);
}

void LootReport::onTargetLost(IAttacked* lostTarget) {
    // The opening tells the holders before it drops its prize.
    if (auto* chest = dynamic_cast<Chest*>(lostTarget); chest && chest->hitted) {
        // The position is copied now because the chest itself may be gone by the time look runs.
        m_Opened.push_back(chest->transform()->position());
        m_Look = true;
    }
}

void LootReport::OnLateFrame() {
    if (m_Look) look();
}

void LootReport::look() {
    // The flag and the positions are taken before the work, so anything noted during the search is
    // kept for the next one.
    m_Look = false;
    std::vector<engine::Vector3> opened;
    opened.swap(m_Opened);
    std::vector<std::string> drops(opened.size(), "none");
    for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        auto* prize = go->GetComponent<ItemOnFloor>();
        // A prize that has a watch was seen in an earlier search and so cannot be the drop of a
        // chest opened since.
        if (!prize || go->GetComponent<FloorPrizeWatch>()) continue;
        go->AddComponent<FloorPrizeWatch>();
        const engine::Vector3 at = go->transform()->position();
        // The limit applies to the squared distance, so the prize must lie within 0.001 units of
        // the chest. It goes to the first chest there that has no drop yet; two chests on one spot
        // with two prizes get one each.
        for (size_t i = 0; i < opened.size(); ++i)
            if (drops[i] == "none" && (at - opened[i]).sqrMagnitude() < 1e-6f) {
                drops[i] = TemplateName(go);
                break;
            }
    }
    for (const std::string& drop : drops) Line("chest: opened, drop " + drop);
}

void FloorPrizeWatch::OnZoneEntered(engine::Collider& other) {
    // The prize hears the notice first: the first entry that finds it
    // claimed is its claimer's.
    const auto* prize = gameObject()->GetComponent<ItemOnFloor>();
    if (m_Reported || !prize || !prize->Claimed()) return;
    m_Reported = true;
    // The name stays "?" when the claimer is not a Unit; a unit without a character definition
    // goes by its object's name.
    std::string who = "?";
    if (auto* unit = dynamic_cast<Unit*>(IPrizeClaimer::behind(&other))) {
        const UnitAttribCPN* stats = unit->stats();
        const CharInfo* info = stats ? stats->getCharInfo() : nullptr;
        who = info ? info->GetName() : unit->gameObject()->GetName();
    }
    LootReport::Line("floor: " + LootReport::TemplateName(gameObject()) + " claimed by " + who);
}
