// Traps and their victims: trigger counting and the area's events, damage
// over time, prisons and their break, teleports and their block, buffs,
// attribute modifiers and knock-back, and clean-up when either side goes.
#include "../unit/UnitFixture.h"

#include "campaign/battle/BattleLogicControllerBase.h"
#include "campaign/battle/UISceneBattle.h"
#include "combat/data/BuffInfo.h"
#include "combat/player/UnitPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "combat/stage/TrapArea.h"
#include "combat/stage/UnitTrapVictim.h"
#include "engine/core/time/Time.h"
#include "engine/math/LayerMask.h"
#include "fx/unit/ParticleProgramme.h"

namespace unittest {
namespace {

// Creates trigger boxes and units with a victim component, moves the units in and out by setting
// their positions, and checks the effect on each side after a few physics steps. MakeTrap makes
// the area and Victim the unit; MoveTo only changes the position, and the trap notices at a
// following step, so checks come after Steps or StepsFor. A trap's state is mainly its victimList,
// its trigger limit and its area events, while the unit's side is HP, modifiers, the control count
// and the teleport block. Looping tests call Rebuild before making anything, and pointers from an
// earlier case are not used again.
class TrapTest : public UnitFixture {
protected:
    // A trigger box of 2 x 2 x 2 standing on the floor at `at`.
    TrapArea* MakeTrap(const std::string& name, TrapTypeEnum type, const engine::Vector3& at) {
        engine::GameObject* go = engine::GameObject::Create(name);
        // Type and layer mask are set before activation. A test that sets para1, limits or sides
        // afterwards does it before the first step.
        go->SetActive(false);
        go->SetLayer(engine::LayerMask::NameToLayer("Traps"));
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize({2, 2, 2});
        // Raised by half its height, so the box covers heights 0 to 2. For a trap at x 10 it spans
        // x from 9 to 11 and z from -1 to 1, which the positions in the tests rely on.
        box->SetCenter({0, 1, 0});
        box->SetIsTrigger(true);
        auto* trap = go->AddComponent<TrapArea>();
        trap->trapType = type;
        // One bit for each of the two unit layers.
        trap->victimLayerMask = (1 << engine::LayerMask::NameToLayer("UnitsPlayer")) |
                                (1 << engine::LayerMask::NameToLayer("UnitsEnemy"));
        go->SetActive(true);
        return trap;
    }
    // Units usually start well outside the box, so a later MoveTo gives a real entry.
    Unit* Victim(const std::string& name, const engine::Vector3& at, int side = 1, float yaw = 0) {
        Unit* u = MakeUnit({.name = name, .side = side, .at = at, .yaw = yaw});
        u->gameObject()->AddComponent<UnitTrapVictim>();
        return u;
    }
    static UnitTrapVictim* VictimOf(Unit* u) { return u->gameObject()->GetComponent<UnitTrapVictim>(); }
    static int Hp(Unit* u) { return u->stats()->curHp(); }
    static void MoveTo(Unit* u, const engine::Vector3& p) { u->transform()->SetPosition(p); }
    void StepsFor(float seconds) {
        const float end = engine::Time::time() + seconds;
        while (engine::Time::time() < end - 1e-4f) Steps(1);
    }
};

TEST_F(TrapTest, HpDamageOfTenHitsAStandingUnitEverySecondForTwenty) {
    TrapArea* trap = MakeTrap("Spikes", TrapTypeEnum::HP_DAMAGE, {10, 0, 0});
    trap->para1 = 10;
    Unit* u = Victim("Hero", {0, 0, 0});
    Steps(2);
    ASSERT_EQ(Hp(u), 1000);
    MoveTo(u, {10, 0, 0});
    // The first hit comes at the first stay step after entering.
    int steps = 0;
    while (Hp(u) == 1000 && steps < 10) Steps(1), ++steps;
    // A para1 of 10 costs 20 HP, so one hit takes 1000 to 980.
    ASSERT_EQ(Hp(u), 980);
    // Up to 0.96 s after the first hit nothing may change. The next 0.06 s cross the one-second
    // mark and bring the second hit.
    StepsFor(0.96f);
    EXPECT_EQ(Hp(u), 980);
    StepsFor(0.06f);
    EXPECT_EQ(Hp(u), 960);
    // Now about 3.02 s after the first hit. The hits at 2 s and 3 s have been added: 960 - 40 =
    // 920.
    StepsFor(2.0f);
    EXPECT_EQ(Hp(u), 920);
    MoveTo(u, {0, 0, 0});
    StepsFor(2.0f);
    EXPECT_EQ(Hp(u), 920);
    EXPECT_TRUE(trap->victimList.empty());
    EXPECT_TRUE(VictimOf(u)->QueryTriggeredTrapName("Spikes"));  // still true after leaving
    EXPECT_FALSE(VictimOf(u)->QueryTriggeredTrapName("Other"));
}

TEST_F(TrapTest, ALimitOfOneTriggersOnceAndTheAreaEventsRunAtTheEnds) {
    TrapArea* trap = MakeTrap("Plate", TrapTypeEnum::NONE, {10, 0, 0});
    // One entry uses the limit up, and reaching 0 is what runs the limit event.
    trap->triggerLimit = 1;
    int limitZero = 0, firstEnter = 0;
    trap->triggerLimitZeroEvent.AddListener([&] { ++limitZero; });
    trap->triggerFirstEnterEvent.AddListener([&] { ++firstEnter; });
    Unit* a = Victim("A", {0, 0, 0});
    Unit* b = Victim("B", {0, 0, 4});
    Steps(2);
    MoveTo(a, {10, 0, 0});
    Steps(3);
    EXPECT_EQ(limitZero, 1);
    EXPECT_EQ(trap->triggerLimit, 0);
    EXPECT_TRUE(trap->EverTriggered());
    // B comes in as A goes out, and then A comes back. With the limit at 0 neither is taken as a
    // victim, so the list stays empty and neither event runs again.
    MoveTo(b, {10, 0, 0.5f});
    MoveTo(a, {0, 0, 0});
    Steps(3);
    MoveTo(a, {10, 0, -0.5f});
    Steps(3);
    EXPECT_TRUE(trap->victimList.empty());
    EXPECT_EQ(firstEnter, 1);
    EXPECT_EQ(limitZero, 1);
}

TEST_F(TrapTest, FirstEnterOnceAndLastExitWhenBothHaveLeft) {
    TrapArea* trap = MakeTrap("Plate", TrapTypeEnum::NONE, {10, 0, 0});
    int firstEnter = 0, lastExit = 0, enters = 0;
    trap->triggerFirstEnterEvent.AddListener([&] { ++firstEnter; });
    trap->triggerLastExitEvent.AddListener([&] { ++lastExit; });
    trap->triggerVictimEnterEvent.AddListener([&](TrapVictim*) { ++enters; });
    Unit* a = Victim("A", {0, 0, 0});
    Unit* b = Victim("B", {0, 0, 4});
    Steps(2);
    // Both units are inside the box from the same step on, yet the first-enter event runs once
    // while the per-victim event runs twice.
    MoveTo(a, {9.5f, 0, 0});
    MoveTo(b, {10.5f, 0, 0});
    Steps(3);
    EXPECT_EQ(firstEnter, 1);
    EXPECT_EQ(enters, 2);
    MoveTo(a, {0, 0, 0});
    Steps(3);
    // B is still inside, so the area is not empty and the exit event has to wait.
    EXPECT_EQ(lastExit, 0);
    MoveTo(b, {0, 0, 4});
    Steps(3);
    EXPECT_EQ(lastExit, 1);
}

TEST_F(TrapTest, PrisonCountsNestAndTheBreakAdvancesEachPrison) {
    TrapArea* p1 = MakeTrap("Cage1", TrapTypeEnum::PRISON, {10, 0, 0});
    MakeTrap("Cage2", TrapTypeEnum::PRISON, {10, 0, 0.5f});
    // Milliseconds added for each call of the break event, here 0.6 s.
    p1->para2 = 600;
    auto* programme = p1->gameObject()->AddComponent<ParticleProgramme>();
    int shards = 0;
    programme->timedEvents.resize(1);
    programme->timedEvents[0].eventTime = 5.0f;
    programme->timedEvents[0].actions.resize(1);
    // This action runs entry 0 of kilnEventsNonParam, where the counter below listens.
    programme->timedEvents[0].actions[0].actionType = ParticleProgramme::ActionEnum::INVOKE_KILN_EVENT_0;
    programme->kilnEventsNonParam.resize(1);
    programme->kilnEventsNonParam[0].AddListener([&] { ++shards; });
    Unit* u = Victim("Hero", {0, 0, 0});
    Steps(2);
    // Inside both boxes: the cages stand only 0.5 apart in z.
    MoveTo(u, {10, 0, 0.25f});
    Steps(3);
    // Each cage adds one to the count, so leaving one cage cannot free a unit that the other still
    // holds.
    EXPECT_EQ(u->controlDisabledCount, 2);
    EXPECT_TRUE(u->ControlDisabled());
    UnitControllerBase* ctrl = u->unitControllerComponent.Get();
    EXPECT_EQ(ctrl->tryUnfreezeTrap.Count(), 2u);

    // Each press and release of the attack button moves the programme on by
    // 0.6 s: after nine the 5 s event has run.
    const float before = programme->startTime;
    // Eight calls give 4.8 s, and even with the few steps already run that is short of 5 s; the
    // ninth gives 5.4 s. No engine step follows before the check, so the call itself has to run
    // the events that fall due.
    for (int i = 0; i < 9; ++i) ctrl->tryUnfreezeTrap.Invoke();
    // The programme is moved on by setting its start time back, which is why the difference is
    // taken as before minus now.
    EXPECT_NEAR(before - programme->startTime, 5.4f, 1e-3f);
    EXPECT_EQ(shards, 1);

    // The cage goes while its victim is still inside. It must take back its own share of the count
    // and its listener, leaving those of the second cage alone.
    engine::Object::Destroy(p1->gameObject());
    Steps(2);
    EXPECT_EQ(u->controlDisabledCount, 1);
    EXPECT_EQ(ctrl->tryUnfreezeTrap.Count(), 1u);
    MoveTo(u, {0, 0, 0});
    Steps(3);
    EXPECT_EQ(u->controlDisabledCount, 0);
    EXPECT_FALSE(u->ControlDisabled());
    EXPECT_EQ(ctrl->tryUnfreezeTrap.Count(), 0u);
}

TEST_F(TrapTest, TheBattleScreensAttackButtonWorksThePrisonBreak) {
    // The battle screen's hub where the player controller finds it.
    auto* hub = engine::GameObject::Create("BattleUI")->AddComponent<UISceneBattle>();
    engine::GameObject::Create("BattleLogicController")->AddComponent<BattleLogicControllerBase>()->m_PlayerInputInterface = hub;
    TrapArea* cage = MakeTrap("Cage", TrapTypeEnum::PRISON, {10, 0, 0});
    cage->para2 = 250;
    auto* programme = cage->gameObject()->AddComponent<ParticleProgramme>();
    programme->timedEvents.resize(1);
    // Far beyond the half second added here, so the programme does not reach its event.
    programme->timedEvents[0].eventTime = 30;
    engine::GameObject* go = engine::GameObject::Create("Hero");
    // Built by hand because this test needs UnitPlayer as the controller. Everything is added
    // while the object is inactive, so the components find each other on activation.
    go->SetActive(false);
    go->SetLayer(engine::LayerMask::NameToLayer("UnitsPlayer"));
    go->SetTag("Player");
    auto* cc = go->AddComponent<engine::CharacterController>();
    // Half of the height of 2 below this centre puts the capsule's bottom 0.08 above the unit's
    // origin.
    cc->SetCenter({0, 1.08f, 0});
    cc->SetHeight(2);
    cc->SetRadius(0.5f);
    go->AddComponent<engine::Rigidbody>()->SetMass(1);
    go->AddComponent<engine::AudioSource>()->m_PlayOnAwake = false;
    auto* stats = go->AddComponent<TestStats>();
    stats->info = m_DefaultInfo;
    stats->base.hpMax = 1000;
    stats->base.moveSpeed = 100;
    go->AddComponent<UnitPlayer>();
    go->AddComponent<UnitTrapVictim>();
    Unit* hero = go->AddComponent<Unit>();
    hero->sideId = 1;
    go->SetActive(true);
    Steps(2);
    MoveTo(hero, {10, 0, 0});
    Steps(3);
    ASSERT_TRUE(hero->ControlDisabled());
    const float before = programme->startTime;
    // Press and release each count as one move, so a full click is worth twice para2.
    hub->attackButtonPressedEvent.Invoke(true);
    hub->attackButtonPressedEvent.Invoke(false);
    EXPECT_NEAR(before - programme->startTime, 0.5f, 1e-4f);  // press and release: 2 x 250 ms
}

TEST_F(TrapTest, ATeleportBlocksTheNextTeleportForAtLeastOneSecond) {
    struct Case {
        int para1;
        float block;  // seconds
    };
    // para1 is in milliseconds. 300 is raised to the minimum of 1 s, while 2500 stays at 2.5 s.
    for (const Case c : {Case{300, 1.0f}, Case{2500, 2.5f}}) {
        Rebuild();
        TrapArea* a = MakeTrap("GateA", TrapTypeEnum::TELEPORT_ONE, {10, 0, 0});
        TrapArea* b = MakeTrap("GateB", TrapTypeEnum::TELEPORT_ONE, {20, 0, 0});
        a->para1 = b->para1 = c.para1;
        a->posMarker = engine::GameObject::Create("MarkA")->transform();
        // The target lies at the centre of GateB, so the unit arrives standing in the next
        // teleport and only the block keeps it there.
        a->posMarker->SetPosition({20, 0, 0});
        b->posMarker = engine::GameObject::Create("MarkB")->transform();
        b->posMarker->SetPosition({30, 0, 0});
        b->paraVector = {0, 0, 2};  // offset in the marker's frame
        Unit* u = Victim("Hero", {0, 0, 0});
        Steps(2);
        MoveTo(u, {10, 0, 0});
        int steps = 0;
        while (u->transform()->position().x < 15 && steps++ < 10) Steps(1);
        // Taken right after the step that moved the unit, so the block is timed from the arrival.
        const float t0 = engine::Time::time();
        EXPECT_NEAR(u->transform()->position().x, 20, 0.01f);
        while (engine::Time::time() - t0 < c.block - 0.05f) Steps(1);
        EXPECT_NEAR(u->transform()->position().x, 20, 0.01f) << "para1 " << c.para1;
        // From 0.05 s before the end of the block to about 0.1 s after it. The unit has not moved
        // in between, so GateB must try again while it stays inside, not only on entry.
        StepsFor(0.15f);
        EXPECT_NEAR(u->transform()->position().x, 30, 0.01f) << "para1 " << c.para1;
        // The marker is not rotated, so the offset of 2 along its z appears unchanged in the
        // world.
        EXPECT_NEAR(u->transform()->position().z, 2, 0.01f);
    }
}

TEST_F(TrapTest, AMissingMarkerSkipsTheTeleport) {
    TrapArea* trap = MakeTrap("Gate", TrapTypeEnum::TELEPORT_ONE, {10, 0, 0});
    Unit* u = Victim("Hero", {0, 0, 0});
    Steps(2);
    engine::LogCapture log;
    MoveTo(u, {10, 0, 0});
    Steps(3);
    // The unit still counts as a victim; only the teleport is left out.
    EXPECT_EQ(trap->victimList.size(), 1u);
    EXPECT_NEAR(u->transform()->position().x, 10, 0.01f);
    // No block may start when no teleport took place.
    EXPECT_EQ(VictimOf(u)->skipTeleportTime, 0.f);
    // One warning in three steps, so staying inside does not repeat it.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Gate"), 1);
}

TEST_F(TrapTest, ABuffTrapAddsItsBuffAndOneWithoutABuffLogsAndDoesNothing) {
    for (const bool withBuff : {true, false}) {
        Rebuild();
        TrapArea* trap = MakeTrap("Shrine", TrapTypeEnum::BUFF_UNIT, {10, 0, 0});
        engine::GameObject* holder = Template("Blessing");
        if (withBuff) {
            auto* buff = holder->AddComponent<BuffInfo>();
            buff->modifierType = UnitAttribModifierEnum::PHY_DAMAGE_RESIST;
            buff->modifierValue = 30;
            buff->duration = 10;
        }
        // Set in both runs. In the second the prefab exists but carries no BuffInfo, which is the
        // case that has to be logged.
        trap->paraPrefab = holder->transform();
        Unit* u = Victim("Hero", {0, 0, 0});
        Steps(2);
        engine::LogCapture log;
        MoveTo(u, {10, 0, 0});
        Steps(3);
        EXPECT_EQ(u->stats()->buffArray.size(), withBuff ? 1u : 0u);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "Shrine"), withBuff ? 0 : 1);
        EXPECT_EQ(trap->victimList.size(), 1u);
    }
}

