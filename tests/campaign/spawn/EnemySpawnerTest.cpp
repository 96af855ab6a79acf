// The enemy spawner's programme, limits, counting and last-enemy rule, with
// real enemy units from the Wave fight's template on a navmesh floor.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/app/Log.h"
#include "engine/core/app/StepProfile.h"
#include "engine/core/object/Transform.h"
#include "tests/campaign/spawn/SpawnFixture.h"

namespace spawn_test {
namespace {

using Die = EnemyDieEventEnum;

// Each test builds a programme of spawn events, starts the root spawner with it and advances the
// scene in fixed steps, about fifty to a second by the times checked here. Results are read from
// two sides: the spawner's counters, and the log of the events it raised, kept as short texts such
// as "wave 1/2" or "last Grunt 1". Deaths are brought about with Kill, so a test decides exactly
// when each one happens.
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
        // The log starts watching before the first step, so the wave that start-up announces is
        // recorded too.
        log.Watch(root);
        Steps(2);
        EXPECT_TRUE(root->startupFinish);
        return root;
    }
    EventLog log;
};

TEST_F(EnemySpawnerTest, AProgrammeSpawnsItsEventsInTimeAndTheLastDeathWins) {
    // Capturing begins before the programme is started, so the loop at the end also catches errors
    // logged during start-up.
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
    // Two units of weight 5 each make 10.
    EXPECT_EQ(root->livingEnemyWeight, 10);
    // The step is the index of the next event to run: the first is done and the second is waiting.
    EXPECT_EQ(root->programmeStep, 1);
    // With the four steps before them these make 44, or about 0.88 s, just short of the second
    // event. The next 15 bring it to about 1.18 s.
    Steps(40);
    EXPECT_EQ(root->livingHeadCount, 2) << "the second event is due after 1 s of programme time";
    Steps(15);
    EXPECT_EQ(root->livingHeadCount, 5);
    EXPECT_TRUE(root->isProgrammeEnd());
    // Start-up announces wave 1 of 2, the first event announces it again as it runs, and the
    // second event follows with its own.
    EXPECT_EQ(log.With("wave"), (std::vector<std::string>{"wave 1/2", "wave 1/2", "wave 2/2"}));
    // The programme ends once its last event has run, although all five units are still alive.
    EXPECT_EQ(log.With("end"), std::vector<std::string>{"end"});

    std::vector<UnitSpawned*> living = Living();
    ASSERT_EQ(living.size(), 5u);
    for (UnitSpawned* u : living) {
        // Each unit faces away from the box centre (the origin without a driver).
        const engine::Vector3 away = u->transform()->position();
        // The height is dropped so that only the facing on the ground counts. A dot product of
        // 0.99 allows about 8 degrees of error.
        EXPECT_GT(engine::Vector3::Dot(u->transform()->forward(), engine::Vector3(away.x, 0, away.z).normalized()), 0.99f);
    }
    engine::Ref<engine::GameObject> firstKilled = living[0]->gameObject();
    // All but the last unit die here, and with one still alive there is no win yet.
    for (size_t i = 0; i + 1 < living.size(); ++i) Kill(living[i]);
    EXPECT_TRUE(log.With("last").empty());
    Kill(living.back());
    // The closing 1 is seen in these tests when the programme is over and nothing is left alive. A
    // win by a unit's special meaning before that point logs 0.
    EXPECT_EQ(log.With("last"), std::vector<std::string>{"last Grunt 1"});
    EXPECT_EQ(log.With("die").size(), 5u);
    // The counters fall at the death itself, while the dead unit's object stays in the scene until
    // its death has played.
    EXPECT_EQ(root->livingHeadCount, 0);
    EXPECT_EQ(root->treeHeadCount, 0);
    Steps(45);
    EXPECT_TRUE(firstKilled) << "the death plays for a second";
    Steps(10);
    EXPECT_FALSE(firstKilled);
    for (const auto& e : capture.Entries())
        if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.text;
}

