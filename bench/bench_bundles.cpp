// Delivered bundles: the file-info table reader against a bare HMAC-MD5 of
// the same bytes, the envelope's decryption against raw AES-256-CBC plus
// SHA-1 of the same bytes, and bundle loads through the manager from a warm
// cache against the floor of a cache hit (plain reads, the CRC check,
// AssetBundle::LoadFromMemory of the bytes read), with LoadFromMemory of
// the same bytes beside it. Each figure stands beside its target.
// BD_BENCH_SHORT=1 asks for small inputs.
#include <benchmark/benchmark.h>

#include <openssl/core_names.h>
#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include "apps/bundletool/delivery/DeliverySet.h"
#include "assets/bundles/AssetBundleManagerSingleton.h"
#include "assets/bundles/EnclosedAssetBundle.h"
#include "assets/bundles/FileInfoTable.h"
#include "engine/assets/BundleCache.h"
#include "engine/assets/Hash128.h"
#include "engine/content/bundle/AssetBundle.h"
#include "engine/content/bundle/AssetBundleWriter.h"
#include "engine/core/app/Application.h"
#include "engine/io/Folders.h"
#include "tests/servers/http/DeliveryServer.h"

namespace {

bool Short() { return std::getenv("BD_BENCH_SHORT") != nullptr; }

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

const delivery::DeliveryKeys& Keys() {
    static const delivery::DeliveryKeys keys = delivery::DeliverySet::LoadKeys(BD_CONTENT_DIR);
    return keys;
}

std::string HashText(int i) {
    std::vector<uint8_t> seed = {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)};
    return engine::Hash128::Of(seed).ToString();
}

// A signed table of `rows` bundles, each depending on the one before.
std::string Table(int rows) {
    std::vector<std::string> lines{"NAME\tREFERID\tHASH\tLENGTH\tCRC\tENCLOSE\tDEPEND"};
    for (int i = 1; i <= rows; ++i)
        lines.push_back("prefab/bundle" + std::to_string(i) + "\t" + std::to_string(i) + "\t" + HashText(i) + "\t" +
                        std::to_string(1000 + i) + "\t" + std::to_string(7u * static_cast<unsigned>(i)) + "\t0\t" +
                        (i > 1 ? std::to_string(i - 1) : ""));
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return text + "\t\t" + Zestrun::SignFileInfoLines(lines, Keys().keys.infoKeyPhrase) + "\t\t\t\t\n";
}

void BM_ReadFileInfoTable_VsHmacMd5(benchmark::State& state) {
    const std::string text = Table(Short() ? 200 : 2000);
    const std::string& phrase = Keys().keys.infoKeyPhrase;
    unsigned char key[16];
    unsigned int keyLength = 0;
    EVP_Digest(phrase.data(), phrase.size(), key, &keyLength, EVP_md5(), nullptr);
    EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    std::vector<double> ratios, readerTimes, hmacTimes;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto result = Zestrun::ReadFileInfoTable(text, phrase);
        benchmark::DoNotOptimize(result.table);
        const double reader = Seconds(start);
        if (result.flags != Zestrun::FileInfoError::SUCCESS) state.SkipWithError("the table does not read");
        start = std::chrono::steady_clock::now();
        EVP_MAC_CTX* ctx = EVP_MAC_CTX_new(mac);
        char digest[] = "MD5";
        OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0), OSSL_PARAM_END};
        EVP_MAC_init(ctx, key, sizeof key, params);
        EVP_MAC_update(ctx, reinterpret_cast<const unsigned char*>(text.data()), text.size());
        unsigned char out[16];
        size_t outLength = 0;
        EVP_MAC_final(ctx, out, &outLength, sizeof out);
        EVP_MAC_CTX_free(ctx);
        benchmark::DoNotOptimize(out);
        const double hmac = Seconds(start);
        ratios.push_back(reader / hmac);
        readerTimes.push_back(reader);
        hmacTimes.push_back(hmac);
    }
    EVP_MAC_free(mac);
    state.counters["reader_us_median"] = Median(readerTimes) * 1e6;
    state.counters["hmac_us_median"] = Median(hmacTimes) * 1e6;
    state.counters["reader_over_hmac_median"] = Median(ratios);
    state.counters["reader_over_hmac_target_max"] = 3;
}
BENCHMARK(BM_ReadFileInfoTable_VsHmacMd5)->Unit(benchmark::kMicrosecond);

