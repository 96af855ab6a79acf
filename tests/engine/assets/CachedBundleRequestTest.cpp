// The bundle cache and the cached bundle request against the local server:
// a miss downloads and stores, a hit opens without a transfer, bytes that
// fail their MD5 or CRC are neither stored nor opened, a changed cached file
// is fetched again, and names that are no delivery names never reach a path.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/BundleCache.h"
#include "engine/assets/CachedBundleRequest.h"
#include "engine/content/assets/TextAsset.h"
#include "engine/content/bundle/AssetBundle.h"
#include "engine/content/bundle/AssetBundleWriter.h"
#include "engine/core/app/Application.h"
#include "engine/io/Folders.h"
#include "tests/servers/http/DeliveryServer.h"

using engine::BundleCache;
using engine::CachedBundleRequest;
using engine::Hash128;
namespace fs = std::filesystem;

namespace {

// Runs frames until the condition holds, or gives up after 5 s of real time and returns false. The
// condition is tested before the first frame, so a request that is already done costs no step. The
// short sleep gives the server and the transfer real time to progress, which stepping game time
// alone would not.
bool StepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        engine::Application::StepFrame(0.002);
    }
    return true;
}

// Builds a bundle holding one text asset, Note. The same name with another text gives other bytes
// and so another MD5, which is how the stale bundle below is made.
std::vector<uint8_t> MakeBundle(const std::string& name, const std::string& text) {
    engine::AssetBundleWriter writer(name);
    writer.AddFile("Assets/Bundled/Note.txt", engine::BundlePayloadKind::RawBytes, {{"Note", "TextAsset"}},
                   std::vector<uint8_t>(text.begin(), text.end()));
    return writer.Write();
}