// The limits of an event: 0 takes the programme's 16 and 160; an event
// that would pass either limit waits, its timer frozen, until deaths make room.
TEST_F(EnemySpawnerTest, ADueEventOverTheLimitsWaitsWithItsTimerFrozenUntilDeathsMakeRoom) {
    struct Case {
        const char* what;
        int firstHeads, firstWeight;     // living before the second event
        int heads, weight;               // the second event's units and weight each
        int heads2;                      // and of its second kind (weight 1 each)
        int mostHead, mostWeight;        // its limits (0: the programme's)
        int kills;                       // deaths needed before it runs (0: runs at once)
    };
    // The sums show why each case runs or waits. 10 heads and 6 more make 16 and pass, but 7 more
    // make 17 and wait. Two units of 50 and one of 61 weigh 161, one over 160. With both kinds, 10
    // + 10 + 3 is 23 against a limit of 22, and a single death brings it down to 13.
    const Case cases[] = {
        {"default head limit 16 reached exactly", 10, 1, 6, 1, 0, 0, 0, 0},
        {"default head limit 16 passed by one", 10, 1, 7, 1, 0, 0, 0, 1},
        {"default weight limit 160 reached exactly", 1, 100, 1, 60, 0, 0, 0, 0},
        {"default weight limit 160 passed", 2, 50, 1, 61, 0, 0, 0, 1},
        {"the event's own head limit", 3, 1, 2, 1, 0, 4, 0, 1},
        {"the event's own weight limit", 2, 10, 1, 10, 0, 0, 25, 1},
        {"both kinds count in the head limit", 3, 1, 1, 1, 2, 5, 0, 1},
        {"both kinds count in the weight limit", 1, 10, 1, 10, 3, 0, 22, 1},
    };
    NPCInfo* grunt = Npc("Grunt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene and an empty log keep the units, counters and events of one case out of
        // the next.
        LoadScene("SpawnArena");
        log = {};
        EnemySpawnEvent second = Event(0.1f, grunt, c.heads, c.weight);
        // The second kind is named in every case, but with a head count of 0 it places no units.
        second.spawnNPCInfo2 = Npc("Shooter");
        second.headCount2 = c.heads2;
        second.assignEnemyWeight2 = 1;
        second.mostHeadCount = c.mostHead;
        second.mostEnemyWeight = c.mostWeight;
        EnemySpawner* root = Start(Programme("Spawner", {Event(0, grunt, c.firstHeads, c.firstWeight), second}));
        // The second event is due after 0.1 s, about five steps, so by now it has either run or
        // been held back by a limit.
        Steps(10);
        if (c.kills == 0) {
            EXPECT_EQ(root->programmeStep, 2);
            EXPECT_EQ(root->livingHeadCount, c.firstHeads + c.heads + c.heads2);
            continue;
        }
        EXPECT_EQ(root->programmeStep, 1);
        // The timer is compared exactly: while the event is blocked nothing is added to it, so not
        // even a rounding difference can appear.
        const float frozen = root->spawnTimer;
        Steps(5);
        EXPECT_EQ(root->spawnTimer, frozen) << "a blocked event freezes the programme timer";
        EXPECT_EQ(root->programmeStep, 1);
        std::vector<UnitSpawned*> living = Living();
        for (int i = 0; i < c.kills; ++i) Kill(living[static_cast<size_t>(i)]);
        // One step is enough after the deaths, because the frozen timer already stands past the
        // event's time.
        Steps(1);
        EXPECT_EQ(root->programmeStep, 2);
        EXPECT_GT(root->spawnTimer, frozen);
        // In the case of 10 and 7 heads with one death this gives 10 - 1 + 7 = 16, exactly the
        // limit.
        EXPECT_EQ(root->livingHeadCount, c.firstHeads - c.kills + c.heads + c.heads2);
    }
}

TEST_F(EnemySpawnerTest, AnEventWithNothingToPlaceOnlyAdvancesTheProgramme) {
    // The event is left without a unit kind. Its wave number still raises the total to 2, which is
    // why start-up announces "wave 1/2", but wave 2 itself is never announced.
    EnemySpawnEvent nothing;
    nothing.waveNumber = 2;
    EnemySpawner* root = Start(Programme("Spawner", {nothing, Event(0.5f, Npc("Grunt"), 1)}));
    Steps(1);
    EXPECT_EQ(root->programmeStep, 1);
    EXPECT_EQ(root->livingHeadCount, 0);
    EXPECT_EQ(log.With("wave"), std::vector<std::string>{"wave 1/2"}) << "an empty event shows no wave";
    // No point is charged for an event that places nothing, so the later choice of points is not
    // affected by it.
    for (const engine::Ref<EnemySpawnPoint>& p : root->SpawnPoints()) EXPECT_EQ(p->prevSpawnHotRate, 0);
    Steps(30);
    EXPECT_EQ(root->livingHeadCount, 1);
}

