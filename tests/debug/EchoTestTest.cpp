// The WebSocket echo test against the local peer, and against no server.

#include <gtest/gtest.h>

#include "debug/EchoTest.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "tests/engine/net/StepUntil.h"
#include "tests/servers/ws/EchoPeer.h"

using namespace engine;

namespace {

using nettest::StepUntil;

// Runs two echo components with the application stepped until a condition holds. The first talks
// to a peer started in the test and collects its greeting, then the greeting with a count from 0
// added. The second is given the address of a peer destroyed in the same statement, so it ends
// with a closed socket, no replies and one error.
TEST(EchoTestTool, AnswersEachReplyWithACountedGreetingAndEndsOnAnError) {
    testing_ws::WsEchoPeer peer;
    Application app;
    LogCapture log;
    auto* echo = GameObject::Create("Echo")->AddComponent<EchoTest>();
    echo->url = peer.Url("/echo");
    ASSERT_TRUE(StepUntil([&] { return echo->m_Replies.size() >= 3; }));
    EXPECT_EQ(echo->m_Replies[0], "Hi there");
    EXPECT_EQ(echo->m_Replies[1], "Hi there0");
    EXPECT_EQ(echo->m_Replies[2], "Hi there1");
    EXPECT_FALSE(echo->m_Ended);
    // Checked before the second component exists, because its error goes into this same capture.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    auto* lost = GameObject::Create("Lost")->AddComponent<EchoTest>();
    lost->url = testing_ws::WsEchoPeer().Url();  // a port whose listener has gone
    ASSERT_TRUE(StepUntil([&] { return lost->m_Ended; }));
    EXPECT_TRUE(lost->m_Replies.empty());
    EXPECT_EQ(lost->m_Socket->state(), WebSocketState::Closed);
    EXPECT_EQ(log.Count(LogLevel::Error, "EchoTest on 'Lost'"), 1);
}

}  // namespace
