// A whole match against the scripted room over real UDP on 127.0.0.1: the
// join loads the map, the battle scene starts the match, the room plays its
// script and ends it. At 10% loss each way the arena sees exactly the calls
// it sees on a clean link.

#include "tests/realtime/client/ClientHarness.h"

namespace rtclient {
namespace {

constexpr int kSnapshots = 24;  // relayed before the room ends the match

struct Outcome {
    Calls calls;
    int kills = 0;
    int disconnects = 0;
    std::string announcement;
    int32_t ownPlace = -2;
    int errors = 0;
    uint64_t retransmissions = 0;  // by the client's KCP
    uint64_t lost = 0;             // datagrams the peer's impairment dropped
};

class MatchRun : public ClientTest {
public:
    MatchRun(arenapeer::ScriptedRoom::Options o) : ClientTest(o) {}
    void TestBody() override {}
    Outcome Play(double loss) {
        Outcome out;
        SetUp();
        arenapeer::Impairment im{loss, 0, 0, 0, 0};
        peer.SetImpairment(im, im);
        nm->OnKillEvent.Add([&](uint32_t, uint32_t, uint32_t) { ++out.kills; });
        nm->OnDisconnectd.Add([&] { ++out.disconnects; });
        nm->OnInGameAnoncement.Add([&](std::shared_ptr<Pb::InGameAnoncement> a) { out.announcement = a->strparam1(); });
        nm->OnMyRankDataChange.Add([&](int32_t r, std::shared_ptr<Pb::RankInfo>) { out.ownPlace = r; });
        JoinAndStart();
        // The own unit moves and fires, one snapshot every 2 steps.
        for (int i = 0; i < kSnapshots; ++i) {
            Pb::CmdUnitSnapShot snap;
            snap.set_playerindex(7);
            snap.set_frameindex(static_cast<uint32_t>(10 * i));
            snap.set_curstate(i % 2 == 0 ? 4 : 5);
            snap.mutable_transformattrib()->set_xpos(static_cast<float>(i));
            nm->Send(Zestrun::NetMessage::ToBytes(i % 2 == 0 ? 23 : 26, snap));
            StepFor(0.04);
        }
        StepUntil([&] { return out.disconnects > 0; }, 10);
        StepFor(0.2);
        out.calls = calls;
        out.errors = log.Count(engine::LogLevel::Error);
        out.retransmissions = nm->m_KcpClient->kcp()->Retransmissions();
        out.lost = peer.DatagramsLost();
        return out;
    }
};

arenapeer::ScriptedRoom::Options Room(bool leaveAck) {
    arenapeer::ScriptedRoom::Options o;
    o.endWithLeaveAck = leaveAck;
    o.relaysBeforeEnd = kSnapshots;
    return o;
}

TEST(ScriptedMatchTest, AMatchAtTenPercentLossRecordsTheCallsOfACleanLink) {
    Outcome clean, lossy;
    {
        MatchRun run(Room(true));
        clean = run.Play(0.0);
    }
    {
        MatchRun run(Room(true));
        lossy = run.Play(0.10);
    }
    EXPECT_EQ(clean.errors, 0);
    EXPECT_EQ(lossy.errors, 0);
    EXPECT_EQ(clean.lost, 0u);
    EXPECT_GT(lossy.lost, 0u) << "the loss was felt";
    EXPECT_EQ(lossy.calls, clean.calls);
    EXPECT_EQ(clean.kills, 1);
    EXPECT_EQ(lossy.kills, 1);
    EXPECT_EQ(clean.disconnects, 1);
    EXPECT_EQ(lossy.disconnects, 1);
    EXPECT_EQ(clean.announcement, "Rival");
    EXPECT_EQ(clean.ownPlace, 0);
    // The script as the arena saw it: the leave ack (9) runs in turn after
    // the frames before it, quits the replica, and the link's end brings the
    // menu scene.
    Calls expected = {
        "CleanUp",
        "LoadWithBattleScene Arena01 (default)",
        "InstantiateDummuUnit 7 Pilot -17.77 -20",
        "UpdateRoomState 40 180 2",
        "InstantiateDummuUnit 8 Rival 12.5 -3.25",
        "InstantiateCrystal 501 1",
        "InstantiateHealthPack 502",
        "InstantiateWeaponChest 503",
        "unit 8 ApplyUnitAttrib level 3 hp 150 gun 20002",
        "unit 7 SyncCurHp 80",
        "unit 7 SyncLevelExpSp 2 4 1",
        "ReceiveUpgradeInfo 3 6 9",
    };
    for (int i = 0; i < kSnapshots; ++i)
        expected.push_back(i % 2 == 0 ? "EnqueueActionPack 7 state 4 para2 0"
                                      : "EnqueueActionPack 7 state 5 para2 " + std::to_string(i / 2 + 1));
    for (const char* c : {"unit 8 Die", "UpdateRoomState 900 0 3", "Quit", "CleanUp", "LoadMainScene"})
        expected.push_back(c);
    EXPECT_EQ(clean.calls, expected);
}

TEST(ScriptedMatchTest, TheServersDisconnectQuitsAtOnceBeforeTheFramesWaitingWithIt) {
    MatchRun run(Room(false));
    const Outcome o = run.Play(0.0);
    ASSERT_GE(o.calls.size(), 3u);
    EXPECT_EQ(Calls(o.calls.end() - 3, o.calls.end()), (Calls{"Quit", "CleanUp", "LoadMainScene"}));
    // The death, ranks and announcement came in the same datagram as the 3:
    // queued behind it, they never ran, and the disconnect emptied the queue.
    EXPECT_EQ(o.kills, 0);
    EXPECT_EQ(o.announcement, "");
    EXPECT_EQ(o.disconnects, 1);
}

}  // namespace
}  // namespace rtclient