TEST_F(TrapTest, AttributeModifiersApplyWhileInsideAndAliveOnly) {
    TrapArea* trap = MakeTrap("Mud", TrapTypeEnum::MODIFY_UNIT_ATTRIB, {10, 0, 0});
    trap->paraUnitAttribModifers = {{UnitAttribModifierEnum::PHY_DAMAGE_RESIST, 25}};
    Unit* u = Victim("Hero", {0, 0, 0});
    Steps(2);
    // Asks the stats anew on each call, so the same lambda shows the value coming, going and
    // returning.
    const auto resist = [&] { return u->stats()->getModifier(UnitAttribModifierEnum::PHY_DAMAGE_RESIST); };
    EXPECT_EQ(resist(), 0);
    MoveTo(u, {10, 0, 0});
    Steps(3);
    EXPECT_EQ(resist(), 25);
    // Invincibility stops the effect at the next stay step.
    engine::GameObject* holder = Template("Shield");
    auto* shield = holder->AddComponent<BuffInfo>();
    shield->modifierType = UnitAttribModifierEnum::INVINCIBLE;
    shield->modifierValue = 1;
    // Short enough to end within the 0.7 s wait below, while the unit is still in the area.
    shield->duration = 0.5f;
    u->stats()->addBuff(shield, true);
    Steps(2);
    // The unit has not left the box, so the modifier is withdrawn without an exit.
    EXPECT_EQ(resist(), 0);
    StepsFor(0.7f);
    EXPECT_EQ(resist(), 25);  // back once the shield ended
    MoveTo(u, {0, 0, 0});
    Steps(3);
    EXPECT_EQ(resist(), 0);
}

