// The socket against the arena peer over real loopback UDP, with the peer
// losing, doubling, reordering and delaying datagrams both ways: every
// frame comes back exactly once and in order, a 60 KB frame too. The clock
// is simulated: each 10 ms step waits, bounded in real time, until every
// datagram either side sent has arrived, so how the machine schedules the
// process (a pause stalls both ends at once here) cannot change the run.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/time/Clock.h"
#include "realtime/net/UdpSocket.h"
#include "tests/servers/arena/ArenaPeer.h"

namespace {

// A client frame: length = payload + 2.
std::vector<uint8_t> ClientFrame(uint16_t id, const std::vector<uint8_t>& payload) {
    const uint16_t length = static_cast<uint16_t>(payload.size() + 2);
    std::vector<uint8_t> f{static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(id),
                           static_cast<uint8_t>(id >> 8)};
    f.insert(f.end(), payload.begin(), payload.end());
    return f;
}

std::vector<uint8_t> Payload(size_t i) {
    const size_t size = i == 50 ? 60 * 1024 : 8 + (i * 53) % 900;
    std::vector<uint8_t> p(size);
    for (size_t j = 0; j < size; ++j) p[j] = static_cast<uint8_t>(i + j * 7);
    return p;
}

TEST(ArenaDeliveryTest, EveryFrameComesBackOnceAndInOrder) {
    struct Case {
        double loss;
        uint32_t seed;
    };
    const Case cases[] = {{0.0, 1}, {0.10, 2}, {0.30, 3}};
    constexpr size_t kFrames = 150;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loss);
        engine::Application app;
        engine::Clock::SetWallClockMs(1'800'000'000'000);
        arenapeer::Impairment im{c.loss, 0.05, 0.10, 2, 25};
        arenapeer::ArenaPeer peer(im, im, c.seed);
        ASSERT_TRUE(peer.Start());

        std::vector<std::vector<uint8_t>> got;  // echoed frames, server form
        KcpProject::v2::UdpSocket socket([&](std::vector<uint8_t> m) { got.push_back(std::move(m)); });
        socket.Connect("127.0.0.1", peer.Port(), 0x1000 + static_cast<int32_t>(c.seed));

        // Waits until what the client sent has reached the peer and been
        // taken in, and what the peer sent has reached the client.
        auto settle = [&] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            for (;;) {
                // Arrived first, then taken in: a datagram landing between the two is read next turn.
                const bool in = peer.DatagramsIn() >= socket.SentDatagrams();
                peer.Update(KcpProject::v2::UdpSocket::iclock());
                const bool out = socket.ReceivedDatagrams() + socket.DroppedDatagrams() >=
                                 peer.DatagramsOutTo(socket.LocalEndpoint());
                if (in && out) return;
                if (std::chrono::steady_clock::now() > deadline) {
                    ADD_FAILURE() << "the wire did not settle within 3 s";
                    return;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        };
        size_t sent = 0;
        constexpr int kSteps = 3000;  // 30 s of simulated time
        for (int step = 0; step < kSteps && got.size() < kFrames; ++step) {
            for (int k = 0; k < 4 && sent < kFrames; ++k, ++sent)
                ASSERT_TRUE(socket.Send(ClientFrame(static_cast<uint16_t>(sent % 49), Payload(sent))));
            engine::Application::StepFrame(0.01);
            socket.Update();
            settle();
        }
        ASSERT_EQ(got.size(), kFrames);
        for (size_t i = 0; i < kFrames; ++i) {
            const std::vector<uint8_t> payload = Payload(i);
            ASSERT_EQ(got[i].size(), payload.size() + 4) << "frame " << i;
            const size_t length = got[i][0] | (got[i][1] << 8);
            EXPECT_EQ(length, payload.size() + 4) << "the server writes payload + 4";
            EXPECT_EQ(got[i][2] | (got[i][3] << 8), static_cast<int>(i % 49));
            ASSERT_TRUE(std::equal(payload.begin(), payload.end(), got[i].begin() + 4)) << "frame " << i;
        }
        EXPECT_EQ(peer.Conversations(), 1u);
        EXPECT_EQ(peer.MalformedFrames(), 0u);
        if (c.loss > 0) EXPECT_GT(socket.kcp()->Retransmissions(), 0u);
    }
}

}  // namespace