// Gives each test its own served folder, cache folder and local server. The hash and CRC are taken
// from the good bundle once, so a test that serves other bytes makes them disagree with what the
// request expects.
class CachedBundleRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep test processes that run side by side out of each
        // other's folders.
        m_Root = fs::temp_directory_path() / ("bd_cache_" + std::to_string(getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_Root / "serve");
        // The cache lives below the persistent data path, so this has to point into the test's own
        // folder before the first request looks anything up.
        engine::Folders::SetPersistentDataPath(m_Root / "data");
        bytes = MakeBundle("prefab/units", "robot");
        hash = Hash128::Of(bytes);
        crc = engine::Crc32Of(bytes);
        Serve("prefab-units.bytes", bytes);
        server = std::make_unique<httppeer::DeliveryServer>(m_Root / "serve");
        ASSERT_TRUE(server->Start());
    }
    void TearDown() override {
        // The server goes first, since it serves files from the folder that is deleted last. The
        // data path is reset in between, so that later tests don't inherit a path that is gone.
        server.reset();
        engine::Folders::SetPersistentDataPath({});
        fs::remove_all(m_Root);
    }
    // Replaces the whole file. The stream is a temporary and closes at the end of the statement,
    // so the bytes are written out before the next request can ask for them.
    void Serve(const std::string& file, const std::vector<uint8_t>& b) {
        std::ofstream(m_Root / "serve" / file, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    // Sends a request and steps frames until it is done. The expected MD5 is always the fixture's
    // hash, while CRC, bundle name and served file can be varied one at a time.
    std::shared_ptr<CachedBundleRequest> Fetch(uint32_t withCrc, const std::string& name = "prefab/units",
                                               const std::string& file = "prefab-units.bytes") {
        auto request = CachedBundleRequest::Get(server->BaseUrl() + file, name, hash, withCrc)->Send();
        EXPECT_TRUE(StepUntil([&] { return request->isDone(); }));
        return request;
    }
    // Gives a marker text when the bundle or its asset is absent, so a failed load shows up as a
    // plain string mismatch and not as a null access.
    static std::string NoteOf(engine::AssetBundle* bundle) {
        auto* note = bundle ? bundle->LoadAsset<engine::TextAsset>("Note") : nullptr;
        return note ? std::string(note->text()) : std::string("<none>");
    }

    engine::Application app;
    fs::path m_Root;
    std::unique_ptr<httppeer::DeliveryServer> server;
    std::vector<uint8_t> bytes;
    Hash128 hash;
    uint32_t crc = 0;
};

TEST_F(CachedBundleRequestTest, AMissStoresTheBundleAndAHitOpensItWithoutATransfer) {
    auto first = Fetch(crc);
    ASSERT_FALSE(first->isNetworkError()) << first->error();
    EXPECT_FALSE(first->fromCache());
    EXPECT_EQ(NoteOf(first->assetBundle()), "robot");
    EXPECT_TRUE(BundleCache::IsCached("prefab/units", hash));
    // The slash in the bundle name becomes a dash, which makes one folder per bundle, and the file
    // inside is named after the hash. A bundle with another hash therefore gets another path.
    EXPECT_EQ(*BundleCache::PathOf("prefab/units", hash), m_Root / "data" / "BundleCache" / "prefab-units" / hash.ToString());
    first->assetBundle()->Unload(true);
    EXPECT_EQ(first->assetBundle(), nullptr) << "the request's bundle reads as none once unloaded";

    // Sent without Fetch, because Fetch would step frames and hide whether the hit was done at
    // Send.
    auto second = CachedBundleRequest::Get(server->BaseUrl() + "prefab-units.bytes", "prefab/units", hash, crc)->Send();
    EXPECT_TRUE(second->isDone()) << "a hit is done at Send";
    EXPECT_TRUE(second->fromCache());
    EXPECT_EQ(NoteOf(second->assetBundle()), "robot");
    // Still the one download made by the first request.
    EXPECT_EQ(server->CountOf("prefab-units.bytes"), 1u);
}

TEST_F(CachedBundleRequestTest, BytesThatFailTheirChecksAreNeitherStoredNorOpened) {
    // Each case spoils one thing: the served bytes, the status, or the CRC asked for. Flipping the
    // lowest bit of the CRC makes sure that it differs while the MD5 still matches.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        uint32_t crc;
    } cases[] = {
        {"an error page with a success status", [&] { Serve("prefab-units.bytes", {'<', 'h', 't', 'm', 'l', '>'}); }, crc},
        {"an error status", [&] { server->SetFault("prefab-units.bytes", httppeer::Fault::Status(404)); }, crc},
        {"a stale bundle", [&] { Serve("prefab-units.bytes", MakeBundle("prefab/units", "older")); }, crc},
        {"a CRC that differs", [] {}, crc ^ 1u},
    };
    // Faults and bytes are put right before each case, so what one case arranged can't be the
    // reason the next one fails. Such answers count as refused and not as network errors, even the
    // 404, because the server did reply.
    for (const Case& c : cases) {
        server->ClearFaults();
        Serve("prefab-units.bytes", bytes);
        c.arrange();
        auto request = Fetch(c.crc);
        EXPECT_FALSE(request->isNetworkError()) << c.what << ": " << request->error();
        EXPECT_TRUE(request->refused()) << c.what;
        EXPECT_EQ(request->assetBundle(), nullptr) << c.what;
        EXPECT_EQ(engine::AssetBundle::Find("prefab/units"), nullptr) << c.what;
        EXPECT_FALSE(BundleCache::IsCached("prefab/units", hash)) << c.what;
    }
    // A CRC of 0 skips the CRC check; the MD5 still holds.
    server->ClearFaults();
    Serve("prefab-units.bytes", bytes);
    auto unchecked = Fetch(0);
    EXPECT_EQ(NoteOf(unchecked->assetBundle()), "robot");
}

TEST_F(CachedBundleRequestTest, AChangedCachedFileIsRemovedAndFetchedAgain) {
    auto first = Fetch(crc);
    first->assetBundle()->Unload(true);
    const fs::path stored = *BundleCache::PathOf("prefab/units", hash);
    // Opening for both reading and writing keeps the file from being truncated. One byte changes
    // and the length stays the same, so the change can be found only by checking the content.
    std::fstream(stored, std::ios::in | std::ios::out | std::ios::binary).seekp(10).put('\x7f');
    auto again = Fetch(crc);
    EXPECT_FALSE(again->fromCache());
    EXPECT_EQ(NoteOf(again->assetBundle()), "robot");
    // One download for the first request and one for the replacement.
    EXPECT_EQ(server->CountOf("prefab-units.bytes"), 2u);
    std::vector<uint8_t> now;
    ASSERT_TRUE(BundleCache::Read("prefab/units", hash, now));
    EXPECT_EQ(now, bytes) << "the good bytes replace the changed file";
}

