// Fuzzes the typed values of the stored preferences, past the file's
// framing (fuzzed on its own): each input line is one entry, its first byte
// the type letter, then the key up to the first '=', then the value. The
// entries are written as a well-formed preference file and the store reads
// it. A file with an entry it cannot read is set aside whole and the store
// starts empty; a file it reads writes back to a file that reads to the
// same values.

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/app/Log.h"
#include "engine/io/Folders.h"
#include "engine/io/KeyValueText.h"
#include "engine/io/Preferences.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path folder = [] {
        const fs::path base = fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
        return base / ("bd_fuzz_preferences_" + std::to_string(getpid()));
    }();
    return folder;
}

struct Seen {
    bool has = false;
    float f = 0;
    int i = 0;
    std::string s;
};

bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

// What the store gives for each key, read with every getter; the defaults
// are values no entry of another type can give.
std::vector<Seen> Look(const std::set<std::string>& keys) {
    std::vector<Seen> seen;
    for (const std::string& key : keys) {
        Seen v;
        v.has = engine::Preferences::HasKey(key);
        v.f = engine::Preferences::GetFloat(key, -7.5f);
        v.i = engine::Preferences::GetInt(key, -7);
        v.s = engine::Preferences::GetString(key, "<none>");
        seen.push_back(v);
    }
    return seen;
}

bool Same(const std::vector<Seen>& a, const std::vector<Seen>& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (a[k].has != b[k].has || !SameFloat(a[k].f, b[k].f) || a[k].i != b[k].i || a[k].s != b[k].s) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        engine::Log::SetSink([](const engine::LogEntry&) {});
        fs::create_directories(Folder());
        engine::Folders::SetPersistentDataPath(Folder());
        std::atexit([] { fs::remove_all(Folder()); });
        return true;
    }();
    (void)ready;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<engine::KeyValueText::Entry> entries;
    std::set<std::string> keys;
    for (size_t at = 0; at < input.size();) {
        size_t end = input.find('\n', at);
        if (end == std::string_view::npos) end = input.size();
        const std::string_view line = input.substr(at, end - at);
        at = end + 1;
        if (line.empty()) continue;
        const std::string_view rest = line.substr(1);
        const size_t eq = rest.find('=');
        engine::KeyValueText::Entry e;
        e.type = line[0];
        e.key = std::string(rest.substr(0, eq));
        e.value = eq == std::string_view::npos ? std::string() : std::string(rest.substr(eq + 1));
        keys.insert(e.key);
        entries.push_back(std::move(e));
    }
    keys.insert("fuzz-added");

    for (const auto& entry : fs::directory_iterator(Folder())) fs::remove_all(entry.path());
    const fs::path file = Folder() / engine::Preferences::kFileName;
    std::ofstream(file, std::ios::binary) << engine::KeyValueText::Encode("brawlden-preferences 1", entries);
    engine::Preferences::Reset();
    const std::vector<Seen> first = Look(keys);
    if (!fs::exists(file)) {
        // Set aside: the store is empty, and the file's bytes are kept beside it.
        for (const Seen& v : first)
            if (v.has) std::abort();
        if (fs::is_empty(Folder())) std::abort();
    } else {
        for (const engine::KeyValueText::Entry& e : entries)
            if (!engine::Preferences::HasKey(e.key)) std::abort();
    }
    // A change makes the store write every value; the written file reads the same.
    engine::Preferences::SetInt("fuzz-added", 1);
    std::vector<Seen> expected = Look(keys);
    if (!engine::Preferences::Flush()) std::abort();
    engine::Preferences::Reset();
    if (!Same(Look(keys), expected)) std::abort();
    engine::Preferences::Reset();
    return 0;
}
