// The client's connection against the scripted peer: the instance rules,
// the connect frame, the deadlines, the disconnect window, Reconnect, and
// a peer that goes silent or restarts.

#include "tests/realtime/client/ClientHarness.h"

#include "engine/core/object/GameObject.h"
#include "engine/core/random/Random.h"
#include "engine/core/random/RandomSource.h"

namespace rtclient {
namespace {

using engine::LogLevel;
using Zestrun::NetworkManager;

// Compares the whole text of an entry, so a longer line that merely contains the text is not
// counted.
int Lines(const engine::LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& e : log.Entries())
        if (e.text == text) ++n;
    return n;
}

class LivenessTest : public ClientTest {};

TEST_F(LivenessTest, TheInstanceIsOnePersistentObjectNamedAfterTheClass) {
    EXPECT_EQ(NetworkManager::I(), nm);
    EXPECT_EQ(nm->gameObject()->GetName(), "Zestrun::NetworkManager");
    EXPECT_FALSE(NetworkManager::IsDestroy());
    // A second one placed anywhere destroys its own object; the first stays registered.
    engine::GameObject* second = engine::GameObject::Create("Another");
    // The id is taken while the object is known to exist: the pointer must not be used after the
    // frame below, whereas IsAliveId can be asked about a destroyed object.
    const int32_t secondId = second->GetInstanceID();
    second->AddComponent<NetworkManager>();
    engine::Application::StepFrame(kStep);
    EXPECT_FALSE(engine::Object::IsAliveId(secondId));
    EXPECT_EQ(NetworkManager::I(), nm);
    // It survives a scene load.
    engine::SceneManager::LoadScene("BattleScene");
    engine::Application::StepFrame(kStep);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "BattleScene");
    EXPECT_EQ(NetworkManager::I(), nm);
    // This comes last because nm points to a destroyed object once the next frame has run; only
    // the static IsDestroy is asked after that.
    engine::Object::Destroy(nm->gameObject());
    engine::Application::StepFrame(kStep);
    EXPECT_TRUE(NetworkManager::IsDestroy());
}

TEST_F(LivenessTest, ConnectSendsThePlayerRecordAndDrawsAConversationPerConnection) {
    host.matching = 7;
    nm->Connect("abc", Zestrun::RoomMode::ROOM_MODE_TEAM_BATTLE);
    nmId = nm->GetInstanceID();
    Settle();
    // The connect frame reached the wire inside Connect, with the routines' first steps.
    ASSERT_EQ(room.Count(2), 1);
    Pb::CmdConnect sent;
    ASSERT_TRUE(Zestrun::PbMessages::Decode(room.Received()[0].second.payload, sent));
    EXPECT_EQ(sent.name(), "abc");
    EXPECT_EQ(sent.mode(), 1u);
    EXPECT_EQ(sent.accountid(), 12345u);
    EXPECT_EQ(sent.charinfoid(), 10006u);
    EXPECT_EQ(sent.startmatchingid(), 7u);
    // The peer reports the conversation number as unsigned while m_Token is signed, hence the
    // cast. Equality shows that the token drawn is the number used on the wire.
    EXPECT_EQ(room.Received()[0].first, static_cast<uint32_t>(nm->m_Token));
    EXPECT_GE(nm->m_Token, 100);
    // Only the connect frame has been counted so far; the first ping is not due until 3 s.
    EXPECT_EQ(nm->m_PacketSendCount, 1);
    const std::vector<std::string> first = {"Connect()", "KcpPingRoutine start", "KcpSendRoutine start",
                                            "KcpRecvRoutine start"};
    std::vector<std::string> got;
    for (const auto& e : log.Entries()) got.push_back(e.text);
    ASSERT_GE(got.size(), first.size());
    // Only the first four entries are compared, so later lines may follow freely. The size
    // assertion above keeps begin() + 4 within the vector.
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 4), first);
    // A Connect while connected changes nothing and draws nothing.
    const int32_t token = nm->m_Token;
    const uint64_t generation = nm->Generation();
    nm->Connect("other", Zestrun::RoomMode::ROOM_MODE_FREE_FOR_ALL);
    EXPECT_EQ(nm->m_Token, token);
    EXPECT_EQ(nm->Generation(), generation);
    EXPECT_EQ(Lines(log, "Connect()"), 1);
    // Nothing logged names the conversation or the sent ids.
    for (const auto& e : log.Entries()) {
        EXPECT_EQ(e.text.find(std::to_string(token)), std::string::npos) << e.text;
        EXPECT_EQ(e.text.find("12345"), std::string::npos) << e.text;
    }
}

