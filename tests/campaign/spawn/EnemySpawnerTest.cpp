// The enemy spawner's programme, limits, counting and last-enemy rule, with
// real enemy units from the Wave fight's template on a navmesh floor.
#include <gtest/gtest.h>

#include "engine/core/app/Log.h"
#include "tests/campaign/spawn/SpawnFixture.h"

namespace spawn_test {
namespace {

using Die = EnemyDieEventEnum;

class EnemySpawnerTest : public SpawnFixture {
protected:
    void SetUp() override {
        SpawnFixture::SetUp();
        LoadScene("SpawnArena");
    }
    // Gives the root `programme` and runs its start-up.
    EnemySpawner* Start(EnemySpawnProgramme* programme) {
        EnemySpawner* root = Root();
        EXPECT_NE(root, nullptr);
        root->spawnProgramme = programme;
        log.Watch(root);
        Steps(2);
        EXPECT_TRUE(root->startupFinish);
        return root;
    }
    EventLog log;
};

TEST_F(EnemySpawnerTest, AProgrammeSpawnsItsEventsInTimeAndTheLastDeathWins) {
    engine::LogCapture capture;
    NPCInfo* grunt = Npc("Grunt");
    ASSERT_NE(grunt, nullptr);
    EnemySpawnEvent first = Event(0, grunt, 2, 5);
    first.waveNumber = 1;
    EnemySpawnEvent second = Event(1.0f, grunt, 3, 5);
    second.waveNumber = 2;
    EnemySpawner* root = Start(Programme("Spawner", {first, second}));
    Steps(2);
    EXPECT_EQ(root->livingHeadCount, 2);
    EXPECT_EQ(root->livingEnemyWeight, 10);
    EXPECT_EQ(root->programmeStep, 1);
    Steps(40);
    EXPECT_EQ(root->livingHeadCount, 2) << "the second event is due after 1 s of programme time";
    Steps(15);
    EXPECT_EQ(root->livingHeadCount, 5);
    EXPECT_TRUE(root->isProgrammeEnd());
    EXPECT_EQ(log.With("wave"), (std::vector<std::string>{"wave 1/2", "wave 1/2", "wave 2/2"}));
    EXPECT_EQ(log.With("end"), std::vector<std::string>{"end"});

    std::vector<UnitSpawned*> living = Living();
    ASSERT_EQ(living.size(), 5u);
    for (size_t i = 0; i + 1 < living.size(); ++i) Kill(living[i]);
    EXPECT_TRUE(log.With("last").empty());
    Kill(living.back());
    EXPECT_EQ(log.With("last"), std::vector<std::string>{"last Grunt 1"});
    EXPECT_EQ(log.With("die").size(), 5u);
    EXPECT_EQ(root->livingHeadCount, 0);
    EXPECT_EQ(root->treeHeadCount, 0);
    for (const auto& e : capture.Entries())
        if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.text;
}

}  // namespace
}  // namespace spawn_test
