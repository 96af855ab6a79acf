/*
 * Checks the bundle container from both ends: what AssetBundleWriter produces has to read back
 * through ReadBundleDirectory, and what the reader refuses the writer has to refuse as well. Valid
 * input comes from SampleBundle. Broken input comes from RawBundle, which encodes the same layout
 * by hand without any checks, so a change of the format has to be made in its Encode too. The
 * reader gives either a directory or an error text, and payloads are then cut from the same bytes
 * by the offsets and lengths in that directory.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/content/bundle/AssetBundleWriter.h"
#include "engine/content/bundle/BundleDirectory.h"
#include "engine/core/errors/Exceptions.h"

using namespace engine;

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Encodes a container field by field with no checks, so a test can write
// what the writer refuses to.
struct RawFile {
    std::string path = "Assets/Resources/A.json";
    // A bare number instead of BundlePayloadKind, so that a test can write a kind that does not
    // exist, such as 3.
    uint8_t kind = 1;
    uint64_t offset = 0;  // 0: placed after the directory by Encode
    // When offset and length are both 0, Encode fills in the size of data; any other length is
    // written as it stands.
    uint64_t length = 0;
    std::vector<std::pair<std::string, std::string>> objects{{"A", "GameObject"}};
};
struct RawBundle {
    std::string magic = "BDLB";
    uint16_t version = 1;
    uint16_t flags = 0;
    std::string name = "prefab/units";
    std::vector<RawFile> files{RawFile{}};
    uint32_t fileCountOverride = 0;  // non-zero: written instead of files.size()
    // Non-zero: written as the object count of each file, whatever its list really holds.
    uint32_t objectCountOverride = 0;
    // Signed, since -1 stands for no main file; the tests also write -2 to go below that.
    int32_t mainFile = 0;
    std::vector<uint8_t> data = Bytes("{}");

    // Works in two passes. The data starts where the directory ends, which is unknown while the
    // directory is being written, so offsets are first written as given and the zero ones patched
    // afterwards.
    std::vector<uint8_t> Encode() const {
        std::vector<uint8_t> out;
        // Writes the low n bytes of v, lowest byte first: u(2, 2) gives 02 00.
        auto u = [&](uint64_t v, int n) {
            for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        };
        // A text is a two-byte length followed by its bytes, with no terminator and no check of
        // its content.
        auto t = [&](const std::string& s) {
            u(s.size(), 2);
            out.insert(out.end(), s.begin(), s.end());
        };
        // The magic goes out bare, without the length that t would put before it.
        out.insert(out.end(), magic.begin(), magic.end());
        u(version, 2);
        u(flags, 2);
        t(name);
        u(fileCountOverride ? fileCountOverride : files.size(), 4);
        std::vector<size_t> offsetAt;
        for (const RawFile& f : files) {
            t(f.path);
            u(f.kind, 1);
            // Remembers where the offset field sits; the length field follows eight bytes later,
            // which the patching below relies on.
            offsetAt.push_back(out.size());
            u(f.offset, 8);
            u(f.length, 8);
            u(objectCountOverride ? objectCountOverride : f.objects.size(), 4);
            for (const auto& [n, ty] : f.objects) {
                t(n);
                t(ty);
            }
        }
        u(0, 4);  // scenes
        // The cast keeps the bit pattern, so -2 is written as FE FF FF FF and reads back as -2.
        u(static_cast<uint32_t>(mainFile), 4);
        const uint64_t start = out.size();
        for (size_t i = 0; i < files.size(); ++i) {
            // An offset set by the test is left alone, even one that points into the directory.
            // The remaining files all get the same start, so two of them overlap.
            if (files[i].offset != 0) continue;
            for (int b = 0; b < 8; ++b) out[offsetAt[i] + b] = static_cast<uint8_t>(start >> (8 * b));
            if (files[i].length == 0) {
                const uint64_t len = data.size();
                for (int b = 0; b < 8; ++b) out[offsetAt[i] + 8 + b] = static_cast<uint8_t>(len >> (8 * b));
            }
        }
        out.insert(out.end(), data.begin(), data.end());
        return out;
    }
};

// Covers both payload kinds, a file with two objects, a scene and a main file, so that a round
// trip passes through each part of the container.
std::vector<uint8_t> SampleBundle() {
    AssetBundleWriter w("prefab/units");
    w.AddFile("Assets/Resources/Units/Robot.json", BundlePayloadKind::Document,
              {{"Robot", "GameObject"}, {"RobotSkin", "Texture2D"}}, Bytes(R"({"objects":[]})"));
    w.AddFile("Assets/Bundled/Texts/Intro.txt", BundlePayloadKind::RawBytes, {{"Intro", "TextAsset"}},
              Bytes("hello"));
    w.AddScene("Assets/Bundled/Scenes/Demo.json", Bytes(R"({"objects":[]})"));
    w.SetMainFile(0);
    return w.Write();
}

}  // namespace

TEST(BundleDirectoryTest, WrittenContainerReadsBackWithEveryEntryAndPayload) {
    const std::vector<uint8_t> bytes = SampleBundle();
    std::string error;
    auto dir = ReadBundleDirectory(bytes, error);
    ASSERT_TRUE(dir) << error;
    EXPECT_EQ(dir->name, "prefab/units");
    ASSERT_EQ(dir->files.size(), 2u);
    EXPECT_EQ(dir->files[0].path, "Assets/Resources/Units/Robot.json");
    ASSERT_EQ(dir->files[0].objects.size(), 2u);
    EXPECT_EQ(dir->files[0].objects[1].name, "RobotSkin");
    EXPECT_EQ(dir->files[0].objects[1].type, "Texture2D");
    EXPECT_EQ(dir->files[1].kind, BundlePayloadKind::RawBytes);
    auto payload = BundleDirectory::Payload(bytes, dir->files[1].offset, dir->files[1].length);
    EXPECT_EQ(std::string(payload.begin(), payload.end()), "hello");
    ASSERT_EQ(dir->scenes.size(), 1u);
    auto scene = BundleDirectory::Payload(bytes, dir->scenes[0].offset, dir->scenes[0].length);
    EXPECT_EQ(std::string(scene.begin(), scene.end()), R"({"objects":[]})");
    EXPECT_EQ(dir->mainFile, 0);
}

// Two separate writers are compared, so anything that varies between runs of the writer, such as a
// time or an address, would show up here.
TEST(BundleDirectoryTest, WriterIsByteIdenticalForTheSameInput) { EXPECT_EQ(SampleBundle(), SampleBundle()); }

TEST(BundleDirectoryTest, EveryTruncationFailsCleanly) {
    const std::vector<uint8_t> bytes = SampleBundle();
    // Stops one byte short of the full container. Prefixes that hold the whole directory but cut
    // the payloads must fail too, because the ranges then pass the end.
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::string error;
        std::span<const uint8_t> prefix(bytes.data(), n);
        EXPECT_FALSE(ReadBundleDirectory(prefix, error)) << "prefix of " << n << " bytes";
        EXPECT_FALSE(error.empty()) << n;
    }
}

TEST(BundleDirectoryTest, MalformedDirectoriesAreRefusedWithTheirPlace) {
    struct Case {
        const char* what;
        // Changes one valid RawBundle, so that a single defect is behind each refusal.
        std::function<void(RawBundle&)> spoil;
        const char* message;  // a part of the expected error
    };
    const Case cases[] = {
        {"magic", [](RawBundle& b) { b.magic = "BDLX"; }, "magic"},
        {"version", [](RawBundle& b) { b.version = 2; }, "unknown version 2"},
        {"flags", [](RawBundle& b) { b.flags = 1; }, "unknown flags 1"},
        {"empty name", [](RawBundle& b) { b.name = ""; }, "empty bundle name"},
        {"name not UTF-8", [](RawBundle& b) { b.name = "bad\xC3("; }, "name: text is not UTF-8"},
        {"overlong UTF-8", [](RawBundle& b) { b.name = "\xC0\xAF"; }, "not UTF-8"},
        {"huge file count", [](RawBundle& b) { b.fileCountOverride = 0xFFFFFFFF; }, "file count 4294967295 exceeds"},
        {"huge object count", [](RawBundle& b) { b.objectCountOverride = 0x7FFFFFFF; }, "object count"},
        {"no object", [](RawBundle& b) { b.files[0].objects.clear(); }, "file 0: lists no object"},
        {"empty type", [](RawBundle& b) { b.files[0].objects[0].second = ""; }, "empty type"},
        {"unknown kind", [](RawBundle& b) { b.files[0].kind = 3; }, "unknown payload kind 3"},
        {"raw bytes two objects",
         [](RawBundle& b) {
             b.files[0].kind = 2;
             b.files[0].objects.push_back({"B", "TextAsset"});
         },
         "exactly one object"},
        {"dot dot", [](RawBundle& b) { b.files[0].path = "Assets/../../etc/passwd"; }, "not a relative name"},
        {"absolute", [](RawBundle& b) { b.files[0].path = "/etc/passwd"; }, "not a relative name"},
        {"backslash", [](RawBundle& b) { b.files[0].path = "Assets\\x.json"; }, "not a relative name"},
        {"empty segment", [](RawBundle& b) { b.files[0].path = "Assets//x.json"; }, "not a relative name"},
        {"duplicate path", [](RawBundle& b) { b.files.push_back(b.files[0]); }, "listed twice"},
        {"range past end",
         [](RawBundle& b) {
             // The data is two bytes long, so a length of 1000 runs beyond the container.
             b.files[0].length = 1000;
         },
         "past the end"},
        {"range wraps",
         [](RawBundle& b) {
             // This is 2^64 - 11: added to a start of S it wraps round to S - 11, which looks like
             // a valid end. The range check must not rely on a plain sum.
             b.files[0].length = ~uint64_t{0} - 10;
         },
         "past the end"},
        {"range in directory",
         [](RawBundle& b) {
             // Offset 4 is the version field, right after the four magic bytes. It lies within the
             // container, so a check against the end alone would let it pass.
             b.files[0].offset = 4;
             b.files[0].length = 2;
         },
         "inside the directory"},
        {"overlap",
         [](RawBundle& b) {
             RawFile second;
             second.path = "Assets/Resources/B.json";
             b.files.push_back(second);  // both placed at the data start
         },
         "overlaps"},
        {"main past files", [](RawBundle& b) { b.mainFile = 1; }, "main file index 1 out of range"},
        {"main below -1", [](RawBundle& b) { b.mainFile = -2; }, "main file index -2 out of range"},
    };
    {
        std::string error;
        // Without this, a fault in Encode itself could make the cases below fail for the wrong
        // reason.
        ASSERT_TRUE(ReadBundleDirectory(RawBundle{}.Encode(), error)) << "the unspoilt raw bundle reads: " << error;
    }
    for (const Case& c : cases) {
        RawBundle b;
        c.spoil(b);
        std::string error;
        EXPECT_FALSE(ReadBundleDirectory(b.Encode(), error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

// One writer is used throughout, so the test also shows that a refused call leaves it fit for use.
TEST(BundleDirectoryTest, WriterRefusesWhatTheReaderWouldRefuse) {
    AssetBundleWriter w("b");
    w.AddFile("Assets/Resources/A.json", BundlePayloadKind::Document, {{"A", "GameObject"}}, {});
    EXPECT_THROW(w.AddFile("Assets/Resources/A.json", BundlePayloadKind::Document, {{"A", "GameObject"}}, {}),
                 ArgumentException);
    // Files and scenes share one set of paths, so a scene may not take the path of a file.
    EXPECT_THROW(w.AddScene("Assets/Resources/A.json", {}), ArgumentException);
    EXPECT_THROW(w.AddFile("../x", BundlePayloadKind::Document, {{"A", "GameObject"}}, {}), ArgumentException);
    EXPECT_THROW(w.AddFile("Assets/B.json", BundlePayloadKind::Document, {}, {}), ArgumentException);
    EXPECT_THROW(w.AddFile("Assets/C.txt", BundlePayloadKind::RawBytes, {{"C", "TextAsset"}, {"D", "TextAsset"}}, {}),
                 ArgumentException);
    // One file has been accepted so far, which makes 0 the highest valid index.
    EXPECT_THROW(w.SetMainFile(1), ArgumentOutOfRangeException);
    EXPECT_THROW(AssetBundleWriter(""), ArgumentException);
    // The length of a text is stored in two bytes, which hold at most 65535.
    EXPECT_THROW(AssetBundleWriter(std::string(70000, 'x')), ArgumentException);
    // Texts the reader refuses as not UTF-8.
    const std::string latin1 = "caf\xE9";
    // The byte E9 opens a three-byte sequence in UTF-8, but nothing follows it here, or no
    // continuation byte does in the paths below.
    EXPECT_THROW(AssetBundleWriter{latin1}, ArgumentException);
    EXPECT_THROW(w.AddFile("Assets/" + latin1 + ".json", BundlePayloadKind::Document, {{"A", "GameObject"}}, {}),
                 ArgumentException);
    EXPECT_THROW(w.AddFile("Assets/D.json", BundlePayloadKind::Document, {{latin1, "GameObject"}}, {}), ArgumentException);
    EXPECT_THROW(w.AddFile("Assets/E.json", BundlePayloadKind::Document, {{"E", latin1}}, {}), ArgumentException);
    EXPECT_THROW(w.AddScene("Assets/" + latin1 + ".json", {}), ArgumentException);
    std::string error;
    // After all the refusals the writer holds just the first file, and its output has to read
    // without error.
    EXPECT_TRUE(ReadBundleDirectory(w.Write(), error)) << error;
}

TEST(BundleDirectoryTest, EmptyBundleWithoutMainFileReads) {
    AssetBundleWriter w("scenes/demo");
    std::string error;
    auto dir = ReadBundleDirectory(w.Write(), error);
    ASSERT_TRUE(dir) << error;
    EXPECT_TRUE(dir->files.empty());
    // SetMainFile was never called, and -1 is how the directory says so.
    EXPECT_EQ(dir->mainFile, -1);
}
