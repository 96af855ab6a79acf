/*
 * Builds a bundle container in memory from content added piece by piece. Each add validates its
 * input and then queues it, so a rejected entry throws before the lists change. Write only reads
 * that queue: it serialises the directory through the small byte sink below, then appends the
 * payloads. Because it leaves the writer unchanged, it can be called again, also after further
 * adds.
 */
#include "engine/content/bundle/AssetBundleWriter.h"

#include <limits>

#include "engine/core/errors/Exceptions.h"

namespace engine {

namespace {

class Out {
public:
    std::vector<uint8_t> bytes;

    template <class T>
    void Uint(T v) {
        // Shifting takes the lowest byte first, so the output is little-endian whatever the host:
        // a uint16_t of 0x0102 becomes 02 01.
        for (size_t i = 0; i < sizeof(T); ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Text(const std::string& s) {
        // The cast would cut a longer size to its low 16 bits and break the prefix. CheckText has
        // already limited every text that reaches this point to 65535 bytes.
        Uint<uint16_t>(static_cast<uint16_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
};

void CheckText(const std::string& s, const char* what) {
    if (s.size() > std::numeric_limits<uint16_t>::max())
        throw ArgumentException(std::string("bundle ") + what + " longer than 65535 bytes");
    if (!IsBundleText(s)) throw ArgumentException(std::string("bundle ") + what + " is not UTF-8");
}

}  // namespace

AssetBundleWriter::AssetBundleWriter(std::string bundleName) : m_Name(std::move(bundleName)) {
    // Tests the member, since the parameter has been moved from by now.
    if (m_Name.empty()) throw ArgumentException("bundle name is empty");
    CheckText(m_Name, "name");
}

void AssetBundleWriter::CheckPath(const std::string& path) const {
    CheckText(path, "path");
    if (!IsBundleRelativePath(path)) throw ArgumentException("bundle path \"" + path + "\" is not a relative name");
    // Files and scenes share one set of paths, so both lists are searched.
    for (const Pending& f : m_Files)
        if (f.entry.path == path) throw ArgumentException("bundle path \"" + path + "\" added twice");
    for (const PendingScene& s : m_Scenes)
        if (s.path == path) throw ArgumentException("bundle path \"" + path + "\" added twice");
}

void AssetBundleWriter::AddFile(const std::string& path, BundlePayloadKind kind, std::vector<BundleObjectEntry> objects,
                                std::vector<uint8_t> payload) {
    CheckPath(path);
    if (objects.empty()) throw ArgumentException("bundle file \"" + path + "\" lists no object");
    if (kind == BundlePayloadKind::RawBytes && objects.size() != 1)
        throw ArgumentException("bundle file \"" + path + "\": raw bytes build exactly one object");
    for (const BundleObjectEntry& o : objects) {
        CheckText(o.name, "object name");
        CheckText(o.type, "object type");
        if (o.type.empty()) throw ArgumentException("bundle file \"" + path + "\": object without a type");
    }
    Pending p;
    p.entry.path = path;
    p.entry.kind = kind;
    p.entry.objects = std::move(objects);
    p.payload = std::move(payload);
    m_Files.push_back(std::move(p));
}

void AssetBundleWriter::AddScene(const std::string& path, std::vector<uint8_t> payload) {
    CheckPath(path);
    m_Scenes.push_back({path, std::move(payload)});
}

void AssetBundleWriter::SetMainFile(int32_t index) {
    // Only files added so far count, so add the file first. With two files, -1, 0 and 1 pass and 2
    // throws.
    if (index < -1 || index >= static_cast<int32_t>(m_Files.size()))
        throw ArgumentOutOfRangeException("bundle main file index " + std::to_string(index) + " out of range");
    m_MainFile = index;
}

std::vector<uint8_t> AssetBundleWriter::Write() const {
    // The directory is written twice: once to learn its size (offsets have a
    // fixed width, so the second pass has the same length), then with the
    // payload offsets filled in.
    auto directory = [&](uint64_t dataStart) {
        Out out;
        out.bytes.insert(out.bytes.end(), BundleDirectory::kMagic, BundleDirectory::kMagic + 4);
        out.Uint<uint16_t>(BundleDirectory::kVersion);
        out.Uint<uint16_t>(BundleDirectory::kFlags);
        out.Text(m_Name);
        // Running offset of the next payload, counted from the container's start. With a 100-byte
        // directory, files of 10 and 5 bytes get offsets 100 and 110, and the first scene gets
        // 115.
        uint64_t at = dataStart;
        out.Uint<uint32_t>(static_cast<uint32_t>(m_Files.size()));
        for (const Pending& f : m_Files) {
            out.Text(f.entry.path);
            out.Uint<uint8_t>(static_cast<uint8_t>(f.entry.kind));
            out.Uint<uint64_t>(at);
            out.Uint<uint64_t>(f.payload.size());
            at += f.payload.size();
            out.Uint<uint32_t>(static_cast<uint32_t>(f.entry.objects.size()));
            for (const BundleObjectEntry& o : f.entry.objects) {
                out.Text(o.name);
                out.Text(o.type);
            }
        }
        out.Uint<uint32_t>(static_cast<uint32_t>(m_Scenes.size()));
        for (const PendingScene& s : m_Scenes) {
            out.Text(s.path);
            out.Uint<uint64_t>(at);
            out.Uint<uint64_t>(s.payload.size());
            at += s.payload.size();
        }
        // No main file, -1, is stored as 0xFFFFFFFF.
        out.Uint<uint32_t>(static_cast<uint32_t>(m_MainFile));
        // A member of a local is not moved implicitly on return; without the move the whole buffer
        // would be copied.
        return std::move(out.bytes);
    };
    std::vector<uint8_t> bytes = directory(directory(0).size());
    // Must follow the order in which the directory advanced its offset, files before scenes, or
    // entries would point at the wrong bytes.
    for (const Pending& f : m_Files) bytes.insert(bytes.end(), f.payload.begin(), f.payload.end());
    for (const PendingScene& s : m_Scenes) bytes.insert(bytes.end(), s.payload.begin(), s.payload.end());
    return bytes;
}

}  // namespace engine
