// The WebSocket client against the local echo peer: messages both ways,
// pings and closes, every fault of a server ending in an error and Closed,
// refused addresses, the time-out, and owners that go away at bad moments.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/net/WebSocket.h"
#include "tests/engine/net/StepUntil.h"
#include "tests/servers/ws/EchoPeer.h"

using engine::WebSocket;
using engine::WebSocketState;
using testing_ws::WsEchoPeer;

namespace {

using nettest::StepUntil;

// What a client's callbacks heard, in order: "open", "message <text>", "error", "close".
struct Heard {
    std::vector<std::string> events;
    void Attach(WebSocket& ws) {
        ws.onOpen = [this] { events.push_back("open"); };
        ws.onMessage = [this](const std::string& m) { events.push_back("message " + m); };
        ws.onError = [this](const std::string&) { events.push_back("error"); };
        ws.onClose = [this] { events.push_back("close"); };
    }
};

class WebSocketTest : public ::testing::Test {
protected:
    engine::Application app;
    WsEchoPeer peer;
};

TEST_F(WebSocketTest, TextGoesBothWaysAtEveryLengthFormAndACloseIsAnswered) {
    WebSocket ws;
    Heard heard;
    heard.Attach(ws);
    ASSERT_TRUE(ws.Connect(peer.Url("/echo")));
    EXPECT_EQ(ws.state(), WebSocketState::Connecting);
    EXPECT_FALSE(ws.SendString("too early"));
    ASSERT_TRUE(StepUntil([&] { return ws.state() == WebSocketState::Open; })) << ws.error();
    const std::vector<std::string> texts = {"Hi there", std::string(300, 'm'), std::string(70000, 'l'), ""};
    for (const std::string& t : texts) EXPECT_TRUE(ws.SendString(t));
    std::vector<std::string> got;
    ASSERT_TRUE(StepUntil([&] {
        while (auto m = ws.RecvString()) got.push_back(*m);
        return got.size() == texts.size();
    }));
    EXPECT_EQ(got, texts);
    EXPECT_EQ(peer.Received(), texts);
    ws.Close();
    EXPECT_EQ(ws.state(), WebSocketState::Closing);
    ASSERT_TRUE(StepUntil([&] { return ws.state() == WebSocketState::Closed; }));
    EXPECT_EQ(ws.error(), "");
    EXPECT_EQ(peer.CloseCodes(), std::vector<int>{1000});
    ASSERT_EQ(heard.events.size(), texts.size() + 2);
    EXPECT_EQ(heard.events.front(), "open");
    EXPECT_EQ(heard.events[1], "message Hi there");
    EXPECT_EQ(heard.events.back(), "close");
}

TEST_F(WebSocketTest, APingIsAnsweredAndAServersCloseIsReturned) {
    WebSocket ws;
    ASSERT_TRUE(ws.Connect(peer.Url("/ping")));
    std::optional<std::string> reply;
    ASSERT_TRUE(StepUntil([&] { return (reply = ws.RecvString()).has_value(); })) << ws.error();
    EXPECT_EQ(*reply, "pong p1");
    WebSocket bye;
    ASSERT_TRUE(bye.Connect(peer.Url("/bye")));
    ASSERT_TRUE(StepUntil([&] { return bye.state() == WebSocketState::Closed; }));
    EXPECT_EQ(bye.error(), "");
    // The client is closed once its answering close is sent; the peer reads
    // that answer on its own thread, maybe later.
    ASSERT_TRUE(StepUntil([&] { return !peer.CloseCodes().empty(); }));
    EXPECT_EQ(peer.CloseCodes(), std::vector<int>{1000});
}

struct FaultCase {
    const char* name;
    const char* path;    // on the peer; "" for a port where nothing listens
    const char* error;   // a fragment of the error
    int closeCode;       // what the client told the peer, 0 for nothing
};

class WebSocketFaults : public WebSocketTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(WebSocketFaults, EndInOneErrorAndClosed) {
    const FaultCase& c = GetParam();
    std::string url = peer.Url(c.path);
    if (*c.path == '\0') url = WsEchoPeer().Url();  // a port whose listener has gone
    WebSocket ws;
    Heard heard;
    heard.Attach(ws);
    ASSERT_TRUE(ws.Connect(url));
    ASSERT_TRUE(StepUntil([&] { return ws.state() == WebSocketState::Closed; }));
    EXPECT_NE(ws.error().find(c.error), std::string::npos) << ws.error();
    EXPECT_FALSE(ws.RecvString().has_value());
    EXPECT_EQ(std::count(heard.events.begin(), heard.events.end(), "error"), 1);
    EXPECT_EQ(heard.events.back(), "close");
    if (c.closeCode) {
        ASSERT_TRUE(StepUntil([&] { return !peer.CloseCodes().empty(); }));
        EXPECT_EQ(peer.CloseCodes(), std::vector<int>{c.closeCode});
    }
}

const FaultCase kFaults[] = {
    {"MaskedFrame", "/masked", "masked frame from the server", 1002},
    {"OversizedFrame", "/oversize", "above the limit", 1009},
    {"UnknownOpcode", "/badop", "unknown opcode 3", 1002},
    {"BinaryMessage", "/binary", "binary", 1003},
    {"CutMidFrame", "/cut", "middle of a frame", 0},
    {"RefusedUpgrade", "/refuse", "404", 0},
    {"AbsentServer", "", "connection failed", 0},
};

INSTANTIATE_TEST_SUITE_P(WebSocket, WebSocketFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebSocketTest, ASilentServerTimesOutAndBadAddressesAreRefusedAtOnce) {
    WebSocket ws;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(ws.Connect(peer.Url("/silent"), 0.3));
    ASSERT_TRUE(StepUntil([&] { return ws.state() == WebSocketState::Closed; }));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_NE(ws.error().find("time-out"), std::string::npos) << ws.error();
    EXPECT_GE(seconds, 0.25);
    EXPECT_LT(seconds, 2.0);
    for (const char* bad : {"http://127.0.0.1/echo", "ws://", "ws://127.0.0.1:99999/", "ws://127.0.0.1:/",
                            "ws://a b/", "wss://127.0.0.1/"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ws.Connect(bad));
        EXPECT_EQ(ws.state(), WebSocketState::Closed);
        EXPECT_FALSE(ws.error().empty());
    }
}

TEST(WebSocketWithoutApplication, ConnectAnswersFalseWithAnError) {
    WebSocket ws;
    EXPECT_FALSE(ws.Connect("ws://127.0.0.1:1/echo"));
    EXPECT_NE(ws.error().find("no Application"), std::string::npos);
}

// Owners that go away at bad moments: nothing runs after them and nothing
// is read after it is freed (ASan).
TEST_F(WebSocketTest, AClientDestroyedWhileConnectingOrByItsOwnCallbackHearsNothingMore) {
    int heard = 0;
    {
        auto connecting = std::make_unique<WebSocket>();
        connecting->onError = [&](const std::string&) { ++heard; };
        connecting->onClose = [&] { ++heard; };
        ASSERT_TRUE(connecting->Connect(peer.Url("/silent"), 0.05));
        connecting.reset();
    }
    auto ws = std::make_unique<WebSocket>();
    ws->onMessage = [&](const std::string&) {
        ++heard;
        ws.reset();  // the callback destroys its client
    };
    ws->onClose = [&] { ++heard; };
    ASSERT_TRUE(ws->Connect(peer.Url("/echo")));
    ASSERT_TRUE(StepUntil([&] { return ws->state() == WebSocketState::Open; }));
    ws->SendString("one");
    ws->SendString("two");
    ASSERT_TRUE(StepUntil([&] { return ws == nullptr; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int i = 0; i < 10; ++i) engine::Application::StepFrame(0.02);
    EXPECT_EQ(heard, 1);  // the first message alone: no time-out, no second message, no close
}

TEST(WebSocketAcrossRuns, TheApplicationsEndClosesAClientWithAFramePending) {
    WsEchoPeer peer;
    WebSocket ws;  // outlives its Application
    {
        engine::Application app;
        ASSERT_TRUE(ws.Connect(peer.Url("/echo")));
        ASSERT_TRUE(StepUntil([&] { return ws.state() == WebSocketState::Open; }));
        ASSERT_TRUE(ws.SendString(std::string(1 << 20, 'q')));
        engine::Application::Quit();
    }
    EXPECT_EQ(ws.state(), WebSocketState::Closed);
    EXPECT_NE(ws.error().find("application ended"), std::string::npos) << ws.error();
    EXPECT_FALSE(ws.SendString("after"));
    ws.Close();  // nothing to close any more
    engine::Application next;
    ASSERT_TRUE(ws.Connect(peer.Url("/echo")));
    ASSERT_TRUE(StepUntil([&] { return ws.state() == WebSocketState::Open; })) << ws.error();
}

}  // namespace
