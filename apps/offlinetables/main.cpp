// offlinetables — turns the plain offline sources of the content pack into
// the forms the game reads.
//
//   offlinetables --config FILE --src DIR --out DIR
//   offlinetables --config-src DIR --streaming-out DIR
//
// Tables: loads the build configuration FILE (every setting checked, as at
// the game's start-up) for its scramble byte "offline_table_xor_bit", then
// writes each DIR/<name>.csv to OUT/<name>.bytes (see
// foundation/tables/OfflineTable.h). The byte is a setting and never printed.
//
// Configuration files: writes each DIR/<name>.json, which must be a JSON
// object holding "status", to OUT/<name>.txt as the Base64 text of its bytes
// on one line (the streaming-asset files the backend client reads).
//
// Both forms may be given at once. Every file is replaced atomically; names
// are letters, digits and "_" only, so no source steers a path.
// Exit codes: 0 when every file was written, 1 when the configuration or a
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
#include "foundation/crypto/Base64.h"
#include "foundation/json/JSONObjectParser.h"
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

// The sources of DIR with the extension, in name order; each name checked.
std::vector<fs::path> Sources(const std::string& dir, const std::string& extension) {
    std::vector<fs::path> sources;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file() && entry.path().extension() == extension) sources.push_back(entry.path());
    std::sort(sources.begin(), sources.end());
    for (const fs::path& source : sources)
        if (!IsTableName(source.stem().string()))
            throw std::runtime_error("table name not allowed: " + source.filename().string());
    return sources;
}

void WriteTables(const std::string& config, const std::string& src, const std::string& out) {
    GameConfig::Load(config);
    uint8_t xorBit = 0;
    if (!OfflineTable::ParseXorBit(GameConfig::GetBuildSetting("offline_table_xor_bit"), xorBit))
        throw std::runtime_error("Build setting offline_table_xor_bit must be a decimal number from 1 to 255");
    const std::vector<fs::path> sources = Sources(src, ".csv");
    fs::create_directories(out);
    for (const fs::path& source : sources) {
        const std::string name = source.stem().string();
        std::string bytes = ReadAll(source);
        OfflineTable::Scramble(bytes, xorBit);
        WriteAtomically(fs::path(out) / (name + ".bytes"), bytes);
        std::printf("%s: %zu bytes -> offline/%s.bytes\n", name.c_str(), bytes.size(), name.c_str());
    }
}

void WriteConfigurationFiles(const std::string& src, const std::string& out) {
    const std::vector<fs::path> sources = Sources(src, ".json");
    fs::create_directories(out);
    for (const fs::path& source : sources) {
        const std::string name = source.stem().string();
        const std::string bytes = ReadAll(source);
        JSONObjectPtr document;
        try {
            document = JSONObjectParser::parseJSONObject(bytes);
        } catch (const std::exception&) {
            document = nullptr;
        }
        if (!document || document->type != JSONObject::Type::OBJECT || !document->HasField("status"))
            throw std::runtime_error(source.filename().string() + " is not a JSON object holding \"status\"");
        WriteAtomically(fs::path(out) / (name + ".txt"), Base64::Encode(bytes) + "\n");
        std::printf("%s: %zu bytes -> streaming/%s.txt\n", name.c_str(), bytes.size(), name.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    const char* usage =
        "usage: offlinetables [--config FILE --src DIR --out DIR] [--config-src DIR --streaming-out DIR]\n";
    std::string config, src, out, configSrc, streamingOut;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string* value = arg == "--config"          ? &config
                             : arg == "--src"           ? &src
                             : arg == "--out"           ? &out
                             : arg == "--config-src"    ? &configSrc
                             : arg == "--streaming-out" ? &streamingOut
                                                        : nullptr;
        if (value != nullptr && i + 1 < argc) {
            *value = argv[++i];
        } else {
            std::fprintf(stderr, "offlinetables: unknown argument \"%s\"\n%s", arg.c_str(), usage);
            return 2;
        }
    }
    const bool tables = !config.empty() || !src.empty() || !out.empty();
    const bool files = !configSrc.empty() || !streamingOut.empty();
    if ((!tables && !files) || (tables && (config.empty() || src.empty() || out.empty())) ||
        (files && (configSrc.empty() || streamingOut.empty()))) {
        std::fputs(usage, stderr);
        return 2;
    }
    try {
        if (tables) WriteTables(config, src, out);
        if (files) WriteConfigurationFiles(configSrc, streamingOut);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "offlinetables: %s\n", e.what());
        return 1;
    }
    return 0;
}
