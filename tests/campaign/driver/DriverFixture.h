#pragma once
// A campaign battle for the driver's tests: a fresh engine with the
// project's layers, a temporary save folder, the content pack's unit
// templates and characters, a profile with a party, and the fixture scenes
// of tests/campaign/fixtures (served before the content pack's scenes):
//   DriverBattle      floor, navmesh, input hub, camera rig, driver with its audio player
//   DriverBattleBare  no camera rig and no audio player; an idle root spawner with music
//   DriverBattleSpawn  DriverBattle with a root spawner (music, a grunt and a boss at once)
//   DriverBattleDefense  a root spawner watching two bases, a grunt now and one at 100 s
//   DriverBattleWorldBoss  DriverBattle with the world boss points text
//   Brawlden_LoadingNextBattle  empty, what the exits load
// The stage type comes from the profile's battle stage, as in the game.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "campaign/driver/BattleLogicController.h"
#include "combat/unit/Unit.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/app/Application.h"
#include "engine/core/scene/ISceneSource.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/StageInfo.h"
#include "profile/records/CharAttrib.h"

namespace campaign_test {

// Serves the fixture scenes, and every other name from the content pack.
class FixtureScenes : public engine::ISceneSource {
public:
    engine::ContentLoader* content = nullptr;  // the fallback
    std::vector<std::string> loaded;           // scene names built, in order
    bool Build(const std::string& sceneName, engine::SceneBuilder& builder, std::string& error) override;
};

class DriverFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the engine (again: a new run) over the same save folder, with
    // a profile loaded from it.
    void Restart();
    // A new run over an emptied save folder (a fresh install).
    void Fresh();
    // A profile on a new object, loaded (or a new game) and emptied of
    // characters and parties.
    Inventory* MakeProfile();

    // An owned character of `info` with the unique id, appended to the profile.
    std::shared_ptr<CharAttrib> Own(CharInfo* info, const std::string& uniqueId, int level = 1);
    // The current party: leader and members by unique id ("" for none).
    void Party(const std::string& leader, const std::string& one = "", const std::string& two = "");
    // A copy of a content character with its own id.
    CharInfo* CharCopy(CharInfo* of, int32_t charInfoId);
    // The definition at its id in the profile's character table (the save
    // names characters by id).
    void PlaceChar(CharInfo* info);
    // A copy whose model cannot be loaded.
    CharInfo* BrokenChar(int32_t charInfoId);
    // A stage definition (kept across scene loads) made the battle stage.
    StageInfo* Stage(StageType type, int32_t stageId = 601);

    // Loads the scene and steps until the driver runs (or a bound is hit).
    BattleLogicController* StartBattle(const std::string& scene = "DriverBattle");
    static void Frames(int n, double dt = 0.02);
    // Steps frames until `seconds` of game time have passed at the current scale.
    static void GameSeconds(float seconds);
    static void Kill(Unit* u);
    static Unit* Member(BattleLogicController* d, size_t i) { return d->m_PlayerTeam.units.at(i); }

    std::filesystem::path m_Data;                     // the save folder
    std::unique_ptr<engine::Application> m_App;       // the engine of the test
    std::unique_ptr<engine::ContentLoader> m_Loader;  // the content pack
    FixtureScenes m_Scenes;                           // the fixture scenes
    Inventory* m_Inv = nullptr;                       // the profile
    CharInfo* m_Striker = nullptr;                    // content characters
    CharInfo* m_Tinker = nullptr;
};

}  // namespace campaign_test
