// URL texts: RFC 3986 resolution, jar: URLs, schemes and data escaping.

#include <gtest/gtest.h>

#include "engine/net/Url.h"

namespace {

// A base's last segment counts only when a slash ends it: "/game/AssetBundle/" keeps AssetBundle,
// while "/game/AssetBundle" loses it and the file lands in "/game/". A query on the base is
// dropped before the reference is joined.
TEST(UrlTest, ResolvesReferencesAsRfc3986Does) {
    struct Case {
        const char* base;
        const char* reference;
        const char* expected;  // nullptr: none
    } cases[] = {
        {"http://cdn.test/game/AssetBundle/", "ABManifest.csv", "http://cdn.test/game/AssetBundle/ABManifest.csv"},
        {"http://cdn.test/game/AssetBundle", "ABManifest.csv", "http://cdn.test/game/ABManifest.csv"},
        {"https://cdn.test/a/b/", "../c.bytes", "https://cdn.test/a/c.bytes"},
        {"https://cdn.test/a/b/", "/root.bytes", "https://cdn.test/root.bytes"},
        {"http://cdn.test/a/?x=1", "f.csv", "http://cdn.test/a/f.csv"},
        {"file:///data/AssetBundle/", "prefab-units.bytes", "file:///data/AssetBundle/prefab-units.bytes"},
        {"jar:file:///app.apk!/assets/AssetBundle/", "staticdata.bytes",
         "jar:file:///app.apk!/assets/AssetBundle/staticdata.bytes"},
        {"http://cdn.test/a/", "http://other.test/x", "http://other.test/x"},
        {"not a url/", "f.csv", nullptr},
        {"relative/path/", "f.csv", nullptr},
        // No scheme starts with a digit or a sign, and a relative reference
        // cannot hold ':' in its first segment: neither is a URL reference.
        {"http://cdn.test/a/", "1abc://x/y", nullptr},
        {"file:D/", "+-pbytese:///data/.=", nullptr},
    };
    for (const Case& c : cases) {
        const auto got = engine::Url::Resolve(c.base, c.reference);
        if (c.expected == nullptr) {
            EXPECT_FALSE(got) << c.base << " + " << c.reference << " gave " << got.value_or("");
        } else {
            EXPECT_EQ(got.value_or("<none>"), c.expected) << c.base << " + " << c.reference;
        }
    }
}

TEST(UrlTest, SchemesAndEscapes) {
    // Schemes compare without regard to case, so the result comes back in lower case.
    EXPECT_EQ(engine::Url::Scheme("HTTPS://x/"), "https");
    // Only the text before the first colon counts; the nested file: is not looked at.
    EXPECT_EQ(engine::Url::Scheme("jar:file:///a"), "jar");
    EXPECT_EQ(engine::Url::Scheme("/tmp/x"), "");
    // A bare drive letter fits the scheme grammar, so an empty result alone cannot tell Windows
    // paths from URLs.
    EXPECT_EQ(engine::Url::Scheme("C:"), "c");
    EXPECT_EQ(engine::Url::EscapeDataString("3"), "3");
    // Escaping works on UTF-8 bytes: é is C3 A9 and gives two escapes.
    EXPECT_EQ(engine::Url::EscapeDataString("a b&c=é"), "a%20b%26c%3D%C3%A9");
}

}  // namespace
