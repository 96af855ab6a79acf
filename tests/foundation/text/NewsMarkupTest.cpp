// The news line markup: a table of messages with the pieces they give,
// the split that keeps captured groups, and lines far longer than any
// recursion could walk.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <memory>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include "foundation/text/NewsMarkup.h"

// Failures print a piece as its kind, text and address.
static void PrintTo(const NewsMarkup::Piece& p, std::ostream* os) {
    *os << static_cast<int>(p.kind) << " \"" << p.text.substr(0, 80) << "\" \"" << p.address.substr(0, 80) << "\"";
}

namespace {

using Kind = NewsMarkup::Kind;
using Piece = NewsMarkup::Piece;

// The three builders take the words first and the address second, the reverse of the markup, where
// the address stands in the opening tag: "[img#p]i[/img]" is expected as I("i", "p").
Piece T(std::string text) { return {Kind::Text, std::move(text), {}}; }
Piece L(std::string text, std::string url) { return {Kind::HyperLink, std::move(text), std::move(url)}; }
Piece I(std::string text, std::string url) { return {Kind::Image, std::move(text), std::move(url)}; }

// Each message is cut at its breaks first, and then a line is judged as a whole. An image wins
// over a link on the same line, a single link takes in the words around it, and a line that
// matches neither pattern comes back unchanged as text. Two links on one line give nothing, so the
// number of pieces can be smaller than the number of lines.
TEST(NewsMarkupTest, MessagesGiveOnePiecePerLineByTheThreeRules) {
    struct Case {
        const char* name;
        std::string message;
        std::vector<Piece> expected;
    };
    // In these literals "\\n" is two characters, a backslash and an n, and the markup treats that
    // pair as a break too. So "a\\\\nb" holds a, two backslashes, n and b: the break uses up the
    // second backslash with the n, and the first stays behind in "a\\".
    const Case cases[] = {
        {"backslash n separates like a line feed", "one\\ntwo\nthree", {T("one"), T("two"), T("three")}},
        {"a link keeps the words around it, joined", "Go [url#redirect:ShopPanel]to the shop[/url] now",
         {L("Go to the shop now", "redirect:ShopPanel")}},
        {"two links give no piece, the lines around keep theirs",
         "before\n[url#a]x[/url] and [url#b]y[/url]\nafter", {T("before"), T("after")}},
        {"an image drops the words around it", "see [img#http://h/p.png]http://go[/img] here",
         {I("http://go", "http://h/p.png")}},
        {"an image's enclosed text may be empty", "[img#http://h/p.png][/img]", {I("", "http://h/p.png")}},
        {"the first of two images is taken", "[img#a]1[/img][img#b]2[/img]", {I("1", "a")}},
        {"an empty tag value stays text", "[url#]x[/url]", {T("[url#]x[/url]")}},
        {"capital letters stay text", "[URL#a]x[/URL] [IMG#a]x[/IMG]", {T("[URL#a]x[/URL] [IMG#a]x[/IMG]")}},
        {"an opening bracket in the link's text stays text", "[url#a]x[y[/url]", {T("[url#a]x[y[/url]")}},
        {"a link without its closing tag stays text", "[url#a]words", {T("[url#a]words")}},
        {"image and link on a line is an image", "[url#a]l[/url][img#p]i[/img]", {I("i", "p")}},
        {"a message ending in a line break ends with an empty piece", "a\\n", {T("a"), T("")}},
        {"an empty message is one empty piece", "", {T("")}},
        {"a carriage return stays in its line", "a\r\nb", {T("a\r"), T("b")}},
        {"an escaped backslash before n still breaks", "a\\\\nb", {T("a\\"), T("b")}},
        {"text keeps bytes that are not UTF-8", "x\xff[y", {T("x\xff[y")}},
        {"non-ASCII parts come back as UTF-8", "\xC3\xA9[url#u]\xE4\xB8\xAD[/url]", {L("\xC3\xA9\xE4\xB8\xAD", "u")}},
    };
    for (const Case& c : cases) EXPECT_EQ(NewsMarkup::Pieces(c.message), c.expected) << c.name;
}

// A match adds five entries to the text before it: the whole opening tag, the value in it, the
// enclosed text, the closing tag, and the text that follows. One match therefore gives 1 + 5 = 6
// entries.
TEST(NewsMarkupTest, SplitKeepsTheTextsAroundAndTheFourGroupsOfEveryMatch) {
    EXPECT_EQ(NewsMarkup::Split(NewsMarkup::LinkRegex(), "a[url#u]b[/url]c"),
              (std::vector<std::string>{"a", "[url#u]", "u", "b", "[/url]", "c"}));
    // Empty texts before, between and after the matches are kept, which makes 1 + 2 * 5 = 11.
    // Dropping them would shift the positions of the groups.
    EXPECT_EQ(NewsMarkup::Split(NewsMarkup::LinkRegex(), "[url#u]b[/url][url#v]d[/url]").size(), 11u);
    EXPECT_EQ(NewsMarkup::Split(NewsMarkup::ImageRegex(), "plain"), (std::vector<std::string>{"plain"}));
}

// The markup finds where its patterns match in one pass; ICU's search with
// the same pattern texts compiled apart must split every line alike.
TEST(NewsMarkupTest, TheOnePassSearchSplitsLikeIcusOwn) {
    UParseError where{};
    // ICU calls return at once when handed a status that already holds a failure, so it must start
    // as U_ZERO_ERROR, and one check after both compiles covers them both.
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::RegexPattern> image(
        icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(NewsMarkup::ImagePattern), 0, where, status));
    const std::unique_ptr<icu::RegexPattern> link(
        icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(NewsMarkup::LinkPattern), 0, where, status));
    // A failed compile leaves a null pointer, so the test has to stop here, before the loop
    // dereferences both patterns.
    ASSERT_TRUE(U_SUCCESS(status));
    // Mostly near misses: an opening inside another opening's value, an empty value ahead of a
    // good link, a doubled bracket, a closing tag cut short. After such a failed start the search
    // must resume at the right character, and the multi-byte line checks that positions still fall
    // on whole characters.
    const char* lines[] = {
        "",           "plain",        "[url#u]a[/url]",    "x[url#u]a[/url]y[url#v]b[/url]z", "[url#a[b]c[/url]",
        "[url#]x[/url][url#y]z[/url]", "[url#a]b[c[/url][url#d]e[/url]", "[img#[img#p]x[/img]", "[[img#p]]x[/img]",
        "[img#p]x[/img][/img]", "[url#u]a[/ur][url#v]b[/url]", "\xC3\xA9[img#\xE4\xB8\xAD]\xF0\x9F\x98\x80[/img]",
        "[img#p]x[/img", "[url#u]]a[/url]",
    };
    // Both patterns run over each line, so a link line also serves as a line without a match for
    // the image pattern.
    for (const char* line : lines) {
        EXPECT_EQ(NewsMarkup::Split(NewsMarkup::ImageRegex(), line), NewsMarkup::Split(*image, line)) << line;
        EXPECT_EQ(NewsMarkup::Split(NewsMarkup::LinkRegex(), line), NewsMarkup::Split(*link, line)) << line;
    }
}

