// The UDP socket on loopback: echo through an OS-picked port, numeric
// addresses only, survival of refused ports, and a Close that returns only
// when no callback can run.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/net/DatagramSocket.h"
#include "engine/net/NetworkModule.h"

using engine::Datagram;
using engine::DatagramSocket;

namespace {

// Datagrams handed over by a receive thread, read on the test's thread.
struct Inbox {
    std::mutex lock;
    std::vector<Datagram> items;
    DatagramSocket::ReceiveCallback Callback() {
        return [this](Datagram&& d) {
            std::lock_guard<std::mutex> g(lock);
            items.push_back(std::move(d));
        };
    }
    size_t Count() {
        std::lock_guard<std::mutex> g(lock);
        return items.size();
    }
    std::vector<Datagram> Take() {
        std::lock_guard<std::mutex> g(lock);
        return std::move(items);
    }
};

// Polls `done` for at most two seconds; `each` runs between polls.
bool WaitFor(const std::function<bool()>& done, const std::function<void()>& each = {}) {
    for (int i = 0; i < 400; ++i) {
        if (done()) return true;
        if (each) each();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> b) { return b; }

class DatagramSocketTest : public ::testing::Test {
protected:
    engine::Application app;
};

TEST_F(DatagramSocketTest, AConnectedSocketHearsItsPeerOnAnOsPickedPort) {
    Inbox serverIn, clientIn;
    DatagramSocket server, client;
    ASSERT_TRUE(server.Bind("127.0.0.1", 0, serverIn.Callback()));
    ASSERT_NE(server.LocalEndpoint().port, 0);
    std::string error;
    ASSERT_TRUE(client.Connect("127.0.0.1", server.LocalEndpoint().port, clientIn.Callback(), &error)) << error;

    client.Send(Bytes({1, 2, 3}));
    client.Send(std::vector<uint8_t>(1400, 7));
    ASSERT_TRUE(WaitFor([&] { return serverIn.Count() == 2; }));
    std::vector<Datagram> got = serverIn.Take();
    EXPECT_EQ(got[0].bytes, Bytes({1, 2, 3}));
    EXPECT_EQ(got[1].bytes.size(), 1400u);
    EXPECT_EQ(got[0].from, client.LocalEndpoint());
    EXPECT_EQ(got[0].from.ToString(), "127.0.0.1:" + std::to_string(client.LocalEndpoint().port));

    server.SendTo(Bytes({9}), got[0].from);
    server.SendTo({}, got[0].from);  // an empty datagram is a datagram too
    ASSERT_TRUE(WaitFor([&] { return clientIn.Count() == 2; }));
    std::vector<Datagram> back = clientIn.Take();
    EXPECT_EQ(back[0].bytes, Bytes({9}));
    EXPECT_TRUE(back[1].bytes.empty());
    EXPECT_EQ(back[0].from, server.LocalEndpoint());
}

TEST_F(DatagramSocketTest, OnlyNumericAddressesAreTaken) {
    using namespace std::string_view_literals;
    struct Case {
        std::string_view host;
        bool parses;
    };
    // An address followed by a NUL and more is not an address: the whole text must be one.
    const Case cases[] = {{"127.0.0.1", true},          {"::1", true},           {"localhost", false},
                          {"", false},                  {"256.1.1.1", false},    {"example.com", false},
                          {"127.0.0.1\0evil.test"sv, false}, {"::ff\0\0jar:0"sv, false}, {"\0"sv, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::Log::EscapeForLine(c.host));
        EXPECT_EQ(engine::NetEndpoint::Parse(c.host, 1).has_value(), c.parses);
        if (!c.parses) {
            DatagramSocket s;
            std::string error;
            EXPECT_FALSE(s.Connect(c.host, 9001, [](Datagram&&) {}, &error));
            EXPECT_FALSE(s.IsOpen());
            EXPECT_NE(error.find("not a numeric IP address"), std::string::npos);
        }
    }
    EXPECT_EQ(engine::NetEndpoint::Parse("::1", 80)->ToString(), "[::1]:80");
}

TEST_F(DatagramSocketTest, ARefusedPortDoesNotEndTheReceiveLoop) {
    // A port that nobody holds: sends to it come back as ICMP "refused",
    // which the connected socket's next receive reports.
    uint16_t port;
    {
        DatagramSocket probe;
        ASSERT_TRUE(probe.Bind("127.0.0.1", 0, [](Datagram&&) {}));
        port = probe.LocalEndpoint().port;
    }
    Inbox clientIn;
    DatagramSocket client;
    ASSERT_TRUE(client.Connect("127.0.0.1", port, clientIn.Callback()));
    ASSERT_TRUE(WaitFor([&] { return client.ReceiveErrors() > 0; }, [&] { client.Send(Bytes({1})); }));

    // Now a peer takes that port and answers: the client still hears it.
    Inbox serverIn;
    DatagramSocket server;
    ASSERT_TRUE(server.Bind("127.0.0.1", port, serverIn.Callback()));
    ASSERT_TRUE(WaitFor([&] { return serverIn.Count() > 0; }, [&] { client.Send(Bytes({2})); }));
    server.SendTo(Bytes({42}), client.LocalEndpoint());
    ASSERT_TRUE(WaitFor([&] { return clientIn.Count() > 0; }));
    EXPECT_EQ(clientIn.Take()[0].bytes, Bytes({42}));
}

TEST_F(DatagramSocketTest, CloseReturnsOnlyWhenNoCallbackCanRun) {
    std::atomic<int> inside{0}, calls{0};
    DatagramSocket server;
    ASSERT_TRUE(server.Bind("127.0.0.1", 0, [&](Datagram&&) {
        inside.fetch_add(1);
        calls.fetch_add(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // a slow callback widens the race
        inside.fetch_sub(1);
    }));
    DatagramSocket client;
    ASSERT_TRUE(client.Connect("127.0.0.1", server.LocalEndpoint().port, [](Datagram&&) {}));
    for (int i = 0; i < 200; ++i) client.Send(Bytes({static_cast<uint8_t>(i)}));
    ASSERT_TRUE(WaitFor([&] { return calls.load() > 0; }));

    server.Close();
    EXPECT_EQ(inside.load(), 0);
    const int after = calls.load();
    for (int i = 0; i < 50; ++i) client.Send(Bytes({1}));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(calls.load(), after);
    EXPECT_FALSE(server.IsOpen());
    server.Close();  // twice is fine
}

TEST_F(DatagramSocketTest, DatagramsSentBeforeCloseStillLeave) {
    // A last frame handed on just before closing (a disconnect) goes out:
    // the close takes effect after the sends posted ahead of it.
    Inbox serverIn;
    DatagramSocket server;
    ASSERT_TRUE(server.Bind("127.0.0.1", 0, serverIn.Callback()));
    for (int round = 0; round < 20; ++round) {
        DatagramSocket client;
        ASSERT_TRUE(client.Connect("127.0.0.1", server.LocalEndpoint().port, [](Datagram&&) {}));
        client.Send(Bytes({static_cast<uint8_t>(round), 1}));
        client.Send(Bytes({static_cast<uint8_t>(round), 2}));
        client.Close();
        client.Send(Bytes({static_cast<uint8_t>(round), 3}));  // after the close: dropped
    }
    ASSERT_TRUE(WaitFor([&] { return serverIn.Count() >= 40; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::vector<Datagram> got = serverIn.Take();
    ASSERT_EQ(got.size(), 40u);
    for (const Datagram& d : got) EXPECT_NE(d.bytes[1], 3);
}

// A callback that throws, whatever it throws, is logged and the receive
// loop goes on: the next datagram still arrives.
TEST_F(DatagramSocketTest, ACallbackThatThrowsAnythingIsLoggedAndReceivingGoesOn) {
    struct NotAnException {};
    std::atomic<int> calls{0};
    DatagramSocket server, client;
    ASSERT_TRUE(server.Bind("127.0.0.1", 0, [&](Datagram&& d) {
        ++calls;
        if (d.bytes == Bytes({1})) throw std::runtime_error("a standard one");
        if (d.bytes == Bytes({2})) throw NotAnException{};
        if (d.bytes == Bytes({3})) throw 42;
    }));
    ASSERT_TRUE(client.Connect("127.0.0.1", server.LocalEndpoint().port, [](Datagram&&) {}));
    engine::LogCapture log;
    for (uint8_t b : {1, 2, 3, 4}) client.Send(Bytes({b}));
    ASSERT_TRUE(WaitFor([&] { return calls.load() == 4; }));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "datagram callback failed"), 3);
}

// Without an Application there is no network module: Connect and Bind
// answer false with the reason rather than throwing.
TEST(DatagramSocketLifetimeTest, OpeningWithoutAnApplicationAnswersFalse) {
    DatagramSocket s;
    std::string error;
    EXPECT_FALSE(s.Connect("127.0.0.1", 9001, [](Datagram&&) {}, &error));
    EXPECT_NE(error.find("no Application"), std::string::npos) << error;
    EXPECT_FALSE(s.Bind("127.0.0.1", 0, [](Datagram&&) {}));
    EXPECT_FALSE(s.IsOpen());
    s.Send(Bytes({1}));  // ignored
}

TEST(DatagramSocketLifetimeTest, TheApplicationsEndClosesItsSocketsAndThread) {
    auto client = std::make_unique<DatagramSocket>();
    std::atomic<int> calls{0};
    {
        engine::Application app;
        DatagramSocket server;
        ASSERT_TRUE(server.Bind("127.0.0.1", 0, [](Datagram&&) {}));
        ASSERT_TRUE(client->Connect("127.0.0.1", server.LocalEndpoint().port, [&](Datagram&&) { calls++; }));
        EXPECT_NE(engine::Application::GetModule<engine::NetworkModule>(), nullptr);
        EXPECT_TRUE(client->IsOpen());
    }
    // The module is gone with its Application: the socket that outlived it
    // is closed, and using it does nothing.
    EXPECT_FALSE(client->IsOpen());
    client->Send(Bytes({1}));
    client.reset();
    EXPECT_EQ(calls.load(), 0);

    engine::Application next;
    EXPECT_EQ(engine::Application::GetModule<engine::NetworkModule>(), nullptr);
}

}  // namespace