// Answers each int draw with a given value and records the range asked for.
class RangeRecorder : public engine::RandomSource {
public:
    // Holds the bounds of int draws only, in call order and as passed, so the upper one is
    // exclusive. The float overloads leave no trace here.
    std::vector<std::pair<int, int>> asked;
    std::vector<int> answers;
    float Value() override { return 0; }
    float Range(float a, float) override { return a; }
    int Range(int a, int b) override {
        asked.emplace_back(a, b);
        // Once the answers run out, a draw returns its lower bound, which is still within the
        // range asked for.
        const int v = answers.empty() ? a : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        return v;
    }
};

TEST_F(LivenessTest, EachConnectionDrawsItsConversationFromOneHundredTo2147483646) {
    // The test keeps its own reference so that it can read the recorded ranges after handing the
    // source to Random.
    auto source = std::make_shared<RangeRecorder>();
    // The first answer is for Connect, the second for Reconnect. Had the ignored Connect between
    // them drawn, it would have used up 2147483646, and Reconnect would have fallen back to the
    // lower bound, 100, failing the check on m_Token.
    source->answers = {100, 2147483646};
    // The source has to be in place before Connect, which draws the first conversation number.
    engine::Random::SetSource(source);
    Connect();
    EXPECT_EQ(nm->m_Token, 100);
    nm->Connect("again", Zestrun::RoomMode::ROOM_MODE_FREE_FOR_ALL);  // connected: draws nothing
    nm->Reconnect();
    Settle();
    EXPECT_EQ(nm->m_Token, 2147483646);
    // Range(int) is half-open: (100, 2147483647) covers 100 ... 2147483646.
    EXPECT_EQ(source->asked, (std::vector<std::pair<int, int>>{{100, 2147483647}, {100, 2147483647}}));
    const auto convs = room.Conversations();
    EXPECT_EQ(convs, (std::vector<uint32_t>{100u, 2147483646u}));
}

TEST_F(LivenessTest, APeerThatFallsSilentAfterTheMatchStartedEndsTheLinkTenSecondsAfterItsLastMessage) {
    int disconnects = 0;
    nm->OnDisconnectd.Add([&] { ++disconnects; });
    JoinAndStart();
    ASSERT_TRUE(StepUntil([&] { return Recorded("ReceiveUpgradeInfo 3 6 9"); }));
    StepFor(4);  // a ping and its pong
    ASSERT_TRUE(nm->IsConnected());
    peer.SetSilent(true);
    // Works back from the deadline to the arrival of the last message: with a deadline at 24 s and
    // a timeout of 10 s, that message came at 14 s. No frame runs between SetSilent and this line,
    // so the deadline cannot move in between.
    const float lastMessage = nm->m_NextPacketTime - nm->m_PackageTimeout;
    // The limit of 12 s lies beyond the expected 10 s, so a late end fails the closeness check
    // below with its measured time, and a link that never ends fails here.
    ASSERT_TRUE(StepUntil([&] { return disconnects > 0; }, 12));
    EXPECT_NEAR(engine::Time::realtimeSinceStartup() - lastMessage, 10.0, 0.05);
    EXPECT_TRUE(Recorded("LoadMainScene")) << "back to the menu from the battle";
}

// The room leaves the connect frame unanswered but still answers pings, so no join or match
// traffic moves the deadline. A test that wants no pongs either silences the peer as well.
class SilentLivenessTest : public ClientTest {
protected:
    SilentLivenessTest() : ClientTest(Options()) {}
    // Static because it supplies the base constructor's argument, before this object's own part
    // has been built.
    static arenapeer::ScriptedRoom::Options Options() {
        arenapeer::ScriptedRoom::Options o;
        o.answerConnect = false;
        return o;
    }
};

