// The backend client's readers against the primitives they stand on, in the
// same run, as interleaved pairs (the figure is the median of the pair
// ratios; see PairedTiming.h):
// - SignedReply/check+parse: the signed-reply check and parse of a 64 KB
//   server-data reply (ValidateData) against SignedReply/plain, Hash::md5 of
//   the same salted bytes plus JSONObjectParser on the JSON text; target 1.3.
// - AgentTable/read: 1,000 day-gift rows read by the agents' table reader
//   against AgentTable/foundation, PackedJsonTable::ReadRows on the same
//   table; target 1.5.
// - Road/serverdata: one server-data request of ConnectionManager against
//   the stand-in backend on 127.0.0.1, from loadServerData to the end of
//   the dispatch (loadServerDataOk set), with frame starts waiting for the
//   transfer as under --backend-peer (the sections' pictures end untimed
//   between calls); the figure is the median call
//   (median_ms) beside its target (50 ms), with no peer to pair it with.
// - Dispatch/all-sections: ConnectionManager::Dispatch of the stand-in's
//   content document with its picture addresses made unfetchable (each
//   picture fails at once, nothing is downloaded), the routine agents ended
//   between calls; the median call (median_ms) beside its target (2 ms).
// - Picture/decode: a 256x256 PNG decoded by Texture2D::LoadImage against
//   Picture/libpng, libpng's bare simplified-API read of it into a buffer;
//   target 1.2.
// BD_BENCH_SHORT=1 runs fewer pairs and calls on the same inputs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>

#include <png.h>

#include <fstream>
#include <iterator>

#include "engine/content/assets/Texture2D.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/net/HttpRequest.h"
#include "profile/services/ConnectionManager.h"
#include "tests/servers/backend/BackendServer.h"
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/PeerCounters.h"
#include "foundation/config/GameConfig.h"
#include "foundation/crypto/Hash.h"
#include "foundation/json/JSONObjectParser.h"
#include "foundation/util/Util.h"
#include "profile/services/DownloadDayGiftData.h"
#include "profile/services/agents/DownloadDataAgentBase.h"
#include "profile/services/agents/SignedJsonReply.h"
#include "tests/engine/content/assets/PngBytes.h"

namespace {

using bench::ShortRun;
using bench::TimeAgainstPeer;

const std::string& Salt() {
    static const std::string salt = [] {
        GameConfig::Load(BD_CONTENT_DIR "/config/build.json");
        return DownloadDataAgentBase::MD5_KEY();
    }();
    return salt;
}

// A day-gift table of `rows` data rows, as the server sends it.
std::string DayGiftTable(int rows) {
    std::mt19937 rng(20261227);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const char* tracks[] = {"DayLogin", "Vip1", "Vip2", "Vip3", "Vip4"};
    const char* kinds[] = {"cash", "goldcoin", "item", "char", "exp"};
    std::string out = R"([["Type","Day","ResourceType","ItemOrCharInfoId","Qty","Quality","Rare","Level"])";
    for (int r = 0; r < rows; ++r) {
        out += ",[\"" + std::string(tracks[r * 5 / rows]) + "\"," + std::to_string(r % 200 + 1) + ",\"" +
               kinds[pick(0, 4)] + "\"," + std::to_string(pick(0, 4999)) + ",\"" + std::to_string(pick(1, 999)) +
               "\"," + std::to_string(pick(0, 5)) + "," + std::to_string(pick(0, 5)) + "," + std::to_string(pick(1, 60)) +
               "]";
    }
    return out + "]";
}

// A server-data document of about 64 KB: status, time and day-gift rows.
const std::string& ReplyJson() {
    static const std::string json = [] {
        std::string table = DayGiftTable(1);
        for (int rows = 64; table.size() < 64 * 1024 - 64; rows += 16) table = DayGiftTable(rows);
        return R"({"status":"ok","time":"1766793600","daygift":)" + table + "}";
    }();
    return json;
}

void BM_SignedReplyCheckParse(benchmark::State& state) {
    const std::string& json = ReplyJson();
    const std::string signedText = SignedJsonReply::Make(json, Salt());
    const std::string salted = json + Salt();
    const std::string digest = Hash::md5(salted);
    auto ours = [&] {
        JSONObjectPtr document;
        if (!DownloadDataAgentBase::ValidateData(signedText, document) || !document)
            throw std::runtime_error("the benchmark reply does not pass its check");
        benchmark::DoNotOptimize(document.get());
    };
    auto plain = [&] {
        if (Hash::md5(salted) != digest) throw std::runtime_error("md5 is not stable");
        JSONObjectPtr document = JSONObjectParser::parseJSONObject(json);
        benchmark::DoNotOptimize(document.get());
    };
    state.counters["reply_bytes"] = static_cast<double>(signedText.size());
    TimeAgainstPeer(state, ours, plain, "plain", 1.3);
}
BENCHMARK(BM_SignedReplyCheckParse)->Name("SignedReply/check+parse");

void BM_SignedReplyPlain(benchmark::State& state) {
    const std::string& json = ReplyJson();
    const std::string salted = json + Salt();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Hash::md5(salted));
        JSONObjectPtr document = JSONObjectParser::parseJSONObject(json);
        benchmark::DoNotOptimize(document.get());
    }
}
BENCHMARK(BM_SignedReplyPlain)->Name("SignedReply/plain");

