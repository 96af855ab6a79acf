// JSON reading and printing: JSONObjectParser against RapidJSON (DOM) and
// nlohmann-json on the same server-style document, in the same run.
//
// The document is an object of record lists as the backend sends them: ids,
// counters, prices, rates, flags, texts with escapes and non-ASCII letters,
// and nested attribute objects; about 1 MB (about 50 KB under BD_BENCH_SHORT=1).
// The *VsPeers benchmarks time the libraries on the same document in the
// same run and report our time over each peer's (below 1 means faster than
// the peer). Parsing against RapidJSON, the figure with a target (1.5), is
// the median ratio of interleaved pairs (vs_rapidjson_median), with the
// fastest call over the fastest call beside it (vs_rapidjson_fastest); the
// other counters are fastest-call ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "foundation/json/JSONObject.h"
#include "foundation/json/JSONObjectParser.h"

namespace {

std::size_t TargetSize() {
    const char* shortMode = std::getenv("BD_BENCH_SHORT");
    return shortMode && std::string(shortMode) == "1" ? 50'000 : 1'000'000;
}

const std::string& Document() {
    static const std::string text = [] {
        std::mt19937 rng(20240601);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const char* names[] = {"Iron Fist", "Crimson \\\"Blade\\\"", "Caf\xC3\xA9 Bot", "\xE9\x9B\xB7\xE7\xA5\x9E",
                               "Sky\\\\Hammer", "Nova \\u2605", "Line\\nBreaker", "Tab\\tRunner"};
        const std::size_t target = TargetSize();
        std::string out = "{\"status\":\"ok\",\"serverTime\":1719792000,\"version\":\"3.2.1\",\"list\":[";
        for (int id = 0; out.size() < target; ++id) {
            if (id > 0) out += ',';
            out += "{\"Id\":" + std::to_string(10000 + id);
            out += ",\"Name\":\"" + std::string(names[pick(0, 7)]) + " #" + std::to_string(id) + "\"";
            out += ",\"Level\":" + std::to_string(pick(1, 99));
            out += ",\"Price\":" + std::to_string(pick(0, 99999)) + "." + std::to_string(pick(10, 99));
            out += ",\"Rate\":" + std::to_string(pick(1, 9)) + "." + std::to_string(pick(0, 999)) + "e-" +
                   std::to_string(pick(1, 3));
            out += ",\"Enabled\":" + std::string(pick(0, 1) ? "true" : "false");
            out += ",\"Extra\":null";
            out += ",\"Desc\":\"Grants " + std::to_string(pick(1, 500)) +
                   " gold\\nand \\u00e9xtra \xE5\xA5\x96\xE5\x8A\xB1 on day " + std::to_string(pick(1, 30)) + "\"";
            out += ",\"Attrib\":{\"str\":" + std::to_string(pick(1, 999)) + ",\"vit\":" + std::to_string(pick(1, 999)) +
                   ",\"dex\":" + std::to_string(pick(1, 999)) + ",\"lead\":" + std::to_string(pick(1, 999)) +
                   ",\"Gems\":[" + std::to_string(pick(0, 50)) + "," + std::to_string(pick(0, 50)) + "," +
                   std::to_string(pick(0, 50)) + "]}";
            out += ",\"Rewards\":[{\"Type\":\"Cash\",\"Count\":" + std::to_string(pick(1, 9999)) +
                   "},{\"Type\":\"Item\",\"Count\":" + std::to_string(pick(1, 9)) + ",\"ItemId\":" +
                   std::to_string(pick(20000, 29999)) + "}]}";
        }
        out += "]}";
        return out;
    }();
    return text;
}

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

void CheckSameDocument() {
    // All three must read the document, or the comparison means nothing.
    rapidjson::Document peer;
    peer.Parse(Document().data(), Document().size());
    if (peer.HasParseError()) throw std::runtime_error("RapidJSON rejects the benchmark document");
    JSONObjectPtr ours = JSONObjectParser::parseJSONObject(Document());
    if (!ours || ours->GetField("list")->list()->size() != peer["list"].Size()) {
        throw std::runtime_error("JSONObjectParser reads the benchmark document differently");
    }
}

void BM_Parse_JSONObject(benchmark::State& state) {
    const std::string& text = Document();
    for (auto _ : state) benchmark::DoNotOptimize(JSONObjectParser::parseJSONObject(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Parse_RapidJSON(benchmark::State& state) {
    const std::string& text = Document();
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(doc.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Parse_Nlohmann(benchmark::State& state) {
    const std::string& text = Document();
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The fastest call of each of three works (seconds), run in turn in blocks
// of a few calls, round after round. Each library runs in blocks of its own,
// so that one library's heap use does not slow another's; and since every
// round samples all three, a burst of load on a shared machine slows one
// block rather than one library's whole measurement. The fastest call of each
// stands for that library's own speed.
struct Fastest {
    double first = 1e9;   // fastest call of the first work
    double second = 1e9;  // of the second
    double third = 1e9;   // of the third
};

template <typename A, typename B, typename C>
Fastest FastestSeconds(A&& first, B&& second, C&& third) {
    const bool shortRun = TargetSize() < 1'000'000;
    const int rounds = shortRun ? 3 : 8;
    const int callsPerBlock = 3;
    Fastest best;
    auto block = [&](auto& work, double& fastest) {
        for (int call = 0; call < callsPerBlock; ++call) {
            auto start = std::chrono::steady_clock::now();
            work();
            const double seconds = Seconds(start);
            if (seconds < fastest) fastest = seconds;
        }
    };
    for (int round = 0; round < rounds; ++round) {
        block(first, best.first);
        block(second, best.second);
        block(third, best.third);
    }
    return best;
}

// Parse plus free of the same document, ours against RapidJSON's DOM, as
// interleaved pairs: one call of ours, then one of RapidJSON's, at least 200
// times. The median of the per-pair ratios is the figure (a burst of load
// on a shared machine skews a few pairs, not the median); the fastest call
// over the fastest call stands beside it, with the target of 1.5.
void BM_Parse_VsPeers(benchmark::State& state) {
    CheckSameDocument();
    const std::string& text = Document();
    for (auto _ : state) {
        JSONObjectPtr tree = JSONObjectParser::parseJSONObject(text);
        benchmark::DoNotOptimize(tree.get());
        tree.reset();  // freeing the tree counts, as it does for the peers
    }
    constexpr int kPairs = 200;
    std::vector<double> ratios;
    ratios.reserve(kPairs);
    double oursFastest = 1e9, peerFastest = 1e9;
    for (int pair = 0; pair < kPairs; ++pair) {
        auto start = std::chrono::steady_clock::now();
        {
            JSONObjectPtr tree = JSONObjectParser::parseJSONObject(text);
            benchmark::DoNotOptimize(tree.get());
        }
        const double ours = Seconds(start);
        start = std::chrono::steady_clock::now();
        {
            rapidjson::Document doc;
            doc.Parse(text.data(), text.size());
            benchmark::DoNotOptimize(doc.IsObject());
        }
        const double peer = Seconds(start);
        ratios.push_back(ours / peer);
        oursFastest = std::min(oursFastest, ours);
        peerFastest = std::min(peerFastest, peer);
    }
    std::nth_element(ratios.begin(), ratios.begin() + kPairs / 2, ratios.end());
    const double median = ratios[kPairs / 2];
    const Fastest best = FastestSeconds(
        [] {},
        [&] {
            nlohmann::json doc = nlohmann::json::parse(text);
            benchmark::DoNotOptimize(doc.is_object());
        },
        [&] { benchmark::DoNotOptimize(JSONObjectParser::parseJSONObject(text).get()); });
    state.counters["vs_rapidjson_median"] = median;
    state.counters["vs_rapidjson_fastest"] = oursFastest / peerFastest;
    state.counters["vs_rapidjson_target"] = 1.5;
    state.counters["vs_nlohmann"] = best.third / best.second;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Print_VsPeers(benchmark::State& state) {
    const std::string& text = Document();
    rapidjson::Document peer;
    peer.Parse(text.data(), text.size());
    nlohmann::json other = nlohmann::json::parse(text);
    JSONObjectPtr tree = JSONObjectParser::parseJSONObject(text);
    for (auto _ : state) benchmark::DoNotOptimize(JSONObjectParser::print(tree).data());
    const Fastest best = FastestSeconds(
        [&] {
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
            peer.Accept(writer);
            benchmark::DoNotOptimize(buffer.GetString());
        },
        [&] { benchmark::DoNotOptimize(other.dump().data()); },
        [&] { benchmark::DoNotOptimize(JSONObjectParser::print(tree).data()); });
    state.counters["vs_rapidjson"] = best.third / best.first;
    state.counters["vs_nlohmann"] = best.third / best.second;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Format_JSONObject(benchmark::State& state) {
    JSONObjectPtr tree = JSONObjectParser::parseJSONObject(Document());
    for (auto _ : state) benchmark::DoNotOptimize(JSONObjectParser::formatJSONObject(tree));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Document().size()));
}

}  // namespace

BENCHMARK(BM_Parse_JSONObject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse_RapidJSON)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse_VsPeers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Print_VsPeers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Format_JSONObject)->Unit(benchmark::kMillisecond);