TEST_F(CachedBundleRequestTest, NetworkErrorsAreReportedAndNothingIsStored) {
    // The connection ends after half of the body. That counts as a network error, unlike a
    // complete answer whose bytes fail their checks.
    server->SetFault("prefab-units.bytes", httppeer::Fault::Cut(bytes.size() / 2));
    auto cut = Fetch(crc);
    EXPECT_TRUE(cut->isNetworkError());
    EXPECT_EQ(cut->assetBundle(), nullptr);
    EXPECT_FALSE(BundleCache::IsCached("prefab/units", hash));

    // The delay keeps the answer back, so the request is still under way when it is aborted one
    // frame later.
    server->SetFault("prefab-units.bytes", httppeer::Fault::Delay(300));
    auto aborted = CachedBundleRequest::Get(server->BaseUrl() + "prefab-units.bytes", "prefab/units", hash, crc)->Send();
    engine::Application::StepFrame(0.01);
    aborted->Abort();
    EXPECT_TRUE(aborted->isDone());
    EXPECT_EQ(aborted->error(), "aborted");
    // A few more frames give a late completion the chance to show itself. The aborted request must
    // still store nothing.
    for (int i = 0; i < 3; ++i) engine::Application::StepFrame(0.01);
    EXPECT_FALSE(BundleCache::IsCached("prefab/units", hash));
}

// Pins down the name rule: up to 128 characters pass and 129 do not. Empty, "." and ".." segments
// are refused, as are a leading or trailing slash, backslashes, spaces, percent signs and
// non-ASCII letters.
TEST_F(CachedBundleRequestTest, OnlyDeliveryNamesHaveACachePath) {
    struct Case {
        std::string name;
        bool ok;
    } cases[] = {
        {"staticdata", true},       {"prefab/units", true},  {"a/b.c/d_e-f", true}, {std::string(128, 'a'), true},
        {std::string(129, 'a'), false}, {"", false},          {"../x", false},       {"a/../b", false},
        {"a//b", false},            {"/a", false},           {"a/", false},         {"a/./b", false},
        {"a\\b", false},            {"a b", false},          {"a%2fb", false},      {"caf\xc3\xa9", false},
    };
    // The name check and the cache path must agree for each name, so a refused name yields no path
    // at all.
    for (const Case& c : cases) {
        EXPECT_EQ(engine::IsDeliveryBundleName(c.name), c.ok) << c.name;
        EXPECT_EQ(BundleCache::PathOf(c.name, hash).has_value(), c.ok) << c.name;
    }
    // The URL is a good one and only the bundle name is bad, so the count of 0 shows that the name
    // is checked before anything is sent.
    auto refused = Fetch(crc, "../escape", "prefab-units.bytes");
    EXPECT_TRUE(refused->isNetworkError());
    EXPECT_EQ(server->CountOf("prefab-units.bytes"), 0u) << "a name that is no delivery name never goes out";
    // From the cache folder data/BundleCache, "../escape" would lead to data/escape.
    EXPECT_FALSE(fs::exists(m_Root / "data" / "escape"));
}

