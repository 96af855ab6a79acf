/*
 * Decodes a container's directory from raw bytes and hands it out once everything in it has passed
 * its checks. ReadBundleDirectory drives one Cursor forward, so fields must be read in exactly the
 * order they are stored. The cursor's failure is sticky, which lets the reader make several reads
 * and test ok() once before using the values. Payload ranges are judged last, since the end of the
 * directory is known only after the main index has been read. IsBundleText and
 * IsBundleRelativePath expose the reader's own text and path rules, so the packer can apply the
 * same tests.
 */
#include "engine/content/bundle/BundleDirectory.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace engine {

namespace {

// Smallest encodings, used to bound counts by the bytes left: a file entry
// is an empty path, its kind, two u64 and an object count; an object two
// empty texts; a scene an empty path and two u64.
constexpr size_t kMinFileEntry = 2 + 1 + 8 + 8 + 4;
constexpr size_t kMinObjectEntry = 2 + 2;
constexpr size_t kMinSceneEntry = 2 + 8 + 8;

// Walks the text one sequence at a time: the lead byte gives the number of continuation bytes and
// the first bits of the code point, and each continuation byte adds six more. An empty text
// passes, so callers that need content test for that themselves.
bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t extra;
        uint32_t cp;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // i < s.size() holds here, so the subtraction cannot wrap; a sequence cut off by the end
        // of the text is refused before s[i + k] could read past it.
        if (extra > s.size() - i - 1) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // kMin is indexed by extra. The bytes C0 AF decode to 0x2F with extra = 1, which is below
        // 0x80, so this second spelling of "/" is refused.
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// A cursor over the container that fails softly: once a read runs past the
// end, `ok` stays false and every later read gives zero.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> data) : m_Data(data) {}

    bool ok() const { return m_Ok; }
    size_t position() const { return m_Pos; }
    size_t left() const { return m_Ok ? m_Data.size() - m_Pos : 0; }

    bool Bytes(void* out, size_t n) {
        // m_Pos never exceeds the size, so the subtraction cannot wrap, whereas m_Pos + n could
        // for a huge n. Zeroing out on failure is what makes Uint return 0 instead of
        // uninitialized bytes.
        if (!m_Ok || n > m_Data.size() - m_Pos) {
            m_Ok = false;
            std::memset(out, 0, n);
            return false;
        }
        std::memcpy(out, m_Data.data() + m_Pos, n);
        m_Pos += n;
        return true;
    }
    template <class T>
    T Uint() {
        uint8_t b[sizeof(T)];
        Bytes(b, sizeof(T));
        T v = 0;
        // Builds the value from its lowest byte up, so the result does not depend on the machine's
        // byte order: 34 12 becomes 0x1234.
        for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(b[i]) << (8 * i);
        return v;
    }
    // Leaves out untouched on failure. The encoding is not looked at here; the reader's text
    // helper does that.
    bool Text(std::string& out) {
        const uint16_t n = Uint<uint16_t>();
        if (!m_Ok || n > m_Data.size() - m_Pos) {
            m_Ok = false;
            return false;
        }
        out.assign(reinterpret_cast<const char*>(m_Data.data() + m_Pos), n);
        m_Pos += n;
        return true;
    }

private:
    std::span<const uint8_t> m_Data;  // the whole container
    size_t m_Pos = 0;                 // next byte to read
    bool m_Ok = true;                 // false once a read ran past the end
};

}  // namespace

bool IsBundleText(std::string_view text) { return IsValidUtf8(text); }

