// Fuzzes the save file's outer layout as the profile reads it at start-up:
// the header line, the version line, the record line and its digest line,
// with any line ends. An input holding a NUL stands for a file signed as
// the game signs it: the lines before the NUL, then the record after it and
// its correct digest (so the fuzzer gets past the digest); any other input
// is the file as it is. A refused file changes nothing in the profile; a
// file that loads writes a record that loads again to the same record.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/io/Folders.h"
#include "foundation/config/GameConfig.h"
#include "foundation/crypto/Base64.h"
#include "foundation/crypto/Hash.h"
#include "profile/Inventory.h"
#include "tests/fuzz/FuzzProfile.h"

namespace {

// One profile with a character 1001 (default weapon 4001), items 4001 and
// 4002 and a supporter 3001, and a persistent-data folder of its own.
struct World {
    engine::Application app;
    Inventory* inv = nullptr;
    std::filesystem::path folder;
    World() {
        engine::Log::SetSink([](const engine::LogEntry&) {});
        GameConfig::Load(std::string(BD_CONTENT_DIR) + "/config/build.json");
        const std::filesystem::path base =
            std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        folder = base / ("bd_fuzz_save_file_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        engine::Folders::SetPersistentDataPath(folder);
        engine::GameObject* go = engine::GameObject::Create("Profile");
        go->SetActive(false);
        inv = go->AddComponent<Inventory>();
        fuzz_profile::AddDefinitions(*go, *inv);
        go->SetActive(true);
    }
};

World& TheWorld() {
    World& world = fuzz_profile::Kept<World>();
    static const bool cleanup = [] {
        return std::atexit([] { std::filesystem::remove_all(TheWorld().folder); }) == 0;
    }();
    (void)cleanup;
    return world;
}

std::string Signed(const std::string& record) {
    const std::string key = Inventory::generateHmackey(Inventory::SAVE_VERSION);
    return record + "\n" + Base64::Encode(Hash::hmacMd5(key, record)) + "\n";
}

bool Load(Inventory& inv, const std::string& file) {
    std::ofstream(Inventory::SaveFilePath(), std::ios::binary | std::ios::trunc) << file;
    inv.isDailyEnterGame = false;  // each load starts from a run that has not seen a new day
    return inv.loadGame();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& world = TheWorld();
    Inventory& inv = *world.inv;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t nul = input.find('\0');
    const std::string file = nul == std::string::npos ? input : input.substr(0, nul) + Signed(input.substr(nul + 1));
    std::string before, after, first;
    if (!fuzz_profile::TryRecord(inv, before)) return 0;
    const int32_t version = inv.saveVersion;
    if (!Load(inv, file)) {
        // A refused file changes nothing of the profile.
        inv.saveVersion = version;
        if (!fuzz_profile::TryRecord(inv, after) || after != before) std::abort();
        return 0;
    }
    if (!fuzz_profile::TryRecord(inv, first)) return 0;  // a unique id read as text that is no 64-bit number
    const std::string again =
        std::string(Inventory::SAVE_HEADER) + "\n" + std::to_string(Inventory::SAVE_VERSION) + "\n" + Signed(first);
    if (!Load(inv, again)) std::abort();
    if (!fuzz_profile::TryRecord(inv, after) || after != first) std::abort();
    return 0;
}