// Parsing takes exactly 32 hex digits and gives nothing for other input. Thirty-two zeros do
// parse, but the result does not count as valid.
TEST(Hash128Test, ParsesEitherCaseAndPrintsLowerCase) {
    const auto hash = Hash128::Parse("00112233445566778899AABBCCDDEEFF");
    ASSERT_TRUE(hash);
    EXPECT_EQ(hash->ToString(), "00112233445566778899aabbccddeeff");
    EXPECT_TRUE(hash->isValid());
    EXPECT_FALSE(Hash128::Parse("0011"));
    EXPECT_FALSE(Hash128::Parse("zz112233445566778899aabbccddeeff"));
    EXPECT_FALSE(Hash128::Parse(std::string(32, '0'))->isValid());
    const std::string abc = "abc";
    EXPECT_EQ(Hash128::Of({reinterpret_cast<const uint8_t*>(abc.data()), 3}).ToString(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(engine::Crc32Of({reinterpret_cast<const uint8_t*>(abc.data()), 3}), 0x352441C2u);
}

// Bit by bit, the textbook way: the reference for the fast CRC.
uint32_t BitwiseCrc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // Subtracting the lowest bit from 0 gives a mask: all ones when the bit is 1, zero when it
        // is 0. The reflected polynomial is thus mixed in only when a 1 is shifted out, without a
        // branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    // The register starts as all ones and is inverted at the end, so an input of no bytes gives 0.
    return ~crc;
}

TEST(Crc32Test, AgreesWithTheBitwiseCrcAtEveryLengthAndAlignment) {
    // Lengths around the 16- and 64-byte steps of the folded loop, at every
    // offset within a 16-byte block, and one long buffer.
    std::vector<uint8_t> bytes(1u << 20);
    // A fixed seed makes the same bytes on each run, so a failure can be repeated. The bytes come
    // from bit 16 upwards, as the low bits of such a generator repeat after short periods.
    uint32_t seed = 12345;
    for (auto& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    for (size_t offset = 0; offset < 16; ++offset)
        for (size_t size = 0; size <= 300; ++size)
            ASSERT_EQ(engine::Crc32Of({bytes.data() + offset, size}), BitwiseCrc32(bytes.data() + offset, size))
                << "offset " << offset << ", " << size << " bytes";
    EXPECT_EQ(engine::Crc32Of(bytes), BitwiseCrc32(bytes.data(), bytes.size()));
    const std::string check = "123456789";
    // The usual check value of CRC-32. It tests the result against something other than the
    // reference function above.
    EXPECT_EQ(engine::Crc32Of({reinterpret_cast<const uint8_t*>(check.data()), check.size()}), 0xCBF43926u);
    const std::vector<uint8_t> zeros(4096, 0), ones(4096, 0xff);
    EXPECT_EQ(engine::Crc32Of(zeros), BitwiseCrc32(zeros.data(), zeros.size()));
    EXPECT_EQ(engine::Crc32Of(ones), BitwiseCrc32(ones.data(), ones.size()));
}

// Works without the fixture, because here the application has to end in the middle of the test
// while a request to it is still held.
TEST(CachedBundleRequestAcrossRuns, ADownloadLeftRunningEndsWithItsApplication) {
    const fs::path root = fs::temp_directory_path() / ("bd_cache_runs_" + std::to_string(getpid()));
    fs::create_directories(root / "serve");
    engine::Folders::SetPersistentDataPath(root / "data");
    const std::vector<uint8_t> bytes = MakeBundle("prefab/units", "robot");
    std::ofstream(root / "serve" / "units.bytes", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    httppeer::DeliveryServer server(root / "serve");
    ASSERT_TRUE(server.Start());
    server.SetFault("units.bytes", httppeer::Fault::Delay(400));
    // Declared outside the inner block so that the request outlives the application and can be
    // asked how it ended.
    std::shared_ptr<CachedBundleRequest> kept;
    {
        engine::Application app;
        kept = CachedBundleRequest::Get(server.BaseUrl() + "units.bytes", "prefab/units", Hash128::Of(bytes), 0)->Send();
        engine::Application::StepFrame(0.01);
        EXPECT_FALSE(kept->isDone());
    }
    // Nothing steps frames any more, so it must be the end of the application that completed the
    // request, with an error and without a bundle.
    EXPECT_TRUE(kept->isDone());
    EXPECT_TRUE(kept->isNetworkError());
    EXPECT_EQ(kept->error(), "the application ended");
    EXPECT_EQ(kept->assetBundle(), nullptr);
    EXPECT_FALSE(BundleCache::IsCached("prefab/units", Hash128::Of(bytes)));
    kept.reset();
    server.Stop();
    engine::Folders::SetPersistentDataPath({});
    fs::remove_all(root);
}

}  // namespace
