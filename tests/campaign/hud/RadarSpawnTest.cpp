// The spawner hands each spawned enemy's and chest's radar client the
// driver's radar root, and an enemy's the icon template of its definition
// (none keeps the unit's own); the content's enemies out of view then show
// their icons on that root.

#include <gtest/gtest.h>

#include "campaign/driver/BattleLogicController.h"
#include "campaign/hud/UIUnitRadarClient.h"
#include "combat/unit/Unit.h"
#include "engine/content/Resources.h"
#include "engine/core/object/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "tests/campaign/spawn/SpawnFixture.h"

namespace spawn_test {
namespace {

// Runs the spawner in its arena with a driver that exists just to offer a radar root, so no battle
// logic takes part.
class RadarSpawn : public SpawnFixture {
protected:
    // The spawn arena with a held battle driver whose radar root is a new
    // UI rectangle; returns the root.
    engine::RectTransform* ArenaWithRadarRoot() {
        LoadScene("SpawnArena");
        engine::GameObject* driverObject = engine::GameObject::Create("BattleLogicController");
        // The object is inactive while the driver is added and disabled, so the driver is never
        // both active and enabled.
        driverObject->SetActive(false);
        auto* driver = driverObject->AddComponent<BattleLogicController>();
        driver->SetEnabled(false);  // held: only its radar root is read
        driverObject->SetActive(true);
        auto* root = dynamic_cast<engine::RectTransform*>(
            engine::GameObject::Create<engine::RectTransform>("UnitRadarRoot")->transform());
        driver->m_UnitRadarRoot = root;
        return root;
    }
};

TEST_F(RadarSpawn, SpawnedEnemiesAndChestsGetTheRadarRootAndTheirDefinitionsIcon) {
    engine::RectTransform* root = ArenaWithRadarRoot();

    // This icon stands for the one a unit brings along. It is told apart from the definition's
    // icon by pointer, so it needs no picture.
    engine::GameObject* own = engine::GameObject::Create<engine::RectTransform>("OwnIcon");
    own->SetActive(false);
    auto* ownIcon = own->AddComponent<UIUnitRadarIcon>();
    Unit* enemy = engine::Resources::Load<Unit>("Combat/Units/WaveEnemy");
    ASSERT_NE(enemy, nullptr);
    auto* enemyRadar = enemy->gameObject()->GetComponent<UIUnitRadarClient>();
    ASSERT_NE(enemyRadar, nullptr) << "the content's enemy template carries a radar client";
    // Set on the loaded template before anything is spawned, so that enemies made from it start
    // with this icon.
    enemyRadar->m_RadarObjectTemplate = ownIcon;
    EnemySpawner* spawner = Root();
    ASSERT_NE(spawner, nullptr);
    ASSERT_TRUE(spawner->chestTemplate);
    // The client is added to the chest template by the test, and its host panel is left unset: the
    // spawner has to fill it in.
    spawner->chestTemplate->AddComponent<UIUnitRadarClient>()->m_RadarObjectTemplate = ownIcon;

    NPCInfo* grunt = Npc("Grunt");
    NPCInfo* shooter = Npc("Shooter");
    ASSERT_TRUE(grunt && shooter);
    ASSERT_TRUE(grunt->radarObjectPrefab) << "the content's definitions name their icon";
    // With no icon in its definition the shooter must keep ownIcon, while the grunt's is replaced
    // by the definition's.
    shooter->radarObjectPrefab = nullptr;
    EnemySpawnEvent chest;
    chest.spawnChest = true;
    engine::Ref<ChestSpawned> chestRecord;
    // The chest is caught through the spawner's event; chestRecord is captured by reference and
    // has to outlive the steps below.
    spawner->chestSpawnEvent.Add([&chestRecord](ChestSpawned* c) { chestRecord = c; });
    spawner->spawnProgramme =
        Programme("Spawner", {Event(0, grunt, 1), Event(0, shooter, 1), chest, Event(100, nullptr, 0)});
    Steps(4);

    struct Case {
        const char* name;
        engine::GameObject* spawned;
        UIUnitRadarIcon* icon;
    };
    // Exactly one of each must be alive, or the [0] accesses in the table would read past the end
    // or pick an arbitrary unit.
    ASSERT_EQ(LivingOf("Grunt").size(), 1u);
    ASSERT_EQ(LivingOf("Shooter").size(), 1u);
    ASSERT_TRUE(chestRecord);
    const Case cases[] = {
        {"an enemy with an icon in its definition", LivingOf("Grunt")[0]->gameObject(), grunt->radarObjectPrefab.Get()},
        {"an enemy whose definition has none", LivingOf("Shooter")[0]->gameObject(), ownIcon},
        {"a chest", chestRecord->gameObject(), ownIcon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* radar = c.spawned->GetComponent<UIUnitRadarClient>();
        ASSERT_NE(radar, nullptr);
        // The root is the same for the three, so a spawned object that was passed over shows up
        // here even if its icon is right.
        EXPECT_EQ(radar->m_HostPanel.Get(), root);
        // Compares the template pointer, not a shown copy: this test checks what is handed over,
        // the next one what appears.
        EXPECT_EQ(radar->m_RadarObjectTemplate.Get(), c.icon);
    }
}

TEST_F(RadarSpawn, ContentEnemiesOutOfViewShowTheirDefinitionsIconOnTheRadarRoot) {
    engine::RectTransform* root = ArenaWithRadarRoot();
    // A camera looking straight down far east of the arena: every enemy lies
    // off its left edge.
    engine::GameObject* eye = engine::GameObject::Create("Camera");
    eye->SetTag(engine::Camera::kMainCameraTag);
    // Turning 90 degrees about x points the view down and keeps world x as the screen's right. The
    // arena, at far smaller x than 1000, therefore lies to the left, which gives FACE_LEFT below.
    eye->transform()->SetPosition({1000, 50, 0});
    eye->transform()->SetRotation(engine::Quaternion::Euler(90, 0, 0));
    eye->AddComponent<engine::Camera>();

    NPCInfo* grunt = Npc("Grunt");
    ASSERT_TRUE(grunt && grunt->radarObjectPrefab);
    EnemySpawner* spawner = Root();
    ASSERT_NE(spawner, nullptr);
    spawner->spawnProgramme = Programme("Spawner", {Event(0, grunt, 2), Event(100, nullptr, 0)});
    // The count is shared by the clients, so it has to start at 0 for the 2 below to belong to
    // these two grunts.
    EXPECT_EQ(UIUnitRadarClient::ShownIconCount(), 0);
    Steps(3);

    ASSERT_EQ(LivingOf("Grunt").size(), 2u);
    EXPECT_EQ(UIUnitRadarClient::ShownIconCount(), 2);
    for (UnitSpawned* u : LivingOf("Grunt")) {
        auto* radar = u->gameObject()->GetComponent<UIUnitRadarClient>();
        ASSERT_NE(radar, nullptr);
        // The copy must exist before its parent and direction are read.
        ASSERT_TRUE(radar->m_RadarObjectInst);
        // The icon hangs under the driver's root, not under the enemy, so it is laid out in the UI
        // while the enemy stays in the world.
        EXPECT_EQ(radar->m_RadarObjectInst->transform()->parent(), root);
        EXPECT_EQ(radar->m_RadarObjectInst->m_OldDir, UIUnitRadarIcon::RADAR_DIRECTION::FACE_LEFT);
    }
}

}  // namespace
}  // namespace spawn_test
