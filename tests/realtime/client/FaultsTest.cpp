// Faults of the client as first written, each mended: a payload that is not
// its id's message, connecting again from OnDisconnectd, a second
// Disconnect in the window, Reconnect's lost disconnect frame, received and
// send queues without bound, and counters that overflowed.

#include <climits>

#include "tests/realtime/client/ClientHarness.h"

namespace rtclient {
namespace {

using engine::LogLevel;
using Zestrun::NetworkManager;

int Lines(const engine::LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& e : log.Entries())
        if (e.text == text) ++n;
    return n;
}

arenapeer::ScriptedRoom::Options Quiet() {
    arenapeer::ScriptedRoom::Options o;
    o.answerConnect = false;  // pongs only
    return o;
}

class FaultsTest : public ClientTest {
protected:
    FaultsTest() : ClientTest(Quiet()) {}
};

TEST_F(FaultsTest, APayloadThatIsNotItsIdsMessageIsDroppedWithAWarningAndTheLinkStays) {
    replica.AddMember(8).unit.m_UnitAttrib->set_level(5);
    replica.started = true;
    int kills = 0;
    nm->OnKillEvent.Add([&](uint32_t, uint32_t, uint32_t) { ++kills; });
    Connect();
    Step();
    // A truncated varint: no message of the schema decodes from it.
    const std::vector<uint8_t> junk{0x08, 0xff};
    for (uint16_t id : {29, 43, 10, 34}) nm->HandleMessage(ServerFrame(id, junk));
    Pb::RoomOption before = *replica.RoomOption;
    nm->HandleMessage(ServerFrame(38, junk));
    nm->HandleMessage(ServerFrame(7, junk));
    Step();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(replica.members[8]->m_DieCount, 0);
    EXPECT_TRUE(Zestrun::PbMessages::Equals(*replica.RoomOption, before));
    for (const char* name : {"SYS_PLAYER_DIE", "SYS_PLAYER_CUR_HP", "SYS_PLAYER_ROOM_OTHER_JOIN_ACK",
                             "SYS_PLAYER_RANK", "SYS_ROOM_OPTION_ACK", "SYS_PLAYER_ROOM_JOIN_ACK"})
        EXPECT_EQ(log.Count(LogLevel::Warning, name), 1) << name;
    EXPECT_FALSE(log.Contains("SYS_PLAYER_ROOM_JOIN_ACK: ")) << "nothing of the join was applied";
    // The link stays and the next good frame is dispatched.
    EXPECT_TRUE(nm->IsConnected());
    Pb::UnitDieEvent death;
    death.set_playerindex(8);
    nm->HandleMessage(ServerFrame(29, death));
    Step();
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(replica.members[8]->m_LoseScore, 20);
}

TEST_F(FaultsTest, ConnectingAgainFromOnDisconnectdLeavesOneSetOfRoutines) {
    int disconnects = 0;
    nm->OnDisconnectd.Add([&] {
        if (++disconnects == 1) nm->Connect("again", Zestrun::RoomMode::ROOM_MODE_TEAM_BATTLE);
    });
    peer.SetSilent(true);
    Connect();
    ASSERT_TRUE(StepUntil([&] { return disconnects == 1; }, 7));
    Step();
    // The first connection's three routines ended; the second's run.
    EXPECT_EQ(Lines(log, "KcpSendRoutine end"), 1);
    EXPECT_EQ(Lines(log, "KcpRecvRoutine end"), 1);
    EXPECT_EQ(Lines(log, "KcpPingRoutine end"), 1);
    EXPECT_EQ(Lines(log, "KcpSendRoutine start"), 2);
    EXPECT_TRUE(nm->IsConnected());
    // The second connection ends on its own deadline with one event and one set of end lines.
    ASSERT_TRUE(StepUntil([&] { return disconnects == 2; }, 7));
    Step();
    EXPECT_EQ(Lines(log, "KcpSendRoutine end"), 2);
    EXPECT_EQ(Lines(log, "KcpRecvRoutine end"), 2);
    EXPECT_EQ(Lines(log, "KcpPingRoutine end"), 2);
}

TEST_F(FaultsTest, ASecondDisconnectInTheWindowIsRefused) {
    int disconnects = 0;
    nm->OnDisconnectd.Add([&] { ++disconnects; });
    Connect();
    Step();
    // The server's 3 makes the replica quit, which disconnects; the arena's
    // own Quit then disconnects again within the two frames.
    nm->HandleMessage(ServerFrame(3, std::vector<uint8_t>{}));
    Step();
    nm->Disconnect();
    StepFor(0.2);
    EXPECT_EQ(Lines(log, "Disconnect()"), 1);
    EXPECT_EQ(room.Count(3), 1);
    EXPECT_EQ(disconnects, 1);
    EXPECT_FALSE(nm->IsConnected());
    // The next connection may disconnect again.
    Connect();
    Step();
    nm->Disconnect();
    StepFor(0.2);
    EXPECT_EQ(Lines(log, "Disconnect()"), 2);
    EXPECT_EQ(room.Count(3), 2);
}

TEST_F(FaultsTest, ReconnectPutsTheDisconnectFrameOnTheWireBeforeClosingTheOldSocket) {
    Connect();
    StepFor(0.2);
    const uint32_t old = static_cast<uint32_t>(nm->m_Token);
    nm->Reconnect();
    Settle();
    StepFor(0.2);
    EXPECT_EQ(room.CountFrom(old, 3), 1);
    EXPECT_NE(static_cast<uint32_t>(nm->m_Token), old);
    EXPECT_EQ(room.CountFrom(static_cast<uint32_t>(nm->m_Token), 2), 1);
}

TEST_F(FaultsTest, TheReceivedQueueBeforeTheMatchIsBoundedAt16MiB) {
    // Large frames, and rows of empty and one-byte ones: each queued
    // command holds at least its record besides its payload, so a row of
    // small frames must reach the bound as surely as a few large ones.
    struct Case {
        const char* name;
        size_t payload;
    };
    int disconnects = 0;
    nm->OnDisconnectd.Add([&] { ++disconnects; });
    int ended = 0;
    for (const Case& c : {Case{"60000-byte frames", 60000}, Case{"empty frames", 0}, Case{"one-byte frames", 1}}) {
        SCOPED_TRACE(c.name);
        log.Clear();
        Connect();
        Step();
        const std::vector<uint8_t> frame = ServerFrame(23, std::vector<uint8_t>(c.payload, 0x08));
        // Offer frames until what they hold at the least (payload and
        // command record) passes the bound.
        const size_t held = c.payload + sizeof(Zestrun::NetCommand);
        size_t offered = 0;
        while (offered <= NetworkManager::kReceivedQueueLimit) {
            nm->OnMessage(&frame);
            offered += held;
        }
        size_t queuedHeld = 0;
        for (const auto& cmd : nm->m_ReceivedMessage) queuedHeld += cmd.Data.size() + sizeof(Zestrun::NetCommand);
        EXPECT_LE(queuedHeld, NetworkManager::kReceivedQueueLimit);
        EXPECT_LE(nm->ReceivedQueueBytes(), NetworkManager::kReceivedQueueLimit);
        EXPECT_EQ(log.Count(LogLevel::Error, "16 MiB"), 1);
        EXPECT_EQ(Lines(log, "Disconnect()"), 1);
        StepFor(0.2);
        EXPECT_EQ(disconnects, ++ended);
        EXPECT_TRUE(nm->m_ReceivedMessage.empty());
        EXPECT_EQ(nm->ReceivedQueueBytes(), 0u);
    }
    EXPECT_EQ(room.Count(3), 3);
}

TEST_F(FaultsTest, ALinkThatCannotCarryWhatIsSentEndsTheConnection) {
    int disconnects = 0;
    nm->OnDisconnectd.Add([&] { ++disconnects; });
    Connect();
    Step();
    // More frames in one step than the socket lets wait: no acknowledgement
    // can come back in between.
    const size_t frames = KcpProject::v2::UdpSocket::kMaxWaitingSegments + 10;
    for (size_t i = 0; i < frames; ++i) nm->Send(Zestrun::NetMessage::ToBytes(23, std::vector<uint8_t>{0x08, 0x01}));
    Step();
    EXPECT_EQ(log.Count(LogLevel::Error, "does not carry what is sent"), 1);
    EXPECT_EQ(Lines(log, "Disconnect()"), 1);
    EXPECT_TRUE(nm->m_SendQueue.empty());
    EXPECT_LE(nm->m_KcpClient->kcp()->WaitSend(), KcpProject::v2::UdpSocket::kMaxWaitingSegments);
    StepFor(0.2);
    EXPECT_EQ(disconnects, 1);
    EXPECT_FALSE(nm->IsConnected());
}

TEST_F(FaultsTest, TheTrafficCountersWrapAt32Bits) {
    Connect();
    Step();
    nm->m_PacketRecvCount = INT32_MAX;
    nm->m_PacketRecvSize = INT32_MAX - 1;
    const std::vector<uint8_t> frame = ServerFrame(23, std::vector<uint8_t>{0x08, 0x01});
    nm->OnMessage(&frame);
    EXPECT_EQ(nm->m_PacketRecvCount, INT32_MIN);
    EXPECT_EQ(nm->m_PacketRecvSize, INT32_MIN + 4);
    nm->m_PacketSendCount = INT32_MAX;
    nm->m_PacketSendSize = INT32_MAX;
    nm->Send(Zestrun::NetMessage::ToBytes(23, std::vector<uint8_t>{0x08, 0x01}));
    Step();
    EXPECT_EQ(nm->m_PacketSendCount, INT32_MIN);
    EXPECT_EQ(nm->m_PacketSendSize, INT32_MIN + 5);
}

}  // namespace
}  // namespace rtclient
