// The skill-event dispatcher: windows, order, the sequence routine, the
// effect slots, sounds, warnings, summons, player-only events and the
// checks of authored indexes.
#include "UnitFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"
#include "engine/render/ParticleSystem.h"
#include "profile/defs/NPCInfo.h"

namespace unittest {
namespace {

// Runs the skill events of a unit in two ways: directly, by calling executeSkillEvent with a
// chosen time window, and over frames, through a pending action or PlaySkillEventSequence followed
// by Steps. A test builds a skill from authored events, runs it, then reads what it left behind:
// objects at the scene root, effect slots, recorded sounds, controller calls or log lines. Marker
// events make runs countable, because each run leaves one more clone at the root. The tests share
// the player unit that SetUp makes and steps twice before they act on it.
class SkillEventTest : public UnitFixture {
protected:
    void SetUp() override {
        // Side 1 sets the relations used below: side 2 units count as hostile to it and side 0 as
        // friendly. The player flag lets player-only events act on this unit.
        unit = MakeUnit({.name = "Hero", .side = 1, .player = true});
        Steps(2);
    }
    // An event that counts its runs: a FIRE_PARTICLE of a marker template.
    SkillEvent Mark(float time, const std::string& marker) {
        SkillEvent e = Event(time, SkillEventEnum::FIRE_PARTICLE);
        // The clone is named after the template with " (Clone)" added, so a marker prefix is
        // enough to find it. The template itself does not show up in the counts.
        e.paraPrefab = Template(marker)->transform();
        return e;
    }
    // Matches only at the start of the name, so "M" counts all the markers while "MB" counts one
    // kind. Objects below a root are not seen, and a root that is no longer alive is left out.
    static int CountRoots(const std::string& prefix) {
        int n = 0;
        for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (go->GetName().rfind(prefix, 0) == 0 && go->IsAlive()) ++n;
        return n;
    }
    // New clones come after older ones in the root list, so this order stands for the order in
    // which the events ran. Unlike CountRoots, it does not leave out dead objects.
    static std::vector<std::string> RootOrder(const std::string& prefix) {
        std::vector<std::string> names;
        for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (go->GetName().rfind(prefix, 0) == 0) names.push_back(go->GetName());
        return names;
    }
    Unit* unit = nullptr;
};

TEST_F(SkillEventTest, TheWindowIncludesBothEndsAndReturnsTheNextLaterTime) {
    // MB and MC share the time 0.2, which pins down that events of equal time run in the order
    // they were authored.
    SkillInfo* skill = MakeSkill("S", {Mark(0.1f, "MA"), Mark(0.2f, "MB"), Mark(0.2f, "MC"), Mark(0.5f, "MD")});
    // The window from 0 to 0.2 takes in its end, so three markers run. The result 0.5 is the time
    // of the first event beyond the window.
    EXPECT_FLOAT_EQ(unit->executeSkillEvent(skill, 1, 0, 0.2f), 0.5f);
    EXPECT_EQ(RootOrder("M"), (std::vector<std::string>{"MA (Clone)", "MB (Clone)", "MC (Clone)"}));
    // A window that starts exactly on MD's time still runs it. No event is later, so the sentinel
    // comes back instead of a time.
    EXPECT_FLOAT_EQ(unit->executeSkillEvent(skill, 1, 0.5f, 0.6f), Unit::NO_NEXT_EVENT);
    EXPECT_EQ(CountRoots("MD"), 1);
    // Past the last event nothing runs, and the total stays at the four clones already made.
    EXPECT_FLOAT_EQ(unit->executeSkillEvent(skill, 1, 0.7f, 1.0f), Unit::NO_NEXT_EVENT);
    EXPECT_EQ(CountRoots("M"), 4);
}

TEST_F(SkillEventTest, ASkillActionRunsTimeZeroEventsInItsFirstUpdateAndNeverTwice) {
    SkillInfo* skill = MakeSkill("S", {Mark(0, "MA"), Mark(0.1f, "MB")});
    unit->setPendingAction(ActionEnum::MELEE_ATTACK, skill, 0, 0, 1);
    Steps(1);
    EXPECT_EQ(CountRoots("MA"), 1);
    // Twenty steps of 0.02 s carry the action to about 0.4 s, well past MB at 0.1. A window that
    // took in time 0 again would show up as a second MA.
    Steps(20);
    EXPECT_EQ(CountRoots("MA"), 1);
    EXPECT_EQ(CountRoots("MB"), 1);
}

TEST_F(SkillEventTest, ASequenceRunsItsTimeZeroEventsAtTheCallAndAgainInItsFirstStep) {
    SkillInfo* skill = MakeSkill("S", {Mark(0, "MA"), Mark(0.1f, "MB")});
    // With a repeat time of 0 the sequence makes a single pass.
    engine::RoutineHandle h = unit->PlaySkillEventSequence(skill, 1, 0, nullptr);
    EXPECT_TRUE(h);
    // No step has passed yet, so this clone comes from the call itself.
    EXPECT_EQ(CountRoots("MA"), 1);
    // Ten steps are 0.2 s, enough to reach MB. The routine's first window starts at 0 again, which
    // gives the second MA.
    Steps(10);
    EXPECT_EQ(CountRoots("MA"), 2);
    EXPECT_EQ(CountRoots("MB"), 1);
    // Only time-0 events and no repetition: no routine, no end handler.
    SkillInfo* flat = MakeSkill("F", {Mark(0, "MF")});
    int ended = 0;
    // The handle is empty and the handler is dropped, so a caller cannot wait on the end handler
    // of such a skill.
    EXPECT_FALSE(unit->PlaySkillEventSequence(flat, 1, 0, [&] { ++ended; }));
    Steps(5);
    EXPECT_EQ(ended, 0);
}

TEST_F(SkillEventTest, ARepeatingSequenceReplaysUntilItsTimeIsUsedThenEnds) {
    SkillInfo* skill = MakeSkill("S", {Mark(0, "MA"), Mark(1.2f, "MB")});
    int ended = 0;
    unit->PlaySkillEventSequence(skill, 1, 5, [&] { ++ended; });
    // The limit of 400 steps, 8 s, makes a sequence that does not end fail the test instead of
    // hanging it. Leaving on the step where the handler runs lets the clock be read at the end.
    for (int i = 0; i < 400 && !ended; ++i) Steps(1);
    EXPECT_EQ(ended, 1);
    // Cycles of about 1.2 s until 5 s are used: five cycles.
    EXPECT_EQ(CountRoots("MB"), 5);
    const float t = engine::Time::time();
    // Four cycles use about 4.8 s, still below 5, so a fifth starts and runs to its end near 6 s.
    // The repeat time is checked between cycles and does not cut one short.
    EXPECT_GT(t, 5.5f);
    EXPECT_LT(t, 6.6f);
}

TEST_F(SkillEventTest, SoundOneShotScalesItsVolumeByPara1) {
    auto clip = std::make_unique<engine::AudioClip>();
    clip->SetName("Bang");
    // The pointer is taken before the move, since the store owns the clip afterwards.
    engine::AudioClip* bang = clip.get();
    engine::AssetStore::Adopt(std::move(clip));
    SkillEvent half = Event(0, SkillEventEnum::SOUND_ONESHOT);
    half.sound = bang;
    // The value acts as a change in percent: 1 - 50/100 gives 0.5, and 0 leaves the full volume.
    half.para1 = -50;
    SkillEvent full = half;
    full.para1 = 0;
    SkillInfo* skill = MakeSkill("S", {half, full});
    engine::AudioRecorder::Clear();
    unit->executeSkillEvent(skill, 1, 0, 0);
    const auto& plays = engine::AudioRecorder::records();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(plays[1].volume, 1.0f);
}

TEST_F(SkillEventTest, AnEffectStartedInATakenSlotFadesTheOldOneOutDetached) {
    engine::GameObject* glow = Template("Glow");
    auto* ps = glow->AddComponent<engine::ParticleSystem>();
    ps->m_StartLifetime.constant = 10;  // longer than the 3 s cap
    SkillEvent on = Event(0, SkillEventEnum::PARTICLE_EMIT_ON);
    on.para1 = 2;
    on.para3 = 1;  // attached to the unit
    on.paraPrefab = glow->transform();
    SkillInfo* skill = MakeSkill("S", {on});
    unit->executeSkillEvent(skill, 1, 0, 0);
    engine::Transform* first = unit->curActionParticles[2].Get();
    ASSERT_NE(first, nullptr);
    // The Ref turns false once the object is destroyed, so it can still be asked after the fade,
    // when the raw pointer may no longer be used.
    engine::Ref<engine::Transform> firstRef(first);
    EXPECT_EQ(first->parent(), unit->transform());
    // The slot goes to the new effect at once. The old one loses its parent and stops emitting,
    // but lives on while its particles fade.
    unit->executeSkillEvent(skill, 1, 0, 0);
    EXPECT_NE(unit->curActionParticles[2].Get(), first);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_FALSE(first->gameObject()->GetComponent<engine::ParticleSystem>()->isEmitting());
    Steps(140);  // 2.8 s: still fading
    EXPECT_TRUE(firstRef);
    // Now 3.1 s have passed, beyond the cap, although the particles could live for 10 s.
    Steps(15);
    EXPECT_FALSE(firstRef);
}

TEST_F(SkillEventTest, WarnDamageLineWarnsHostilesOnlyAndTheNearestLast) {
    Unit* near = MakeUnit({.name = "Near", .side = 2, .at = {0, 0, 4}});
    Unit* far = MakeUnit({.name = "Far", .side = 2, .at = {0, 0, 8}});
    Unit* ally = MakeUnit({.name = "Ally", .side = 0, .at = {0, 0, 6}});
    Steps(1);
    SkillEvent warn = Event(0, SkillEventEnum::WARN_DAMAGE_LINE);
    warn.paraPos = {0, 1, 0};
    // The line runs along z, past the near unit at 4, the ally at 6 and the far unit at 8, so the
    // ally is left out for its side and not for its place.
    warn.paraVelocity = {0, 0, 12};
    SkillInfo* skill = MakeSkill("S", {warn});
    unit->executeSkillEvent(skill, 1, 0, 0);
    EXPECT_EQ(ControllerOf(far)->calls.back(), "warn:other:Hero");
    EXPECT_EQ(ControllerOf(near)->calls.back(), "warn:nearest:Hero");
    // The whole list is searched, because the last call alone would miss a warning followed by
    // something else.
    for (const std::string& c : ControllerOf(ally)->calls) EXPECT_EQ(c.rfind("warn", 0), std::string::npos);
}

TEST_F(SkillEventTest, PlayerOnlyEventsOfAnEnemyChangeNothing) {
    Unit* enemy = MakeUnit({.name = "Enemy", .side = 2, .at = {5, 0, 5}});
    Steps(1);
    SkillInfo* skill = MakeSkill("S", {Event(0, SkillEventEnum::CAMERA_VIBRATE), Event(0, SkillEventEnum::CAMERA_ZOOM_IN),
                                       Event(0, SkillEventEnum::TRANSFORM_STATE), Event(0, SkillEventEnum::IGNORE_PAIN_PLAYER)});
    skill->events[3].para3 = 1000;
    enemy->executeSkillEvent(skill, 1, 0, 0);
    // Comparing the whole list shows that no controller call followed the start.
    EXPECT_EQ(ControllerOf(enemy)->calls, std::vector<std::string>{"onStart"});
    EXPECT_FALSE(enemy->getTransformState());
    EXPECT_FALSE(enemy->painlessFlag);
    // The same skill works on the player, so the enemy's silence comes from the player check and
    // not from events that do nothing.
    unit->executeSkillEvent(skill, 1, 0, 0);
    EXPECT_EQ(ControllerOf(unit)->calls.back(), "cameraZoomIn");
    EXPECT_TRUE(unit->getTransformState());
    EXPECT_TRUE(unit->painlessFlag);
}

TEST_F(SkillEventTest, SummonsOfTheSummonersOwnCharacterAreRefusedWithTheFlag) {
    engine::GameObject* defHolder = Template("MinionDef");
    defHolder->AddComponent<AttackHitInfo>();
    auto* npc = defHolder->AddComponent<NPCInfo>();
    npc->charUniqueNameId = 7;
    // Summoner and minion now share the id 7. With para1 at 1 that match refuses the summon; at 0
    // the same match is let through.
    StatsOf(unit)->info->charUniqueNameId = 7;
    engine::GameObject* minion = Template("Minion");
    SkillEvent summon = Event(0, SkillEventEnum::SUMMON_NPC);
    summon.attackHitInfo = defHolder->GetComponent<AttackHitInfo>();
    summon.paraPrefab = minion->transform();
    summon.para1 = 1;
    summon.para3 = 2;
    SkillInfo* skill = MakeSkill("S", {summon});
    unit->executeSkillEvent(skill, 1, 0, 0);
    EXPECT_EQ(CountRoots("Minion"), 0);
    // The skill holds its own copy of the event, so changing the local one would have no effect
    // here.
    skill->events[0].para1 = 0;
    unit->executeSkillEvent(skill, 1, 0, 0);
    EXPECT_EQ(CountRoots("Minion"), 1);
    Steps(360);  // para3 + 5 s
    EXPECT_EQ(CountRoots("Minion"), 0);
}

// Authored indexes out of range skip the event with an error naming the
// skill and the event, instead of reading outside the skill's tables.
TEST_F(SkillEventTest, OutOfRangeAuthoredIndexesSkipTheEventWithAnError) {
    struct Case {
        const char* what;
        SkillEventEnum kind;
        int para1, para2, para3;
        int level;
        const char* message;
    };
    const Case cases[] = {
        {"level above the levels", SkillEventEnum::FIRE_PARTICLE, 0, 0, 0, 2, "skill level 2 outside 1-1"},
        {"level 0", SkillEventEnum::FIRE_PARTICLE, 0, 0, 0, 0, "skill level 0 outside 1-1"},
        {"slot 5", SkillEventEnum::PARTICLE_EMIT_ON, 5, 0, 0, 1, "effect slot 5 outside 0-4"},
        {"slot -1", SkillEventEnum::PARTICLE_EMIT_OFF, -1, 0, 0, 1, "effect slot -1 outside 0-4"},
        {"detach slot 9", SkillEventEnum::DETACH_BULLET, 9, 0, 0, 1, "effect slot 9 outside 0-4"},
        {"bone 99", SkillEventEnum::PARTICLE_EMIT_ON, 0, 99, 0, 1, "bone index 99"},
        {"summon without a definition", SkillEventEnum::SUMMON_NPC, 0, 0, 0, 1, "names no NPC definition"},
    };
    for (const Case& c : cases) {
        SkillEvent e = Event(0, c.kind);
        e.para1 = c.para1;
        e.para2 = c.para2;
        e.para3 = c.para3;
        // A valid prefab leaves the bad index or the absent definition as the reason for the skip,
        // and lets the root count show that nothing was spawned.
        e.paraPrefab = Template("Fx")->transform();
        SkillInfo* skill = MakeSkill("Broken", {e});
        // A capture per case keeps the counts of one row out of the next.
        engine::LogCapture log;
        unit->executeSkillEvent(skill, c.level, 0, 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.message), 1) << c.what;
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "skill 'Broken' event #0"), 1) << c.what;
        EXPECT_EQ(CountRoots("Fx"), 0) << c.what;
    }
}

TEST_F(SkillEventTest, UnknownIntegerKindsAreSkippedWithOneWarningPerSkill) {
    SkillEvent odd = Event(0, static_cast<SkillEventEnum>(77));
    SkillInfo* skill = MakeSkill("Odd", {odd, odd, Mark(0, "MA")});
    engine::LogCapture log;
    unit->executeSkillEvent(skill, 1, 0, 0);
    // Two events of the same unknown kind give a single warning, and the valid event after them
    // still runs.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "skill 'Odd' has an event of unknown kind 77"), 1);
    EXPECT_EQ(CountRoots("MA"), 1);
}

}  // namespace
}  // namespace unittest
