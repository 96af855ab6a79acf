// Child spawners: the units that own them, what their deaths pass up the
// tree, and when a child stops and goes away.
#include <gtest/gtest.h>

#include "campaign/battle/Chest.h"
#include "engine/core/app/Log.h"
#include "tests/campaign/spawn/SpawnFixture.h"

namespace spawn_test {
namespace {

using Die = EnemyDieEventEnum;

// Follows units and chests through a tree of spawners and checks counts, events and lifetimes at
// its levels. Start gives the root its programme, subscribes rootLog and steps two frames; an
// event built by Owner makes a spawner start a child with a programme of its own. The tests then
// kill units and read the results straight afterwards. Those that loop over cases reload the scene
// and empty rootLog first, because both carry over from one pass to the next. An event at time 100
// is there to keep a programme from ending during the test.
class SpawnTreeTest : public SpawnFixture {
protected:
    void SetUp() override {
        SpawnFixture::SetUp();
        LoadScene("SpawnArena");
    }
    // Subscribes before the first frame, as events at time 0 already run within the two steps and
    // their lines would otherwise be missed.
    EnemySpawner* Start(EnemySpawnProgramme* programme) {
        EnemySpawner* root = Root();
        root->spawnProgramme = programme;
        rootLog.Watch(root);
        Steps(2);
        return root;
    }
    // An event of one `npc` that also starts `extra` on a child it owns.
    EnemySpawnEvent Owner(float time, NPCInfo* npc, EnemySpawnProgramme* extra, Die die = Die::NONE) const {
        // Without an npc the head count is 0, so the child starts with no owner units and lives by
        // its programme instead of by an owner.
        EnemySpawnEvent ev = Event(time, npc, npc ? 1 : 0, 1, die);
        ev.extraProgramme = extra;
        return ev;
    }
    EventLog rootLog;
};

TEST_F(SpawnTreeTest, ABossOwnsItsMinionSpawnerUntilItDiesAndTheSpawnerGoesWithItsLastMinion) {
    // The closing true makes the programme report its units to the parent, which the root's living
    // count below depends on.
    EnemySpawnProgramme* minions = Programme("Minions", {Event(0.2f, Npc("Grunt"), 1)}, true);
    minions->looping = true;
    EnemySpawner* root = Start(Programme("Spawner", {Owner(0, Npc("Boss"), minions), Event(100, Npc("Shooter"), 1)}));
    ASSERT_EQ(Children(root).size(), 1u);
    // A Ref and not a plain pointer, since it turns false once the child is destroyed and the test
    // asks for exactly that.
    engine::Ref<EnemySpawnerExtra> child = Children(root)[0];
    EXPECT_EQ(child->ownerUnitCount, 1);
    EXPECT_TRUE(child->destroyWhenOwnerZero);
    EXPECT_EQ(child->parentSpawner.Get(), root);
    EXPECT_EQ(child->spawnPointCollection, root->spawnPointCollection) << "a child shares its parent's points";
    Steps(60);
    // Each pass of the looping programme brings 1 minion, so 3 or more prove that it repeats. The
    // exact number is kept for the checks after the boss has died.
    const size_t minionsWhileBossLives = LivingOf("Grunt").size();
    EXPECT_GE(minionsWhileBossLives, 3u);
    EXPECT_EQ(root->livingHeadCount, static_cast<int>(1 + minionsWhileBossLives)) << "the programme reports to the root";

    Kill(LivingOf("Boss")[0]);
    EXPECT_FALSE(child->enabled()) << "the owner is gone: the child stops";
    EXPECT_TRUE(child);
    Steps(60);
    std::vector<UnitSpawned*> left = LivingOf("Grunt");
    EXPECT_EQ(left.size(), minionsWhileBossLives) << "a stopped child spawns nothing more";
    // Leaves the last one standing, so that the removal can be tied to the final death alone.
    for (size_t i = 0; i + 1 < left.size(); ++i) Kill(left[i]);
    EXPECT_TRUE(child);
    Kill(left.back());
    EXPECT_FALSE(child) << "nothing of it lives: the child removes itself";
}

TEST_F(SpawnTreeTest, AChildWithoutOwnersRunsItsWholeProgrammeAndGoesAtItsEndOrAtTheLastDeath) {
    for (bool aliveAtEnd : {false, true}) {
        SCOPED_TRACE(aliveAtEnd);
        LoadScene("SpawnArena");
        rootLog = {};
        std::vector<EnemySpawnEvent> events{Event(0.1f, Npc("Grunt"), 1)};
        // An empty event at 0.5 keeps the programme open after its only unit is dead. Without it
        // the programme ends with the event at 0.1, while the unit still lives.
        if (!aliveAtEnd) events.push_back(Event(0.5f, nullptr, 0));
        EnemySpawnProgramme* extra = Programme("Extra", events);
        EnemySpawner* root = Start(Programme("Spawner", {Owner(0, nullptr, extra), Event(100, Npc("Shooter"), 1)}));
        ASSERT_EQ(Children(root).size(), 1u);
        engine::Ref<EnemySpawnerExtra> child = Children(root)[0];
        EXPECT_EQ(child->ownerUnitCount, 0);
        EXPECT_FALSE(child->destroyWhenOwnerZero);
        if (!aliveAtEnd) {
            Steps(10);
            ASSERT_EQ(LivingOf("Grunt").size(), 1u);
            Kill(LivingOf("Grunt")[0]);
            EXPECT_TRUE(child) << "its programme has not ended yet";
            Steps(30);
            EXPECT_FALSE(child) << "programme end with nothing alive";
        } else {
            Steps(10);
            EXPECT_TRUE(child->isProgrammeEnd());
            // The end of the programme only switches the child off; it stays as long as its unit
            // lives.
            EXPECT_FALSE(child->enabled());
            EXPECT_TRUE(child);
            Kill(LivingOf("Grunt")[0]);
            EXPECT_FALSE(child) << "the death that leaves nothing of it";
        }
    }
}

// What a child's unit death passes up: always the root's die event and tree
// counts; the living counts only when the child's programme reports to it.
TEST_F(SpawnTreeTest, AChildsUnitCountsAsLivingInTheRootOnlyWhenItsProgrammeReports) {
    for (bool report : {false, true}) {
        SCOPED_TRACE(report);
        LoadScene("SpawnArena");
        rootLog = {};
        EnemySpawnProgramme* extra = Programme("Extra", {Event(0, Npc("Grunt"), 2, 4)}, report);
        EnemySpawner* root = Start(Programme("Spawner", {Owner(0, Npc("Shooter"), extra, Die::NONE), Event(100, nullptr, 0)}));
        Steps(3);
        ASSERT_EQ(LivingOf("Grunt").size(), 2u);
        // The Shooter weighs 1 and the two grunts 4 each: 3 heads and 1 + 2 * 4 = 9 for the tree,
        // then 2 heads and 5 after one grunt dies. Without reporting, the root's living counts
        // stay at the Shooter's 1 and 1 throughout.
        EXPECT_EQ(root->treeHeadCount, 3);
        EXPECT_EQ(root->treeEnemyWeight, 9);
        EXPECT_EQ(root->livingHeadCount, report ? 3 : 1);
        EXPECT_EQ(root->livingEnemyWeight, report ? 9 : 1);
        Kill(LivingOf("Grunt")[0]);
        EXPECT_EQ(rootLog.With("die"), std::vector<std::string>{"die Grunt"});
        EXPECT_EQ(root->treeHeadCount, 2);
        EXPECT_EQ(root->treeEnemyWeight, 5);
        EXPECT_EQ(root->livingHeadCount, report ? 2 : 1);
        EXPECT_EQ(root->livingEnemyWeight, report ? 5 : 1);
    }
}

// Root -> boss owning a child -> lieutenant owning a grandchild: a death at
// the bottom runs the death steps at every level with the same meaning.
TEST_F(SpawnTreeTest, AThreeLevelTreePassesEveryDeathUpWithItsMeaning) {
    struct Case {
        const char* what;
        Die die;                  // the grandchild's minion
        const char* last[3];      // what the grandchild, child and root raise as last enemy ("" none)
        bool endsProgrammes;      // every level's programme ends
    };
    const Case cases[] = {
        {"a VICTORY minion wins at every level", Die::VICTORY, {"last Grunt 0", "last Grunt 0", "last Grunt 0"}, false},
        // Only the grandchild has nothing left alive once its programme has ended.
        {"a PROGRAMME_END minion ends every programme", Die::PROGRAMME_END, {"last Grunt 1", "", ""}, true},
        {"a plain minion is only counted", Die::NONE, {"", "", ""}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadScene("SpawnArena");
        rootLog = {};
        // The event at 100 holds each of the three programmes open, so one that has ended was
        // ended by the death.
        EnemySpawnProgramme* bottom = Programme("Bottom", {Event(0, Npc("Grunt"), 1, 1, c.die), Event(100, nullptr, 0)}, true);
        EnemySpawnProgramme* middle = Programme("Middle", {Owner(0, Npc("Shooter"), bottom), Event(100, nullptr, 0)}, true);
        EnemySpawner* root = Start(Programme("Spawner", {Owner(0, Npc("Boss"), middle), Event(100, nullptr, 0)}));
        Steps(4);
        ASSERT_EQ(Children(root).size(), 1u);
        EnemySpawnerExtra* child = Children(root)[0];
        ASSERT_EQ(Children(child).size(), 1u);
        EnemySpawnerExtra* grandchild = Children(child)[0];
        EventLog childLog, grandLog;
        // The lower logs can be attached only now that their spawners exist, so they miss the
        // spawning and see just the death.
        childLog.Watch(child);
        grandLog.Watch(grandchild);
        EXPECT_EQ(root->treeHeadCount, 3);
        EXPECT_EQ(child->treeHeadCount, 2);
        EXPECT_EQ(grandchild->treeHeadCount, 1);
        EXPECT_EQ(grandchild->spawnPointCollection, root->spawnPointCollection);

        ASSERT_EQ(LivingOf("Grunt").size(), 1u);
        Kill(LivingOf("Grunt")[0]);
        const EventLog* logs[3] = {&grandLog, &childLog, &rootLog};
        for (int level = 0; level < 3; ++level) {
            SCOPED_TRACE(level);
            EXPECT_EQ(logs[level]->With("die"), std::vector<std::string>{"die Grunt"});
            const std::string last = c.last[level];
            EXPECT_EQ(logs[level]->With("last"), last.empty() ? std::vector<std::string>{} : std::vector<std::string>{last});
        }
        // The casts give all three one pointer type, without which the braced list would have no
        // element type to deduce.
        for (EnemySpawner* s : {static_cast<EnemySpawner*>(grandchild), static_cast<EnemySpawner*>(child), root})
            EXPECT_EQ(s->isProgrammeEnd(), c.endsProgrammes);
        // The Boss and the Shooter remain. The Shooter belongs to the child and counts as living
        // in the root because the middle programme reports.
        EXPECT_EQ(root->treeHeadCount, 2);
        EXPECT_EQ(root->livingHeadCount, 2);
        // The grandchild's raised events reach the root's subscribers in the
        // order the levels ran: the root's own steps come first.
        EXPECT_EQ(rootLog.lines.back(), *c.last[2] ? c.last[2] : "die Grunt");
    }
}

// A child programme on a spawner without a child template: one error, the
// event's units still come.
TEST_F(SpawnTreeTest, AChildProgrammeWithoutAChildTemplateIsOneErrorAndTheUnitsStillCome) {
    engine::LogCapture capture;
    Root()->spawnerExtraTemplate = nullptr;
    EnemySpawnProgramme* extra = Programme("Extra", {Event(0, Npc("Grunt"), 1)});
    // Two events ask for a child, yet one error is expected: the gap is reported once for the
    // spawner and not once for each event.
    EnemySpawner* root = Start(Programme("Spawner", {Owner(0, Npc("Boss"), extra), Owner(0, Npc("Shooter"), extra)}));
    Steps(2);
    EXPECT_TRUE(Children(root).empty());
    EXPECT_EQ(root->livingHeadCount, 2);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "spawnerExtraTemplate"), 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "EnemySpawnRoot"), 1);
}

