// The arena's realtime path: the KCP-over-UDP socket against the arena peer
// on loopback (64-byte frames, 1,000 a second at 0, 10 and 30% loss each way
// and 2,000 a second without loss: messages per second and round trips), the snapshot frame codec against bare protobuf on
// the same message, KCP over an in-memory link, and the realtime client's
// main-thread cost per physics step with 20 remote units. Each prints its
// target beside its figure.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/app/Application.h"
#include "foundation/config/ZestrunGameConfig.h"
#include "realtime/client/ArenaSeam.h"
#include "realtime/client/NetworkManager.h"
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

// Each iteration is one 20 ms physics step in which `frames` snapshots of
// 64 bytes are sent through the socket and echoed by the peer. 20 a step
// (1,000 a second) is the heaviest stream a client's link carries, a full
// arena's 20 units at 50 Hz coming down; 40 a step (2,000 a second) is
// beyond what the arena's settings carry for sure (32 segments in flight,
// turned around once per one or two 10 ms flushes: 1,600 to 3,200 a
// second, by the phase of the two ends' flush clocks), and shows the
// socket's send queue staying bounded: it refuses what would pass its bound.
void BM_SocketLoopback(benchmark::State& state) {
    const double loss = static_cast<double>(state.range(0)) / 100.0;
    const int frames = static_cast<int>(state.range(1));
    engine::Application app;
    arenapeer::Impairment im{loss, 0, 0, 0, 0};
    arenapeer::ArenaPeer peer(im, im, 7);
    if (!peer.Start()) {
        state.SkipWithError("peer did not start");
        return;
    }
    std::vector<double> rtts;
    size_t received = 0, sent = 0, refused = 0;
    size_t maxWaiting = 0;  // segments waiting in the socket, at most, after a step's sends
    size_t inTime = 0;     // echoes delivered while frames were still offered
    bool running = true;   // the offered steps are still being run
    KcpProject::v2::UdpSocket socket([&](std::vector<uint8_t> m) {
        int64_t at;
        if (m.size() < 4 + sizeof at) return;
        std::memcpy(&at, m.data() + 4, sizeof at);
        rtts.push_back(static_cast<double>(Clock::now().time_since_epoch().count() - at) / 1e6);
        received++;
        if (running) inTime++;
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
        for (int k = 0; k < frames; ++k) {
            const int64_t at = Clock::now().time_since_epoch().count();
            std::memcpy(payload.data(), &at, sizeof at);
            if (socket.Send(Zestrun::NetMessage::ToBytes(23, payload)))
                sent++;
            else
                refused++;
        }
        maxWaiting = std::max(maxWaiting, socket.kcp()->WaitSend());
        // A 20 ms physics step on the wall clock, pumped every millisecond;
        // steps are paced by their deadlines, so `frames` per step is 50
        // times that per second offered.
        stepEnd += std::chrono::milliseconds(20);
        while (Clock::now() < stepEnd) {
            std::this_thread::sleep_until(std::min(stepEnd, Clock::now() + std::chrono::milliseconds(1)));
            pump();
        }
    }
    running = false;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (received < sent && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        pump();
    }
    // Delivered per second within the run: echoes that came back while
    // frames were offered. Those the drain after the last step brings in
    // are late, and counted apart (as a share of those sent).
    const double seconds = std::chrono::duration<double>(stepEnd - start).count();
    state.counters["msgs_per_s"] = static_cast<double>(inTime) / seconds;
    state.counters["offered_per_s"] = static_cast<double>(sent + refused) / seconds;
    state.counters["late_share"] = sent ? static_cast<double>(received - inTime) / static_cast<double>(sent) : 0;
    state.counters["refused_share"] =
        sent + refused ? static_cast<double>(refused) / static_cast<double>(sent + refused) : 0;
    state.counters["max_waiting_segments"] = static_cast<double>(maxWaiting);
    state.counters["rtt_p50_ms"] = Percentile(rtts, 0.50);
    state.counters["rtt_p99_ms"] = Percentile(rtts, 0.99);
    state.counters["arrived_share"] = sent ? static_cast<double>(received) / static_cast<double>(sent) : 0;
    const char* target = frames > 20          ? "target: the send queue stays bounded (max_waiting_segments <= 1024)"
                         : state.range(0) == 0  ? "target >= 1000 msgs/s, p99 <= 50 ms"
                         : state.range(0) == 10 ? "target p99 <= 250 ms"
                                                : "target: all arrive (arrived_share 1)";
    state.SetLabel(target);
}
BENCHMARK(BM_SocketLoopback)
    ->ArgNames({"loss", "frames"})
    ->Args({0, 20})
    ->Args({10, 20})
    ->Args({30, 20})
    ->Iterations(Short() ? 5 : 100)
    ->UseRealTime();
// 5 s at 2,000 a second: long enough for the queue to reach its bound.
BENCHMARK(BM_SocketLoopback)->ArgNames({"loss", "frames"})->Args({0, 40})->Iterations(Short() ? 5 : 250)->UseRealTime();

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

// The client's share of a physics step in a full arena: 20 remote units
// each send a snapshot every step (50 Hz). The peer relays them; each timed
// iteration is one frame with one physics step, in which the client's
// routines update the socket, decode each frame, queue it and dispatch it
// to a replica that does nothing with it. Getting the datagrams onto the
// loopback is not timed.
class NullReplica : public Zestrun::IRoomReplica {
public:
    bool IsGameStart() const override { return true; }
    void Quit() override {}
    void CleanUp() override {}
    Zestrun::IRoomMember* GetLobbyPlayer(uint32_t) override { return nullptr; }
    void InstantiateDummuUnit(std::shared_ptr<pb::CreateCharInfo>) override {}
    void DestroyDummuUnit(uint32_t) override {}
    void UpdateRoomState(std::shared_ptr<pb::RoomStateSync>) override {}
    void InstantiateCrystal(std::shared_ptr<pb::CreateCrystalInfo>) override {}
    void DestroyCrystal(uint32_t) override {}
    void InstantiateHealthPack(std::shared_ptr<pb::CreateHealthPackInfo>) override {}
    void DestroyHealthPack(uint32_t) override {}
    void InstantiateWeaponChest(std::shared_ptr<pb::CreateWeaponChestInfo>) override {}
    void DestroyWeaponChest(uint32_t) override {}
    void InstantiateLandmine(std::shared_ptr<pb::CreateLandmineInfo>) override {}
    void EnqueueActionPack(std::shared_ptr<pb::CmdUnitSnapShot>) override { ++snapshots; }
    void ReceiveUpgradeInfo(std::shared_ptr<pb::LevelUpgradeTypeInfo>) override {}
    void RevivePlayer(std::shared_ptr<pb::CreateCharInfo>) override {}
    void AIControlTakeOver(uint32_t) override {}
    uint64_t snapshots = 0;  // handed over
};

class NullHost : public Zestrun::IArenaHost {
public:
    PlayerRecord PlayerInfo() const override { return {"Bench", 1, 10006}; }
    uint32_t StartMatchingId() const override { return 0; }
    std::optional<std::string> StageMapScene(uint32_t) const override { return std::nullopt; }
    void LoadWithBattleScene(const std::string&, const std::optional<std::string>&) override {}
    void LoadMainScene() override {}
};

void BM_ClientStepTwentyUnits(benchmark::State& state) {
    constexpr int kUnits = 20;
    engine::Application app;
    NullReplica replica;
    NullHost host;
    Zestrun::ArenaSeam::RegisterReplica(&replica);
    Zestrun::ArenaSeam::RegisterHost(&host);
    arenapeer::ArenaPeer peer;
    if (!peer.Start()) {
        state.SkipWithError("peer did not start");
        return;
    }
    peer.SetHandler([](uint32_t, const arenapeer::Frame& f) {
        return f.id == 0 ? std::vector<arenapeer::Frame>{{1, f.payload}} : std::vector<arenapeer::Frame>{};
    });
    Zestrun::GameConfig::KcpAddress = "127.0.0.1";
    Zestrun::GameConfig::KcpPort = peer.Port();
    const uint64_t sentBase = KcpProject::v2::UdpSocket::TotalSentDatagrams();
    Zestrun::NetworkManager* nm = Zestrun::NetworkManager::I();
    nm->Connect("Bench", Zestrun::RoomMode::ROOM_MODE_FREE_FOR_ALL);
    // Lets the peer see the conversation before it sends to it.
    for (int i = 0; i < 200 && peer.Conversations() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        peer.Update(KcpProject::v2::UdpSocket::iclock());
    }
    // One snapshot per unit, as the server relays it (about 40 bytes each).
    std::vector<arenapeer::Frame> snapshots;
    for (int u = 0; u < kUnits; ++u) {
        pb::CmdUnitSnapShot snap;
        snap.set_playerindex(static_cast<uint32_t>(100 + u));
        snap.set_frameindex(1000);
        snap.set_movevecx(0.6f);
        snap.set_movevecz(-0.8f);
        snap.set_curstate(4);
        snap.mutable_transformattrib()->set_xpos(12.5f + static_cast<float>(u));
        snap.mutable_transformattrib()->set_zpos(-3.25f);
        snap.mutable_transformattrib()->set_facevecx(0.6f);
        snap.mutable_transformattrib()->set_facevecz(-0.8f);
        snapshots.push_back({23, Zestrun::PbMessages::Encode(snap)});
    }
    double stepNs = 0, worstNs = 0;
    uint64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& f : snapshots) peer.Broadcast(f);
        peer.Update(KcpProject::v2::UdpSocket::iclock());
        const uint64_t want = peer.DatagramsOut();
        for (int i = 0; i < 2000 && nm->m_KcpClient->ReceivedDatagrams() < want; ++i)
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        state.ResumeTiming();
        const auto t0 = Clock::now();
        engine::Application::StepFrame(0.02);
        const double ns = static_cast<double>((Clock::now() - t0).count());
        state.PauseTiming();
        stepNs += ns;
        worstNs = std::max(worstNs, ns);
        ++steps;
        // The client's acks reach the peer before its next send.
        const uint64_t acks = KcpProject::v2::UdpSocket::TotalSentDatagrams() - sentBase;
        for (int i = 0; i < 2000 && peer.DatagramsIn() < acks; ++i)
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        peer.Update(KcpProject::v2::UdpSocket::iclock());
        state.ResumeTiming();
    }
    state.counters["ms_per_step"] = steps ? stepNs / static_cast<double>(steps) / 1e6 : 0;
    state.counters["worst_ms"] = worstNs / 1e6;
    state.counters["snapshots_per_step"] =
        steps ? static_cast<double>(replica.snapshots) / static_cast<double>(steps) : 0;
    state.counters["connected"] = nm->IsConnected() ? 1 : 0;
    state.SetLabel("target ms_per_step <= 0.5 (2.5% of the 20 ms step)");
}
BENCHMARK(BM_ClientStepTwentyUnits)->Iterations(Short() ? 50 : 1000)->UseRealTime();

}  // namespace