TEST(NewsMarkupTest, LinesOfTwoHundredThousandCharactersConvert) {
    const std::string words(200000, 'w');
    EXPECT_EQ(NewsMarkup::Pieces("[url#u]" + words + "[/url]"), (std::vector<Piece>{L(words, "u")}));
    EXPECT_EQ(NewsMarkup::Pieces("[img#p]" + words + "[/img]"), (std::vector<Piece>{I(words, "p")}));
    // The closing tag is missing, so the whole line has to be searched before it can be given back
    // as text.
    const std::string open = "[url#u]" + words;  // never closed
    EXPECT_EQ(NewsMarkup::Pieces(open), (std::vector<Piece>{T(open)}));
    // Here the length is in the tag's value instead of the enclosed text, which is a different
    // repetition in the pattern.
    const std::string value = "[img#" + words + "]x[/img]";
    EXPECT_EQ(NewsMarkup::Pieces(value), (std::vector<Piece>{I("x", words)}));
    // Forty thousand openings that never close: trying each in turn would
    // rescan the rest of the line every time.
    std::string openings;
    // Even steps add a link opening and odd steps an image opening, 20,000 of each, so both
    // patterns face many false starts. At five characters apiece the line grows to 200,000.
    for (int i = 0; i < 40000; ++i) openings += i % 2 ? "[img#" : "[url#";
    // The first bracket ends the last opening's value, and the second puts an opening bracket into
    // its enclosed text. That spoils the match just before a valid closing tag, so the line stays
    // text.
    openings += "][[/img]";
    EXPECT_EQ(NewsMarkup::Pieces(openings), (std::vector<Piece>{T(openings)}));
}

}  // namespace
