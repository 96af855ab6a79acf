#pragma once
// What the spawner tests share: a fresh engine with the project's layers, a content
// folder whose scenes are the spawn fixtures and whose resources are the
// game's (the Wave fight's enemy template and NPC definitions), the arena
// scene loaded, and helpers to author programmes, list and kill the units
// the spawners placed, and record every spawner event.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "campaign/spawn/ChestSpawned.h"
#include "campaign/spawn/EnemySpawner.h"
#include "campaign/spawn/EnemySpawnerExtra.h"
#include "campaign/spawn/UnitSpawned.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/app/Application.h"
#include "profile/defs/NPCInfo.h"

namespace spawn_test {

// Every event of one spawner as text, in raising order: "die Grunt",
// "last Boss 1", "wave 2/3", "boss Boss", "chest", "chestDie", "end", ...
struct EventLog {
    std::vector<std::string> lines;
    void Watch(EnemySpawner* s);
    // The lines that start with `prefix`.
    std::vector<std::string> With(const std::string& prefix) const;
};

class SpawnFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads a fixture scene (tests/campaign/fixtures/spawn/<name>.json) and steps
    // the frame that builds it; the spawners start in the next frame.
    void LoadScene(const std::string& name);
    EnemySpawner* Root() const;
    NPCInfo* Npc(const std::string& name) const;  // "Grunt", "Shooter" (plain), "Boss" (a boss type)
    // A programme on an object of its own, limits 16 and 160 unless changed.
    EnemySpawnProgramme* Programme(const std::string& name, std::vector<EnemySpawnEvent> events,
                                   bool reportToParent = false);
    // An event at `time` of `count` units of `npc` weighing `weight` each.
    EnemySpawnEvent Event(float time, NPCInfo* npc, int count, int weight = 1,
                          EnemyDieEventEnum die = EnemyDieEventEnum::NONE) const;
    // The living spawned units (records whose death is not yet reported), in creation order.
    std::vector<UnitSpawned*> Living() const;
    std::vector<UnitSpawned*> LivingOf(const std::string& npcName) const;
    static void Kill(UnitSpawned* u);
    static void Steps(int frames, double seconds = 0.02);
    // The child spawners directly under a spawner's object.
    static std::vector<EnemySpawnerExtra*> Children(EnemySpawner* s);

    std::unique_ptr<engine::Application> m_App;
    std::unique_ptr<engine::ContentLoader> m_Loader;
    std::string m_Content;  // temporary content folder
};

}  // namespace spawn_test
