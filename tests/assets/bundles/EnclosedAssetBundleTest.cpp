// Enclosed bundles: the envelope payload decrypts only when its padding is
// sound and its signature matches the inner bytes.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/bundles/EnclosedAssetBundle.h"
#include "foundation/config/GameConfig.h"
#include "tests/assets/bundles/BundleTestKeys.h"

namespace {

// Takes the first quoted string after the first colon instead of parsing the JSON. The key must
// therefore be the first value in the file and hold no escaped quote. In {"k":"abc"} the colon is
// at 4, the opening quote at 5 and the closing one at 9, so 9 - 5 - 1 = 3 characters are taken
// from 6.
std::string SigningKey() {
    // The tool's signing key, read the way bundletool reads it.
    std::ifstream in(BD_CONTENT_DIR "/config/bundle-signing.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t colon = text.find(':');
    const size_t open = text.find('"', colon);
    return text.substr(open + 1, text.find('"', open + 1) - open - 1);
}

// A repeatable pattern in which neighbouring bytes differ: 3, 10, 17 and so on, wrapping from 255
// at index 36 to 6 at index 37.
std::vector<uint8_t> Inner(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    return bytes;
}

TEST(EnclosedAssetBundleTest, APayloadRoundTripsAndAnythingElseGivesNone) {
    const auto& keys = bundles_test::Keys();
    const RsaSigner signer(SigningKey());
    // The small sizes lie around the 16-byte block, where the padding changes. Size 0 must come
    // back as an empty vector, which is not the same as none.
    for (size_t size : {size_t{0}, size_t{1}, size_t{15}, size_t{16}, size_t{70000}, size_t{65536 * 2 + 5}}) {
        const auto inner = Inner(size);
        const auto payload = Zestrun::EncryptAssetBundle(inner, signer, keys);
        const auto back = Zestrun::DecryptAssetBundle(payload, 1, "staticdata", keys);
        ASSERT_TRUE(back) << size;
        EXPECT_EQ(*back, inner) << size;
    }
    // The one sound payload that the damaged cases are copied from, so each differs from it in a
    // single respect.
    const auto payload = Zestrun::EncryptAssetBundle(Inner(1000), signer, keys);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"shorter than the signature", std::vector<uint8_t>(payload.begin(), payload.begin() + 128)},
        {"cut by a block", std::vector<uint8_t>(payload.begin(), payload.end() - 16)},
        {"not whole blocks", std::vector<uint8_t>(payload.begin(), payload.end() - 1)},
        {"bad padding", [&] {
             auto b = payload;
             b[b.size() - 1] ^= 0x55;
             return b;
         }()},
        {"one flipped byte in the inner bundle", [&] {
             auto b = payload;
             b[400] ^= 0x01;
             return b;
         }()},
        {"a flipped signature byte", [&] {
             auto b = payload;
             b[20] ^= 0x80;
             return b;
         }()},
    };
    for (const Case& c : cases) EXPECT_FALSE(Zestrun::DecryptAssetBundle(c.bytes, 1, "x", keys)) << c.what;
}

TEST(EnclosedAssetBundleTest, TheEnclosedAssetIsNamedAfterTheLastSegment) {
    EXPECT_EQ(Zestrun::EnclosedAssetName("staticdata"), "staticdata");
    EXPECT_EQ(Zestrun::EnclosedAssetName("prefab/textres"), "textres");
    // Only a dot in the last segment counts, and the cut is made at the last one: a.b/c keeps c,
    // and x.y.z loses just .z.
    EXPECT_EQ(Zestrun::EnclosedAssetName("a/b/c.d"), "c");
    EXPECT_EQ(Zestrun::EnclosedAssetName("a.b/c"), "c");
    EXPECT_EQ(Zestrun::EnclosedAssetName("x.y.z"), "x.y");
}

}  // namespace