// With one point every event uses it; with none every event is spent, the
// wave still shows and the programme still ends.
TEST_F(EnemySpawnerTest, OnePointTakesEveryEventAndNoPointSpendsThemAll) {
    NPCInfo* grunt = Npc("Grunt");
    for (size_t points : {size_t{1}, size_t{0}}) {
        SCOPED_TRACE(points);
        LoadScene("SpawnArena");
        log = {};
        EnemySpawner* root = Root();
        // The collection is cut before Start, since the programme begins to run during the steps
        // taken there.
        root->spawnPointCollection->resize(points);
        EnemySpawnEvent a = Event(0, grunt, 2), b = Event(0, grunt, 1);
        b.waveNumber = 2;
        Start(Programme("Spawner", {a, b}));
        Steps(3);
        EXPECT_TRUE(root->isProgrammeEnd());
        EXPECT_EQ(log.With("end"), std::vector<std::string>{"end"});
        // The first event has no wave number and announces nothing, so "wave 1/2" is start-up's
        // alone and "wave 2/2" comes from the second event, even when it had no point to use.
        EXPECT_EQ(log.With("wave"), (std::vector<std::string>{"wave 1/2", "wave 2/2"}));
        if (points == 0) {
            EXPECT_TRUE(Living().empty());
            EXPECT_EQ(root->livingHeadCount, 0);
            // The last enemy is declared on a death, and without points nobody was born to die.
            EXPECT_TRUE(log.With("last").empty());
            continue;
        }
        EnemySpawnPoint* only = root->SpawnPoints()[0].Get();
        ASSERT_EQ(Living().size(), 3u);
        for (UnitSpawned* u : Living()) {
            // Measured in the point's own space, the area reaches 0.5 to each side whatever the
            // point's position, turn or scale. The small margin is for rounding.
            const engine::Vector3 local = only->transform()->InverseTransformPoint(u->transform()->position());
            EXPECT_LE(std::fabs(local.x), 0.5f + 1e-3f);
            EXPECT_LE(std::fabs(local.z), 0.5f + 1e-3f);
        }
    }
}

// A boss's escorts do not carry the boss's meaning: killing them never
// wins, killing the boss does, and they count in the limits.
TEST_F(EnemySpawnerTest, ABossEscortCarriesNoMeaningAndOnlyTheBossWins) {
    EnemySpawnEvent ev = Event(0, Npc("Boss"), 1, 10, Die::VICTORY);
    ev.spawnNPCInfo2 = Npc("Grunt");
    ev.headCount2 = 3;
    ev.assignEnemyWeight2 = 2;
    // An event 100 s away keeps the programme open, so a win can only come from the boss's own
    // meaning and not from an empty field.
    EnemySpawnEvent later = Event(100, Npc("Grunt"), 1);
    EnemySpawner* root = Start(Programme("Spawner", {ev, later}));
    Steps(1);
    EXPECT_EQ(root->livingHeadCount, 4);
    // The boss weighs 10 and the three escorts 2 each, 16 in all.
    EXPECT_EQ(root->livingEnemyWeight, 16);
    EXPECT_EQ(log.With("boss"), std::vector<std::string>{"boss Boss"});
    for (UnitSpawned* u : LivingOf("Grunt")) {
        EXPECT_EQ(u->DieEventEnum(), Die::NONE);
        Kill(u);
    }
    EXPECT_TRUE(log.With("last").empty());
    std::vector<UnitSpawned*> boss = LivingOf("Boss");
    ASSERT_EQ(boss.size(), 1u);
    Kill(boss[0]);
    EXPECT_EQ(log.With("last"), std::vector<std::string>{"last Boss 0"}) << "the programme has not ended";
}

// Victory group: members (2) and a final member (6). Killing every member
// after the final one was born wins even while others live; before, not.
TEST_F(EnemySpawnerTest, AVictoryGroupWinsOnlyOnceItsFinalMemberHasAppeared) {
    NPCInfo* grunt = Npc("Grunt");
    for (bool finalBorn : {true, false}) {
        SCOPED_TRACE(finalBorn);
        LoadScene("SpawnArena");
        log = {};
        EnemySpawnEvent members = Event(0, grunt, 2, 1, Die::VICTORY_GROUP_MEMBER);
        EnemySpawnEvent others = Event(0, Npc("Shooter"), 2);
        // In the second round the final member is due only after 100 s, so it never appears during
        // the test.
        EnemySpawnEvent last = Event(finalBorn ? 0 : 100, Npc("Boss"), 1, 1, Die::VICTORY_GROUP_MEMBER_FINAL);
        EnemySpawner* root = Start(Programme("Spawner", {members, others, last}));
        Steps(4);
        EXPECT_EQ(root->victoryGroupMemberFinalAppear, finalBorn);
        // The grunts die first, so when the boss was born its death is the one that empties the
        // group. The two shooters belong to no group and are left alive.
        for (UnitSpawned* u : LivingOf("Grunt")) Kill(u);
        for (UnitSpawned* u : LivingOf("Boss")) Kill(u);
        // The group is empty in both rounds, so the count alone does not decide the win; the final
        // member must have appeared as well.
        EXPECT_EQ(root->livingVictoryGroupCount, 0);
        if (finalBorn)
            EXPECT_EQ(log.With("last"), std::vector<std::string>{"last Boss 0"});
        else
            EXPECT_TRUE(log.With("last").empty());
        EXPECT_EQ(LivingOf("Shooter").size(), 2u);
    }
}

