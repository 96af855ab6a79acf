// The KCP control block: its wire form, delivery over a bad link, the
// checks on outside input, empty messages and the wrapping clock.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "KcpLink.h"
#include "realtime/kcp/Kcp.h"

using KcpProject::Kcp;

namespace {

std::vector<uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

// A control block whose datagrams are kept.
struct Captured {
    std::vector<std::vector<uint8_t>> out;
    Kcp kcp;
    explicit Captured(uint32_t conv)
        : kcp(conv, [this](const uint8_t* d, size_t n) { out.emplace_back(d, d + n); }) {
        kcptest::ArenaSettings(kcp);
    }
};

std::vector<uint8_t> Segment(uint32_t conv, uint8_t cmd, uint8_t frg, uint32_t sn, const std::vector<uint8_t>& data,
                             uint32_t lenField = 0xffffffff) {
    std::vector<uint8_t> s(24);
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) s[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put(0, conv);
    s[4] = cmd;
    s[5] = frg;
    s[6] = 128;
    put(12, sn);
    put(20, lenField == 0xffffffff ? static_cast<uint32_t>(data.size()) : lenField);
    s.insert(s.end(), data.begin(), data.end());
    return s;
}

TEST(KcpTest, APushOfPingHasTheGoldenBytes) {
    Captured c(0x12345678);
    ASSERT_EQ(c.kcp.Send(reinterpret_cast<const uint8_t*>("ping"), 4), 0);
    c.kcp.Update(1000);
    ASSERT_EQ(c.out.size(), 1u);
    const std::vector<uint8_t> golden = {0x78, 0x56, 0x34, 0x12, 0x51, 0x00, 0x80, 0x00, 0xE8, 0x03, 0x00, 0x00,
                                         0,    0,    0,    0,    0,    0,    0,    0,    0x04, 0x00, 0x00, 0x00,
                                         0x70, 0x69, 0x6E, 0x67};
    EXPECT_EQ(c.out[0], golden);
}

TEST(KcpTest, TheArenaSettingsAreTheOnesApplied) {
    Captured c(7);
    EXPECT_EQ(c.kcp.nodelay(), 1);
    EXPECT_EQ(c.kcp.interval(), 10u);
    EXPECT_EQ(c.kcp.fastResend(), 2);
    EXPECT_TRUE(c.kcp.noCongestionWindow());
    EXPECT_EQ(c.kcp.minRto(), 30u);
    EXPECT_EQ(c.kcp.sendWindow(), 32u);
    EXPECT_EQ(c.kcp.receiveWindow(), 128u);
    EXPECT_EQ(c.kcp.mtu(), 1400u);
    EXPECT_EQ(c.kcp.mss(), 1376u);
}

// Messages of every size class, an empty one among them, and one of 60 KB
// (45 fragments).
std::vector<std::vector<uint8_t>> Messages() {
    std::vector<std::vector<uint8_t>> m;
    for (int i = 0; i < 300; ++i) {
        size_t size = i == 17 ? 0 : i == 100 ? 60 * 1024 : (i * 37) % 3000 + 1;
        std::vector<uint8_t> bytes(size);
        for (size_t j = 0; j < size; ++j) bytes[j] = static_cast<uint8_t>(i * 31 + j);
        m.push_back(std::move(bytes));
    }
    return m;
}

TEST(KcpTest, EveryMessageArrivesOnceAndInOrderOverABadLink) {
    struct Case {
        const char* name;
        kcptest::Impairment impair;
        uint32_t start;  // clock at the start: the second case crosses the 32-bit wrap
    };
    const Case cases[] = {
        {"clean", {0, 0, 0}, 0},
        {"clean across the wrap", {0, 0, 0}, 0xffffff00u},
        {"10% loss, duplicates, reordering", {0.10, 0.05, 40}, 0xfffff000u},
        {"30% loss, duplicates, reordering", {0.30, 0.10, 60}, 12345},
    };
    const auto messages = Messages();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kcptest::Link link(0xabcdef, c.impair, 42, c.start);
        size_t sent = 0;
        for (int step = 0; step < 60000 && link.received.size() < messages.size(); ++step) {
            // Keep a few messages queued, as a game sends each step.
            while (sent < messages.size() && link.a->WaitSend() < 64) {
                ASSERT_EQ(link.a->Send(messages[sent].data(), messages[sent].size()), 0);
                sent++;
            }
            link.Step();
        }
        ASSERT_EQ(link.received.size(), messages.size());
        for (size_t i = 0; i < messages.size(); ++i) ASSERT_EQ(link.received[i], messages[i]) << "message " << i;
        if (c.impair.loss > 0) EXPECT_GT(link.a->Retransmissions(), 0u);
    }
}

