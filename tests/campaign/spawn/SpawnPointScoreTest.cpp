// The spawn-point score: a ring just outside the view around the controlled
// unit wins, points near it lose heavily, and the heat of recent use decays
// by half every 0.1 s.
#include <gtest/gtest.h>

#include <cmath>

#include "campaign/driver/BattleLogicController.h"
#include "combat/unit/Unit.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/object/Transform.h"
#include "engine/core/random/Random.h"
#include "engine/core/time/Time.h"
#include "tests/campaign/spawn/SpawnFixture.h"

namespace spawn_test {
namespace {

// Positions in box units: x in 14 m, z in 16 m around the centre.
TEST(SpawnPointScore, TheDistanceCostIsFlatOneToTwoBoxUnitsOutAndHighestAtTheCentre) {
    struct Case {
        engine::Vector3 box;  // position in box units
        float cost;
    };
    const Case cases[] = {
        {{1.5f, 0, 0.5f}, 0},          // outside along x, inside along z
        {{0, 0, 0}, 200},              // at the controlled unit: 10² + 10²
        {{2, 0, 2}, 0},                // the outer edge of the free ring
        {{3, 0, 0}, 1},                // one box unit past the ring
        {{-3.5f, 0, 4}, 2.25f + 4},    // both axes past it
        {{0.5f, 0, -0.75f}, 36 + 16},  // inside: 10 - 8|x| and 10 - 8|z|
        {{1, 0, 1}, 8},                // the view's edge: at least 2 each
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box.x << "," << c.box.z);
        EXPECT_NEAR(EnemySpawner::SpawnPointDistanceCost(c.box), c.cost, 1e-4f);
    }
}

TEST(SpawnPointScore, TheScoreMapsWorldPointsThroughTheTurnedBoxAndAddsRandomAndHeat) {
    const engine::Vector3 centre(10, 0, -5);
    const engine::Matrix4x4 inv = EnemySpawner::SpawnBoxFrame(centre, 0).inverse();
    // 1.5 box units out along x, 0.5 along z: no distance cost.
    const engine::Vector3 ring = centre + engine::Vector3(1.5f * 14, 0, 0.5f * 16);
    EXPECT_NEAR(EnemySpawner::SpawnPointScore(inv, ring, 0, 0, 0.25f), 0.25f, 1e-4f);
    EXPECT_NEAR(EnemySpawner::SpawnPointScore(inv, centre, 0, 0, 0), 200, 1e-3f);
    // Heat 1 against a preferred heat of 0 adds 1.5; a preferred heat equal to it adds nothing.
    EXPECT_NEAR(EnemySpawner::SpawnPointScore(inv, ring, 1, 0, 0), 1.5f, 1e-4f);
    EXPECT_NEAR(EnemySpawner::SpawnPointScore(inv, ring, 2, 2, 0), 0, 1e-4f);
    // Turned a quarter about the vertical: the box's x now runs along the world's -z.
    const engine::Matrix4x4 turned = EnemySpawner::SpawnBoxFrame(centre, 90).inverse();
    const engine::Vector3 alongX = centre + engine::Vector3(0, 0, -0.5f * 14);
    EXPECT_NEAR(EnemySpawner::SpawnPointScore(turned, alongX, 0, 0, 0), 6 * 6 + 10 * 10, 1e-3f);
    EXPECT_NEAR(EnemySpawner::SpawnPointScore(inv, alongX, 0, 0, 0), 10 * 10 + 6.5f * 6.5f, 1e-3f);
}

class SpawnPointHeat : public SpawnFixture {};

TEST_F(SpawnPointHeat, HeatHalvesEveryTenthOfASecondAndScoresAsDecayed) {
    auto* point = engine::GameObject::Create("Point")->AddComponent<EnemySpawnPoint>();
    point->SetSpawnHotRate(2);
    Steps(5);  // 0.1 s of game time
    EXPECT_NEAR(point->SpawnHotRate(), 1, 1e-4f);
    EXPECT_NEAR(point->prevSpawnUpdateTime, engine::Time::time(), 1e-6f);
    // With a preferred heat of 0 that adds 1.5 to its score.
    const engine::Matrix4x4 inv = EnemySpawner::SpawnBoxFrame({0, 0, 0}, 0).inverse();
    const engine::Vector3 ring(21, 0, 0);
    EXPECT_NEAR(EnemySpawner::SpawnPointScore(inv, ring, point->SpawnHotRate(), 0, 0), 1.5f, 1e-3f);
    Steps(5);
    EXPECT_NEAR(point->SpawnHotRate(), 0.5f, 1e-4f);
}

TEST_F(SpawnPointHeat, TheRandomSpotLiesInTheMarkersScaledSquare) {
    engine::GameObject* go = engine::GameObject::Create("Point");
    go->transform()->SetPosition({5, 1, 5});
    go->transform()->SetLocalScale({4, 1, 2});
    auto* point = go->AddComponent<EnemySpawnPoint>();
    for (int i = 0; i < 50; ++i) {
        const engine::Vector3 p = point->RandomPos();
        EXPECT_LE(std::fabs(p.x - 5), 2.0f + 1e-4f);
        EXPECT_LE(std::fabs(p.z - 5), 1.0f + 1e-4f);
        EXPECT_NEAR(p.y, 1.05f, 1e-4f);
    }
}

// The spawner picks the lowest score: the point in the ring around the
// camera-turned box, away from the recently used one unless the event
// prefers heat.
TEST_F(SpawnPointHeat, TheSpawnerChoosesTheRingPointAndHeatPushesTheNextEventElsewhere) {
    LoadScene("SpawnArena");
    EnemySpawner* root = Root();
    const EnemySpawner::SpawnPointList& points = root->SpawnPoints();
    ASSERT_EQ(points.size(), 4u);
    // North (0, 30) and South (0, -30) lie 1.875 box units out along z; East
    // and West (±24, 0) 1.71 along x: all in the free ring, so only the
    // random part and the heat decide.
    const engine::Matrix4x4 box = EnemySpawner::SpawnBoxFrame({0, 0, 0}, 0);
    points[2]->SetSpawnHotRate(0.5f);
    points[0]->SetSpawnHotRate(3);
    points[1]->SetSpawnHotRate(3);
    points[3]->SetSpawnHotRate(3);
    EXPECT_EQ(root->chooseSpawnPoint(box, 0), 2);
    EXPECT_NE(root->chooseSpawnPoint(box, 3), 2) << "an event preferring heat 3 takes a hot point";
    // Moving the centre next to a point makes it lose heavily.
    for (int i = 0; i < 4; ++i) points[static_cast<size_t>(i)]->SetSpawnHotRate(0);
    const engine::Vector3 south = points[2]->transform()->position();
    EXPECT_NE(root->chooseSpawnPoint(EnemySpawner::SpawnBoxFrame(south, 0), 0), 2);
}

// Points under a moved, turned and scaled group score by their world
// positions: the choice equals the lowest of the scores taken one by one.
TEST_F(SpawnPointHeat, PointsInATransformedGroupScoreByTheirWorldPositions) {
    engine::GameObject* spawnerObject = engine::GameObject::Create("Spawner");
    engine::GameObject* group = engine::GameObject::Create("Group");
    group->transform()->SetParent(spawnerObject->transform());
    group->transform()->SetLocalPosition({7, 0, -3});
    group->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 35, 0));
    group->transform()->SetLocalScale({1.5f, 1, 0.5f});
    std::vector<EnemySpawnPoint*> points;
    for (int i = 0; i < 12; ++i) {
        engine::GameObject* go = engine::GameObject::Create("P");
        go->transform()->SetParent(i % 3 == 0 ? spawnerObject->transform() : group->transform());
        go->transform()->SetLocalPosition({static_cast<float>(i * 5 - 30), 0, static_cast<float>((i * 7) % 40 - 20)});
        points.push_back(go->AddComponent<EnemySpawnPoint>());
        points.back()->SetSpawnHotRate(static_cast<float>(i % 4) * 0.3f);
    }
    auto* spawner = spawnerObject->AddComponent<EnemySpawner>();
    ASSERT_EQ(spawner->SpawnPoints().size(), points.size());
    for (float yaw : {0.0f, 50.0f, 200.0f}) {
        SCOPED_TRACE(yaw);
        const engine::Vector3 centre(4, 0, 9);
        const engine::Matrix4x4 box = EnemySpawner::SpawnBoxFrame(centre, yaw);
        engine::Random::InitState(11);
        int expected = -1;
        float bestScore = 0;
        const EnemySpawner::SpawnPointList& list = spawner->SpawnPoints();
        for (size_t i = 0; i < list.size(); ++i) {
            EnemySpawnPoint* p = list[i].Get();
            const float score = EnemySpawner::SpawnPointScore(box.inverse(), p->transform()->position(),
                                                              p->SpawnHotRate(), 0.2f, engine::Random::value());
            if (expected < 0 || score < bestScore) {
                expected = static_cast<int>(i);
                bestScore = score;
            }
        }
        engine::Random::InitState(11);
        EXPECT_EQ(spawner->chooseSpawnPoint(box, 0.2f), expected);
    }
}

