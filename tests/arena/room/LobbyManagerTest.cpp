/*
 * Drives the client's room replica, LobbyManager, through a fixed-step engine and checks what
 * server messages do to its members, bots, pickups and map objects. The fixture builds a room from
 * the content and makes player 7 the own player; a test then feeds protobuf messages in, steps
 * frames and reads the replica's maps and units back. Order matters throughout: queued snapshots
 * are applied only once GameStart has been called, and loads, removals and triggers show their
 * effect after a step, not at the call. The closing test stands apart from the room and queries
 * the spawn point generator's box tree directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "arena/control/BattleAIControl.h"
#include "arena/data/InfoTables.h"
#include "arena/data/StaticResManager.h"
#include "arena/room/LobbyManager.h"
#include "arena/weapons/BaseBullet.h"
#include "tests/arena/room/RoomInputDriver.h"
#include "tests/arena/room/RoomWithContent.h"
#include "arena/unit/BattleUnitBillboard.h"
#include "arena/unit/DummyUnit.h"
#include "arena/weapons/GunModule.h"
#include "arena/weapons/MapObjects.h"
#include "arena/weapons/Pickups.h"
#include "engine/anim/AnimationModule.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/Resources.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"
#include "engine/math/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Outline.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "realtime/client/ArenaSeam.h"
#include "realtime/client/NetworkManager.h"
#include "realtime/messages/RoomMode.h"


namespace {

using Zestrun::DummyUnit;
using Zestrun::LobbyManager;
using Zestrun::RoomState;

using arena_room::Member;

// Builds the server's periodic room message. The state goes over the wire as a plain int32, so a
// typed RoomState is cast here; the time left is in whole seconds, while the replica counts it
// down in fractions.
std::shared_ptr<Pb::RoomStateSync> Sync(uint32_t frame, int32_t timeLeft, RoomState state) {
    auto s = std::make_shared<Pb::RoomStateSync>();
    s->set_frameindex(frame);
    s->set_timeleft(timeLeft);
    s->set_roomstate(static_cast<int32_t>(state));
    return s;
}

// Builds a snapshot of the unit walking along +x. The raw state 4 comes back as ActionEnum::WALK
// in the snapshot test, so the two must be changed together. The frame number lets a test tell
// which snapshot was applied last.
std::shared_ptr<Pb::CmdUnitSnapShot> Walk(uint32_t index, uint32_t frame) {
    auto s = std::make_shared<Pb::CmdUnitSnapShot>();
    s->set_playerindex(index);
    s->set_frameindex(frame);
    s->set_curstate(4);
    s->set_movevecx(1);
    return s;
}

// The replica with the content's templates and tables, on a floor.
class LobbyManagerTest : public ::testing::Test {
protected:
    // A null room is a fatal failure, and GoogleTest then skips the test body, so the tests may
    // use the room unchecked. Index 7 becomes the own player here, but no unit exists for it until
    // a test creates member 7.
    void SetUp() override {
        room = arena_room::MakeRoomWithContent(m_App, m_Loader);
        ASSERT_NE(room, nullptr);
        room->PlayerIndex = 7;
        room->PlayerName = "Me";
    }
    // Steps by exactly one fixed delta, so that one Frame stands for one physics step; the tests
    // that count frames rely on this.
    static void Frame() { engine::Application::StepFrame(engine::Time::fixedDeltaTime()); }
    // Runs whole steps until the time is covered. The small margin absorbs float error in the
    // running sum: 1.5 s at 0.02 s a step must give 75 frames, and without it a sum that lands
    // just under 1.5 would add a 76th.
    static void Seconds(float s) {
        for (float t = 0; t < s - 1e-4f; t += engine::Time::fixedDeltaTime()) Frame();
    }

    engine::Application m_App;  // made first, gone last
    engine::ContentLoader m_Loader{BD_CONTENT_DIR};
    // A plain pointer that owns nothing. A test that destroys the room's object must not go
    // through it after the next frame.
    LobbyManager* room = nullptr;
};

// Uniqueness is enforced by the later component: its whole game object goes within a frame while
// the first stays registered, both as the singleton and in the seam. Destroying the first clears
// both registrations.
TEST_F(LobbyManagerTest, OneReplicaRegistersAndALaterOneDestroysItself) {
    EXPECT_EQ(LobbyManager::I(), room);
    EXPECT_FALSE(LobbyManager::IsDestroy());
    EXPECT_EQ(Zestrun::ArenaSeam::Replica(), room);
    engine::GameObject* second = engine::GameObject::Create("Second");
    second->AddComponent<LobbyManager>();
    // The id is read before the step because the pointer can't be used once the object is gone.
    const int32_t secondId = second->GetInstanceID();
    Frame();
    EXPECT_FALSE(engine::Object::IsAliveId(secondId));
    EXPECT_EQ(LobbyManager::I(), room);
    EXPECT_EQ(Zestrun::ArenaSeam::Replica(), room);
    engine::Object::Destroy(room->gameObject());
    Frame();
    EXPECT_EQ(LobbyManager::I(), nullptr);
    EXPECT_FALSE(LobbyManager::IsDestroy()) << "set only until the first replica";
    EXPECT_EQ(Zestrun::ArenaSeam::Replica(), nullptr);
}

// The cases fit one rule: a local counter ahead of the server goes to the server's frame minus
// half the lead, with that half capped at 25; otherwise it takes the server's frame. So 100
// against 90 gives 90 - 5 = 85, 200 against 100 gives 100 - 25 = 75, and a lead of 1 halves to 0.
// The arithmetic is unsigned, so near frame 0 the result wraps: 5 against 0 gives 0 - 2.
TEST_F(LobbyManagerTest, AServerFrameResynchronisesTheLocalCounter) {
    const struct {
        uint32_t local, server, result;
    } cases[] = {{100, 90, 85}, {200, 100, 75}, {101, 100, 100}, {90, 100, 100}, {0xFFFFFFFFu, 0, 0u - 25u}, {5, 0, 0u - 2u}};
    for (const auto& c : cases) EXPECT_EQ(LobbyManager::ResyncFrame(c.local, c.server), c.result) << c.local;
}

// Three syncs carry two different states, so the event must fire twice: the repeated WAITING still
// updates frame and time but raises nothing. The listener is added after the members are created
// and before the first sync.
TEST_F(LobbyManagerTest, RoomStatesRaiseTheirChangeOnceAndFinishedStopsTheBots) {
    room->InstantiateDummuUnit(Member(7));
    room->InstantiateDummuUnit(Member(10));
    room->AIControlTakeOver(10);
    ASSERT_EQ(room->m_LobbyAIMap.size(), 1u);
    std::vector<RoomState> changes;
    room->OnRoomStateChange.Add([&](RoomState s) { changes.push_back(s); });
    engine::LogCapture log;
    room->UpdateRoomState(Sync(50, 120, RoomState::ROOM_STATE_WAITING));
    room->UpdateRoomState(Sync(60, 119, RoomState::ROOM_STATE_WAITING));
    // The first sync left the counter at 50, behind the second one's 60, so the server's frame is
    // taken as it is.
    EXPECT_EQ(room->FrameIndex(), 60u);
    EXPECT_FLOAT_EQ(room->TimeLeft(), 119.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Room State Change: ROOM_STATE_WAITING"), 1);
    room->UpdateRoomState(Sync(70, 0, RoomState::ROOM_STATE_FINISHED));
    EXPECT_EQ(changes, (std::vector<RoomState>{RoomState::ROOM_STATE_WAITING, RoomState::ROOM_STATE_FINISHED}));
    ASSERT_EQ(room->m_LobbyAIMap.size(), 1u) << "kept in the map";
    // Finishing only disables the bot's control. Code that walks the map after a match still meets
    // the entry.
    EXPECT_FALSE(room->m_LobbyAIMap.begin()->second->enabled());
}

// Before the start all three snapshots stay queued, even the one for 99, since membership is
// checked only when the queue is drained. The first step after GameStart empties it: 99 is
// dropped, and unit 8 ends on frame 2 because its snapshots are applied in the order they came.
TEST_F(LobbyManagerTest, SnapshotsWaitForTheMatchStartAndThoseOfNoMemberAreDropped) {
    room->InstantiateDummuUnit(Member(8));
    DummyUnit* unit = room->UnitOf(8);
    ASSERT_NE(unit, nullptr);
    room->EnqueueActionPack(Walk(8, 1));
    room->EnqueueActionPack(Walk(99, 1));
    room->EnqueueActionPack(Walk(8, 2));
    Frame();
    EXPECT_EQ(room->m_UnitActionQueue.size(), 3u);
    EXPECT_EQ(unit->m_LastFrameIndex, 0u);
    room->GameStart();
    Frame();
    EXPECT_TRUE(room->m_UnitActionQueue.empty());
    EXPECT_EQ(unit->m_LastFrameIndex, 2u) << "oldest first";
    EXPECT_EQ(unit->m_LastState, Zestrun::ActionEnum::WALK);
}

// What a control sees in its step: the snapshots of this step applied, the
// units not yet moved.
class StepProbe : public engine::Component {
public:
    // Gives the probe the same place in the step order as the real controls. With another order
    // its readings would say nothing about what a control sees.
    int ClassOrder() const override { return LobbyManager::kControlClassOrder; }
    void OnPhysicsStep() override {
        seenVelocity = unit->m_CurVelocity.x;
        seenX = unit->transform()->position().x;
    }
    DummyUnit* unit = nullptr;
    float seenVelocity = 0, seenX = 0;
};

// Three readings pin down the order inside one step. The probe finds a velocity, so the snapshot
// came before it; it finds the old x, so the move had not happened; and x has grown once the frame
// is over, so the move came after it.
TEST_F(LobbyManagerTest, AStepAppliesSnapshotsThenRunsTheControlsThenMovesTheUnits) {
    room->InstantiateDummuUnit(Member(8));
    DummyUnit* unit = room->UnitOf(8);
    auto* probe = engine::GameObject::Create("Control")->AddComponent<StepProbe>();
    probe->unit = unit;
    room->GameStart();
    Frame();
    const float x0 = unit->transform()->position().x;
    room->EnqueueActionPack(Walk(8, 1));
    Frame();
    EXPECT_GT(probe->seenVelocity, 0.0f) << "the snapshot was applied before the control's step";
    EXPECT_FLOAT_EQ(probe->seenX, x0) << "the unit had not moved yet";
    EXPECT_GT(unit->transform()->position().x, x0) << "and moved in the same step";
}

// Starting from 1 s and running 1.5 s shows both rules at once: the frame goes on for all 75
// steps, while the time stops at the first value not above zero. It may therefore end slightly
// negative, but by less than one step.
TEST_F(LobbyManagerTest, TheFrameCountsEveryStepAndTheTimeStopsBelowZero) {
    room->UpdateRoomState(Sync(0, 1, RoomState::ROOM_STATE_PLAYING));
    const uint32_t start = room->FrameIndex();
    Seconds(1.5f);
    EXPECT_EQ(room->FrameIndex(), start + 75);
    EXPECT_LE(room->TimeLeft(), 0.0f);
    EXPECT_GT(room->TimeLeft(), -engine::Time::fixedDeltaTime());
}

TEST_F(LobbyManagerTest, CleanUpEmptiesTheRoomButKeepsQueueOptionTimeAndOwnPlayer) {
    room->RoomOption->set_mode(1);
    room->InstantiateDummuUnit(Member(8));
    auto crystal = std::make_shared<Pb::CreateCrystalInfo>();
    crystal->set_crystalentityid(3);
    room->InstantiateCrystal(crystal);
    // No frame runs between this call and CleanUp, so the snapshot is still queued even though the
    // match starts in between.
    room->EnqueueActionPack(Walk(8, 1));
    room->UpdateRoomState(Sync(40, 30, RoomState::ROOM_STATE_PLAYING));
    room->GameStart();
    room->CleanUp();
    EXPECT_FALSE(room->IsGameStart());
    EXPECT_TRUE(room->m_LobbyPlayerMap.empty());
    EXPECT_TRUE(room->m_LobbyCrystalMap.empty());
    EXPECT_EQ(room->GetRoomState(), RoomState::ROOM_STATE_INIT);
    EXPECT_EQ(room->FrameIndex(), 0u);
    // The queue outlives the cleanup, so snapshots left from one match are still there when the
    // next one starts.
    EXPECT_EQ(room->m_UnitActionQueue.size(), 1u);
    EXPECT_EQ(room->RoomOption->mode(), 1u);
    EXPECT_FLOAT_EQ(room->TimeLeft(), 30.0f);
    EXPECT_EQ(room->PlayerIndex, 7u);
    EXPECT_EQ(room->PlayerName, "Me");
}

// Member takes the index, x, z and team. Index 8 is sent twice with different places and teams to
// show that the first message wins completely: same unit, same team 1.
TEST_F(LobbyManagerTest, MembersJoinOnceTeamUpInTeamBattleAndLeaveWithTheirUnits) {
    room->InstantiateDummuUnit(Member(8, 3, 4, 1));
    DummyUnit* unit = room->UnitOf(8);
    ASSERT_NE(unit, nullptr);
    EXPECT_FLOAT_EQ(unit->transform()->position().x, 3.0f);
    EXPECT_FLOAT_EQ(unit->transform()->position().z, 4.0f);
    EXPECT_EQ(unit->PlayerIndex, 8u);
    EXPECT_EQ(unit->m_UnitAttrib->charinfoid(), 10006u);
    room->InstantiateDummuUnit(Member(8, 9, 9, 2));  // repeated: ignored
    EXPECT_EQ(room->UnitOf(8), unit);
    EXPECT_EQ(room->GetLobbyPlayer(8)->m_TeamID, 1u);

    room->InstantiateDummuUnit(Member(9, 0, 0, 1));
    room->InstantiateDummuUnit(Member(7, 0, 0, 1));
    // Equal team ids count only in team battle mode. Outside it 8 and 9 are opponents although
    // both carry team 1.
    EXPECT_FALSE(room->IsSameTeam(8, 9)) << "free-for-all";
    room->RoomOption->set_mode(static_cast<uint32_t>(Zestrun::RoomMode::ROOM_MODE_TEAM_BATTLE));
    EXPECT_TRUE(room->IsSameTeam(8, 9));
    EXPECT_FALSE(room->IsSameTeam(8, 55)) << "55 is no member";
    // An index is on its own team even when it belongs to no member, so the equality test can't
    // depend on finding the player.
    EXPECT_TRUE(room->IsSameTeam(55, 55));

    room->AIControlTakeOver(9);
    // Leaving takes the member and its bot entry out of the maps at once, which is why both are
    // checked before the next frame.
    room->DestroyDummuUnit(9);
    EXPECT_EQ(room->GetLobbyPlayer(9), nullptr);
    EXPECT_TRUE(room->m_LobbyAIMap.empty());
    Frame();
    EXPECT_EQ(LobbyManager::I()->UnitOf(9), nullptr);
}

// The message is refused before a member is made, so index 8 stays unknown. Sending it twice shows
// that the warning is not repeated for the same unit, which keeps a server that resends from
// flooding the log.
TEST_F(LobbyManagerTest, ACreatedUnitWithANonFiniteFloatIsDroppedWithOneWarning) {
    engine::LogCapture log;
    for (int i = 0; i < 2; ++i) {
        auto m = Member(8);
        m->mutable_transformattrib()->set_xpos(std::numeric_limits<float>::infinity());
        room->InstantiateDummuUnit(m);
    }
    EXPECT_EQ(room->GetLobbyPlayer(8), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "created unit 8"), 1);
}

// With 2 revives stored and 1 sent, the kill chain of 3 is kept; with 0 and 0 it goes back to 0.
// In both cases the sent count replaces the stored one, and the unit stands idle at the new place.
TEST_F(LobbyManagerTest, ARevivalRestartsTheChainOnlyWithoutRevivesLeft) {
    room->InstantiateDummuUnit(Member(8));
    LobbyManager::LobbyPlayer* member = room->GetLobbyPlayer(8);
    std::vector<uint32_t> revived;
    room->OnPlayerRevive.Add([&](uint32_t i) { revived.push_back(i); });
    const struct {
        uint32_t stored, sent;
        int32_t chainAfter;
    } cases[] = {{2, 1, 3}, {0, 0, 0}};
    for (const auto& c : cases) {
        member->m_ReviveCount = c.stored;
        member->m_ChainKillCount = 3;
        room->UnitOf(8)->Die();
        auto again = Member(8, 5, 6);
        again->set_revivecount(c.sent);
        room->RevivePlayer(again);
        EXPECT_EQ(member->m_ChainKillCount, c.chainAfter) << c.stored;
        EXPECT_EQ(member->m_ReviveCount, c.sent);
        EXPECT_EQ(room->UnitOf(8)->m_LastState, Zestrun::ActionEnum::IDLE);
        EXPECT_FLOAT_EQ(room->UnitOf(8)->transform()->position().x, 5.0f);
    }
    // The event fires for an unknown index too, so its listeners can't assume that the player
    // exists.
    room->RevivePlayer(Member(44));  // no member: only the notice
    EXPECT_EQ(revived, (std::vector<uint32_t>{8, 8, 44}));
}

// A takeover needs the unit to be there. The early request is not remembered, so creating unit 10
// afterwards brings no bot and the caller has to ask again. A second request for a unit that
// already has its control adds no second component.
TEST_F(LobbyManagerTest, AnEarlyBotTakeOverWarnsAndIsNotRetried) {
    engine::LogCapture log;
    room->AIControlTakeOver(10);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "ai player dummy not create yet"), 1);
    room->InstantiateDummuUnit(Member(10));
    Frame();
    EXPECT_TRUE(room->m_LobbyAIMap.empty());
    room->AIControlTakeOver(10);
    room->AIControlTakeOver(10);
    ASSERT_EQ(room->m_LobbyAIMap.size(), 1u);
    EXPECT_EQ(room->UnitOf(10)->gameObject()->GetComponents<Zestrun::BattleAIControl>().size(), 1u);
}

TEST_F(LobbyManagerTest, HitsAreReportedOnlyForTheOwnPlayerAndItsBots) {
    for (uint32_t i : {7u, 8u, 10u}) room->InstantiateDummuUnit(Member(i, static_cast<float>(i), 0));
    room->AIControlTakeOver(10);
    Zestrun::NetworkManager* link = Zestrun::NetworkManager::I();
    // Counts from the queue's present size, so messages already waiting don't disturb the result.
    const size_t before = link->m_SendQueue.size();
    room->OnPlayerSuccessHit(7, 8, 3, 1);   // own player: sent
    room->OnPlayerSuccessHit(10, 8, 4, 0);  // own bot: sent
    room->OnPlayerSuccessHit(8, 7, 5, 0);   // a remote player: not
    room->OnPlayerSuccessHit(7, 55, 6, 0);  // no such victim: not
    // Attacker and victim are the same index, which counts as one team in any mode; the room is
    // not in team battle here.
    room->OnPlayerSuccessHit(7, 7, 6, 0);   // own team: not
    EXPECT_EQ(link->m_SendQueue.size(), before + 2);
}

// --- pickups -------------------------------------------------------------------

TEST_F(LobbyManagerTest, PickupsArePlacedOnceScaledByKindAndRemovedByTheServer) {
    // Sends one health pack and returns what the map holds for its id. Indexing the map would
    // insert an empty entry if the pack had not been added, so a failure shows up as a null
    // pointer and not as a missing key.
    auto pack = [&](uint32_t id) {
        auto p = std::make_shared<Pb::CreateHealthPackInfo>();
        p->set_healthpackentityid(id);
        p->set_xpos(1);
        p->set_zpos(2);
        room->InstantiateHealthPack(p);
        return room->m_LobbyHealthPackMap[id];
    };
    const float base = room->m_HealthPackTemplate->transform()->localScale().x;
    // Ids 10 and 0 give one and a half times the template's scale, while 7 keeps it. The
    // expectation is relative to the template, so changing its size in the content doesn't break
    // it.
    EXPECT_FLOAT_EQ(pack(10)->transform()->localScale().x, base * 1.5f);
    EXPECT_FLOAT_EQ(pack(0)->transform()->localScale().x, base * 1.5f);
    auto seven = pack(7);
    EXPECT_FLOAT_EQ(seven->transform()->localScale().x, base);
    EXPECT_FLOAT_EQ(seven->transform()->position().y, 0.5f);
    engine::LogCapture log;
    EXPECT_EQ(pack(7), seven) << "a repeated id keeps the old object";
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Repeat HealthPack id"), 1);

    auto crystal = [&](uint32_t id, uint32_t type) {
        auto c = std::make_shared<Pb::CreateCrystalInfo>();
        c->set_crystalentityid(id);
        c->set_typeindex(type);
        room->InstantiateCrystal(c);
        return room->m_LobbyCrystalMap[id];
    };
    // Crystal scale depends on the type, not the id: type 1 gives 1.5, type 2 gives 2, and types 0
    // and 3 both give 1.
    EXPECT_FLOAT_EQ(crystal(1, 1)->transform()->localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(crystal(2, 0)->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(crystal(3, 3)->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(crystal(4, 2)->transform()->localScale().x, 2.0f);
    crystal(5, 2);
    room->m_LobbyCrystalMap.erase(5);  // dropped from the replica, its object left to the scene
    // Crystal 4 must last 9.9 s and be gone at 10.1 s. Crystal 5 is of the same type but was taken
    // out of the map by hand, so when its own decay comes due the lookup fails and leaves one
    // warning.
    Seconds(9.9f);
    EXPECT_EQ(room->m_LobbyCrystalMap.count(4), 1u);
    log.Clear();
    Seconds(0.2f);
    EXPECT_EQ(room->m_LobbyCrystalMap.count(4), 0u) << "the big crystal decays after 10 s";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Cannot find crystal 5"), 1);

    auto chest = std::make_shared<Pb::CreateWeaponChestInfo>();
    chest->set_weaponchestentityid(9);
    room->InstantiateWeaponChest(chest);
    room->InstantiateWeaponChest(chest);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Repeat WeaponPack id"), 1);
    // Removing an id a second time, or one that was never placed, must change nothing, since the
    // server may name objects that the replica doesn't hold.
    room->DestroyWeaponChest(9);
    room->DestroyWeaponChest(9);
    room->DestroyHealthPack(123);
    EXPECT_TRUE(room->m_LobbyWeaponChestMap.empty());
}

// The pack lies at the origin because its position is left unset, and the unit walks to it from x
// = -3. Contact raises the event once and disables the pack, but its map entry stays: taking it
// out is left to the server's message.
TEST_F(LobbyManagerTest, AUnitWalkingIntoAPickupPicksItOnce) {
    room->InstantiateDummuUnit(Member(8, -3, 0));
    DummyUnit* unit = room->UnitOf(8);
    std::vector<uint32_t> picked;
    unit->PickHealthPackEvent.Add([&](Zestrun::HealthPack* p) { picked.push_back(p->EntityId); });
    auto p = std::make_shared<Pb::CreateHealthPackInfo>();
    p->set_healthpackentityid(3);
    room->InstantiateHealthPack(p);
    room->GameStart();
    room->EnqueueActionPack(Walk(8, 1));
    Seconds(1.0f);
    EXPECT_EQ(picked, std::vector<uint32_t>{3});
    EXPECT_FALSE(room->m_LobbyHealthPackMap[3]->enabled());
}

// --- map objects -----------------------------------------------------------------

TEST_F(LobbyManagerTest, TrapsSwitchInStepWithTheRoomFrame) {
    engine::GameObject* on = engine::GameObject::Create("Spikes");
    engine::GameObject* timed = engine::GameObject::Create("Timed");
    for (engine::GameObject* go : {on, timed}) go->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    auto* always = on->AddComponent<Zestrun::TrapTrigger>();
    auto* trap = timed->AddComponent<Zestrun::TrapTrigger>();
    // Two seconds at 50 steps a second make a period of 100 frames. The trap starts off and flips
    // at each multiple, so it is on from 100 to 199 and off from 200 to 299.
    trap->m_ActiveDuration = 2;  // T = 100
    room->UpdateRoomState(Sync(0, 100, RoomState::ROOM_STATE_PLAYING));
    std::vector<uint32_t> switches;  // frames at which the trap changed
    bool was = false;
    for (int step = 0; step < 420; ++step) {
        Frame();
        if (trap->IsOn() != was) switches.push_back(room->FrameIndex());
        was = trap->IsOn();
        EXPECT_TRUE(always->IsOn());
    }
    EXPECT_EQ(switches, (std::vector<uint32_t>{100, 200, 300, 400}));
    // After four switches the target is still 100, so it doesn't advance with the room frame.
    EXPECT_EQ(trap->m_TargetFrame, 100u);

    // A counter that jumps past the switch frame keeps the trap off for that period.
    room->UpdateRoomState(Sync(495, 100, RoomState::ROOM_STATE_PLAYING));  // ahead: 420 -> 495 exactly
    // Going from 495 to 510 leaps over 500, where the trap would have turned on. The 50 steps that
    // follow end at 560, short of the next switch point at 600, so it has to stay off for all of
    // them.
    room->UpdateRoomState(Sync(510, 100, RoomState::ROOM_STATE_PLAYING));
    for (int step = 0; step < 50; ++step) Frame();
    EXPECT_FALSE(trap->IsOn());
}

TEST_F(LobbyManagerTest, AUnitInTwoVelocityZonesKeepsTheOtherPushWhenItLeavesOne) {
    room->InstantiateDummuUnit(Member(8));
    DummyUnit* unit = room->UnitOf(8);
    Frame();
    auto zone = [](const char* name, float x, const engine::Vector3& push) {
        engine::GameObject* go = engine::GameObject::Create(name);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize(engine::Vector3(4, 4, 4));
        go->transform()->SetPosition(engine::Vector3(x, 1, 0));
        // The quarter turn about y makes local and world pushes differ, so a zone that applied its
        // velocity unrotated would fail here.
        go->transform()->SetEulerAngles(engine::Vector3(0, 90, 0));
        auto* v = go->AddComponent<Zestrun::VelocityModifier>();
        v->m_ApplyVelocity = push;
        return v;
    };
    auto* wide = zone("Wide", 0, engine::Vector3(0, 0, 1));   // world (1, 0, 0)
    zone("Narrow", 1, engine::Vector3(1, 0, 0));               // world (0, 0, -1)
    Frame();
    Frame();
    EXPECT_NEAR((wide->m_WorldVelocity - engine::Vector3(1, 0, 0)).magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR((unit->GetTotalExtraVelocity() - engine::Vector3(1, 0, -1)).magnitude(), 0.0f, 1e-4f);
    unit->transform()->SetPosition(engine::Vector3(2.8f, 0.1f, 0));  // out of the wide zone only
    Frame();
    EXPECT_NEAR((unit->GetTotalExtraVelocity() - engine::Vector3(0, 0, -1)).magnitude(), 0.0f, 1e-4f);
}

// The content's arena map added beside the replica: the floor and walls on
// their layers, the baking root hidden, the timed trap switching every
// second with the room frame and the other always on, and the zone pushing
// a unit that stands in it.
TEST_F(LobbyManagerTest, TheArenaMapsPiecesPlayWithTheReplica) {
    // An additive load keeps the scene that holds the room; the load takes effect in the next
    // frame.
    engine::SceneManager::LoadScene("ArenaMap01", engine::LoadSceneMode::Additive);
    Frame();
    const engine::Scene map = engine::SceneManager::GetSceneByName("ArenaMap01");
    ASSERT_TRUE(map.isLoaded());
    engine::GameObject* floor = engine::GameObject::Find("/Arena/Floor");
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->layer(), engine::LayerMask::NameToLayer("IOFloor"));
    ASSERT_NE(engine::GameObject::Find("/Arena/NorthWall"), nullptr);
    bool bakingRootHidden = false;
    for (engine::GameObject* go : map.GetRootGameObjects())
        if (go->GetComponent<Zestrun::NavMeshBakingRoot>()) bakingRootHidden = !go->activeSelf();
    EXPECT_TRUE(bakingRootHidden);

    auto trap = [](const char* path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        return go ? go->GetComponent<Zestrun::TrapTrigger>() : nullptr;
    };
    Zestrun::TrapTrigger* timed = trap("/Traps/SpikesTimed");
    Zestrun::TrapTrigger* always = trap("/Traps/SpikesAlways");
    ASSERT_NE(timed, nullptr);
    ASSERT_NE(always, nullptr);
    room->UpdateRoomState(Sync(0, 100, RoomState::ROOM_STATE_PLAYING));
    const engine::GameObject* zone = engine::GameObject::Find("/Conveyor");
    ASSERT_NE(zone, nullptr);
    const engine::Vector3 at = zone->transform()->position();
    // The unit is placed at the zone's own x and z, so the test still holds if the conveyor is
    // moved in the content.
    room->InstantiateDummuUnit(Member(8, at.x, at.z));
    DummyUnit* unit = room->UnitOf(8);
    ASSERT_NE(unit, nullptr);
    Frame();
    Frame();
    EXPECT_GT(unit->GetTotalExtraVelocity().magnitude(), 1.0f) << "pushed by the zone it stands in";

    std::vector<uint32_t> switches;  // frames at which the timed trap changed
    // Two frames have already run since the sync to 0, so the loop covers frames 3 to 162. That
    // takes in the switches at 50, 100 and 150 and stops before 200.
    bool was = timed->IsOn();
    for (int step = 0; step < 160; ++step) {
        Frame();
        if (timed->IsOn() != was) switches.push_back(room->FrameIndex());
        was = timed->IsOn();
        EXPECT_TRUE(always->IsOn());
    }
    EXPECT_EQ(switches, (std::vector<uint32_t>{50, 100, 150}));
}

TEST_F(LobbyManagerTest, TheBakingRootHidesItsRenderersAndItself) {
    engine::GameObject* root = engine::GameObject::Create("NavRoot");
    // The root is inactive while the component is added and filled, so that it does its work on
    // activation with its collider roots already set.
    root->SetActive(false);
    engine::GameObject* walls = engine::GameObject::Create("Walls");
    auto* shown = walls->AddComponent<engine::SkinnedMeshRenderer>();
    engine::GameObject* hidden = engine::GameObject::Create("Hidden", walls->transform());
    hidden->SetActive(false);
    auto* inactive = hidden->AddComponent<engine::SkinnedMeshRenderer>();
    auto* baking = root->AddComponent<Zestrun::NavMeshBakingRoot>();
    // The null entry checks that an empty slot in the list is skipped.
    baking->colliderRoots = {walls->transform(), nullptr};
    root->SetActive(true);
    // No frame has run since the activation: the component turns its own object off again inside
    // the SetActive call.
    EXPECT_FALSE(root->activeSelf());
    EXPECT_FALSE(shown->enabled());
    EXPECT_TRUE(inactive->enabled()) << "inactive renderers only with applyInactive";
    baking->applyInactive = true;
    // Switching on and then off with applyInactive set brings in the renderer under the inactive
    // child, which the first pass had left alone.
    baking->ChildRendererOn();
    baking->ChildRendererOff();
    EXPECT_FALSE(inactive->enabled());
}

// Whatever the server sends (unknown members, huge levels and ids,
// non-finite floats, states outside the list), a live replica survives it
// and keeps its units at finite places. The templates are the content's,
// the landmine slots one filled and one empty.
TEST_F(LobbyManagerTest, ARoomSurvivesAnyStreamOfServerMessages) {
    // The null slot makes landmine messages meet a missing template as well as a present one.
    room->m_LandmineTemplates = {engine::Resources::Load<Zestrun::BaseBullet>("Arena/Templates/LandmineSpike"), nullptr};
    size_t most = 0;  // the stream does reach members
    for (const uint32_t seed : {1u, 2u, 3u}) {
        // Fixed seeds make a failure repeatable, and the message below names the seed and step.
        // Each seed sends 300 x 4 = 1200 messages, with the driver drawing its input byte by byte
        // from the generator.
        std::mt19937 rng(seed);
        arena_input::RoomInputDriver input([&] { return static_cast<uint8_t>(rng()); });
        room->GameStart();
        for (int step = 0; step < 300; ++step) {
            for (int m = 0; m < 4; ++m) input.Message(*room);
            Frame();
            // Checked after each step and fatal, so the run stops at the first step that leaves a
            // unit at a non-finite place.
            ASSERT_TRUE(arena_input::RoomInputDriver::UnitsFinite(*room)) << "seed " << seed << " step " << step;
            most = std::max(most, room->m_LobbyPlayerMap.size());
        }
        // The next seed starts without members, but cleanup keeps the queue and the room options,
        // so the streams are not fully independent of each other.
        room->CleanUp();
        Frame();
    }
    // Without this the test could pass on a stream whose messages never create anyone.
    EXPECT_GE(most, 3u);
}

TEST(SpawnPointQueries, NearestAndAnyCrossingOverABoxTree) {
    using Node = Zestrun::SpawnPointGenerater::Line2DTreeNode;
    const std::vector<Line2D> edges = {
        {{2, -1}, {2, 1}},  // crossed at x = 2
        {{6, -1}, {6, 1}},  // crossed at x = 6
        {{4, 5}, {4, 6}},   // beside the segment
    };
    // Makes a leaf whose box encloses its edges. The first index must be a valid one, because the
    // box starts from that edge; later indices outside the array stay in the leaf but add nothing
    // to the box.
    auto leaf = [&](std::vector<int32_t> lines) {
        auto n = std::make_unique<Node>();
        n->lineIndex = lines;
        n->bound = Bound2D(edges[static_cast<size_t>(lines[0])].start, edges[static_cast<size_t>(lines[0])].end);
        for (int32_t i : lines)
            if (static_cast<size_t>(i) < edges.size())
                n->bound.Encapsulate(Bound2D(edges[static_cast<size_t>(i)].start, edges[static_cast<size_t>(i)].end));
        return n;
    };
    Node root;
    // The farther edge sits in the left child and the nearer one in the right, so a query that
    // stopped at the first hit on the left would report 0.6 and not 0.2.
    root.left = leaf({1});
    root.right = leaf({0, 2, 77});  // an index past the array is skipped
    root.bound = root.left->bound;
    root.bound.Encapsulate(root.right->bound);
    const Line2D across({0, 0}, {10, 0});
    // The last argument works both ways: it goes in as the farthest fraction of the segment still
    // of interest and comes out as the nearest crossing. The segment is 10 long, so the edge at x
    // = 2 gives 0.2.
    float div = 1;
    EXPECT_TRUE(Zestrun::SpawnPointGenerater::IntersectCollider(edges, &root, across, div));
    EXPECT_NEAR(div, 0.2f, 1e-5f) << "the nearest of the two crossings";
    EXPECT_TRUE(Zestrun::SpawnPointGenerater::IntersectCollider(edges, &root, across));
    div = 0.1f;
    EXPECT_FALSE(Zestrun::SpawnPointGenerater::IntersectCollider(edges, &root, across, div)) << "none before 0.1";
    // Lies at y = 20, above every box in the tree, whose highest edge ends at y = 6.
    const Line2D away({0, 20}, {10, 20});
    EXPECT_FALSE(Zestrun::SpawnPointGenerater::IntersectCollider(edges, &root, away));
}

}  // namespace