TEST_F(SilentLivenessTest, NoAnswerEndsTheConnectionSixSecondsAfterConnect) {
    peer.SetSilent(true);
    int disconnects = 0;
    nm->OnDisconnectd.Add([&] { ++disconnects; });
    Connect();
    const float start = engine::Time::realtimeSinceStartup();
    ASSERT_TRUE(StepUntil([&] { return disconnects > 0; }, 8));
    EXPECT_NEAR(engine::Time::realtimeSinceStartup() - start, 6.0, 0.05);
    EXPECT_FALSE(nm->IsConnected());
    // Each routine logs its own end once when the deadline passes. A Reconnect, by contrast, stops
    // the routines without these lines.
    for (const char* line : {"KcpPingRoutine end", "Timeout load scene: MainScene", "KcpSendRoutine end",
                             "KcpRecvRoutine end"})
        EXPECT_EQ(Lines(log, line), 1) << line;
    EXPECT_TRUE(Recorded("LoadMainScene")) << "another scene was active";
    // Another second of frames shows that the event is not raised again once the link has ended.
    StepFor(1);
    EXPECT_EQ(disconnects, 1);
    // Pings go out every 3 s, so the second would fall at 6 s, when the connection has already
    // ended.
    EXPECT_EQ(nm->m_PacketSendCount, 2) << "the connect frame and the one ping, at 3 s";
}

TEST_F(SilentLivenessTest, TheMenuSceneIsNotLoadedAgainWhenItIsActive) {
    // The scene is really loaded here, and the frame after it lets the load take effect, so the
    // timeout finds MainScene active.
    engine::SceneManager::LoadScene("MainScene");
    engine::Application::StepFrame(kStep);
    peer.SetSilent(true);
    Connect();
    StepFor(6.1);
    EXPECT_FALSE(nm->IsConnected());
    // The line is logged even though no load follows, so it is no proof that the menu was loaded;
    // the recorded call is.
    EXPECT_EQ(Lines(log, "Timeout load scene: MainScene"), 1);
    EXPECT_FALSE(Recorded("LoadMainScene"));
}

TEST_F(SilentLivenessTest, PongsKeepTheLinkAndSilenceEndsItTenSecondsAfterTheLastMessage) {
    int disconnects = 0;
    nm->OnDisconnectd.Add([&] { ++disconnects; });
    Connect();
    // Only pongs arrive (the room answers pings alone): 30 s stay connected.
    StepFor(30.5);
    EXPECT_TRUE(nm->IsConnected());
    EXPECT_EQ(disconnects, 0);
    // Pings at 3, 6, ... 30 s make ten; the extra half second leaves time for the last one to be
    // answered.
    EXPECT_EQ(room.Count(0), 10);
    // The last pong answered the ping at 30 s; silence from now on.
    const float lastMessage = nm->m_NextPacketTime - nm->m_PackageTimeout;
    peer.SetSilent(true);
    ASSERT_TRUE(StepUntil([&] { return disconnects > 0; }, 12));
    EXPECT_NEAR(engine::Time::realtimeSinceStartup() - lastMessage, 10.0, 0.05);
    EXPECT_EQ(disconnects, 1);
}

TEST_F(SilentLivenessTest, ARestartedPeerDropsTheOldConversationAndTakesANewOne) {
    int disconnects = 0;
    nm->OnDisconnectd.Add([&] { ++disconnects; });
    Connect();
    // Four seconds cover the ping at 3 s and its pong, which puts the deadline at about 13 s, some
    // 9 s after the restart and within the 14 s allowed below.
    StepFor(4);
    ASSERT_EQ(room.Count(0), 1);
    peer.Restart();
    // The old conversation's segments start a fresh control block that waits
    // for segment 0 for ever: no message gets through, the link lapses.
    ASSERT_TRUE(StepUntil([&] { return disconnects > 0; }, 14));
    // The pings sent after the restart never reached the room, so the count still shows only the
    // one from before it.
    EXPECT_EQ(room.Count(0), 1);
    Connect();
    // Long enough for the new connection's first ping at 3 s, whose pong lifts m_ConnectionSpeed
    // above -1.
    StepFor(3.5);
    EXPECT_TRUE(nm->IsConnected());
    EXPECT_EQ(room.Conversations().size(), 2u);
    EXPECT_GT(nm->m_ConnectionSpeed, -1.0f);
}