// The box centres on the driver's controlled unit: the point next to it is
// never chosen, and the units face away from it.
TEST_F(SpawnPointHeat, TheBoxCentresOnTheDriversControlledUnit) {
    LoadScene("SpawnArena");
    engine::GameObject* driverObject = engine::GameObject::Create("BattleLogicController");
    driverObject->SetActive(false);
    auto* driver = driverObject->AddComponent<BattleLogicController>();
    driver->SetEnabled(false);  // held, as before the party exists: only its object is needed
    driverObject->SetActive(true);
    EnemySpawner* root = Root();
    EnemySpawnPoint* north = root->SpawnPoints()[0].Get();
    ASSERT_EQ(north->GetName(), "North");
    Unit* controlled = engine::Instantiate(engine::Resources::Load<Unit>("Combat/Units/WaveEnemy"),
                                           north->transform()->position(), engine::Quaternion::identity);
    ASSERT_NE(controlled, nullptr);
    driver->m_ControlUnit = controlled;
    std::vector<EnemySpawnEvent> events;
    for (int i = 0; i < 12; ++i) events.push_back(Event(0, Npc("Grunt"), 1));
    root->spawnProgramme = Programme("Spawner", events);
    Steps(16);
    EXPECT_EQ(root->battleLogicController.Get(), driver);
    ASSERT_EQ(Living().size(), 12u);
    const engine::Vector3 centre = controlled->transform()->position();
    for (UnitSpawned* u : Living()) {
        const engine::Vector3 at = u->transform()->position();
        EXPECT_GT((at - north->transform()->position()).magnitude(), 10.0f) << "spawned beside the controlled unit";
        const engine::Vector3 away = engine::Vector3(at.x - centre.x, 0, at.z - centre.z).normalized();
        EXPECT_GT(engine::Vector3::Dot(u->transform()->forward(), away), 0.99f);
    }
}

}  // namespace
}  // namespace spawn_test