bool IsBundleRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    for (char c : path) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\' || u < 0x20 || u == 0x7F) return false;
    }
    size_t start = 0;
    // The <= makes a trailing slash show up as an empty last segment. For "a/" the first pass
    // leaves start = 2, equal to the size, so a second pass finds the empty segment and refuses;
    // for "a" start becomes 2, past the size of 1, and the loop ends.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view seg(path.data() + start, end - start);
        if (seg.empty() || seg == "." || seg == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<BundleDirectory> ReadBundleDirectory(std::span<const uint8_t> container, std::string& error) {
    Cursor in(container);
    BundleDirectory dir;
    auto fail = [&](const std::string& message) {
        error = "bundle: " + message;
        return std::nullopt;
    };
    // Two failures look different to the caller: running out of data leaves error as it was, while
    // bad UTF-8 fills it. Callers therefore clear error first and, when it is still empty
    // afterwards, report a truncation with their own place name.
    auto text = [&](std::string& out, const std::string& what) {
        if (!in.Text(out)) return false;
        if (!IsValidUtf8(out)) {
            error = "bundle: " + what + ": text is not UTF-8";
            return false;
        }
        return true;
    };

    char magic[4];
    if (!in.Bytes(magic, 4) || std::memcmp(magic, BundleDirectory::kMagic, 4) != 0)
        return fail("not a bundle (magic \"BDLB\" missing)");
    const uint16_t version = in.Uint<uint16_t>();
    const uint16_t flags = in.Uint<uint16_t>();
    if (!in.ok()) return fail("header truncated");
    if (version != BundleDirectory::kVersion) return fail("unknown version " + std::to_string(version));
    if (flags != BundleDirectory::kFlags) return fail("unknown flags " + std::to_string(flags));
    error.clear();
    if (!text(dir.name, "name")) return error.empty() ? fail("header truncated") : std::nullopt;
    if (dir.name.empty()) return fail("empty bundle name");

    const uint32_t fileCount = in.Uint<uint32_t>();
    if (!in.ok()) return fail("directory truncated");
    // Dividing the bytes left avoids the overflow a multiplication could bring. With 46 bytes left
    // and 23 per entry, 2 files pass and 3 do not. The test also bounds the reserve below.
    if (fileCount > in.left() / kMinFileEntry) return fail("file count " + std::to_string(fileCount) + " exceeds the data");
    std::unordered_set<std::string> paths;
    dir.files.reserve(fileCount);
    for (uint32_t i = 0; i < fileCount; ++i) {
        const std::string where = "file " + std::to_string(i);
        BundleFileEntry f;
        error.clear();
        if (!text(f.path, where)) return error.empty() ? fail(where + ": truncated") : std::nullopt;
        const uint8_t kind = in.Uint<uint8_t>();
        f.offset = in.Uint<uint64_t>();
        f.length = in.Uint<uint64_t>();
        const uint32_t objectCount = in.Uint<uint32_t>();
        if (!in.ok()) return fail(where + ": truncated");
        if (!IsBundleRelativePath(f.path)) return fail(where + ": path \"" + f.path + "\" is not a relative name");
        if (!paths.insert(f.path).second) return fail(where + ": path \"" + f.path + "\" listed twice");
        if (kind != static_cast<uint8_t>(BundlePayloadKind::Document) &&
            kind != static_cast<uint8_t>(BundlePayloadKind::RawBytes))
            return fail(where + ": unknown payload kind " + std::to_string(kind));
        f.kind = static_cast<BundlePayloadKind>(kind);
        if (objectCount == 0) return fail(where + ": lists no object");
        if (objectCount > in.left() / kMinObjectEntry)
            return fail(where + ": object count " + std::to_string(objectCount) + " exceeds the data");
        if (f.kind == BundlePayloadKind::RawBytes && objectCount != 1)
            return fail(where + ": raw bytes build exactly one object");
        f.objects.resize(objectCount);
        for (uint32_t k = 0; k < objectCount; ++k) {
            const std::string owhere = where + ": object " + std::to_string(k);
            error.clear();
            if (!text(f.objects[k].name, owhere) || !text(f.objects[k].type, owhere))
                return error.empty() ? fail(owhere + ": truncated") : std::nullopt;
            if (f.objects[k].type.empty()) return fail(owhere + ": empty type");
        }
        dir.files.push_back(std::move(f));
    }

    const uint32_t sceneCount = in.Uint<uint32_t>();
    if (!in.ok()) return fail("directory truncated");
    if (sceneCount > in.left() / kMinSceneEntry) return fail("scene count " + std::to_string(sceneCount) + " exceeds the data");
    dir.scenes.reserve(sceneCount);
    for (uint32_t i = 0; i < sceneCount; ++i) {
        const std::string where = "scene " + std::to_string(i);
        BundleSceneEntry s;
        error.clear();
        if (!text(s.path, where)) return error.empty() ? fail(where + ": truncated") : std::nullopt;
        s.offset = in.Uint<uint64_t>();
        s.length = in.Uint<uint64_t>();
        if (!in.ok()) return fail(where + ": truncated");
        if (!IsBundleRelativePath(s.path)) return fail(where + ": path \"" + s.path + "\" is not a relative name");
        // paths is shared with the files, so a scene cannot take the path of a content file
        // either.
        if (!paths.insert(s.path).second) return fail(where + ": path \"" + s.path + "\" listed twice");
        dir.scenes.push_back(std::move(s));
    }
    // The stored bytes FF FF FF FF come out as -1, the mark for no main file. With no files
    // listed, -1 is the one value the range test lets through.
    dir.mainFile = static_cast<int32_t>(in.Uint<uint32_t>());
    if (!in.ok()) return fail("directory truncated");
    if (dir.mainFile < -1 || dir.mainFile >= static_cast<int32_t>(dir.files.size()))
        return fail("main file index " + std::to_string(dir.mainFile) + " out of range");

    // Every payload lies after the directory, inside the data, apart from
    // every other payload.
    const uint64_t dataStart = in.position();
    const uint64_t size = container.size();
    struct Range {
        uint64_t offset, length;
        std::string where;
    };
    std::vector<Range> ranges;
    ranges.reserve(dir.files.size() + dir.scenes.size());
    for (size_t i = 0; i < dir.files.size(); ++i)
        ranges.push_back({dir.files[i].offset, dir.files[i].length, "file " + std::to_string(i)});
    for (size_t i = 0; i < dir.scenes.size(); ++i)
        ranges.push_back({dir.scenes[i].offset, dir.scenes[i].length, "scene " + std::to_string(i)});
    for (const Range& r : ranges) {
        if (r.offset < dataStart) return fail(r.where + ": payload range inside the directory");
        // The offset is tested first so that size - offset cannot wrap. Comparing the length this
        // way also avoids the sum offset + length, which could overflow for huge values.
        if (r.offset > size || r.length > size - r.offset) return fail(r.where + ": payload range past the end of the data");
    }
    std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.offset < b.offset; });
    // After the sort it is enough to compare neighbours: if each range ends no later than the next
    // one starts, none can reach a later one. A payload at 100 of length 20 may be followed by one
    // at 120, but not at 119. The sum cannot overflow, as the loop above has bounded it by the
    // size.
    for (size_t i = 1; i < ranges.size(); ++i) {
        if (ranges[i - 1].offset + ranges[i - 1].length > ranges[i].offset)
            return fail(ranges[i].where + ": payload range overlaps " + ranges[i - 1].where);
    }
    error.clear();
    return dir;
}

}  // namespace engine