// A PROGRAMME_END death ends the programme at once; with nothing else
// alive the same death is the last enemy.
TEST_F(EnemySpawnerTest, AProgrammeEndDeathEndsTheProgrammeAtOnce) {
    NPCInfo* grunt = Npc("Grunt");
    // The second event would bring five grunts after 1 s. The first unit's death comes well before
    // that and cancels it.
    EnemySpawner* root = Start(Programme("Spawner", {Event(0, grunt, 1, 1, Die::PROGRAMME_END), Event(1, grunt, 5)}));
    Steps(1);
    ASSERT_EQ(Living().size(), 1u);
    Kill(Living()[0]);
    EXPECT_TRUE(root->isProgrammeEnd());
    EXPECT_EQ(log.With("last"), std::vector<std::string>{"last Grunt 1"});
    EXPECT_TRUE(log.With("end").empty()) << "a death that ends the programme raises no programme end";
    // Eighty steps are about 1.6 s, well past the time of the event that was dropped.
    Steps(80);
    EXPECT_TRUE(Living().empty()) << "later events never run";
}

TEST_F(EnemySpawnerTest, TheLastEnemyRuleRunsOnlyOnDeaths) {
    NPCInfo* grunt = Npc("Grunt");
    // A child whose units do not count as living here: its programme runs
    // on after the root's has run out with nothing alive.
    EnemySpawnEvent withChild;
    withChild.eventSpawnTime = 0.5f;
    // The child has its own timer, which starts when the root's event runs at 0.5 s, so its unit
    // is born about 1 s after the beginning.
    withChild.extraProgramme = Programme("ChildProgramme", {Event(0.5f, grunt, 1)});
    EnemySpawner* root = Start(Programme("Spawner", {Event(0, grunt, 1), withChild}));
    Steps(1);
    ASSERT_EQ(Living().size(), 1u);
    Kill(Living()[0]);
    EXPECT_TRUE(log.With("last").empty()) << "the programme has not run out";
    // This passes the 0.5 s at which the root hands over to the child, but stops before the
    // child's own event is due.
    Steps(30);
    EXPECT_TRUE(root->isProgrammeEnd());
    EXPECT_EQ(root->livingHeadCount, 0);
    EXPECT_TRUE(log.With("last").empty()) << "running out with nothing alive raises nothing";
    Steps(30);
    ASSERT_EQ(Living().size(), 1u);
    // The living count covers the spawner's own units only, while the tree count adds those of its
    // children, hence 0 here and 1 there.
    EXPECT_EQ(root->livingHeadCount, 0);
    EXPECT_EQ(root->treeHeadCount, 1);
    Kill(Living()[0]);
    // The child's unit was never in the root's living count, yet its death makes the root check
    // the rule and find its programme over and nothing alive.
    EXPECT_EQ(log.With("last"), std::vector<std::string>{"last Grunt 1"}) << "the next death is the last enemy";
}

TEST_F(EnemySpawnerTest, AUnitRemovedWithoutDyingStaysCounted) {
    EnemySpawner* root = Start(Programme("Spawner", {Event(0, Npc("Grunt"), 2, 3)}));
    Steps(1);
    std::vector<UnitSpawned*> living = Living();
    ASSERT_EQ(living.size(), 2u);
    // Destroying the object goes around the death, so the spawner is not told and its counters
    // keep the unit.
    engine::Object::Destroy(living[0]->gameObject());
    Steps(1);
    Kill(living[1]);
    // Of two units with weight 3 each, only the killed one is taken off. The count of 1 that
    // remains prevents the last-enemy event.
    EXPECT_EQ(root->livingHeadCount, 1);
    EXPECT_EQ(root->livingEnemyWeight, 3);
    EXPECT_EQ(root->treeHeadCount, 1);
    EXPECT_TRUE(log.With("last").empty());
    EXPECT_EQ(log.With("die").size(), 1u);
}

