// The KCP-over-UDP socket against a KCP peer on 127.0.0.1: how datagrams
// become messages, when KCP is updated (the clock's wrap included), the
// close, the bounded queues and the receive queue's switch.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/time/Clock.h"
#include "engine/net/DatagramSocket.h"
#include "realtime/kcp/Kcp.h"
#include "realtime/net/SwitchQueue.h"
#include "realtime/net/UdpSocket.h"

using KcpProject::Kcp;
using KcpProject::v2::UdpSocket;

namespace {

constexpr int32_t kConv = 0x2468;

std::vector<uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 400 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
}

class UdpSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Bind("127.0.0.1", 0, [this](engine::Datagram&& d) {
            std::lock_guard<std::mutex> g(lock);
            toServer.push_back(std::move(d));
        }));
        socket.Connect("127.0.0.1", server.LocalEndpoint().port, kConv);
        ASSERT_FALSE(socket.IsClosed());
    }

    // The server's side of the conversation: what its KCP would send, kept
    // as datagrams so a test decides when each one goes.
    std::vector<std::vector<uint8_t>> PeerDatagrams(const std::vector<std::vector<uint8_t>>& messages) {
        std::vector<std::vector<uint8_t>> out;
        Kcp peer(kConv, [&](const uint8_t* d, size_t n) { out.emplace_back(d, d + n); });
        peer.SetNoDelay(1, 10, 2, true);
        for (const auto& m : messages) peer.Send(m.data(), m.size());
        peer.Update(0);
        return out;
    }

    // Sends one datagram from the server and waits until the socket queued it.
    void Deliver(const std::vector<uint8_t>& datagram) {
        const uint64_t before = socket.ReceivedDatagrams();
        server.SendTo(datagram, socket.LocalEndpoint());
        ASSERT_TRUE(WaitFor([&] { return socket.ReceivedDatagrams() > before; }));
    }

    // Declared before the sockets whose callbacks use them, so that they
    // outlive those callbacks.
    engine::Application app;
    std::mutex lock;
    std::vector<engine::Datagram> toServer;
    std::vector<std::vector<uint8_t>> handled;
    engine::DatagramSocket server;
    UdpSocket socket{[this](std::vector<uint8_t> m) { handled.push_back(std::move(m)); }};
};

TEST_F(UdpSocketTest, TwoMessagesInOneDatagramReachTheHandlerInOneUpdate) {
    auto datagrams = PeerDatagrams({Text("one"), Text("two")});
    ASSERT_EQ(datagrams.size(), 1u);
    Deliver(datagrams[0]);
    socket.update(1000);
    ASSERT_EQ(handled.size(), 2u);
    EXPECT_EQ(handled[0], Text("one"));
    EXPECT_EQ(handled[1], Text("two"));
}

TEST_F(UdpSocketTest, AMessageOverThreeDatagramsArrivesOnceWithTheThird) {
    std::vector<uint8_t> big(3000);
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i);
    auto datagrams = PeerDatagrams({big});
    ASSERT_EQ(datagrams.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        Deliver(datagrams[i]);
        socket.update(1000 + static_cast<uint32_t>(i));
        EXPECT_EQ(handled.size(), i == 2 ? 1u : 0u) << "after datagram " << i;
    }
    EXPECT_EQ(handled[0], big);
}

TEST_F(UdpSocketTest, AnEmptyMessageIsHandedOnAndDoesNotBlockTheNext) {
    auto datagrams = PeerDatagrams({{}, Text("after")});
    for (const auto& d : datagrams) Deliver(d);
    socket.update(1000);
    ASSERT_EQ(handled.size(), 2u);
    EXPECT_TRUE(handled[0].empty());
    EXPECT_EQ(handled[1], Text("after"));
}

TEST_F(UdpSocketTest, KcpIsUpdatedOnlyWhenDueOrAfterASendOrADatagram) {
    socket.update(5000);  // the first update always runs
    EXPECT_EQ(socket.KcpUpdates(), 1u);
    const uint32_t next = socket.NextUpdateTime();
    EXPECT_EQ(next, 5010u);
    for (uint32_t t = 5001; t < next; ++t) socket.update(t);
    EXPECT_EQ(socket.KcpUpdates(), 1u) << "updated before it was due";
    socket.update(next);
    EXPECT_EQ(socket.KcpUpdates(), 2u);

    // A send makes the very next Update run KCP, however far the due time.
    socket.Send(Text("hi"));
    socket.update(next + 1);
    EXPECT_EQ(socket.KcpUpdates(), 3u);
    socket.update(next + 10);  // KCP's own flush period ends: the segment goes out
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> g(lock);
        return !toServer.empty();
    }));
    std::lock_guard<std::mutex> g(lock);
    EXPECT_EQ(toServer[0].bytes.size(), 24u + 2u);
    EXPECT_EQ(toServer[0].from, socket.LocalEndpoint());
}