void BM_DecryptAssetBundle_VsAesSha1(benchmark::State& state) {
    const size_t size = Short() ? (1u << 20) : 10u * 1000 * 1000;
    std::vector<uint8_t> inner(size);
    for (size_t i = 0; i < size; ++i) inner[i] = static_cast<uint8_t>(i * 131 + 7);
    const auto& keys = Keys();
    const auto payload = Zestrun::EncryptAssetBundle(inner, RsaSigner(keys.signingKey), keys.keys);
    std::vector<uint8_t> plain(payload.size() + 16);
    std::vector<double> ratios;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto out = Zestrun::DecryptAssetBundle(payload, 1, "bench", keys.keys);
        benchmark::DoNotOptimize(out);
        const double ours = Seconds(start);
        if (!out) state.SkipWithError("the payload does not decrypt");
        start = std::chrono::steady_clock::now();
        EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
        int a = 0, b = 0;
        EVP_DecryptInit_ex(c, EVP_aes_256_cbc(), nullptr, keys.keys.aesKey.data(), keys.keys.aesIv.data());
        EVP_DecryptUpdate(c, plain.data(), &a, payload.data(), static_cast<int>(payload.size()));
        EVP_DecryptFinal_ex(c, plain.data() + a, &b);
        EVP_CIPHER_CTX_free(c);
        unsigned char digest[20];
        unsigned int dl = 0;
        EVP_Digest(plain.data() + 128, static_cast<size_t>(a + b) - 128, digest, &dl, EVP_sha1(), nullptr);
        benchmark::DoNotOptimize(digest);
        ratios.push_back(ours / Seconds(start));
    }
    state.counters["decrypt_over_aes_sha1_median"] = Median(ratios);
    state.counters["decrypt_over_aes_sha1_target_max"] = 1.3;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * payload.size()));
}
BENCHMARK(BM_DecryptAssetBundle_VsAesSha1)->Unit(benchmark::kMillisecond);

