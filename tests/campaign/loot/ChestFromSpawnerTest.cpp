// A chest the spawner places for an event with a chest: it carries the
// event's table, is a living target behind its collider, and its opening
// drops the prize and ends the chest, which the spawner then counts dead.
#include <algorithm>

#include "campaign/battle/Chest.h"
#include "campaign/battle/ChestInfo.h"
#include "campaign/battle/ItemOnFloor.h"
#include "combat/data/IAttackedStatic.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "tests/campaign/spawn/SpawnFixture.h"

namespace loot_test {
namespace {

class ChestFromSpawnerTest : public spawn_test::SpawnFixture {};

TEST_F(ChestFromSpawnerTest, ASpawnedChestCarriesTheEventsTableAndOpensIntoItsPrize) {
    LoadScene("SpawnArena");
    engine::GameObject* templates = engine::GameObject::Create("LootTemplates");
    templates->SetActive(false);
    ItemOnFloor* prize = engine::GameObject::Create("Prize", templates->transform())->AddComponent<ItemOnFloor>();
    auto* table = engine::GameObject::Create("Drops", templates->transform())->AddComponent<ChestInfo>();
    ChestInfo::ChestItem entry;
    entry.probability = 1;
    entry.itemOnFloorTemplate = prize;
    table->chestItemList = {entry};

    EnemySpawnEvent ev;
    ev.spawnChest = true;
    ev.spawnChestInfo = table;
    EnemySpawner* root = Root();
    ASSERT_NE(root, nullptr);
    engine::Ref<ChestSpawned> record;
    root->chestSpawnEvent.Add([&record](ChestSpawned* c) { record = c; });
    root->spawnProgramme = Programme("Spawner", {ev, Event(100, nullptr, 0)});
    Steps(3);
    ASSERT_TRUE(record);
    Chest* chest = record->gameObject()->GetComponent<Chest>();
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->chestInfo.Get(), table);
    const auto& living = *IAttackedStatic::livingAttackTargets;
    EXPECT_NE(std::find(living.begin(), living.end(), static_cast<IAttacked*>(chest)), living.end());
    EXPECT_EQ(Chest::getChest(chest->gameObject()->GetComponent<engine::BoxCollider>()), chest);

    const engine::Vector3 at = chest->transform()->position();
    engine::LogCapture log;
    chest->openChest();  // the arena's chest has no opening clip: it goes at once
    Steps(1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "\"ChestBox\""), 1);
    EXPECT_FALSE(record);
    EXPECT_EQ(root->treeChestCount, 0);
    int prizes = 0;
    for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        if (go->IsAlive() && go->GetComponent<ItemOnFloor>()) {
            ++prizes;
            EXPECT_EQ(go->transform()->position(), at);
        }
    EXPECT_EQ(prizes, 1);
}

}  // namespace
}  // namespace loot_test
