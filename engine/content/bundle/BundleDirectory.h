#pragma once
// engine::BundleDirectory — the directory of a bundle container, and the
// reader that checks it.
//
// A bundle is the project's own container of content files (see
// docs/BUNDLE_FORMAT.md). Everything is little-endian; a text is a u16 byte
// length followed by that many bytes of UTF-8:
//
//     header     "BDLB"  u16 version (1)  u16 flags (0)  text bundle name
//     directory  u32 file count, per file:
//                    text project path   u8 payload kind (1 document, 2 raw bytes)
//                    u64 offset  u64 length
//                    u32 object count, per object: text name, text type
//                u32 scene count, per scene: text project path, u64 offset, u64 length
//                i32 index of the main file, or -1
//     payloads   the bytes the ranges above point at
//
// The reader takes outside bytes. It checks the whole directory before
// anything is built from it: the magic, a known version and flags, every
// count against the bytes left (an entry needs a minimum size, so a huge
// count fails at once), every text as UTF-8, every path as a relative name
// (no "..", no leading "/", no "\", no empty segment), every payload range
// inside the file, after the directory and apart from every other range,
// and the main index. A failure is a message naming the place; nothing of
// the directory is handed out.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What a file's payload is.
enum class BundlePayloadKind : uint8_t {
    Document = 1,  // a content document (templates, asset documents) as JSON
    RawBytes = 2,  // bytes read as a TextAsset
};

// One object a file's payload builds, as the directory promises it.
struct BundleObjectEntry {
    std::string name;  // the object's name
    std::string type;  // its registered type, by full or short name
};

// One content file of the bundle.
struct BundleFileEntry {
    std::string path;                       // project path ("Assets/Resources/Units/Robot.json")
    BundlePayloadKind kind = BundlePayloadKind::Document;
    uint64_t offset = 0;                    // payload start, from the container's first byte
    uint64_t length = 0;                    // payload length in bytes
    std::vector<BundleObjectEntry> objects; // the first is the file's main object
};

// One scene of the bundle.
struct BundleSceneEntry {
    std::string path;     // project path ("Assets/Bundled/Scenes/Demo.json")
    uint64_t offset = 0;  // payload start
    uint64_t length = 0;  // payload length
};

struct BundleDirectory {
    static constexpr char kMagic[4] = {'B', 'D', 'L', 'B'};
    static constexpr uint16_t kVersion = 1;
    static constexpr uint16_t kFlags = 0;

    std::string name;                     // the bundle's name ("prefab/units")
    std::vector<BundleFileEntry> files;   // in directory order
    std::vector<BundleSceneEntry> scenes; // in directory order
    int32_t mainFile = -1;                // index into files, or -1

    // The payload of a file or scene, as a view into the container bytes the
    // directory was read from.
    static std::span<const uint8_t> Payload(std::span<const uint8_t> container, uint64_t offset,
                                            uint64_t length) {
        return container.subspan(static_cast<size_t>(offset), static_cast<size_t>(length));
    }
};

// Reads and checks the directory of a container. On failure returns none and
// sets `error` to a message naming the place ("bundle: file 3: payload range
// past the end of the data").
std::optional<BundleDirectory> ReadBundleDirectory(std::span<const uint8_t> container, std::string& error);

// Whether a path inside a bundle is a plain relative name: not empty, no
// "..", "." or empty segment, no leading "/", no "\" and no control bytes.
bool IsBundleRelativePath(const std::string& path);
// Whether a text of the directory (name, path, object name or type) is
// well-formed UTF-8, as the reader requires.
bool IsBundleText(std::string_view text);

}  // namespace engine
