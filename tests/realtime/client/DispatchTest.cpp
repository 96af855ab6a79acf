// The dispatch of received frames: what acts at receipt (3, 5, 7, 38), what
// waits for the match, each queued row's call into the arena seam, the
// death and self-rank rules, the ping time, and the ids that do nothing.

#include "tests/realtime/client/ClientHarness.h"

namespace rtclient {
namespace {

using engine::LogLevel;
using Zestrun::NetCommand;

// Builds a command with its payload already encoded, in the form HandleMessageQueue takes. Tests
// that use it start at the dispatch; those that need the receipt step wrap the payload with
// ServerFrame and go through HandleMessage instead.
NetCommand Cmd(uint16_t id, const google::protobuf::Message& m) { return {id, Zestrun::PbMessages::Encode(m)}; }

// Only the index and the name vary. The fixed values come back in the expected call strings:
// position 1.5 and -2 in the spawn rows, level 4, hp 90 and gun 20003 in row 33, revive count 2 in
// row 37. A change here must be made there too.
Pb::CreateCharInfo Char(uint32_t index, const std::string& name) {
    Pb::CreateCharInfo c;
    c.set_playerindex(index);
    c.set_name(name);
    c.mutable_transformattrib()->set_xpos(1.5f);
    c.mutable_transformattrib()->set_zpos(-2);
    c.mutable_unitattrib()->set_level(4);
    c.mutable_unitattrib()->set_curhp(90);
    c.mutable_unitattrib()->mutable_gunattrib()->set_guntype(20003);
    c.set_revivecount(2);
    return c;
}

class DispatchTest : public ClientTest {
protected:
    // Sets up a running match with two members: 7 is the player's own index, 8 the other one. With
    // started set, queued commands are not held back; tests of the waiting set it to false again.
    void SetUp() override {
        ClientTest::SetUp();
        replica.AddMember(7);
        replica.AddMember(8);
        replica.PlayerIndex = 7;
        replica.PlayerName = "Own";
        replica.started = true;
    }
};

// Runs a table of commands through the dispatch and compares the whole recorded call list with the
// expected one, so an extra call or a changed order fails as well as a missing call.
TEST_F(DispatchTest, EachQueuedRowCallsTheArena) {
    struct Row {
        uint16_t id;
        // The lambdas capture the messages above by reference and encode them when the row runs,
        // so the messages must stay alive and unchanged until the loop has ended.
        std::function<NetCommand()> make;
        Calls expected;
    };
    Pb::CreateCrystalInfo crystal;
    crystal.set_crystalentityid(41);
    crystal.set_typeindex(2);
    Pb::CmdPickCrystal pickCrystal;
    pickCrystal.set_crystalenityid(41);
    Pb::CreateHealthPackInfo pack;
    pack.set_healthpackentityid(42);
    Pb::CmdPickHealthPack pickPack;
    pickPack.set_healthpackenityid(42);
    Pb::CreateWeaponChestInfo chest;
    chest.set_weaponchestentityid(43);
    Pb::CmdPickWeaponChest pickChest;
    pickChest.set_weaponchestenityid(43);
    Pb::CreateLandmineInfo mine;
    mine.set_landmineentityid(44);
    mine.set_landminelevel(2);
    Pb::CmdUnitSnapShot snap;
    snap.set_playerindex(8);
    snap.set_curstate(5);
    snap.set_para2(17);
    Pb::RoomStateSync sync;
    sync.set_frameindex(90);
    sync.set_timeleft(120);
    sync.set_roomstate(2);
    Pb::AddBuff add;
    add.set_playerindex(8);
    add.set_buffindex(3);
    add.set_effecttype(9);  // outside the slots: the unit bounds it, the dispatch passes it on
    add.set_effectvalue1(-50);
    Pb::RemoveBuff remove;
    remove.set_playerindex(8);
    remove.set_buffindex(3);
    Pb::LevelUpgradeTypeInfo offer;
    // Only the second of three choices is set. The expected "0 6 0" shows that unset choices
    // arrive as 0 and that the value keeps its place.
    offer.set_upgradetype2(6);
    Pb::LeaveRange leave;
    leave.set_playerindex(8);
    Pb::EnterRange enter;
    enter.set_playerindex(8);
    enter.mutable_transformattrib()->set_xpos(4);
    enter.mutable_transformattrib()->set_zpos(5);
    // The other facing component stays unset, which gives the final 0 in the expected "4 5 1 0".
    enter.mutable_transformattrib()->set_facevecx(1);
    Pb::SyncCurHp hp;
    hp.set_playerindex(8);
    hp.set_curhp(33);
    Pb::SyncLevelExpSP level;
    level.set_playerindex(8);
    level.set_level(6);
    level.set_exp(2);
    level.set_skillpoint(1);
    Pb::CmdAIControlTakeOver ai;
    ai.set_playerindex(99);  // not in the room: passed on unchanged, the replica decides
    Pb::PlayerLeaveRoomInfo otherLeave;
    otherLeave.set_playerindex(8);
    // The rows run in this order against one replica, and nothing but the call list is reset
    // between them. The two leaving rows, 11 and 9, therefore stand last, after the rows that need
    // unit 8. Row 9 reuses the message that names player 8, yet expects the replica itself to
    // quit.
    const Row rows[] = {
        {7, [&] { return Cmd(7, Char(7, "Own")); }, {"InstantiateDummuUnit 7 Own 1.5 -2"}},
        {10, [&] { return Cmd(10, Char(8, "Rival")); }, {"InstantiateDummuUnit 8 Rival 1.5 -2"}},
        {13, [&] { return Cmd(13, sync); }, {"UpdateRoomState 90 120 2"}},
        {15, [&] { return Cmd(15, crystal); }, {"InstantiateCrystal 41 2"}},
        {16, [&] { return Cmd(16, pickCrystal); }, {"DestroyCrystal 41"}},
        {17, [&] { return Cmd(17, pack); }, {"InstantiateHealthPack 42"}},
        {18, [&] { return Cmd(18, pickPack); }, {"DestroyHealthPack 42"}},
        {19, [&] { return Cmd(19, chest); }, {"InstantiateWeaponChest 43"}},
        {20, [&] { return Cmd(20, pickChest); }, {"DestroyWeaponChest 43"}},
        {21, [&] { return Cmd(21, mine); }, {"InstantiateLandmine 44 2"}},
        {23, [&] { return Cmd(23, snap); }, {"EnqueueActionPack 8 state 5 para2 17"}},
        {26, [&] { return Cmd(26, snap); }, {"EnqueueActionPack 8 state 5 para2 17"}},
        {30, [&] { return Cmd(30, add); }, {"unit 8 AddBuff 3 9 -50"}},
        {31, [&] { return Cmd(31, remove); }, {"unit 8 RemoveBuff 3"}},
        {32, [&] { return Cmd(32, offer); }, {"ReceiveUpgradeInfo 0 6 0"}},
        {33, [&] { return Cmd(33, Char(8, "ignored")); }, {"unit 8 ApplyUnitAttrib level 4 hp 90 gun 20003"}},
        {37, [&] { return Cmd(37, Char(8, "x")); }, {"RevivePlayer 8 2"}},
        {39, [&] { return Cmd(39, leave); }, {"unit 8 SetVisible false"}},
        {40, [&] { return Cmd(40, enter); }, {"unit 8 SetVisible true", "unit 8 ApplyTransformAttrib 4 5 1 0"}},
        {43, [&] { return Cmd(43, hp); }, {"unit 8 SyncCurHp 33"}},
        {44, [&] { return Cmd(44, level); }, {"unit 8 SyncLevelExpSp 6 2 1"}},
        {45, [&] { return Cmd(45, ai); }, {"AIControlTakeOver 99"}},
        {11, [&] { return Cmd(11, otherLeave); }, {"DestroyDummuUnit 8"}},
        {9, [&] { return Cmd(9, otherLeave); }, {"Quit", "CleanUp"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        // Clears what the previous row recorded. The log is left to grow, since the checks after
        // the loop look for lines from several rows.
        calls.clear();
        nm->HandleMessageQueue(r.make());
        EXPECT_EQ(calls, r.expected);
    }
    // The lines the rows log.
    EXPECT_TRUE(log.Contains("SYS_PLAYER_ROOM_OTHER_JOIN_ACK: 8: 1.5: -2"));
    EXPECT_TRUE(log.Contains("SYS_PLAYER_ROOM_OTHER_LEAVE_ACK: 8"));
    EXPECT_TRUE(log.Contains("SYS_PLAYER_LEAVE_RANGE: 8"));
    EXPECT_TRUE(log.Contains("SYS_PLAYER_ENTER_RANGE: 8"));
}

// Index 55 is no member, so these rows find no unit to call. That differs from row 45 of the table
// above, where the unknown index 99 is handed to the replica unchanged.
TEST_F(DispatchTest, RowsForAnIndexTheRoomDoesNotHoldChangeNoUnit) {
    Pb::SyncCurHp hp;
    hp.set_playerindex(55);
    Pb::LeaveRange leave;
    leave.set_playerindex(55);
    Pb::AddBuff add;
    add.set_playerindex(55);
    nm->HandleMessageQueue(Cmd(43, hp));
    nm->HandleMessageQueue(Cmd(39, leave));
    nm->HandleMessageQueue(Cmd(30, add));
    nm->HandleMessageQueue(Cmd(33, Char(55, "")));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.Contains("SYS_PLAYER_LEAVE_RANGE: 55")) << "the line is logged, found or not";
}

// The lost score grows by four times the victim's level: 3 + 4 * 5 = 23. The death counts for the
// victim, the chain kill for the killer.
TEST_F(DispatchTest, ADeathCountsTheVictimAndTheKillerAndRaisesTheKillEvent) {
    replica.members[8]->unit.m_UnitAttrib->set_level(5);
    replica.members[8]->m_LoseScore = 3;
    std::vector<std::array<uint32_t, 3>> kills;
    nm->OnKillEvent.Add([&](uint32_t v, uint32_t k, uint32_t g) { kills.push_back({v, k, g}); });
    Pb::UnitDieEvent death;
    death.set_playerindex(8);
    death.set_killerplayerindex(7);
    death.set_killbyguntype(20002);
    nm->HandleMessageQueue(Cmd(29, death));
    // The unit's Die is the one arena call expected; the counters and the kill event are checked
    // separately because they leave no entry in this list.
    EXPECT_EQ(calls, Calls{"unit 8 Die"});
    EXPECT_EQ(replica.members[8]->m_DieCount, 1);
    EXPECT_EQ(replica.members[8]->m_LoseScore, 23);
    EXPECT_EQ(replica.members[7]->m_ChainKillCount, 1);
    EXPECT_EQ(replica.members[8]->m_ChainKillCount, 0);
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_EQ(kills[0], (std::array<uint32_t, 3>{8, 7, 20002}));
    EXPECT_TRUE(log.Contains("Die: 8"));
    // An unknown victim: the killer still counts and the event still comes.
    death.set_playerindex(77);
    nm->HandleMessageQueue(Cmd(29, death));
    EXPECT_EQ(replica.members[7]->m_ChainKillCount, 2);
    EXPECT_EQ(kills.size(), 2u);
    // A level from the wire near the top wraps the lost score instead of overflowing.
    replica.members[8]->unit.m_UnitAttrib->set_level(0x7fffffffu);
    death.set_playerindex(8);
    nm->HandleMessageQueue(Cmd(29, death));
    // Worked in 32 bits: 4 * 0x7fffffff wraps to -4, so the score goes from 23 to 19. Starting
    // from 23 also shows that the death of the unknown victim 77 added nothing to member 8.
    EXPECT_EQ(replica.members[8]->m_LoseScore, static_cast<int32_t>(23u + 4u * 0x7fffffffu));
}

TEST_F(DispatchTest, TheRanksAndAnnouncementsReachTheirEvents) {
    std::shared_ptr<Pb::TopRankInfo> top;
    std::pair<int32_t, std::shared_ptr<Pb::RankInfo>> mine;
    std::shared_ptr<Pb::InGameAnoncement> line;
    nm->OnRankDataChange.Add([&](std::shared_ptr<Pb::TopRankInfo> t) { top = t; });
    nm->OnMyRankDataChange.Add([&](int32_t r, std::shared_ptr<Pb::RankInfo> i) { mine = {r, i}; });
    nm->OnInGameAnoncement.Add([&](std::shared_ptr<Pb::InGameAnoncement> a) { line = a; });
    Pb::TopRankInfo rank;
    rank.add_rankinfos()->set_id(8);
    nm->HandleMessageQueue(Cmd(34, rank));
    ASSERT_TRUE(top);
    // Comparing shared pointers compares addresses, so an equal copy would fail here.
    EXPECT_EQ(top, replica.RankData) << "the replica keeps the object the event carries";
    EXPECT_EQ(top->rankinfos(0).id(), 8u);
    // The own row is built from the replica's index and name, whatever else the server says.
    Pb::MyRankInfo my;
    // A negative rank must reach the event as it is, and the score on the next line lies below the
    // 32-bit range, so a narrowing anywhere on the way would change it.
    my.set_rank(-1);
    my.set_score(-5000000000LL);
    nm->HandleMessageQueue(Cmd(35, my));
    ASSERT_TRUE(mine.second);
    EXPECT_EQ(mine.first, -1);
    EXPECT_EQ(mine.second->id(), 7u);
    EXPECT_EQ(mine.second->name(), "Own");
    EXPECT_EQ(mine.second->score(), -5000000000LL);
    Pb::InGameAnoncement a;
    a.set_msgtype(1);
    a.set_strparam1("Rival");
    nm->HandleMessageQueue(Cmd(42, a));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->strparam1(), "Rival");
}

// Covers the queue stage only. 5 and 38 are in the list because they act at receipt, so a queued
// one must have no effect. 65535 is the largest id the field can hold.
TEST_F(DispatchTest, IdsTheClientSendsAndUnknownIdsDoNothing) {
    // A value other than zero, so that a reset to zero would show as well. 0.25 is exact in
    // binary, which allows the exact comparison below.
    nm->m_ConnectionSpeed = 0.25f;
    // A payload no message could hold: were it decoded, the drop would warn.
    const std::vector<uint8_t> junk{0xff, 0xff, 0xff};
    for (uint16_t id : {0, 2, 4, 5, 6, 8, 12, 14, 22, 24, 25, 27, 28, 36, 38, 41, 46, 47, 48, 49, 300, 65535}) {
        SCOPED_TRACE(id);
        nm->HandleMessageQueue({id, junk});
    }
    EXPECT_TRUE(calls.empty());
    // An empty log shows that the junk was not decoded and also that an unknown id is passed over
    // without a message.
    EXPECT_EQ(log.Entries().size(), 0u);
    EXPECT_EQ(nm->m_ConnectionSpeed, 0.25f);
    EXPECT_EQ(replica.PlayerIndex, 7u);
}

TEST_F(DispatchTest, APongOfAPingSentAt12SecondsDispatchedAt12_15GivesAPingTimeOf0_15) {
    StepFor(12.14);
    engine::Application::StepFrame(0.01);
    // Makes sure the clock stands where the sum needs it: 12.15 now less the 12.0 carried by the
    // pong gives 0.15. The tolerance is there because floats near 12 are about 0.000001 apart.
    ASSERT_NEAR(engine::Time::realtimeSinceStartup(), 12.15f, 1e-5);
    Pb::CmdPing pong;
    pong.set_time(12.0f);
    nm->HandleMessageQueue(Cmd(1, pong));
    EXPECT_NEAR(nm->m_ConnectionSpeed, 0.15f, 1e-5);
}

// Uses HandleMessage, the receipt path, with the match not started, so whatever is queued stays in
// m_ReceivedMessage and can be inspected.
TEST_F(DispatchTest, AtReceiptTheRoomOptionAndTheJoinActAndTheRestWaits) {
    replica.started = false;
    // 7 before any 38: the replica's empty option names stage 0.
    nm->HandleMessage(ServerFrame(7, Char(7, "Own")));
    EXPECT_TRUE(log.Contains("SYS_PLAYER_ROOM_JOIN_ACK: 7"));
    EXPECT_EQ(log.Count(LogLevel::Error, "Unknown StageInfoID: 0"), 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(nm->m_ReceivedMessage.empty()) << "dropped";
    // 38 then 7 for a known stage: own index and name, clean-up, the map load, then queued.
    replica.PlayerIndex = 0;
    // The option must arrive before the join, because the join takes its stage from the replica's
    // option: 901 leads to the load of Arena01, whereas the join above found stage 0 and was
    // dropped.
    Pb::RoomOption option;
    option.set_stageinfoid(901);
    option.set_mode(1);
    nm->HandleMessage(ServerFrame(38, option));
    EXPECT_EQ(replica.RoomOption->stageinfoid(), 901u);
    nm->HandleMessage(ServerFrame(10, Char(8, "Rival")));
    nm->HandleMessage(ServerFrame(7, Char(7, "Own")));
    EXPECT_EQ(calls, (Calls{"CleanUp", "LoadWithBattleScene Arena01 (default)"}));
    EXPECT_EQ(replica.PlayerIndex, 7u);
    EXPECT_EQ(replica.PlayerName, "Own");
    // 5 is logged; nothing of 5 or 38 is queued.
    nm->HandleMessage(ServerFrame(5, std::vector<uint8_t>{}));
    EXPECT_TRUE(log.Contains("SYS_PLAYER_MATCHING_JOIN_ACK"));
    ASSERT_EQ(nm->m_ReceivedMessage.size(), 2u);
    // The queue keeps arrival order. The other player's 10 came before the own 7 and stays ahead
    // of it, although the 7 has already acted at receipt.
    EXPECT_EQ(nm->m_ReceivedMessage[0].Id, 10);
    EXPECT_EQ(nm->m_ReceivedMessage[1].Id, 7);
    // Counts all frames received so far: 7, 38, 10, 7 and 5. The dropped first join and the two
    // that were never queued are included.
    EXPECT_EQ(nm->m_PacketRecvCount, 5);
    // 3 quits the replica at once, started or not.
    calls.clear();
    nm->HandleMessage(ServerFrame(3, std::vector<uint8_t>{}));
    EXPECT_EQ(calls, (Calls{"Quit", "CleanUp"}));
}

// With no replica registered, the seam holds the option until one registers, while a join has
// nothing to act on and is dropped with a warning.
TEST_F(DispatchTest, WithoutAReplicaTheRoomOptionIsKeptForTheNextAndTheJoinIsDropped) {
    Zestrun::ArenaSeam::UnregisterReplica(&replica);
    Pb::RoomOption option;
    option.set_stageinfoid(901);
    nm->HandleMessage(ServerFrame(38, option));
    nm->HandleMessage(ServerFrame(7, Char(7, "Own")));
    EXPECT_EQ(log.Count(LogLevel::Warning, "SYS_PLAYER_ROOM_JOIN_ACK"), 1);
    EXPECT_TRUE(nm->m_ReceivedMessage.empty());
    RecordingReplica later(calls);
    Zestrun::ArenaSeam::RegisterReplica(&later);
    EXPECT_EQ(later.RoomOption->stageinfoid(), 901u);
    // Registering hands the option over and empties the store, so a further replica would not
    // receive it again.
    EXPECT_FALSE(Zestrun::ArenaSeam::HasKeptRoomOption());
    // A replica that goes away unregisters itself.
    {
        RecordingReplica brief(calls);
        Zestrun::ArenaSeam::RegisterReplica(&brief);
    }
    // Registering the brief replica replaced the later one. When it is destroyed the seam is left
    // with none; it does not fall back to the later one, though that still exists.
    EXPECT_EQ(Zestrun::ArenaSeam::Replica(), nullptr);
}

TEST_F(DispatchTest, CommandsWaitUntilTheMatchStartsThenRunInArrivalOrder) {
    JoinAndStart();  // the join lands, the test starts the match and sends 12
    replica.started = false;  // ...but the battle scene has not started it yet
    calls.clear();
    StepFor(0.5);
    // 13, 10, 15, ... arrived and wait behind the join.
    ASSERT_GE(nm->m_ReceivedMessage.size(), 10u);
    EXPECT_TRUE(calls.empty());
    replica.started = true;
    Step();
    // A single step empties the whole queue. This must be an ASSERT, because the next check reads
    // the first four entries.
    ASSERT_GE(calls.size(), 10u);
    EXPECT_EQ(Calls(calls.begin(), calls.begin() + 4),
              (Calls{"InstantiateDummuUnit 7 Pilot -17.77 -20", "UpdateRoomState 40 180 2",
                     "InstantiateDummuUnit 8 Rival 12.5 -3.25", "InstantiateCrystal 501 1"}));
    EXPECT_TRUE(nm->m_ReceivedMessage.empty());
}

TEST_F(DispatchTest, APongThatWaitedForTheMatchCountsItsWait) {
    replica.started = false;
    Connect();
    StepFor(3.0);  // the ping left at 3 s; its pong waits
    // Read now, while it still holds the send time of the ping whose pong is waiting; the check
    // below measures from that moment.
    const float pingTime = nm->m_LastPackageTime;
    StepFor(0.5);
    EXPECT_EQ(nm->m_ConnectionSpeed, 0.0f);
    replica.started = true;
    Step();
    EXPECT_NEAR(nm->m_ConnectionSpeed, engine::Time::realtimeSinceStartup() - pingTime, 1e-4);
    // The pong waited through the half second stepped above and then one more step, so the
    // measured time must exceed 0.5.
    EXPECT_GT(nm->m_ConnectionSpeed, 0.5f);
}

TEST_F(DispatchTest, APongHeldBackByTheWireGivesThePingTime) {
    Connect();
    // Stops short of the ping at 3 s, so the delay set below is in force before its pong leaves
    // the peer.
    StepFor(2.9);
    replica.started = true;  // the join cleaned the replica up; the battle scene starts it again
    // From now on the peer's datagrams to the client leave 130 ms late: the
    // ping time is the whole wait, measured at the pong's dispatch.
    peer.SetImpairment({}, arenapeer::Impairment{0, 0, 0, 130, 0});
    ASSERT_TRUE(StepUntil([&] { return nm->m_ConnectionSpeed != 0.0f; }, 2));
    // The wait ended on the step that dispatched the pong, so the clock still shows the dispatch
    // time and the difference can be recomputed here.
    EXPECT_NEAR(nm->m_ConnectionSpeed, engine::Time::realtimeSinceStartup() - nm->m_LastPackageTime, 1e-4);
    EXPECT_GE(nm->m_ConnectionSpeed, 0.13f);
    // The delay alone gives the lower bound of 0.13; the upper one leaves 80 ms for the rest of
    // the round trip and the frames it is handled in.
    EXPECT_LE(nm->m_ConnectionSpeed, 0.21f);
}

}  // namespace
}  // namespace rtclient