TEST_F(TrapTest, KnockBackPointsAwayFromTheTrapOrBackwardsOnItsCentre) {
    struct Case {
        engine::Vector3 unitAt;
        float yaw;
        engine::Vector3 dir;  // expected direction of the push
    };
    // At z 0.5 the push follows the offset from the centre, +z. On the centre that offset has no
    // direction, so the unit's own backward is used: facing +x at yaw 90, it is pushed towards -x.
    const Case cases[] = {
        {{10, 0, 0.5f}, 0, {0, 0, 1}},  // in front of the centre: away from it
        {{10, 0, 0}, 90, {-1, 0, 0}},   // on the centre, facing +x: backwards
    };
    for (const Case& c : cases) {
        Rebuild();
        TrapArea* trap = MakeTrap("Blast", TrapTypeEnum::DAMAGE_ONCE, {10, 0, 0});
        trap->para1 = 5;
        trap->paraVector = {0, 0, 4};
        Unit* u = Victim("Hero", {0, 0, 0}, 1, c.yaw);
        Steps(2);
        MoveTo(u, c.unitAt);
        int steps = 0;
        while (Hp(u) == 1000 && steps++ < 10) Steps(1);
        // A para1 of 5 costs 10 HP, the same doubling as for damage over time.
        EXPECT_EQ(Hp(u), 990);
        const engine::Vector3 v = u->impactVelocity;
        // Checked first because a vector of almost no length has no usable direction to normalise.
        // The dot product below then allows about 18 degrees of deviation.
        ASSERT_GT(v.magnitude(), 0.1f);
        EXPECT_NEAR(engine::Vector3::Dot(v.normalized(), c.dir), 1, 0.05f);
        StepsFor(1.5f);
        EXPECT_EQ(Hp(u), 990);  // once only
    }
}

