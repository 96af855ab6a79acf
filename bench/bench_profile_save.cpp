// The profile's save, part by part, on a large profile: 300 characters
// (each with two equipped items), 2,000 items and 300 stage records.
// A save happens inside a frame, so each part is frame time:
//   - the text and its digest (the record, HMAC-MD5, Base64, the four
//     lines): target at most 1 ms, aim 0.5 ms;
//   - the atomic write as the profile makes it (temporary file, fsync,
//     rename; the folder synced only when the file is new) against
//     a bare write-fsync-rename of the same bytes, in interleaved pairs:
//     the disk's own cost is the floor, and the atomic write should stay
//     within 0.5 ms of it (median of the pairs' differences);
//   - the load (read, digest check, record read and apply): at most 5 ms.
// BD_BENCH_SHORT=1 uses a tenth of the profile.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/PairedTiming.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/io/AtomicWrite.h"
#include "engine/io/Folders.h"
#include "foundation/config/GameConfig.h"
#include "foundation/savetext/SaveDeserializer.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/InvItemData.h"
#include "profile/records/StageProgress.h"

namespace {

bool ShortRun() {
    const char* value = std::getenv("BD_BENCH_SHORT");
    return value != nullptr && std::string(value) == "1";
}

// A profile in a temporary data folder, filled once for every benchmark.
struct BigProfile {
    engine::Application app;
    std::filesystem::path folder;
    Inventory* inv = nullptr;
    std::string fileText;  // the save file of the profile

    BigProfile() {
        const int scale = ShortRun() ? 10 : 1;
        engine::Log::SetSink([](const engine::LogEntry&) {});  // the load's log lines are not measured
        char pattern[] = "/tmp/bd-bench-save-XXXXXX";
        folder = ::mkdtemp(pattern);
        engine::Folders::SetPersistentDataPath(folder);
        GameConfig::Load(std::string(BD_CONTENT_DIR) + "/config/build.json");
        engine::GameObject* go = engine::GameObject::Create("Profile");
        go->SetActive(false);
        inv = go->AddComponent<Inventory>();
        inv->charInfoRes = go->AddComponent<CharInfoRes>();
        inv->invItemInfoRes = go->AddComponent<InvItemInfoRes>();
        auto* weapon = engine::GameObject::Create("Blade")->AddComponent<InvItemInfo>();
        weapon->itemId = 4001;
        weapon->itemClass = InvItemClass::EQUIP;
        auto* shard = engine::GameObject::Create("Shard")->AddComponent<InvItemInfo>();
        shard->itemId = 4002;
        shard->itemClass = InvItemClass::CHAR_SHARD;
        shard->maxQty = 999;
        inv->invItemInfoRes->itemInfoArray = {weapon, shard};
        auto* hero = engine::GameObject::Create("Hero")->AddComponent<CharInfo>();
        hero->charInfoId = 1001;
        hero->defaultWeaponInfo = weapon;
        inv->charInfoRes->charInfoArray = {hero};
        go->SetActive(true);
        inv->playerName = "Benchmark player";
        inv->playerUniqueId = "123456789";
        for (int i = 0; i < 2000 / scale; ++i) {
            auto item = InvItemData::createItemData(i % 2 ? shard : weapon, i % 2 ? 50 : 1, 1);
            item->itemUniqueId = std::to_string(20000 + i);
            inv->invItemDataArray.push_back(item);
        }
        for (int i = 0; i < 300 / scale; ++i) {
            auto c = CharAttrib::createCharAttrib(hero);
            c->charUniqueId = std::to_string(10000 + i);
            c->level = 1 + i % 60;
            c->equipment[0] = inv->invItemDataArray[size_t(2 * i) % inv->invItemDataArray.size()];
            c->equipment[1] = inv->invItemDataArray[size_t(2 * i + 2) % inv->invItemDataArray.size()];
            inv->charAttribArray.push_back(c);
        }
        for (int i = 0; i < 300 / scale; ++i) {
            auto s = std::make_shared<StageProgress>();
            s->stageId = 601 + i;
            s->playCount = i;
            s->winCount = i / 2;
            s->resetStageAvailableTime = engine::DateTime::Now();
            inv->stageProgressArray.push_back(s);
        }
        fileText = inv->BuildSaveFileText();
    }
    ~BigProfile() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

// Made on first use and ended by main, while the engine's class-wide state
// it uses is still alive (a static would end after some of it).
std::unique_ptr<BigProfile> g_Profile;

BigProfile& Profile() {
    if (!g_Profile) g_Profile = std::make_unique<BigProfile>();
    return *g_Profile;
}

void BM_SaveTextAndDigest(benchmark::State& state) {
    BigProfile& p = Profile();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = p.inv->BuildSaveFileText();  // the record, its HMAC-MD5 and the four lines
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.counters["file_bytes"] = double(bytes);
    state.SetLabel("target: <= 1 ms (aim 0.5 ms)");
}
BENCHMARK(BM_SaveTextAndDigest)->Unit(benchmark::kMillisecond);

// The atomic write as the profile makes it against the floor, the same
// bytes written, synced and renamed in place with no further care, as
// interleaved pairs in one loop: the disk's sync time swings by more than
// the target between runs, so only pairs taken side by side compare. The
// figure is the median of the pairs' differences.
void BM_AtomicWrite_VsBareWrite(benchmark::State& state) {
    BigProfile& p = Profile();
    const std::filesystem::path target = p.folder / Inventory::saveFilename;
    const std::string bare = (p.folder / "bare.sav").string();
    const std::string temporary = bare + ".tmp";
    bool failed = false;
    auto atomicWrite = [&] {
        failed |= !engine::AtomicWrite(target, p.fileText, nullptr, engine::FileAccess::Shared,
                                       engine::FolderSync::WhenCreated);
    };
    auto bareWrite = [&] {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) {
            failed = true;
            return;
        }
        failed |= ::write(fd, p.fileText.data(), p.fileText.size()) != static_cast<ssize_t>(p.fileText.size());
        ::fsync(fd);
        ::close(fd);
        ::rename(temporary.c_str(), bare.c_str());
    };
    // Both files exist before the pairs: neither side pays for a new file.
    atomicWrite();
    bareWrite();
    for (auto _ : state) atomicWrite();
    const bench::PairedFigures f = bench::TimePairs(ShortRun() ? 10 : 100, atomicWrite, bareWrite);
    if (failed) {
        state.SkipWithError("a write failed");
        return;
    }
    state.counters["atomic_ms_median"] = f.oursMedian * 1e3;
    state.counters["bare_ms_median"] = f.peerMedian * 1e3;
    state.counters["over_bare_ms_median"] = f.medianDifference * 1e3;
    state.counters["over_bare_ms_target_max"] = 0.5;
    state.counters["pairs"] = static_cast<double>(f.pairs);
    state.SetLabel("target: over_bare_ms_median <= 0.5");
}
BENCHMARK(BM_AtomicWrite_VsBareWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Load(benchmark::State& state) {
    BigProfile& p = Profile();
    if (!engine::AtomicWrite(p.folder / Inventory::saveFilename, p.fileText)) {
        state.SkipWithError("the save could not be written");
        return;
    }
    for (auto _ : state) {
        const bool loaded = p.inv->loadGame();
        if (!loaded) {
            state.SkipWithError("the save did not load");
            break;
        }
    }
    state.SetLabel("target: <= 5 ms");
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_Profile.reset();
    return 0;
}