const JSONObjectPtr& Table() {
    static const JSONObjectPtr table = JSONObjectParser::parseJSONObject(DayGiftTable(1000));
    return table;
}

void BM_AgentTableRead(benchmark::State& state) {
    const JSONObjectPtr& table = Table();
    auto ours = [&] {
        std::vector<DownloadDayGiftData> rows = DownloadDataAgentBase::ReadPackedJsonObjectArray<DownloadDayGiftData>(table);
        if (rows.size() != 1000) throw std::runtime_error("the agents' reader lost rows");
        benchmark::DoNotOptimize(rows.data());
    };
    auto foundation = [&] {
        std::vector<DownloadDayGiftData> rows = Util::ReadPackedJsonObjectArray<DownloadDayGiftData>(table);
        if (rows.size() != 1000) throw std::runtime_error("the foundation's reader lost rows");
        benchmark::DoNotOptimize(rows.data());
    };
    // Both readers must make the same records, or the comparison means nothing.
    const auto a = DownloadDataAgentBase::ReadPackedJsonObjectArray<DownloadDayGiftData>(table);
    const auto b = Util::ReadPackedJsonObjectArray<DownloadDayGiftData>(table);
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].Type != b[i].Type || a[i].Qty != b[i].Qty || a[i].Level != b[i].Level || a[i].ResourceType != b[i].ResourceType)
            throw std::runtime_error("the readers disagree on a row");
    }
    TimeAgainstPeer(state, ours, foundation, "foundation", 1.5);
}
BENCHMARK(BM_AgentTableRead)->Name("AgentTable/read");

void BM_AgentTableFoundation(benchmark::State& state) {
    const JSONObjectPtr& table = Table();
    for (auto _ : state) {
        std::vector<DownloadDayGiftData> rows = Util::ReadPackedJsonObjectArray<DownloadDayGiftData>(table);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_AgentTableFoundation)->Name("AgentTable/foundation");

// The medians of a list of call times, beside the target, as counters.
void MedianAgainstTarget(benchmark::State& state, std::vector<double>& ms, double targetMs) {
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
    state.counters["target_ms"] = targetMs;
}

void BM_RoadServerData(benchmark::State& state) {
    engine::Application app;
    // The item mall section reads its offline table from the content's
    // resources, as the game does.
    engine::ContentLoader content(BD_CONTENT_DIR);
    content.Install();
    Salt();  // loads the build configuration
    backendpeer::BackendServer server(BD_CONTENT_DIR "/backend",
                                      backendpeer::BackendServer::SaltOf(BD_CONTENT_DIR "/config/build.json"));
    if (!server.Start()) {
        state.SkipWithError("the stand-in backend did not start");
        return;
    }
    GameConfig::UseBackendBase(server.BaseUrl());
    engine::HttpRequest::SetFrameStartWaits(true);
    ConnectionManager* manager =
        engine::GameObject::Create("ConnectionManager")->AddComponent<ConnectionManager>();
    engine::Application::StepFrame(1.0 / 60.0);
    std::vector<double> ms;
    for (auto _ : state) {
        manager->loadServerDataOk = false;
        const auto start = std::chrono::steady_clock::now();
        manager->loadServerData();
        for (int frame = 0; frame < 100 && !manager->loadServerDataOk; ++frame)
            engine::Application::StepFrame(1.0 / 60.0);
        const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!manager->loadServerDataOk) {
            state.SkipWithError("the server data did not arrive");
            return;
        }
        ms.push_back(took);
        state.SetIterationTime(took / 1000.0);
        // The sections' pictures, fetched after the dispatch, end untimed,
        // so no call waits for the transfers of the one before.
        for (int frame = 0; frame < 30; ++frame) engine::Application::StepFrame(1.0 / 60.0);
    }
    MedianAgainstTarget(state, ms, 50.0);
}
BENCHMARK(BM_RoadServerData)->Name("Road/serverdata")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(ShortRun() ? 20 : 200);