TEST_F(TrapTest, SidesAndPlayerOnlyDecideWhoTriggers) {
    struct Case {
        std::vector<uint8_t> sides;
        bool otherSides;
        bool playerOnly;
        int side;
        bool caught;
    };
    // The side is an index into affectSideId: a 1 lets it trigger, a 0 does not, and a side beyond
    // the end follows affectOtherSideId. In the last case the empty list and the true flag would
    // let side 2 in, so it is the player-only rule that keeps it out.
    const Case cases[] = {
        {{1, 0}, true, false, 0, true},   // side 0 named yes
        {{1, 0}, true, false, 1, false},  // side 1 named no
        {{1, 0}, false, false, 2, false}, // beyond: affectOtherSideId
        {{1, 0}, true, false, 2, true},
        {{}, true, true, 2, false},       // player-only and not a player unit
    };
    for (const Case& c : cases) {
        Rebuild();
        TrapArea* trap = MakeTrap("Plate", TrapTypeEnum::NONE, {10, 0, 0});
        trap->affectSideId = c.sides;
        trap->affectOtherSideId = c.otherSides;
        trap->affectPlayerOnly = c.playerOnly;
        Unit* u = Victim("U", {0, 0, 0}, c.side);
        Steps(2);
        MoveTo(u, {10, 0, 0});
        Steps(3);
        EXPECT_EQ(trap->victimList.size(), c.caught ? 1u : 0u) << "side " << c.side;
    }
}

TEST_F(TrapTest, ADestroyedVictimLeavesEveryTrap) {
    TrapArea* trap = MakeTrap("Plate", TrapTypeEnum::PRISON, {10, 0, 0});
    int lastExit = 0;
    trap->triggerLastExitEvent.AddListener([&] { ++lastExit; });
    // Created inside the box, so the unit is caught without being moved in.
    Unit* u = Victim("Hero", {10, 0, 0});
    Steps(3);
    ASSERT_EQ(trap->victimList.size(), 1u);
    // The unit never walks out, so its destruction has to take it off the list and count as the
    // last exit.
    engine::Object::Destroy(u->gameObject());
    Steps(1);
    EXPECT_TRUE(trap->victimList.empty());
    EXPECT_EQ(lastExit, 1);
}

}  // namespace
}  // namespace unittest
