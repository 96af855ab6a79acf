/*
 * Checks the text format of the language files, from raw text to groups and back.
 * MultiLanguageTextFile splits text into lines and converts between escaped lines and plain texts.
 * LangStringContent reads such lines as a language tag, then bracketed group headers, each
 * followed by its texts. The last tests cover failed loads, repeated group names and a round trip
 * through DumpTextLines and LoadTextLines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/errors/Exceptions.h"
#include "foundation/text/LanguageStringContent.h"
#include "foundation/text/MultiLanguageTextFile.h"

namespace {

using Lines = std::vector<std::string>;

TEST(MultiLanguageTextFileTest, SplitsAtEveryKindOfBreak) {
    struct Case {
        std::string text;
        Lines lines;
    };
    // CR, LF and CRLF each count as one break, so "a\r\nb\rc\nd" has four lines, while LF followed
    // by CR is two breaks. Text after the 0x1A mark is ignored. The literal with the mark is split
    // in two because the following b would otherwise be read as another hex digit.
    const Case cases[] = {
        {"a\nb", {"a", "b"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\n", {"a"}},                    // a final break opens no line
        {"a\n\n", {"a", ""}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\n\r", {"a", ""}},              // LF then CR: two breaks
        {"a\n\nb", {"a", "", "b"}},
        {"a\x1a" "b\nc", {"a"}},           // end-of-text mark
        {"a\nb\x1a", {"a", "b"}},
        {"", {}},
        {"\n", {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(MultiLanguageTextFile::SplitFileLine(c.text), c.lines) << c.text;
}

TEST(MultiLanguageTextFileTest, UnescapesLines) {
    // Escapes are read from left to right: in the row with a doubled backslash the pair becomes
    // one backslash, and the n after it is an ordinary letter. An unknown escape loses its
    // backslash, but a lone one at the end of the line is kept.
    const std::pair<std::string, std::string> cases[] = {
        {"\\[note]", "[note]"},
        {"a\\nb", "a\nb"},
        {"a\\rb", "a\rb"},
        {"a\\\\nb", "a\\nb"},
        {"\\x", "x"},
        {"end\\", "end\\"},
        {"\\\xe4\xb8\xad", "\xe4\xb8\xad"},  // backslash before a non-ASCII character
        {"plain text", "plain text"},
        {"", ""},
    };
    for (const auto& [line, text] : cases) EXPECT_EQ(MultiLanguageTextFile::FromEscapedString(line), text) << line;
}

TEST(MultiLanguageTextFileTest, EscapesTexts) {
    // Brackets pass through unchanged here. They matter only at the start of a line, where
    // DumpTextLines adds the backslash.
    const std::pair<std::string, std::string> cases[] = {
        {"a\nb", "a\\nb"}, {"a\rb", "a\\rb"}, {"a\\b", "a\\\\b"}, {"[x]", "[x]"}, {"plain", "plain"}, {"", ""},
    };
    for (const auto& [text, line] : cases) EXPECT_EQ(MultiLanguageTextFile::ToEscapedString(text), line) << text;
}

TEST(LangStringContentTest, ReadsTagGroupsAndTexts) {
    LangStringContent lang;
    ASSERT_TRUE(lang.LoadFileText("zh\n[Attribute]\nHP\n[Rare]\nN\nR\n"));
    EXPECT_EQ(lang._langType, "zh");
    ASSERT_EQ(lang._groupContent.size(), 2u);
    EXPECT_EQ(lang.Item(0)._groupName, "Attribute");
    EXPECT_EQ(lang.Item(0)._textArray, Lines{"HP"});
    EXPECT_EQ(lang.Item(1)._groupName, "Rare");
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(lang.Item(1)._textArray, (Lines{"N", "R"}));
    EXPECT_EQ(lang.Item(1).Item(1), "R");
    // Item checks its index and throws, both for texts and for groups.
    EXPECT_THROW(lang.Item(1).Item(2), ArgumentOutOfRangeException);
    EXPECT_THROW(lang.Item(2), ArgumentOutOfRangeException);
}

TEST(LangStringContentTest, FileDetails) {
    struct Case {
        const char* what;
        std::string file;
        std::string tag;
        std::vector<std::pair<std::string, Lines>> groups;
    };
    // A blank last line is dropped once: "a\n\n" splits into "a" and "", leaving "a", while
    // "a\n\n\n" keeps one blank text. A header's name ends at its last closing bracket, so
    // "[a]b]c" is named "a]b", and a missing bracket is tolerated.
    const Case cases[] = {
        {"blank middle line is a text", "en\n[G]\na\n\nb\n", "en", {{"G", {"a", "", "b"}}}},
        {"blank last line drops", "en\n[G]\na\n\n", "en", {{"G", {"a"}}}},
        {"only the last blank line drops", "en\n[G]\na\n\n\n", "en", {{"G", {"a", ""}}}},
        {"no final break keeps last line", "en\r\n[G]\r\na\r\nb", "en", {{"G", {"a", "b"}}}},
        {"header with tail", "en\n[Popup]tail\nx", "en", {{"Popup", {"x"}}}},
        {"header without bracket", "en\n[Popup\nx", "en", {{"Popup", {"x"}}}},
        {"name up to the last bracket", "en\n[a]b]c\nx", "en", {{"a]b", {"x"}}}},
        {"empty header", "en\n[]\nx", "en", {{"", {"x"}}}},
        {"lines before first header dropped", "en\nstray\nmore\n[G]\nx", "en", {{"G", {"x"}}}},
        {"end-of-text mark", "en\n[G]\nx\x1ay\nz", "en", {{"G", {"x"}}}},
        {"byte-order mark not in tag", "\xef\xbb\xbf" "zh\n[G]\nx", "zh", {{"G", {"x"}}}},
        {"escaped header is a text", "en\n[G]\n\\[note]\na\\nb", "en", {{"G", {"[note]", "a\nb"}}}},
        {"tag only", "en\n", "en", {}},
        {"empty group", "en\n[A]\n[B]\nx", "en", {{"A", {}}, {"B", {"x"}}}},
    };
    for (const auto& c : cases) {
        LangStringContent lang;
        ASSERT_TRUE(lang.LoadFileText(c.file)) << c.what;
        EXPECT_EQ(lang._langType, c.tag) << c.what;
        // The sizes must match before the loop indexes both lists.
        ASSERT_EQ(lang._groupContent.size(), c.groups.size()) << c.what;
        for (size_t g = 0; g < c.groups.size(); ++g) {
            EXPECT_EQ(lang._groupContent[g]._groupName, c.groups[g].first) << c.what;
            EXPECT_EQ(lang._groupContent[g]._textArray, c.groups[g].second) << c.what;
        }
    }
}

TEST(LangStringContentTest, FailedLoadKeepsWhatWasThere) {
    LangStringContent lang;
    ASSERT_TRUE(lang.LoadFileText("en\n[G]\nx"));
    // Each of these inputs has no language tag: empty text, an empty first line, an end mark
    // before the tag, and a byte-order mark alone. The load returns false and the earlier content
    // stays.
    for (const std::string& bad : {std::string(""), std::string("\n[G]\ny"), std::string("\x1a" "en"),
                                  std::string("\xef\xbb\xbf")}) {
        EXPECT_FALSE(lang.LoadFileText(bad));
        EXPECT_EQ(lang._langType, "en");
        ASSERT_EQ(lang._groupContent.size(), 1u);
        EXPECT_EQ(lang._groupContent[0]._textArray, Lines{"x"});
    }
    EXPECT_FALSE(lang.LoadTextLines({}, false));
}

TEST(LangStringContentTest, NameLookupsFindTheLastMatch) {
    LangStringContent lang;
    ASSERT_TRUE(lang.LoadFileText("en\n[A]\n1\n[B]\n2\n[A]\n3"));
    // Group A occurs at 0 and 2; both lookups take the last one, and names are compared with
    // regard to case.
    EXPECT_EQ(lang.getGroupIndex("A"), 2);
    ASSERT_NE(lang.getGroupContent("A"), nullptr);
    EXPECT_EQ(lang.getGroupContent("A")->_textArray, Lines{"3"});
    EXPECT_EQ(lang.getGroupIndex("a"), -1);
    EXPECT_EQ(lang.getGroupContent("C"), nullptr);
}

TEST(LangStringContentTest, WritesLinesThatReadBack) {
    LangStringContent lang;
    lang._langType = "en";
    // The texts are chosen to break a naive writer: one looks like a header, two contain line
    // breaks, one is blank and one has a backslash.
    lang._groupContent.push_back({"G", {"[x]", "a\nb", "", "back\\slash", "cr\rx"}});
    const Lines lines = lang.DumpTextLines();
    EXPECT_EQ(lines, (Lines{"en", "[G]", "\\[x]", "a\\nb", "", "back\\\\slash", "cr\\rx"}));
    LangStringContent again;
    ASSERT_TRUE(again.LoadTextLines(lines, false));
    // A single group proves that "[x]" was written in escaped form; left bare, it would have
    // opened a second group when read back.
    EXPECT_EQ(again._groupContent.size(), 1u);
    EXPECT_EQ(again._groupContent[0]._textArray, lang._groupContent[0]._textArray);
}

}  // namespace
