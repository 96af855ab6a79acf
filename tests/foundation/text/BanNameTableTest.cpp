#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/reflect/Reflection.h"
#include "foundation/tables/BanNameData.h"
#include "foundation/text/BanNameTable.h"

namespace {

using Zestrun::BanNameTable;

BanNameTable TableOf(std::initializer_list<const char*> words) {
    BanNameTable t;
    for (const char* w : words) t.Add(std::string_view(w));
    return t;
}

TEST(BanNameTableTest, SplitsNodesOnTheCommonBeginning) {
    BanNameTable t = TableOf({"abc", "abd"});
    ASSERT_NE(t.rootNode, nullptr);
    EXPECT_EQ(t.rootNode->portion, u"ab");
    EXPECT_FALSE(t.rootNode->isName);
    ASSERT_NE(t.rootNode->children, nullptr);
    ASSERT_EQ(t.rootNode->children->size(), 2u);
    for (char16_t key : {u'c', u'd'}) {
        const BanNameTable::StringNode* child = t.rootNode->Child(key);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->portion, std::u16string(1, key));
        EXPECT_TRUE(child->isName);
        EXPECT_EQ(child->children, nullptr);
    }
    t.Add(std::string_view("ab"));
    EXPECT_TRUE(t.rootNode->isName);
    // A word that leaves the root at its first unit empties the root's portion.
    t.Add(std::string_view("x"));
    EXPECT_EQ(t.rootNode->portion, u"");
    EXPECT_EQ(t.rootNode->Child(u'a')->portion, u"ab");
    EXPECT_TRUE(t.Contains("x"));
    EXPECT_TRUE(t.Contains("abd"));
    EXPECT_FALSE(t.Contains("a"));
}

TEST(BanNameTableTest, ComparesNormalisedForms) {
    BanNameTable t = TableOf({"Bad", "ﬁne"});  // capitals and a ligature in the word itself
    struct Case {
        const char* text;
        bool contains, containsAny;
    } cases[] = {
        {"bad", true, true},
        {"BAD", true, true},
        {"\xEF\xBD\x82\xEF\xBD\x81\xEF\xBD\x84", true, true},  // full-width "bad"
        {"fine", true, true},
        {"FINE", true, true},
        {"badge", false, true},   // begins with a word: not the word, but holds one
        {"a bad name", false, true},
        {"ba", false, false},
        {"", false, false},
        {"\xFF\xFE", false, false},  // broken UTF-8 reads as replacement characters
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.Contains(c.text), c.contains) << c.text;
        EXPECT_EQ(t.ContainsAny(c.text), c.containsAny) << c.text;
    }
    EXPECT_EQ(BanNameTable::ToNormalizeString(std::string_view("ＡﬁB")), "afib");
}

TEST(BanNameTableTest, StartsWithAnyGivesTheLongestWord) {
    BanNameTable t = TableOf({"ab", "abcd"});
    int32_t end = 0;
    EXPECT_TRUE(t.StartsWithAny(u"abcdx", 0, end));
    EXPECT_EQ(end, 4);
    EXPECT_TRUE(t.StartsWithAny(u"abcx", 0, end));
    EXPECT_EQ(end, 2);
    EXPECT_TRUE(t.StartsWithAny(u"xab", 1, end));
    EXPECT_EQ(end, 3);
    EXPECT_FALSE(t.StartsWithAny(u"abcdx", 1, end));
    EXPECT_EQ(end, -1);
    EXPECT_FALSE(t.StartsWithAny(u"a", 0, end));  // the portion runs past the text
    EXPECT_EQ(end, -1);
}

TEST(BanNameTableTest, PositionMapPairsPiecesOfBothForms) {
    std::vector<int32_t> word, norm;
    // The ligature is one unit of the text and two of its normalised form.
    EXPECT_EQ(BanNameTable::ToNormalizeString(u"xﬁY", word, norm), u"xfiy");
    EXPECT_EQ(word, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(norm, (std::vector<int32_t>{1, 3, 4}));
    EXPECT_EQ(BanNameTable::ToNormalizeString(u"", word, norm), u"");
    EXPECT_TRUE(word.empty());
    EXPECT_TRUE(norm.empty());
}

TEST(BanNameTableTest, ReplaceMasksTheComposedUnitsOfEachWord) {
    BanNameTable t = TableOf({"bad", "fi", "é", "evil"});
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"a BAD name", "a *** name"},
        {"badbad", "******"},
        {"x\xEF\xAC\x81x", "x*x"},           // "xﬁx": one star for the one composed unit
        {"cafe\xCC\x81!", "caf*!"},          // e + combining acute composes to one unit
        {"EVIL and bad", "**** and ***"},
        {"good", "good"},
        {"cafe\xCC\x81", "caf*"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(t.Replace(std::string_view(c.text), u'*'), c.expected) << c.text;
    // Without a hit the text comes back as given, not in its composed form.
    EXPECT_EQ(t.Replace(std::string_view("n\xCC\x83o"), u'*'), "n\xCC\x83o");
    EXPECT_EQ(t.Replace(std::string_view("\xFF ok"), u'*'), "\xFF ok");
    EXPECT_EQ(t.Replace(std::string_view("\xFF bad"), u'#'), "\xEF\xBF\xBD ###");
}

TEST(BanNameTableTest, AnEmptyTableAnswersNothing) {
    BanNameTable t;
    int32_t end = 0;
    EXPECT_FALSE(t.Contains("abc"));
    EXPECT_FALSE(t.ContainsAny("abc"));
    EXPECT_FALSE(t.StartsWithAny(u"abc", 0, end));
    EXPECT_EQ(end, -1);
    EXPECT_EQ(t.Replace(std::string_view("ne\xCC\x81"), u'*'), "ne\xCC\x81");
}

// A blank row of the banned-word table used to become an empty word at the
// root, which matched at every position and made Replace loop forever.
TEST(BanNameTableTest, AnEmptyWordIsIgnored) {
    BanNameTable t = TableOf({"", "bad"});
    int32_t end = 0;
    EXPECT_FALSE(t.StartsWithAny(u"xy", 1, end));
    EXPECT_EQ(end, -1);
    EXPECT_FALSE(t.ContainsAny("xy"));
    EXPECT_FALSE(t.Contains(""));
    EXPECT_EQ(t.Replace(std::string_view("xy bad"), u'*'), "xy ***");
    BanNameTable only = TableOf({""});
    EXPECT_EQ(only.rootNode, nullptr);
}

TEST(BanNameTableTest, BanNameDataIsATableRow) {
    const engine::Type* t = engine::TypeOf<BanNameData>();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->AllFields().size(), 1u);
    EXPECT_EQ(t->AllFields()[0].Name(), "banword");
    EXPECT_EQ(t->AllFields()[0].FieldType()->Kind(), engine::TypeKind::Text);
}

}  // namespace
