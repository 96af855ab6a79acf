// The arena command envelope against its bare work (interleaved pairs, the
// median of the pair ratios; see PairedTiming.h):
//   Command/serialize+sign: the query of a keycode command (escaped JSON
//   in "d", MD5 signature) against the same pieces concatenated with the
//   raw JSON and one MD5; target 2.
//   Reply/check: the check of a 4 KB "^" reply signed under the second salt
//   (so both digests are taken) against a bare Base64 decode plus two MD5s;
//   target 1.3.
// BD_BENCH_SHORT=1 runs fewer pairs on the same inputs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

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

}  // namespace
