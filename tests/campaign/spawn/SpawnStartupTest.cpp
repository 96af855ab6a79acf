// The root spawner's start-up: where its programme comes from, and the
// content rules that refuse a spawner or programme that could not run.
#include <gtest/gtest.h>

#include "assets/campaign/DynLoadedAnimation.h"
#include "engine/content/ContentError.h"
#include "engine/core/app/Log.h"
#include "engine/core/scene/SceneBuilder.h"
#include "profile/Inventory.h"
#include "profile/defs/StageInfo.h"
#include "tests/campaign/spawn/SpawnFixture.h"

namespace spawn_test {
namespace {

// Runs a root spawner through its first frames and checks what it settled on, then checks which
// spawner and programme content the loader turns away. The running tests load the arena scene,
// prepare the root and only then step, because start-up happens in those frames and works with
// whatever is set by then. Where the stage matters, it travels through a StageInfo hung on the
// main Inventory, whose object is destroyed before the next case makes its own. The content test
// runs no frames: it builds scene text and looks at the error thrown.
class SpawnStartup : public SpawnFixture {};

// The stage names its programme object, found in the stage scene or in the
// wave scene loaded on top; without it the preset programme runs, else the
// spawner idles, with one warning.
TEST_F(SpawnStartup, TheStagesProgrammeObjectReplacesThePresetOrOneWarningKeepsItOrIdles) {
    struct Case {
        const char* what;
        const char* objectName;  // the stage's spawnProgrammeGameObjectName
        const char* waveScene;   // its battleWaveName
        bool preset;             // the root has a programme of its own
        const char* runs;        // "Waves", "Preset" or "" (idle)
        int warnings;
    };
    const Case cases[] = {
        {"the wave scene brings the object", "Waves", "SpawnWaves", true, "Waves", 0},
        {"no object name: the preset runs", "", "SpawnWaves", true, "Preset", 0},
        {"a missing object without wave scene keeps the preset", "Nowhere", "", true, "Preset", 1},
        {"a missing wave scene keeps the preset", "Waves", "NoSuchScene", true, "Preset", 1},
        {"a missing wave scene and no preset: idle", "Waves", "NoSuchScene", false, "", 1},
        {"an object without a programme: idle", "NotAProgramme", "SpawnWaves", false, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadScene("SpawnArena");
        engine::GameObject* profile = engine::GameObject::Create("Profile");
        auto* inv = profile->AddComponent<Inventory>();
        // Nothing links the stage to the spawner directly, so this inventory has to be the
        // registered one; a leftover from the last case would hide the stage set below.
        ASSERT_EQ(Inventory::mainInstance(), inv);
        auto* stage = engine::GameObject::Create("Stage")->AddComponent<StageInfo>();
        stage->stageId = 601;
        stage->spawnProgrammeGameObjectName = c.objectName;
        stage->battleWaveName = c.waveScene;
        inv->battleStageInfo = stage;
        EnemySpawner* root = Root();
        EnemySpawnProgramme* preset = c.preset ? Programme("Preset", {Event(0, Npc("Grunt"), 1)}) : nullptr;
        // Assigned in every row, null included, so that the idle rows start without a programme
        // even if the scene gave the root one.
        root->spawnProgramme = preset;
        EventLog log;
        log.Watch(root);
        engine::LogCapture capture;
        Steps(4);
        EXPECT_TRUE(root->startupFinish);
        const std::string runs = c.runs;
        EXPECT_EQ(root->spawnProgramme ? root->spawnProgramme->GetName() : "", runs);
        // The bare profile logs its own complaints (no build configuration); the
        // spawner's lines name its object, and a scene load failure the scene.
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "EnemySpawnRoot"), c.warnings);
        // A missing object or wave scene is something the spawner copes with: it costs the one
        // warning counted above and no error, from the spawner or from the scene load.
        EXPECT_EQ(capture.Count(engine::LogLevel::Error, "EnemySpawnRoot"), 0);
        EXPECT_EQ(capture.Count(engine::LogLevel::Error, "Scene '"), 0);
        EXPECT_EQ(capture.Count(engine::LogLevel::Error, "dynload"), 0);
        if (c.warnings)
            EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "stage 601"), 1) << "the warning names the stage";
        if (runs == "Waves") {
            // The programme is seen to run and not just to be assigned: its first wave line is 1
            // of 4, and two units live after the four frames.
            EXPECT_EQ(log.With("wave").front(), "wave 1/4");
            EXPECT_EQ(root->livingHeadCount, 2);
        } else if (runs.empty()) {
            EXPECT_TRUE(log.With("wave").empty()) << "an idle spawner raises nothing";
            // Twenty more frames tell an idle spawner from one that is merely late.
            Steps(20);
            EXPECT_TRUE(Living().empty());
        }
        engine::Object::Destroy(profile);
        Steps(1);
    }
}

