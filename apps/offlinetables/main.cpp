// offlinetables — scrambles the plain offline tables of the content pack
// into the form the game reads.
//
//   offlinetables --config FILE --src DIR --out DIR
//
// Loads the build configuration FILE (every setting checked, as at the
// game's start-up) for its scramble byte "offline_table_xor_bit", then
// writes each DIR/<name>.csv to OUT/<name>.bytes (see
// foundation/tables/OfflineTable.h), each file replaced atomically. Names
// are letters, digits and "_" only, so no source steers a path. The byte is
// a setting and never printed.
// Exit codes: 0 when every table was written, 1 when the configuration or a
// file is refused (the message names it), 2 for bad arguments.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/config/GameConfig.h"
#include "foundation/tables/OfflineTable.h"

namespace fs = std::filesystem;

namespace {

bool IsTableName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Writes through a temporary file and a rename, so a reader never sees half a table.
void WriteAtomically(const fs::path& path, const std::string& bytes) {
    const fs::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot write " + temp.string());
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) throw std::runtime_error("cannot write " + temp.string());
    }
    fs::rename(temp, path);
}

}  // namespace

int main(int argc, char** argv) {
    const char* usage = "usage: offlinetables --config FILE --src DIR --out DIR\n";
    std::string config, src, out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--config" || arg == "--src" || arg == "--out") && i + 1 < argc) {
            (arg == "--config" ? config : arg == "--src" ? src : out) = argv[++i];
        } else {
            std::fprintf(stderr, "offlinetables: unknown argument \"%s\"\n%s", arg.c_str(), usage);
            return 2;
        }
    }
    if (config.empty() || src.empty() || out.empty()) {
        std::fputs(usage, stderr);
        return 2;
    }
    try {
        GameConfig::Load(config);
        uint8_t xorBit = 0;
        if (!OfflineTable::ParseXorBit(GameConfig::GetBuildSetting("offline_table_xor_bit"), xorBit))
            throw std::runtime_error("Build setting offline_table_xor_bit must be a decimal number from 1 to 255");
        std::vector<fs::path> sources;
        for (const fs::directory_entry& entry : fs::directory_iterator(src))
            if (entry.is_regular_file() && entry.path().extension() == ".csv") sources.push_back(entry.path());
        std::sort(sources.begin(), sources.end());
        fs::create_directories(out);
        for (const fs::path& source : sources) {
            const std::string name = source.stem().string();
            if (!IsTableName(name)) throw std::runtime_error("table name not allowed: " + source.filename().string());
            std::string bytes = ReadAll(source);
            OfflineTable::Scramble(bytes, xorBit);
            WriteAtomically(fs::path(out) / (name + ".bytes"), bytes);
            std::printf("%s: %zu bytes -> offline/%s.bytes\n", name.c_str(), bytes.size(), name.c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "offlinetables: %s\n", e.what());
        return 1;
    }
    return 0;
}
