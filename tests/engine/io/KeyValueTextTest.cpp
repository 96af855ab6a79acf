/*
 * Checks that KeyValueText turns a header and a list of typed entries into text and back without
 * loss, and that Decode refuses text that departs from the format. The text is the header line,
 * then one line per entry with the type character, key and value separated by tabs. Decode has to
 * be given the same header as Encode.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/KeyValueText.h"

namespace {

using engine::KeyValueText;
using Entry = KeyValueText::Entry;

constexpr const char* kHeader = "test-store 1";

TEST(KeyValueText, AnyKeyAndValueRoundTrips) {
    // Tabs, line feeds and backslashes have a meaning in the format, so these rows survive only if
    // they are escaped. The length 10 carries the NUL and the text after it.
    const std::vector<Entry> entries = {
        {'s', "plain", "value"},
        {'s', "", ""},
        {'s', "tab\there", "line\nbreak"},
        {'s', "back\\slash\\", "\\t is not a tab"},
        {'s', "cr\r", std::string("nul\0inside", 10)},
        {'i', "\xe5\x90\x8d\xe5\xad\x97", "-12"},
        {'f', "trailing\\", "\\"},
        {'s', "=:;# \"'", "  spaced  "},
    };
    const std::string text = KeyValueText::Encode(kHeader, entries);
    // One header line and one line per entry: no raw line feed leaks from a value.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(entries.size() + 1));

    std::vector<Entry> back;
    std::string error;
    ASSERT_TRUE(KeyValueText::Decode(text, kHeader, back, &error)) << error;
    ASSERT_EQ(back.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(back[i].type, entries[i].type) << i;
        EXPECT_EQ(back[i].key, entries[i].key) << i;
        EXPECT_EQ(back[i].value, entries[i].value) << i;
    }
}

TEST(KeyValueText, MalformedTextIsRejectedAsAWhole) {
    const std::string h = std::string(kHeader) + "\n";
    // One row holds a valid entry ahead of the bad line, and even that entry must not come back.
    const std::vector<std::string> bad = {
        "",
        "other-store 1\n",
        "test-store 2\ns\tk\tv\n",
        h + "s\tk\tv\nnot an entry\n",
        h + "s\tonly-key\n",
        h + "ss\tk\tv\n",
        h + "\tk\tv\n",
        h + "s\tk\tbad \\x escape\n",
        h + "s\tk\tlone backslash\\\n",
        h + "s\tk\tthird\tfield\n",
        h + "s\tk\tv\r\n",
    };
    for (const std::string& text : bad) {
        // Starts with a stale entry, so the empty check proves that a failed Decode clears the
        // list.
        std::vector<Entry> entries = {{'s', "stale", "stale"}};
        EXPECT_FALSE(KeyValueText::Decode(text, kHeader, entries)) << text;
        EXPECT_TRUE(entries.empty()) << text;
    }
}

TEST(KeyValueText, LastLineMayLackItsLineFeed) {
    std::vector<Entry> entries;
    ASSERT_TRUE(KeyValueText::Decode(std::string(kHeader) + "\ni\ta\t1\ns\tb\t2", kHeader, entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].key, "b");
    EXPECT_EQ(entries[1].value, "2");
    // The header alone, even without a line feed, is a valid store with no entries; the two
    // entries decoded before must go.
    ASSERT_TRUE(KeyValueText::Decode(kHeader, kHeader, entries));
    EXPECT_TRUE(entries.empty());
}

}  // namespace