TEST_F(UdpSocketTest, TheDueTestHoldsAcrossTheClocksWrap) {
    // The wall clock 12 ms before its low 32 bits wrap; frames of 12 ms
    // step over the due time (2 ms before the wrap) to just past the wrap.
    const int64_t wrapAt = int64_t{0x1234} << 32;
    engine::Clock::SetWallClockMs(wrapAt - 12);
    socket.Send(Text("x"));  // in flight, never acknowledged: it needs timely resends
    socket.Update();
    EXPECT_EQ(UdpSocket::iclock(), 0xfffffff4u);
    EXPECT_EQ(socket.NextUpdateTime(), 0xfffffffeu);
    const uint64_t before = socket.KcpUpdates();
    for (int i = 0; i < 10; ++i) {
        engine::Application::StepFrame(0.012);  // the clock passes the wrap
        socket.Update();
    }
    EXPECT_LT(UdpSocket::iclock(), 1000u);
    EXPECT_GE(socket.KcpUpdates(), before + 9) << "KCP stopped being updated after the wrap";
    EXPECT_LT(static_cast<int32_t>(socket.NextUpdateTime() - UdpSocket::iclock()), 20);
}

TEST_F(UdpSocketTest, AfterCloseNothingIsQueuedAndTheSocketStaysClosed) {
    auto datagrams = PeerDatagrams({Text("late")});
    socket.Close();
    EXPECT_TRUE(socket.IsClosed());
    server.SendTo(datagrams[0], socket.LocalEndpoint());
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(socket.ReceivedDatagrams(), 0u);
    socket.update(100);
    EXPECT_TRUE(handled.empty());
    socket.Close();
    EXPECT_TRUE(socket.IsClosed());
}

TEST_F(UdpSocketTest, DatagramsFromOthersAreIgnoredAndAFullQueueDropsWithOneWarning) {
    auto datagrams = PeerDatagrams({Text("m")});
    engine::Datagram stranger{datagrams[0], *engine::NetEndpoint::Parse("127.0.0.2", server.LocalEndpoint().port)};
    socket.ReceiveCallback(std::move(stranger));
    EXPECT_EQ(socket.ReceivedDatagrams(), 0u);

    // The receive thread's side, called here 4,100 times before one Update.
    for (int i = 0; i < 4100; ++i) socket.ReceiveCallback({datagrams[0], server.LocalEndpoint()});
    EXPECT_EQ(socket.ReceivedDatagrams(), 4096u);
    EXPECT_EQ(socket.DroppedDatagrams(), 4u);
    engine::LogCapture log;
    socket.update(10);
    socket.update(20);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "4 datagrams dropped"), 1);
    EXPECT_EQ(handled.size(), 1u);  // the copies are one segment: one message
}

TEST_F(UdpSocketTest, ALinkThatCarriesNothingHoldsABoundedSendQueueAndSaysSo) {
    // The server here acknowledges nothing: every message sent waits.
    engine::LogCapture log;
    const std::vector<uint8_t> message(64, 7);
    const size_t offered = UdpSocket::kMaxWaitingSegments + 40;
    size_t accepted = 0;
    for (size_t i = 0; i < offered; ++i) {
        accepted += socket.Send(message) ? 1 : 0;
        if (i % 100 == 0) socket.update(static_cast<uint32_t>(i));
    }
    EXPECT_EQ(accepted, UdpSocket::kMaxWaitingSegments);
    EXPECT_LE(socket.kcp()->WaitSend(), UdpSocket::kMaxWaitingSegments);
    EXPECT_EQ(socket.RefusedMessages(), offered - UdpSocket::kMaxWaitingSegments);
    socket.update(5000);
    socket.update(5010);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "40 messages refused"), 1);
}

TEST(SwitchQueueTest, APushDuringADrainWaitsForTheNextSwitch) {
    SwitchQueue<int> q(2);
    EXPECT_TRUE(q.Empty());
    q.Push(1);
    q.Push(2);
    EXPECT_TRUE(q.Empty()) << "consumable before a switch";
    q.Switch();
    ASSERT_FALSE(q.Empty());
    EXPECT_EQ(q.Pop(), 1);
    q.Push(3);  // the producer, mid-drain
    ASSERT_FALSE(q.Empty());
    EXPECT_EQ(q.Pop(), 2);
    EXPECT_TRUE(q.Empty());
    q.Switch();
    ASSERT_FALSE(q.Empty());
    EXPECT_EQ(q.Pop(), 3);
    EXPECT_TRUE(q.Empty());
    q.Push(4);
    q.Clear();
    q.Switch();
    EXPECT_TRUE(q.Empty());
}

TEST(SwitchQueueTest, AProducerThreadAndAConsumerLoseNothing) {
    SwitchQueue<int> q;
    constexpr int kCount = 20000;
    std::thread producer([&] {
        for (int i = 0; i < kCount; ++i) q.Push(i);
    });
    std::vector<int> got;
    for (int spins = 0; spins < 1000000 && static_cast<int>(got.size()) < kCount; ++spins) {
        q.Switch();
        while (!q.Empty()) got.push_back(q.Pop());
    }
    producer.join();
    q.Switch();
    while (!q.Empty()) got.push_back(q.Pop());
    ASSERT_EQ(static_cast<int>(got.size()), kCount);
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(got[i], i);
}

}  // namespace