TEST_F(EnemySpawnerTest, AVictoryUnitRaisesTheGroupCountAndNeverLowersIt) {
    // The grunt due after 9 s keeps the programme open, so the win below comes from the boss's
    // meaning.
    EnemySpawner* root = Start(Programme("Spawner", {Event(0, Npc("Boss"), 1, 1, Die::VICTORY), Event(9, Npc("Grunt"), 1)}));
    Steps(1);
    EXPECT_EQ(root->livingVictoryGroupCount, 1);
    EXPECT_FALSE(root->victoryGroupMemberFinalAppear);
    Kill(Living()[0]);
    // Unlike the members of a victory group, this unit leaves the count at 1 when it dies. The win
    // does not depend on that count.
    EXPECT_EQ(root->livingVictoryGroupCount, 1);
    EXPECT_EQ(log.With("last"), std::vector<std::string>{"last Boss 0"});
}

TEST_F(EnemySpawnerTest, ALosingUnitRaisesItsEventOnlyWithoutAWin) {
    NPCInfo* grunt = Npc("Grunt");
    // The single event ends the programme as soon as both units are born, so the second death can
    // be the last enemy's.
    EnemySpawner* root = Start(Programme("Spawner", {Event(0, grunt, 2, 1, Die::LOSE)}));
    (void)root;
    Steps(1);
    std::vector<UnitSpawned*> living = Living();
    ASSERT_EQ(living.size(), 2u);
    // One unit still lives, so this death is no win and its losing meaning takes effect.
    Kill(living[0]);
    EXPECT_EQ(log.With("lose"), std::vector<std::string>{"lose Grunt"});
    Kill(living[1]);
    EXPECT_EQ(log.With("lose").size(), 1u) << "the last enemy's death is a win, not a loss";
    EXPECT_EQ(log.With("last"), std::vector<std::string>{"last Grunt 1"});
}

TEST_F(EnemySpawnerTest, StartUpShowsWaveOneOfTheHighestEvenWhenNoEventHasAWave) {
    for (int wave : {0, 3}) {
        SCOPED_TRACE(wave);
        LoadScene("SpawnArena");
        log = {};
        // The event is due after 50 s and does not run here, so the one wave in the log comes from
        // start-up. Without any wave number the total is 0 and the text reads "wave 1/0".
        EnemySpawnEvent ev = Event(50, Npc("Grunt"), 1);
        ev.waveNumber = wave;
        Start(Programme("Spawner", {ev}));
        EXPECT_EQ(log.With("wave"), std::vector<std::string>{"wave 1/" + std::to_string(wave)});
    }
}

// Start-up shows the programme's named map features, then hides the others
// named: a feature in both lists ends hidden.
TEST_F(EnemySpawnerTest, StartUpShowsThenHidesTheNamedMapFeatures) {
    struct Case {
        bool activeBefore;
        std::vector<std::string> show, hide;
        bool activeAfter;
    };
    // In the third case the feature is first shown and then hidden, so it ends inactive. In the
    // last, "Elsewhere" names some other feature and "bases" differs in its first letter, so Bases
    // keeps the state it had.
    const Case cases[] = {
        {false, {"Bases"}, {}, true},
        {true, {}, {"Bases"}, false},
        {false, {"Bases"}, {"Bases"}, false},
        {true, {"Elsewhere"}, {"bases"}, true},  // names match exactly
    };
    for (const Case& c : cases) {
        LoadScene("SpawnArena");
        engine::GameObject* bases = engine::GameObject::Find("/Bases");
        ASSERT_NE(bases, nullptr);
        // The state is set before Start, because start-up is what applies the two lists.
        bases->SetActive(c.activeBefore);
        // The event lies 50 s ahead, so any change to the feature comes from start-up alone.
        EnemySpawnProgramme* p = Programme("Spawner", {Event(50, Npc("Grunt"), 1)});
        p->initActiveMapFeatureNames = c.show;
        p->initInactiveMapFeatureNames = c.hide;
        Start(p);
        EXPECT_EQ(bases->activeSelf(), c.activeAfter);
    }
}

TEST_F(EnemySpawnerTest, ItsFrameWorkCountsInTheCampaignSection) {
    engine::StepProfile::SetEnabled(true);
    // Time measured before this point is dropped, so a positive value must come from the steps
    // below.
    engine::StepProfile::Reset();
    // Both groups of four, at the start and after 0.2 s, fall within the steps that are run here.
    Start(Programme("Spawner", {Event(0, Npc("Grunt"), 4), Event(0.2f, Npc("Grunt"), 4)}));
    Steps(20);
    EXPECT_GT(engine::StepProfile::Seconds(engine::StepProfile::Campaign), 0);
    // Measuring is switched off again because the setting is shared and would carry over into
    // later tests.
    engine::StepProfile::SetEnabled(false);
}

}  // namespace
}  // namespace spawn_test
