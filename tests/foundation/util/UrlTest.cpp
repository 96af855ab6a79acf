/*
 * Table tests for two text helpers, one that accepts or refuses the shape of a URL and one that
 * splits a query string into a map. Each row is independent, and the loop prints its input on
 * failure.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "foundation/util/Url.h"

namespace {

TEST(UrlTest, ValidUrlShape) {
    struct Case {
        const char* url;
        bool valid;
    };
    // Many refused rows differ from an accepted one in a single place: /path/page passes and
    // /path/page. fails. The scheme must be letters from the very first character, so h1tp and a
    // leading space both fail.
    const Case cases[] = {
        {"http://example.com/path/page", true},
        {"HTTPS://Example.COM/a_b-c~d?x=1&y=2", true},
        {"ftp://host/it's, fine; 100%$@+\\x", true},
        {"a://b", true},
        {"http://example.com/dir:", true},           // anything but . , ( ) or space may end the text
        {"http://example.com/path/page.", false},
        {"http://example.com/page,", false},
        {"http://example.com/page)", false},
        {"http://example.com/page ", false},
        {"http://example.com:8080/page", false},     // a port
        {"http://example.com/page#top", false},      // a fragment
        {"http://", false},
        {"://example.com", false},
        {"h1tp://example.com", false},
        {" http://example.com", false},
        {"http://example.com/\n", false},
        {"http://example.com/x\n", false},
        {"http://example.com/\xe4\xb8\xad", true},   // one non-ASCII unit may end it
        {"http://\xe4\xb8\xad/x", false},            // but not sit in the middle
        {"http://example.com/\xf0\x9f\x98\x80", false},  // two units: the first is in the middle
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Url::isValidUrl(c.url), c.valid) << c.url;
}

TEST(UrlTest, QueryStringKeepsWellFormedPairs) {
    using Table = std::map<std::string, std::string>;
    struct Case {
        const char* url;
        Table expected;
    };
    // A piece counts only with exactly one '='. In the first row a has none and b=2=3 has two, so
    // both drop out, while =x stays under the empty key. Values are not decoded, and keys differ
    // by case.
    const Case cases[] = {
        {"k=1&a&b=2=3&=x", {{"k", "1"}, {"", "x"}}},
        {"http://h/p?code=AB12&ch=7", {{"code", "AB12"}, {"ch", "7"}}},
        {"http://h/p?x=1?y&z=2", {{"x", "1?y"}, {"z", "2"}}},  // only the first '?' starts the query
        {"a=%41+b&K=v&k=w", {{"a", "%41+b"}, {"K", "v"}, {"k", "w"}}},
        {"e=&&f=", {{"e", ""}, {"f", ""}}},
        {"", {}},
        {"http://h/p?", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Url::getQueryString(c.url), c.expected) << c.url;
}

TEST(UrlTest, DuplicateKeyKeepsTheFirstValue) {
    // Three pairs but two distinct keys, so the size is 2 and the later SECOND is ignored.
    const auto table = Url::getQueryString("http://h/scan?code=FIRST&x=1&code=SECOND");
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at("code"), "FIRST");
}

}  // namespace