// 20 bundles, each depending on the one before it every fourth bundle
// excepted, served by the local server; the manager loads them all from a
// warm cache per round, against opening the same bytes from memory and
// against the floor of any cache hit (read each stored file, check its
// CRC, open the bytes). The target is on the manager over that floor:
// reading and checking the files alone costs several times an open from
// memory, so no cache hit can come within 1.5x of that.
void BM_ManagerWarmCache_VsLoadFromMemory(benchmark::State& state) {
    namespace fs = std::filesystem;
    // A private folder of its own (mkdtemp), so runs beside one another
    // share no files.
    std::string pattern = (fs::temp_directory_path() / "bd_bench_bundles_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no private temporary folder");
        return;
    }
    const fs::path dir = pattern;
    fs::create_directories(dir / "serve" / "AssetBundle");
    const int count = 20;
    const size_t payload = Short() ? 4096 : 65536;
    std::vector<std::vector<uint8_t>> containers;
    std::vector<std::string> lines{"NAME\tREFERID\tHASH\tLENGTH\tCRC\tENCLOSE\tDEPEND"};
    for (int i = 1; i <= count; ++i) {
        const std::string name = "prefab/b" + std::to_string(i);
        engine::AssetBundleWriter writer(name);
        std::vector<uint8_t> bytes(payload, static_cast<uint8_t>(i));
        writer.AddFile("Assets/Bundled/B" + std::to_string(i) + ".bytes", engine::BundlePayloadKind::RawBytes,
                       {{"B" + std::to_string(i), "TextAsset"}}, bytes);
        containers.push_back(writer.Write());
        const auto& c = containers.back();
        std::ofstream(dir / "serve" / "AssetBundle" / ("prefab-b" + std::to_string(i) + ".bytes"), std::ios::binary)
            .write(reinterpret_cast<const char*>(c.data()), static_cast<std::streamsize>(c.size()));
        lines.push_back(name + "\t" + std::to_string(i) + "\t" + engine::Hash128::Of(c).ToString() + "\t" +
                        std::to_string(c.size()) + "\t" + std::to_string(engine::Crc32Of(c)) + "\t0\t" +
                        (i % 4 != 1 ? std::to_string(i - 1) : ""));
    }
    std::string table;
    for (const auto& l : lines) table += l + "\n";
    table += "\t\t" + Zestrun::SignFileInfoLines(lines, Keys().keys.infoKeyPhrase) + "\t\t\t\t\n";
    std::ofstream(dir / "serve" / "AssetBundle" / "ABManifest.csv", std::ios::binary) << table;

    httppeer::DeliveryServer server(dir / "serve");
    server.Start();
    {
        engine::Application app;
        engine::Folders::SetPersistentDataPath(dir / "data");
        using Mgr = Zestrun::AssetBundleManagerSingleton;
        using LS = Zestrun::AssetBundleManager::LoadState;
        // Frames wait for the wall clock only while something is on the
        // network (the tables, the cold round); cache hits need none.
        bool network = true;
        auto stepUntil = [&network](const std::function<bool()>& done) {
            for (int i = 0; i < 5000 && !done(); ++i) {
                if (network) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                engine::Application::StepFrame(0.001);
            }
        };
        Mgr::Initialize({server.BaseUrl() + "AssetBundle/"}, 0, 0);
        stepUntil([] { return Mgr::instance()->GetAllFileInfoTableStatusMethod() == LS::SUCCESS; });
        auto loadAll = [&] {
            for (int i = count; i >= 1; i -= 4) Mgr::LoadAssetBundle("prefab/b" + std::to_string(i));
            stepUntil([&] {
                for (int i = 1; i <= count; ++i)
                    if (Mgr::GetLoadStatus("prefab/b" + std::to_string(i)) != LS::SUCCESS) return false;
                return true;
            });
        };
        auto freeAll = [&] {
            for (int i = count; i >= 1; i -= 4) Mgr::FreeAssetBundle("prefab/b" + std::to_string(i));
        };
        loadAll();  // the cold round fills the cache
        freeAll();
        network = false;
        // The heap keeps its freed pages between rounds: otherwise glibc
        // trims the top of the heap after each round's frees, and which
        // side then pays the fresh pages' faults depends on the order of
        // frees (two bands of figures, 1.8x and 8x, from one build).
        ::mallopt(M_TRIM_THRESHOLD, 256 << 20);
        ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
        // The floor of any cache hit: the stored files read with one open,
        // stat, read and close each, their CRC checked, then opened from
        // the bytes read; what the manager adds is measured against it.
        std::vector<std::string> stored;
        std::vector<uint32_t> crcs;
        for (const auto& c : containers) crcs.push_back(engine::Crc32Of(c));
        for (int i = 1; i <= count; ++i)
            stored.push_back(engine::BundleCache::PathOf("prefab/b" + std::to_string(i),
                                                         engine::Hash128::Of(containers[static_cast<size_t>(i - 1)]))
                                 ->string());
        auto openFloor = [&](std::vector<engine::AssetBundle*>& opened) {
            for (size_t i = 0; i < stored.size(); ++i) {
                std::vector<uint8_t> bytes;
                const int fd = ::open(stored[i].c_str(), O_RDONLY | O_CLOEXEC);
                struct stat info {};
                if (fd < 0 || ::fstat(fd, &info) != 0) state.SkipWithError("a stored bundle is missing");
                bytes.resize(static_cast<size_t>(info.st_size));
                const bool whole = ::read(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
                ::close(fd);
                if (!whole || engine::Crc32Of(bytes) != crcs[i])
                    state.SkipWithError("a stored bundle differs");
                opened.push_back(engine::AssetBundle::LoadFromMemory(std::move(bytes)));
            }
        };
        std::vector<double> ratios, floorRatios, managedTimes, memoryTimes, floorTimes;
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            loadAll();
            const double managed = Seconds(start);
            freeAll();
            start = std::chrono::steady_clock::now();
            std::vector<engine::AssetBundle*> opened;
            for (const auto& c : containers) opened.push_back(engine::AssetBundle::LoadFromMemory(c));
            const double memory = Seconds(start);
            for (auto* b : opened) b->Unload(true);
            opened.clear();
            start = std::chrono::steady_clock::now();
            openFloor(opened);
            const double floor = Seconds(start);
            for (auto* b : opened) b->Unload(true);
            ratios.push_back(managed / memory);
            floorRatios.push_back(managed / floor);
            managedTimes.push_back(managed);
            memoryTimes.push_back(memory);
            floorTimes.push_back(floor);
        }
        state.counters["managed_us_median"] = Median(managedTimes) * 1e6;
        state.counters["memory_us_median"] = Median(memoryTimes) * 1e6;
        state.counters["floor_us_median"] = Median(floorTimes) * 1e6;
        state.counters["cache_hit_over_floor_median"] = Median(floorRatios);
        state.counters["cache_hit_over_floor_target_max"] = 1.5;
        state.counters["cache_hit_over_memory_median"] = Median(ratios);
        state.counters["bundle_transfers"] = static_cast<double>(server.Log().size());
        engine::Folders::SetPersistentDataPath({});
    }
    server.Stop();
    fs::remove_all(dir);
}
BENCHMARK(BM_ManagerWarmCache_VsLoadFromMemory)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