TEST_F(SpawnTreeTest, AChestCountsUpTheTreeAndReportsOnceWhetherItDiesOrIsDestroyed) {
    for (bool dies : {true, false}) {
        SCOPED_TRACE(dies);
        LoadScene("SpawnArena");
        rootLog = {};
        EnemySpawnEvent ev;
        ev.spawnChest = true;
        engine::Ref<ChestSpawned> record;
        Root()->chestSpawnEvent.Add([&record](ChestSpawned* c) { record = c; });
        EnemySpawner* root = Start(Programme("Spawner", {ev, Event(100, nullptr, 0)}));
        Steps(1);
        EXPECT_EQ(root->treeChestCount, 1);
        EXPECT_EQ(rootLog.With("chest"), (std::vector<std::string>{"chest"}));
        ASSERT_TRUE(record);
        engine::GameObject* chest = record->gameObject();
        EXPECT_NE(chest->GetComponent<Chest>(), nullptr);
        if (dies) {
            chest->SendMessage("onDie");
            // The second message must change nothing: counted again, it would leave treeChestCount
            // at -1 and a second chestDie line.
            chest->SendMessage("onDie");
        } else {
            // Destroyed without onDie, the chest must still report its end and leave the count.
            engine::Object::Destroy(chest);
        }
        Steps(200);  // past the 3 s removal of a reported chest
        EXPECT_EQ(rootLog.With("chestDie"), std::vector<std::string>{"chestDie"});
        EXPECT_EQ(root->treeChestCount, 0);
        EXPECT_TRUE(rootLog.With("last").empty()) << "chest deaths never trigger the last-enemy rule";
    }
}

}  // namespace
}  // namespace spawn_test