// Start-up loads every definition its programme names before the first
// event: a finished load takes one more reference, a failed one is logged
// and its units still come, from the spawner's unit template.
TEST_F(SpawnStartup, DefinitionsLoadBeforeTheFirstEventAndAFailedOneIsLoggedButStillSpawns) {
    LoadScene("SpawnArena");
    // Builds a definition with its model reference on the same object. Apart from name and id, the
    // two made below differ only in the model path, which decides whether the load can succeed.
    auto definition = [](const std::string& name, int id, const std::string& modelPath) {
        engine::GameObject* go = engine::GameObject::Create(name);
        auto* info = go->AddComponent<NPCInfo>();
        info->charInfoId = id;
        info->initUnitAttrib.hpMax = 50;
        auto* model = go->AddComponent<DynLoadedAnimation>();
        model->assetPath = modelPath;
        info->modelPrefabRef = model;
        return info;
    };
    NPCInfo* good = definition("Loaded", 9001, "Assets/Resources/Combat/Models/Grunt.prefab");
    NPCInfo* broken = definition("Broken", 9002, "Assets/Resources/Combat/Models/Missing.prefab");
    // One event carries both definitions, one unit each, and a second event names the good one
    // again, which makes 2 units of Loaded and 1 of Broken in the end.
    EnemySpawnEvent both = Event(0, good, 1);
    both.spawnNPCInfo2 = broken;
    both.headCount2 = 1;
    EnemySpawner* root = Root();
    root->spawnProgramme = Programme("Spawner", {both, Event(0, good, 1)});
    engine::LogCapture capture;
    Steps(6);
    EXPECT_TRUE(good->isLoadResSuccess());
    // Two events name this definition, yet the count is 1 for the load plus 1 more; a reference
    // taken for each event would give 3.
    EXPECT_EQ(good->modelPrefabRef->getLoadVars()->loadRefCount, 2) << "loaded once, then one more reference";
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "dynload npcInfo 9002 but failed"), 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "dynload npcInfo 9001"), 0);
    EXPECT_EQ(LivingOf("Broken").size(), 1u);
    EXPECT_EQ(LivingOf("Loaded").size(), 2u);
}