TEST(KcpTest, AnEmptyMessageIsToldApartFromNoneAndHandedOn) {
    kcptest::Link link(1, {}, 1);
    EXPECT_EQ(link.b->PeekSize(), -1);
    uint8_t buf[8];
    EXPECT_EQ(link.b->Recv(buf, sizeof buf), -1);
    link.a->Send(nullptr, 0);
    link.a->Send(reinterpret_cast<const uint8_t*>("x"), 1);
    for (int i = 0; i < 5; ++i) link.Step();
    ASSERT_EQ(link.received.size(), 2u);
    EXPECT_TRUE(link.received[0].empty());
    EXPECT_EQ(link.received[1], Text("x"));
}

TEST(KcpTest, AMessageTooBigForTheReceiveWindowIsRefused) {
    Captured c(1);
    std::vector<uint8_t> big(127 * 1376 + 1);
    EXPECT_EQ(c.kcp.Send(big.data(), big.size()), -2);
    big.resize(127 * 1376);
    EXPECT_EQ(c.kcp.Send(big.data(), big.size()), 0);
}

TEST(KcpTest, WireInputIsCheckedBeforeAnythingChanges) {
    const uint32_t conv = 0x55;
    struct Case {
        const char* what;
        std::vector<uint8_t> datagram;
        int result;
    };
    const Case cases[] = {
        {"shorter than a header", std::vector<uint8_t>(23, 0), Kcp::kInputTooShort},
        {"another conversation", Segment(conv + 1, Kcp::kCmdPush, 0, 0, Text("a")), Kcp::kInputTooShort},
        {"a length past the datagram", Segment(conv, Kcp::kCmdPush, 0, 0, Text("ab"), 3), Kcp::kInputBadLength},
        {"a length that wraps", Segment(conv, Kcp::kCmdPush, 0, 0, Text("ab"), 0xfffffff0u), Kcp::kInputBadLength},
        {"command 80", Segment(conv, 80, 0, 0, Text("a")), Kcp::kInputBadCommand},
        {"command 85", Segment(conv, 85, 0, 0, Text("a")), Kcp::kInputBadCommand},
        {"a fragment count that never completes", Segment(conv, Kcp::kCmdPush, 128, 0, Text("a")),
         Kcp::kInputBadFragment},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Captured k(conv);
        EXPECT_EQ(k.kcp.Input(c.datagram.data(), c.datagram.size()), c.result);
        k.kcp.Update(100);
        EXPECT_TRUE(k.out.empty()) << "an ack went out for refused input";
        EXPECT_EQ(k.kcp.PeekSize(), -1);
    }

    // A good segment ahead of a bad one is taken; nothing behind the bad one is.
    Captured k(conv);
    std::vector<uint8_t> d = Segment(conv, Kcp::kCmdPush, 0, 0, Text("ok"));
    std::vector<uint8_t> bad = Segment(conv, 99, 0, 1, Text("no"));
    std::vector<uint8_t> after = Segment(conv, Kcp::kCmdPush, 0, 1, Text("late"));
    d.insert(d.end(), bad.begin(), bad.end());
    d.insert(d.end(), after.begin(), after.end());
    EXPECT_EQ(k.kcp.Input(d.data(), d.size()), Kcp::kInputBadCommand);
    EXPECT_EQ(k.kcp.PeekSize(), 2);
    uint8_t buf[16];
    EXPECT_EQ(k.kcp.Recv(buf, sizeof buf), 2);
    EXPECT_EQ(k.kcp.PeekSize(), -1);
}

TEST(KcpTest, RecvRefusesASmallBufferAndKeepsTheMessage) {
    Captured k(3);
    std::vector<uint8_t> d = Segment(3, Kcp::kCmdPush, 0, 0, Text("hello"));
    ASSERT_EQ(k.kcp.Input(d.data(), d.size()), 0);
    uint8_t small[4], big[8];
    EXPECT_EQ(k.kcp.Recv(small, sizeof small), -3);
    EXPECT_EQ(k.kcp.Recv(big, sizeof big), 5);
    EXPECT_EQ(std::memcmp(big, "hello", 5), 0);
}

