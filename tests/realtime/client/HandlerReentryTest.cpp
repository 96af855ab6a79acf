// The arena's handlers run inside the client's socket update: a handler
// that reconnects replaces the socket being updated (under the address
// sanitizer this was a use after free before the socket was kept until its
// update returned), and a handler that loads a scene takes the replica
// with it, after which frames wait and the server's disconnect still ends
// the link.

#include "tests/realtime/client/ClientHarness.h"

#include "engine/core/object/GameObject.h"

namespace rtclient {
namespace {

// A replica whose clean-up (run at receipt of the own join, inside the
// socket's update) does what the test asks.
class ActingReplica : public RecordingReplica {
public:
    using RecordingReplica::RecordingReplica;
    std::function<void()> onCleanUp;
    void CleanUp() override {
        RecordingReplica::CleanUp();
        if (onCleanUp) std::exchange(onCleanUp, nullptr)();
    }
};

class HandlerReentryTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        Zestrun::ArenaSeam::RegisterReplica(&acting);
    }
    ActingReplica acting{calls};
};

TEST_F(HandlerReentryTest, ReconnectFromAHandlerInsideTheSocketUpdate) {
    acting.onCleanUp = [&] { nm->Reconnect(); };
    Connect();
    StepFor(0.5);
    EXPECT_TRUE(nm->IsConnected());
    EXPECT_EQ(room.Conversations().size(), 2u);
    EXPECT_GE(calls.size(), 2u);
}

// A replica that lives as a component of the battle scene.
class SceneReplica : public engine::Component, public RecordingReplica {
public:
    SceneReplica() : RecordingReplica(s_Calls) {}
    static inline Calls s_Calls;
    void OnCreated() override { Zestrun::ArenaSeam::RegisterReplica(this); }
    void OnDestroyed() override { Zestrun::ArenaSeam::UnregisterReplica(this); }
};

TEST_F(HandlerReentryTest, AScenesLoadedFromAHandlerTakesTheReplicaWithIt) {
    Zestrun::ArenaSeam::UnregisterReplica(&acting);
    engine::GameObject* holder = engine::GameObject::Create("Room");
    SceneReplica* sceneReplica = holder->AddComponent<SceneReplica>();
    ASSERT_EQ(Zestrun::ArenaSeam::Replica(), sceneReplica);
    // The join's map load replaces the scene holding the replica.
    host.onLoad = [] { engine::SceneManager::LoadScene("Arena01"); };
    Connect();
    StepFor(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Arena01");
    EXPECT_EQ(Zestrun::ArenaSeam::Replica(), nullptr);
    // Frames keep coming for a room with no replica: they wait, nothing is called.
    Pb::CmdReadyLoading ready;
    nm->Send(Zestrun::NetMessage::ToBytes(12, ready));
    StepFor(0.5);
    EXPECT_TRUE(nm->IsConnected());
    EXPECT_GE(nm->m_ReceivedMessage.size(), 9u);
    // The server's 3 without a replica disconnects directly.
    nm->HandleMessage(ServerFrame(3, std::vector<uint8_t>{}));
    StepFor(0.2);
    EXPECT_FALSE(nm->IsConnected());
}

}  // namespace
}  // namespace rtclient
