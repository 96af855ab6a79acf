// The arena command envelope against its bare work (interleaved pairs, the
// median of the pair ratios; see PairedTiming.h):
//   Command/serialize+sign: the query of a keycode command (escaped JSON
//   in "d", MD5 signature) against the same pieces concatenated with the
//   raw JSON and one MD5; target 2.
//   Reply/check: the check of a 4 KB "^" reply signed under the second salt
//   (so both digests are taken) against a bare Base64 decode plus two MD5s;
//   target 1.3.
//   Queue/roundtrip: one keycode command through the executer and the
//   request queue to the stand-in command page on 127.0.0.1 and back to its
//   ok handler, with frame starts waiting for the transfer as under
//   --backend-peer; the figure is the median call (median_ms) beside its
//   target (20 ms), with no peer to pair it with.
// BD_BENCH_SHORT=1 runs fewer pairs and calls on the same inputs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/arena/ArenaCommands.h"
#include "backend/arena/HttpCommandExecuter.h"
#include "backend/arena/NetRequestManager.h"
#include "engine/core/app/Application.h"
#include "engine/net/HttpRequest.h"
#include "tests/servers/backend/BackendServer.h"

#include "backend/arena/CommandQuery.h"
#include "backend/arena/SignedCommandReply.h"
#include "bench/PeerCounters.h"
#include "foundation/config/GameConfig.h"
#include "foundation/config/ZestrunGameConfig.h"
#include "foundation/crypto/Base64.h"
#include "foundation/crypto/Hash.h"

namespace {

using bench::TimeAgainstPeer;

void LoadSalts() {
    static const bool loaded = [] {
        GameConfig::Load(BD_CONTENT_DIR "/config/build.json");
        return true;
    }();
    benchmark::DoNotOptimize(loaded);
}

void BM_CommandSerializeSign(benchmark::State& state) {
    LoadSalts();
    const std::string& salt = Zestrun::GameConfig::MD5_SALT;
    const std::string json = R"({"PlayerId":100042,"Token":"tkn-bench-0001","Keycode":"ARENA-2026-KEYCODE"})";
    constexpr int kCalls = 200;  // per side of a pair, so each side is long enough for the clock
    auto ours = [&] {
        for (int i = 0; i < kCalls; ++i)
            benchmark::DoNotOptimize(Zestrun::CommandQuery::Build("Keycode", "useKeycode", 2, json, salt));
    };
    auto plain = [&] {
        for (int i = 0; i < kCalls; ++i) {
            std::string text = "c=Keycode&m=useKeycode&t=2&d=" + json + "&sign=";
            text += Hash::md5(std::string("Keycode") + "useKeycode" + "2" + json + salt);
            benchmark::DoNotOptimize(text);
        }
    };
    TimeAgainstPeer(state, ours, plain, "plain", 2.0);
}
BENCHMARK(BM_CommandSerializeSign)->Name("Command/serialize+sign")->Unit(benchmark::kMicrosecond);

void BM_ReplyCheck(benchmark::State& state) {
    LoadSalts();
    const std::string& salt = Zestrun::GameConfig::MD5_SALT;
    const std::string& second = Zestrun::GameConfig::FRONTEND_MD5_SALT;
    std::string json = R"({"Status":"Ok","useKeycode":{"Resources":[["Type","Id","Qty"])";
    for (int row = 0; json.size() < 3 * 1024 - 32; ++row) json += ",[\"Cash\"," + std::to_string(row) + ",120]";
    json += "]}}";  // 4 KB once in Base64
    const std::string reply = Zestrun::SignedCommandReply::Make(json, second, true);
    const std::string payload = reply.substr(34);
    const std::string digest = reply.substr(1, 32);
    constexpr int kCalls = 50;
    auto ours = [&] {
        for (int i = 0; i < kCalls; ++i) {
            std::string out;
            if (!Zestrun::SignedCommandReply::Check(reply, out)) throw std::runtime_error("the reply does not pass");
            benchmark::DoNotOptimize(out);
        }
    };
    auto bare = [&] {
        for (int i = 0; i < kCalls; ++i) {
            const std::string text = Base64::Decode(payload);
            const bool first = Hash::md5(text + salt) == digest;
            const bool other = Hash::md5(text + second) == digest;
            benchmark::DoNotOptimize(first || other);
        }
    };
    TimeAgainstPeer(state, ours, bare, "bare", 1.3);
}
BENCHMARK(BM_ReplyCheck)->Name("Reply/check")->Unit(benchmark::kMicrosecond);

void BM_QueueRoundtrip(benchmark::State& state) {
    engine::Application app;
    LoadSalts();
    const std::string build = BD_CONTENT_DIR "/config/build.json";
    backendpeer::BackendServer server(BD_CONTENT_DIR "/backend", backendpeer::BackendServer::SaltOf(build));
    const auto [salt, frontEnd] = backendpeer::BackendServer::ArenaSaltsOf(build);
    server.SetArenaSalts(salt, frontEnd);
    if (!server.Start()) {
        state.SkipWithError("the stand-in backend did not start");
        return;
    }
    Zestrun::GameConfig::HttpServerUrl = server.ArenaUrl();
    engine::HttpRequest::SetFrameStartWaits(true);
    Zestrun::NetRequestManager* manager = Zestrun::NetRequestManager::I();
    engine::Application::StepFrame(1.0 / 60.0);
    std::vector<double> ms;
    for (auto _ : state) {
        bool done = false;
        auto command = std::make_shared<Zestrun::CmdUseKeycode>();
        command->Data()->Keycode = "BENCH-1";
        const auto start = std::chrono::steady_clock::now();
        Zestrun::HttpCommandExecuter::ExcuteCmd(command, [&done] { done = true; });
        for (int frame = 0; frame < 100 && !done; ++frame) engine::Application::StepFrame(1.0 / 60.0);
        const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!done) {
            state.SkipWithError("the command's reply did not arrive");
            return;
        }
        while (!manager->requests().empty()) engine::Application::StepFrame(1.0 / 60.0);  // the queue empties
        ms.push_back(took);
        state.SetIterationTime(took / 1000.0);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
    state.counters["target_ms"] = 20.0;
}
BENCHMARK(BM_QueueRoundtrip)
    ->Name("Queue/roundtrip")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::ShortRun() ? 20 : 200);

}  // namespace