void BM_DispatchAllSections(benchmark::State& state) {
    engine::Application app;
    Salt();
    std::ifstream file(BD_CONTENT_DIR "/backend/serverdata.json");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // "{backend}/img/x.png" becomes "img/x.png": no scheme, a failed picture at once.
    for (size_t at = text.find("{backend}/"); at != std::string::npos; at = text.find("{backend}/", at))
        text.erase(at, std::string("{backend}/").size());
    const JSONObjectPtr document = JSONObjectParser::parseJSONObject(text);
    if (!document || !document->GetField("crossextension")) {
        state.SkipWithError("the content document did not parse");
        return;
    }
    ConnectionManager* manager = engine::GameObject::Create("ConnectionManager")->AddComponent<ConnectionManager>();
    manager->m_LoadedServerData = true;  // no request of its own
    engine::Application::StepFrame(1.0 / 60.0);
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        manager->Dispatch(document);
        const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ms.push_back(took);
        state.SetIterationTime(took / 1000.0);
        for (int frame = 0; frame < 8; ++frame) engine::Application::StepFrame(1.0 / 60.0);  // the agents end
    }
    if (!manager->DownloadDayGiftDataList || manager->DownloadDayGiftDataList->size() != 19 ||
        manager->m_HorseLightDataList.size() != 2 || !manager->m_EnableWorldBoss) {
        state.SkipWithError("the dispatch did not read the sections");
        return;
    }
    MedianAgainstTarget(state, ms, 2.0);
}
BENCHMARK(BM_DispatchAllSections)->Name("Dispatch/all-sections")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(ShortRun() ? 20 : 400);

// A 256x256 picture with some detail (so the decoder inflates real data).
const std::vector<uint8_t>& Png256() {
    static const std::vector<uint8_t> png = [] {
        std::mt19937 rng(256);
        std::vector<engine::Color32> pixels;
        pixels.reserve(256 * 256);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                pixels.emplace_back(static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(rng() & 0x3F),
                                    255);
        return png_test::Encode(256, 256, pixels);
    }();
    return png;
}

// libpng's simplified read of a 256x256 PNG into RGBA rows from the bottom
// (a negative stride), as the texture keeps them.
void ReadWithLibpng(const std::vector<uint8_t>& png, std::vector<uint8_t>& buffer) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) throw std::runtime_error("libpng refused");
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_finish_read(&image, nullptr, buffer.data(), -256 * 4, nullptr))
        throw std::runtime_error("libpng could not read");
    benchmark::DoNotOptimize(buffer.data());
}

void BM_PictureDecode(benchmark::State& state) {
    engine::Application app;
    const std::vector<uint8_t>& png = Png256();
    engine::Texture2D texture;
    auto ours = [&] {
        if (!texture.LoadImage(png)) throw std::runtime_error("LoadImage refused the picture");
        benchmark::DoNotOptimize(texture.GetPixels().data());
    };
    std::vector<uint8_t> buffer(256 * 256 * 4);
    auto libpng = [&] { ReadWithLibpng(png, buffer); };
    ours();
    libpng();
    if (std::memcmp(texture.GetPixels().data(), buffer.data(), buffer.size()) != 0)
        throw std::runtime_error("LoadImage and libpng disagree on the pixels");
    state.counters["png_bytes"] = static_cast<double>(png.size());
    TimeAgainstPeer(state, ours, libpng, "libpng", 1.2);
}
BENCHMARK(BM_PictureDecode)->Name("Picture/decode");

void BM_PictureLibpng(benchmark::State& state) {
    const std::vector<uint8_t>& png = Png256();
    std::vector<uint8_t> buffer(256 * 256 * 4);
    for (auto _ : state) ReadWithLibpng(png, buffer);
}
BENCHMARK(BM_PictureLibpng)->Name("Picture/libpng");

}  // namespace
