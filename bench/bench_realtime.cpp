// The arena's realtime path: the KCP-over-UDP socket against the arena peer
// on loopback (64-byte frames at 0, 10 and 30% loss each way: messages per
// second and round trips), the snapshot frame codec against bare protobuf on
// the same message, and KCP over an in-memory link. Each prints its target
// beside its figure.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/app/Application.h"
#include "foundation/protocol/PbForward.h"
#include "realtime/kcp/Kcp.h"
#include "realtime/messages/PbMessages.h"
#include "realtime/net/NetMessage.h"
#include "realtime/net/UdpSocket.h"
#include "realtime/pb.pb.h"
#include "tests/servers/arena/ArenaPeer.h"

namespace {

using Clock = std::chrono::steady_clock;

bool Short() {
    const char* v = std::getenv("BD_BENCH_SHORT");
    return v != nullptr && v[0] == '1';
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// Each iteration is one physics step of a full arena: 40 snapshots of 64
// bytes (2 x 20 units), sent through the socket, echoed by the peer.
void BM_SocketLoopback(benchmark::State& state) {
    const double loss = static_cast<double>(state.range(0)) / 100.0;
    engine::Application app;
    arenapeer::Impairment im{loss, 0, 0, 0, 0};
    arenapeer::ArenaPeer peer(im, im, 7);
    if (!peer.Start()) {
        state.SkipWithError("peer did not start");
        return;
    }
    std::vector<double> rtts;
    size_t received = 0, sent = 0;
    KcpProject::v2::UdpSocket socket([&](std::vector<uint8_t> m) {
        int64_t at;
        if (m.size() < 4 + sizeof at) return;
        std::memcpy(&at, m.data() + 4, sizeof at);
        rtts.push_back(static_cast<double>(Clock::now().time_since_epoch().count() - at) / 1e6);
        received++;
    });
    socket.Connect("127.0.0.1", peer.Port(), 0x5151);

    auto last = Clock::now();
    auto pump = [&] {
        const auto now = Clock::now();
        engine::Application::StepFrame(std::chrono::duration<double>(now - last).count());
        last = now;
        socket.Update();
        peer.Update(KcpProject::v2::UdpSocket::iclock());
    };
    const auto start = Clock::now();
    auto stepEnd = start;
    std::vector<uint8_t> payload(64);
    for (auto _ : state) {
        for (int k = 0; k < 40; ++k) {
            const int64_t at = Clock::now().time_since_epoch().count();
            std::memcpy(payload.data(), &at, sizeof at);
            socket.Send(Zestrun::NetMessage::ToBytes(23, payload));
            sent++;
        }
        // A 20 ms physics step on the wall clock, pumped every millisecond;
        // steps are paced by their deadlines, so 40 per step is 2,000 per
        // second offered.
        stepEnd += std::chrono::milliseconds(20);
        while (Clock::now() < stepEnd) {
            std::this_thread::sleep_until(std::min(stepEnd, Clock::now() + std::chrono::milliseconds(1)));
            pump();
        }
    }
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (received < sent && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        pump();
    }
    // Delivered per second while frames were offered (the drain after the
    // last step is left out: nothing is offered then).
    const double seconds = std::chrono::duration<double>(stepEnd - start).count();
    state.counters["msgs_per_s"] = static_cast<double>(std::min(received, sent)) / seconds;
    state.counters["offered_per_s"] = static_cast<double>(sent) / seconds;
    state.counters["rtt_p50_ms"] = Percentile(rtts, 0.50);
    state.counters["rtt_p99_ms"] = Percentile(rtts, 0.99);
    state.counters["arrived_share"] = sent ? static_cast<double>(received) / static_cast<double>(sent) : 0;
    const char* target = state.range(0) == 0    ? "target >= 2000 msgs/s, p99 <= 50 ms"
                         : state.range(0) == 10 ? "target p99 <= 250 ms"
                                                : "target: all arrive (arrived_share 1)";
    state.SetLabel(target);
}
BENCHMARK(BM_SocketLoopback)->ArgName("loss")->Arg(0)->Arg(10)->Arg(30)->Iterations(Short() ? 5 : 100)->UseRealTime();

Pb::CmdUnitSnapShot Snapshot() {
    Pb::CmdUnitSnapShot s;
    s.set_playerindex(12);
    s.set_frameindex(123456);
    s.set_movevecx(0.6f);
    s.set_movevecz(-0.8f);
    s.set_curstate(3);
    s.mutable_transformattrib()->set_xpos(103.25f);
    s.mutable_transformattrib()->set_zpos(-47.5f);
    s.mutable_transformattrib()->set_facevecx(0.6f);
    s.mutable_transformattrib()->set_facevecz(-0.8f);
    s.set_para1(2);
    s.set_para2(77);
    return s;
}

// Frame encode + decode of a snapshot against protobuf's own serialize +
// parse of the same message, in one run.
void BM_SnapshotFrameCodec(benchmark::State& state) {
    const Pb::CmdUnitSnapShot s = Snapshot();
    Pb::CmdUnitSnapShot out;
    constexpr int kBatch = 200;
    double frameNs = 0, bareNs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            std::vector<uint8_t> frame = Zestrun::NetMessage::ToBytes(23, s);
            auto command = Zestrun::NetMessage::FromBytes(frame);
            Zestrun::PbMessages::Decode(command->Data, out);
            benchmark::DoNotOptimize(out);
        }
        auto t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            std::string bytes = s.SerializeAsString();
            out.ParseFromString(bytes);
            benchmark::DoNotOptimize(out);
        }
        auto t2 = Clock::now();
        frameNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        bareNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations()) * kBatch;
    state.counters["frame_ns"] = frameNs / n;
    state.counters["protobuf_ns"] = bareNs / n;
    state.counters["ratio"] = bareNs > 0 ? frameNs / bareNs : 0;
    state.SetLabel("target ratio <= 2");
}
BENCHMARK(BM_SnapshotFrameCodec);

// KCP over a perfect in-memory link: each iteration is one 10 ms flush of
// a full send window and its acks.
void BM_KcpInMemory(benchmark::State& state) {
    std::vector<std::vector<uint8_t>> toB, toA;
    KcpProject::Kcp a(1, [&](const uint8_t* d, size_t n) { toB.emplace_back(d, d + n); });
    KcpProject::Kcp b(1, [&](const uint8_t* d, size_t n) { toA.emplace_back(d, d + n); });
    for (KcpProject::Kcp* k : {&a, &b}) {
        k->SetNoDelay(1, 10, 2, true);
        k->SetMinRto(30);
        k->SetWindow(32, 128);
    }
    std::vector<uint8_t> message(64, 1), buffer(2048);
    uint32_t now = 0;
    size_t received = 0;
    for (auto _ : state) {
        for (int i = 0; i < 32; ++i) a.Send(message.data(), message.size());
        now += 10;
        a.Update(now);
        for (auto& d : toB) b.Input(d.data(), d.size());
        toB.clear();
        while (b.PeekSize() >= 0) received += b.Recv(buffer.data(), buffer.size()) >= 0;
        b.Update(now);
        for (auto& d : toA) a.Input(d.data(), d.size());
        toA.clear();
    }
    state.counters["msgs_per_s"] = benchmark::Counter(static_cast<double>(received), benchmark::Counter::kIsRate);
    state.SetLabel("target >= 50000 msgs/s");
}
BENCHMARK(BM_KcpInMemory);

}  // namespace