// No chest comes in a character demonstration or a friend challenge.
TEST_F(SpawnStartup, ChestsStayOutOfDemonstrationsAndFriendChallenges) {
    struct Case {
        StageType type;
        size_t chests;
    };
    for (const Case& c : {Case{StageType::Normal, 1}, Case{StageType::CharacterDemonstration, 0},
                          Case{StageType::FriendChallenge, 0}, Case{StageType::DefenseChallenge, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        LoadScene("SpawnArena");
        engine::GameObject* profile = engine::GameObject::Create("Profile");
        auto* inv = profile->AddComponent<Inventory>();
        auto* stage = engine::GameObject::Create("Stage")->AddComponent<StageInfo>();
        stage->stageType = c.type;
        inv->battleStageInfo = stage;
        EnemySpawnEvent ev = Event(0, Npc("Grunt"), 1);
        ev.spawnChest = true;
        EnemySpawner* root = Root();
        root->spawnProgramme = Programme("Spawner", {ev});
        EventLog log;
        log.Watch(root);
        Steps(3);
        EXPECT_EQ(log.With("chest").size(), c.chests);
        EXPECT_EQ(root->treeChestCount, static_cast<int>(c.chests));
        // The unit comes in every stage type of the table, since only the chest is held back. The
        // chest is no part of the living head count, which is 1 with or without it.
        EXPECT_EQ(root->livingHeadCount, 1);
        engine::Object::Destroy(profile);
        Steps(1);
    }
}

// Content the spawner could not run is refused at load, at the value's place.
TEST_F(SpawnStartup, ContentRefusesASpawnerWithoutUnitsAndProgrammesThatCouldNotRun) {
    const std::string grunt = R"({"resource": "Combat/NPCs", "ref": "Grunt", "component": "NPCInfo"})";
    // Wraps the fields in a scene of one object with one component, which is why every programme
    // pointer below begins with /objects/0/components/0/fields.
    auto programme = [](const std::string& fields) {
        return R"({"objects": [{"name": "P", "components": [{"type": "EnemySpawnProgramme", "fields": )" + fields +
               "}]}]}";
    };
    struct Case {
        std::string text;
        const char* pointer;   // "" when the content is sound
        const char* fragment;
    };
    // In the second row the root has no unit template of its own and builds because the child it
    // refers to has one. With no limits given, 10 + 7 = 17 heads are refused while 10 + 6 = 16
    // build, even at weight 10 each, 160 in all. An event's own limit wins over the programme's: 6
    // heads against mostHeadCount 5 fail although initMostHeadCount is 40. Weight counts per unit,
    // so 2 heads of weight 3 make 6 against a limit of 5.
    const Case cases[] = {
        {R"({"objects": [{"name": "Root", "components": [{"type": "EnemySpawner", "fields": {"isSceneSpawner": true}}]}]})",
         "/objects/0/components/0/fields", "unit template"},
        {R"({"objects": [{"name": "Root", "components": [{"type": "EnemySpawner", "fields": {"spawnerExtraTemplate": {"ref": "Child", "component": "EnemySpawnerExtra"}}}]},
                         {"name": "Child", "active": false, "components": [{"type": "EnemySpawnerExtra", "fields": {"npcUnitTemplate": {"resource": "Combat/Units/WaveEnemy", "component": "Unit"}}}]}]})",
         "", ""},
        {R"({"objects": [{"name": "Child", "components": [{"type": "EnemySpawnerExtra"}]}]})",
         "/objects/0/components/0/fields", "unit template"},
        {programme(R"({"initMostHeadCount": -1})"), "/objects/0/components/0/fields/initMostHeadCount", "negative"},
        {programme(R"({"initMostEnemyWeight": -5})"), "/objects/0/components/0/fields/initMostEnemyWeight", "negative"},
        {programme(R"({"spawnEvents": [{}, {"headCount2": -2}]})"),
         "/objects/0/components/0/fields/spawnEvents/1/headCount2", "negative"},
        {programme(R"({"spawnEvents": [{"eventSpawnTime": -0.5}]})"),
         "/objects/0/components/0/fields/spawnEvents/0/eventSpawnTime", "negative"},
        {programme(R"({"spawnEvents": [{"headCount": 1, "assignEnemyWeight": -3}]})"),
         "/objects/0/components/0/fields/spawnEvents/0/assignEnemyWeight", "negative"},
        {programme(R"({"spawnEvents": [{"mostHeadCount": -1}]})"),
         "/objects/0/components/0/fields/spawnEvents/0/mostHeadCount", "negative"},
        {programme(R"({"spawnEvents": [{"headCount": 10, "headCount2": 7, "spawnNPCInfo": )" + grunt + "}]}"),
         "/objects/0/components/0/fields/spawnEvents/0/headCount", "would never run"},
        {programme(R"({"initMostHeadCount": 40, "spawnEvents": [{"mostHeadCount": 5, "headCount": 6}]})"),
         "/objects/0/components/0/fields/spawnEvents/0/headCount", "would never run"},
        {programme(R"({"spawnEvents": [{"mostEnemyWeight": 5, "headCount": 2, "assignEnemyWeight": 3}]})"),
         "/objects/0/components/0/fields/spawnEvents/0/assignEnemyWeight", "would never run"},
        {programme(R"({"spawnEvents": [{"headCount": 10, "headCount2": 6, "assignEnemyWeight": 10, "assignEnemyWeight2": 10}]})"),
         "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::SceneBuilder b;
        try {
            engine::ContentLoader::BuildText(c.text, "spawn.json", b);
            // Reached only when nothing was thrown, so it fails for each row that expects an
            // error.
            EXPECT_STREQ(c.pointer, "") << "built";
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(e.File(), "spawn.json");
            EXPECT_EQ(e.Pointer(), c.pointer);
            EXPECT_NE(e.Message().find(c.fragment), std::string::npos) << e.Message();
            // Needed for the sound rows: an empty fragment is found in any message and an empty
            // pointer could match too, so without this line an error thrown there could pass.
            EXPECT_STRNE(c.pointer, "") << e.what();
        }
    }
}

}  // namespace
}  // namespace spawn_test