TEST(KcpTest, CheckSchedulesAcrossTheClockWrap) {
    Captured k(9);
    const uint32_t t = 0xfffffffau;  // 6 ms before the wrap
    EXPECT_EQ(k.kcp.Check(t), t);     // never updated: due now
    k.kcp.Update(t);
    EXPECT_EQ(k.kcp.Check(t), t + 10);  // next flush one interval on, past the wrap
    EXPECT_EQ(k.kcp.Check(t + 10), t + 10);
    k.kcp.Send(reinterpret_cast<const uint8_t*>("a"), 1);
    k.kcp.Update(t + 10);
    ASSERT_EQ(k.out.size(), 1u);
    // Unacknowledged: it is resent once its timeout passes, after the wrap.
    uint32_t now = t + 10;
    for (int i = 0; i < 100 && k.out.size() == 1; ++i) {
        now += 10;
        k.kcp.Update(now);
    }
    EXPECT_EQ(k.out.size(), 2u);
    EXPECT_LT(static_cast<int32_t>(now - (t + 10)), 1000);
}

TEST(KcpTest, NodelayBacksOffByHalfTheTimeoutEachResend) {
    Captured k(9);
    k.kcp.Update(0);
    k.kcp.Send(reinterpret_cast<const uint8_t*>("a"), 1);
    std::vector<uint32_t> sentAt;
    for (uint32_t now = 0; now <= 5000; now += 1) {
        size_t before = k.out.size();
        k.kcp.Update(now);
        if (k.out.size() > before) sentAt.push_back(now);
    }
    ASSERT_GE(sentAt.size(), 5u);
    // No round trip measured: the timeout starts at 200 ms and grows by half
    // of itself per resend (300, 450, 675, ...), flushed on 10 ms steps.
    for (size_t i = 2; i < 5; ++i) {
        const double gap = sentAt[i] - sentAt[i - 1], before = sentAt[i - 1] - sentAt[i - 2];
        EXPECT_NEAR(gap / before, 1.5, 0.1) << i;
    }
}

TEST(KcpTest, AnUnansweredSegmentIsResentAtMostAMinuteApartAndNeverGivenUp) {
    // No dead-link rule: a segment unanswered for half an hour (an outage,
    // a peer descheduled) is still being resent, at most 60 s apart, and
    // its last copy is delivered and acknowledged like the first would be.
    Captured k(5);
    const std::vector<uint8_t> late = Text("late");
    k.kcp.Update(0);
    k.kcp.Send(late.data(), late.size());
    std::vector<uint32_t> sentAt;
    uint32_t now = 0;
    for (; now <= 30 * 60 * 1000; now += 10) {
        const size_t before = k.out.size();
        k.kcp.Update(now);
        if (k.out.size() > before) sentAt.push_back(now);
    }
    ASSERT_GE(sentAt.size(), 30u);
    for (size_t i = 1; i < sentAt.size(); ++i) EXPECT_LE(sentAt[i] - sentAt[i - 1], 60010u) << i;

    Captured other(5);
    other.kcp.Update(now);
    ASSERT_EQ(other.kcp.Input(k.out.back().data(), k.out.back().size()), Kcp::kInputOk);
    std::vector<uint8_t> got(16);
    ASSERT_EQ(other.kcp.Recv(got.data(), got.size()), 4);
    EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.begin() + 4), late);
    other.kcp.Update(now + 10);
    ASSERT_FALSE(other.out.empty());
    k.kcp.Input(other.out.back().data(), other.out.back().size());
    EXPECT_EQ(k.kcp.WaitSend(), 0u);
}

}  // namespace

namespace {

TEST(KcpTest, AHostileEchoedTimeKeepsTheTimeoutInBounds) {
    // Acks whose echoed ts lies 2^31 - 1 ms in the past: the round trip is
    // taken as at most the largest timeout, so the averages cannot overflow.
    Captured k(0x77);
    k.kcp.Update(0x7fffffffu);
    for (int i = 0; i < 20; ++i) {
        std::vector<uint8_t> ack = Segment(0x77, Kcp::kCmdAck, 0, 0, {});
        ack[8] = ack[9] = ack[10] = ack[11] = 0;  // ts 0
        ASSERT_EQ(k.kcp.Input(ack.data(), ack.size()), 0);
    }
    EXPECT_LE(k.kcp.rto(), 60000u);
    EXPECT_GE(k.kcp.rto(), 30u);
}

}  // namespace