TEST_F(SilentLivenessTest, ConnectWithinTheDisconnectWindowDoesNothing) {
    int disconnects = 0;
    nm->OnDisconnectd.Add([&] { ++disconnects; });
    Connect();
    StepFor(0.5);
    const int32_t token = nm->m_Token;
    // Disconnect does not close the link at once. The two Connect calls below fall inside that
    // window, one in the same frame and one a frame later, and neither may draw a token or log a
    // line.
    nm->Disconnect();
    nm->Connect("again", Zestrun::RoomMode::ROOM_MODE_FREE_FOR_ALL);
    Step();
    nm->Connect("again", Zestrun::RoomMode::ROOM_MODE_FREE_FOR_ALL);
    EXPECT_EQ(nm->m_Token, token);
    EXPECT_EQ(Lines(log, "Connect()"), 1);
    // Lets the window run out, so that the link is down and the event has been raised.
    StepFor(0.1);
    EXPECT_FALSE(nm->IsConnected());
    EXPECT_EQ(disconnects, 1);
    EXPECT_EQ(room.Count(3), 1) << "the disconnect frame reached the server";
    EXPECT_EQ(Lines(log, "Disconnect()"), 1);
}

TEST_F(SilentLivenessTest, ReconnectRaisesNoEventAndStartsAFreshConversation) {
    int disconnects = 0;
    nm->OnDisconnectd.Add([&] { ++disconnects; });
    Connect(Zestrun::RoomMode::ROOM_MODE_TEAM_BATTLE);
    StepFor(0.5);
    const uint32_t first = static_cast<uint32_t>(nm->m_Token);
    nm->Reconnect();
    Settle();
    StepFor(1);
    EXPECT_EQ(disconnects, 0);
    EXPECT_TRUE(nm->IsConnected());
    // The numbers are drawn from over two billion values, so an accidental repeat is not a
    // practical concern.
    EXPECT_NE(static_cast<uint32_t>(nm->m_Token), first);
    EXPECT_EQ(Lines(log, "Reconnect()"), 1);
    EXPECT_EQ(Lines(log, "KcpPingRoutine start"), 2);
    EXPECT_EQ(Lines(log, "KcpPingRoutine end"), 0) << "the old routines were stopped, not ended";
    const auto convs = room.Conversations();
    ASSERT_EQ(convs.size(), 2u);
    EXPECT_EQ(room.CountFrom(convs[1], 2), 1);
    Pb::CmdConnect again;
    // The newest frame is the second connect frame: only about a second has passed since
    // Reconnect, and the first ping would come at 3 s.
    ASSERT_TRUE(Zestrun::PbMessages::Decode(room.Received().back().second.payload, again));
    EXPECT_EQ(again.name(), "Pilot");
    EXPECT_EQ(again.mode(), 1u) << "the mode of the last Connect";
    // Reconnect and Disconnect while not connected do nothing.
    nm->Disconnect();
    // The window must be over before the next two calls, so that they meet a closed link. The
    // counts of one below then stand for the earlier Reconnect and the Disconnect just made.
    StepFor(0.1);
    nm->Reconnect();
    nm->Disconnect();
    EXPECT_EQ(Lines(log, "Disconnect()"), 1);
    EXPECT_EQ(Lines(log, "Reconnect()"), 1);
}

TEST_F(SilentLivenessTest, AServerAddressThatIsNoNumericAddressEndsTheConnectWithAnError) {
    Zestrun::GameConfig::KcpAddress = "arena.example";
    nm->Connect("x", Zestrun::RoomMode::ROOM_MODE_FREE_FOR_ALL);
    // Checked without stepping a frame: the failure happens inside Connect itself, before any
    // routine has started.
    EXPECT_FALSE(nm->IsConnected());
    EXPECT_EQ(log.Count(LogLevel::Error, "not numeric"), 1);
    EXPECT_FALSE(log.Contains("KcpPingRoutine start"));
    // With the address mended, the next Connect works.
    Zestrun::GameConfig::KcpAddress = "127.0.0.1";
    Connect();
    EXPECT_TRUE(nm->IsConnected());
    // One connect frame in total, since the failed attempt sent none.
    EXPECT_EQ(room.Count(2), 1);
}

TEST_F(SilentLivenessTest, ConnectWithoutAHostIsRefused) {
    Zestrun::ArenaSeam::UnregisterHost(&host);
    nm->Connect("x", Zestrun::RoomMode::ROOM_MODE_FREE_FOR_ALL);
    EXPECT_FALSE(nm->IsConnected());
    EXPECT_EQ(log.Count(LogLevel::Error, "no arena host"), 1);
    // The host is checked before "Connect()" is logged, so a refused call leaves only the error.
    EXPECT_FALSE(log.Contains("Connect()"));
}

}  // namespace
}  // namespace rtclient
