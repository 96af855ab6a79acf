/*
 * Runs the lenient JSON reader and its two printers against short texts and compares the printed
 * result, the typed accessors or the message of the exception raised. Printing serves as the main
 * probe: text goes through Parse to a tree and back through Print, so a matching string shows the
 * tree's shape without walking it. Many tests are tables whose rows are named by SCOPED_TRACE when
 * they fail. The later tests turn to limits and lifetimes: 200 levels of nesting, damaged input,
 * values that outlive the tree they came from, and trees handed between threads. Log output is
 * checked through a LogCapture placed in a narrow scope, so that one step's warnings do not count
 * towards the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/app/Log.h"
#include "engine/core/errors/Exceptions.h"
#include "foundation/json/JSONObject.h"
#include "foundation/json/JSONObjectParser.h"

namespace {

using Type = JSONObject::Type;
using Numbertype = JSONObject::JSONNumber::Numbertype;

// Blank text gives a null pointer while bad syntax throws FormatException, which is why the tests
// assert the pointer before they use it.
JSONObjectPtr Parse(std::string_view text) { return JSONObjectParser::parseJSONObject(text); }
std::string Print(const JSONObjectPtr& v) { return JSONObjectParser::print(v); }

// The message of the FormatException the text raises, or "" when it parses.
std::string ParseError(std::string_view text) {
    // Only FormatException is caught; an exception of another type leaves the helper and fails the
    // calling test instead of passing as a message.
    try {
        JSONObjectParser::parseJSONObject(text);
    } catch (const FormatException& e) {
        return e.what();
    }
    return "";
}

// Nested(2, "7") gives "[[7]]". The count must not be negative, since the cast to size_t would
// turn it into a huge length.
std::string Nested(int levels, const std::string& inner) {
    return std::string(static_cast<std::size_t>(levels), '[') + inner + std::string(static_cast<std::size_t>(levels), ']');
}

TEST(JSONObjectParser, ReadsTheLenientForms) {
    // One text holds several leniencies at once: single quotes, a bare key, a line comment that
    // ends at the newline, and a comma before the closing bracket of both the array and the
    // object.
    JSONObjectPtr o = Parse("{ 'a' : 'x', b:2, // note\n'c':[1,2,], }");
    ASSERT_TRUE(o);
    ASSERT_EQ(o->type, Type::OBJECT);
    // Keys come back in the order of the text, without their quotes, and a bare key is equal to a
    // quoted one.
    EXPECT_EQ(*o->keys(), (JSONKeyList{"a", "b", "c"}));
    EXPECT_EQ(o->GetField("a")->type, Type::STRING);
    EXPECT_EQ(o->GetField("a")->str(), "x");
    EXPECT_TRUE(o->GetField("b")->isIntegerFormat());
    EXPECT_EQ(o->GetField("b")->ni(), 2);
    EXPECT_EQ(Print(o->GetField("c")), "[1,2]");
    EXPECT_EQ(Print(Parse("{ 'a' : 'x' }")), R"({"a":"x"})");
}

TEST(JSONObjectParser, ResolvesEscapes) {
    // The expected value is a std::string because two rows contain a zero byte, at which a C
    // string would end. Those rows are built with an explicit length.
    struct Case {
        const char* text;
        std::string value;
    };
    const Case cases[] = {
        {R"("\u0041\x41\u41G")", "AAAG"},
        {R"("\b\f\/\\\"\'")", "bf/\\\"'"},
        {R"('it\'s')", "it's"},
        {R"("\n\r\t")", "\n\r\t"},
        {R"("\u")", std::string(1, '\0')},
        {R"("a\xZ")", std::string("a\0Z", 3)},
        {R"("\xe9\u00E9")", "\xC3\xA9\xC3\xA9"},
        {R"("\u4e2d")", "\xE4\xB8\xAD"},
        {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},        // a surrogate pair is one code point
        {R"("\uD83Dx")", "\xEF\xBF\xBDx"},                // a lone high half
        {R"("\uDE00\uD83D")", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // halves in the wrong order
        {R"("\uD83D\uD83D\uDE00")", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        {"\"caf\xC3\xA9 \\n\"", "caf\xC3\xA9 \n"},          // raw UTF-8 passes through
        {"\"ab\\", "ab"},                                    // a backslash at the very end is dropped
        {"'open", "open"},                                   // an unclosed string runs to the end
        {R"("plain")", "plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        JSONObjectPtr v = Parse(c.text);
        ASSERT_TRUE(v);
        ASSERT_EQ(v->type, Type::STRING);
        EXPECT_EQ(v->str(), c.value);
    }
}

TEST(JSONObjectParser, ReadsBareTokens) {
    struct Case {
        const char* text;
        Type type;
        const char* str;
        Numbertype numberType;
    };
    // Literals match in upper or lower case and come back in lower case. A whole number that fits
    // 32 bits is INT32 and loses its original spelling, so 007 prints as 7 and +5 as 5. Other
    // numbers are SINGLE: 2147483648 is one past the largest int32, and 1.50 has a fraction.
    const Case cases[] = {
        {"true", Type::BOOL, "true", Numbertype::NONE},
        {"TRUE", Type::BOOL, "true", Numbertype::NONE},
        {"False", Type::BOOL, "false", Numbertype::NONE},
        {"NULL", Type::NULL_, "null", Numbertype::NONE},
        {"2147483647", Type::NUMBER, "2147483647", Numbertype::INT32},
        {"-2147483648", Type::NUMBER, "-2147483648", Numbertype::INT32},
        {"2147483648", Type::NUMBER, "2147483648", Numbertype::SINGLE},
        {"007", Type::NUMBER, "7", Numbertype::INT32},
        {"+5", Type::NUMBER, "5", Numbertype::INT32},
        {"1.50", Type::NUMBER, "1.50", Numbertype::SINGLE},
        {"1e3", Type::NUMBER, "1e3", Numbertype::SINGLE},
        {"-.5", Type::NUMBER, "-.5", Numbertype::SINGLE},
        {"12345678901234567890", Type::NUMBER, "12345678901234567890", Numbertype::SINGLE},
        {"1e39", Type::NUMBER, "1e39", Numbertype::SINGLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        JSONObjectPtr v = Parse(c.text);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->type, c.type);
        EXPECT_EQ(v->str(), c.str);
        EXPECT_EQ(Print(v), c.str);
        if (c.type == Type::NUMBER) {
            auto number = JSONCast<JSONObject::JSONNumber>(v);
            ASSERT_TRUE(number);
            EXPECT_EQ(number->numberType, c.numberType);
            // The source text is kept only for SINGLE numbers, which is what lets 1.50 print with
            // its last zero.
            EXPECT_EQ(number->m_token.has_value(), c.numberType == Numbertype::SINGLE);
        }
    }
    // The accessors work on the numeric value, so 1e3 reads as the integer 1000 although it is
    // stored as SINGLE.
    EXPECT_EQ(Parse("1e3")->ni(), 1000);
    EXPECT_EQ(Parse("2147483648")->n(), 2147483648.0);
    // ToString drops the trailing zero that str() and print keep for the same number.
    EXPECT_EQ(Parse("1.50")->ToString(), "1.5");
}

// One NaN computed into a request body must not spoil the whole body: a
// number whose text would not read back as a number prints as null.
TEST(JSONObjectParser, NumbersWithoutANumberTextPrintAsNullWithAWarning) {
    // Overwrites the text of an ordinary number, so that the table can try tokens such as 12abc
    // without going through the parser.
    auto withToken = [](const char* token) {
        JSONObjectPtr v = JSONObject::CreateJSONNumber(1.5);
        v->str(std::string(token));
        return v;
    };
    struct Case {
        const char* name;
        JSONObjectPtr value;
        const char* printed;
    };
    // Refusal depends on whether the text reads as a number, not on the float range: 1e39 is above
    // the largest float, about 3.4e38, yet it prints as it was read. When both a value and a token
    // are given, the token is printed, as 2.5e-1 for 0.25.
    const Case cases[] = {
        {"double NaN", JSONObject::CreateJSONNumber(std::nan("")), "null"},
        {"double -infinity", JSONObject::CreateJSONNumber(-std::numeric_limits<double>::infinity()), "null"},
        {"float infinity", JSONObject::CreateJSONNumber(std::numeric_limits<float>::infinity()), "null"},
        {"float NaN", JSONObject::CreateJSONNumber(std::nanf("")), "null"},
        {"token NaN", withToken("NaN"), "null"},
        {"token Infinity", withToken("Infinity"), "null"},
        {"token with text after it", withToken("12abc"), "null"},
        {"empty token", withToken(""), "null"},
        {"double token", JSONObject::CreateJSONNumber(0.25, std::string("2.5e-1")), "2.5e-1"},
        {"finite double", JSONObject::CreateJSONNumber(1e300), "1E+300"},
        {"parsed beyond the float range", Parse("1e39"), "1e39"},
        {"parsed beyond the float range, negative", Parse("-1e39"), "-1e39"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool refused = std::string(c.printed) == "null";
        // The capture is created anew for each row, so the count below covers the prints of that
        // row alone.
        engine::LogCapture log;
        JSONObjectPtr holder = JSONObject::CreateJSONArray();
        holder->Add(c.value);
        EXPECT_EQ(Print(c.value), c.printed);
        EXPECT_EQ(Print(holder), "[" + std::string(c.printed) + "]");
        EXPECT_EQ(JSONObjectParser::formatJSONObject(holder), "[\n\t" + std::string(c.printed) + "\n]");
        // The value is printed three times: alone, inside a compact array and inside an indented
        // one. A refused number warns each time, hence 3.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "printed as null"), refused ? 3 : 0);
    }
}

// Request text must be UTF-8 whatever a reply held: each broken sequence in
// a string or key becomes one U+FFFD, as everywhere else in the game.
TEST(JSONObjectParser, BrokenUtf8InStringsAndKeysBecomesTheReplacementCharacter) {
    const std::string R = "\xEF\xBF\xBD";
    struct Case {
        std::string text;
        std::string value;
    };
    // The number of replacement characters follows how far a sequence was valid. E4 B8 is a proper
    // beginning that was cut short, so the two bytes become one U+FFFD. In ED A0 80 the second
    // byte may not follow the first, so the three bytes are replaced one by one. Literals are
    // split after some hex escapes because the compiler would otherwise read a following b or c as
    // another hex digit.
    const Case cases[] = {
        {"\"a\xFF" "b\"", "a" + R + "b"},
        {"\"\xC3\"", R},                                     // a sequence cut short by the quote
        {"\"\xE4\xB8\"", R},                                 // one U+FFFD for the whole cut sequence
        {"\"\xC0\xAF\"", R + R},                              // an overlong form
        {"\"\xED\xA0\x80\"", R + R + R},                      // an encoded surrogate
        {"\"\xF4\x90\x80\x80\"", R + R + R + R},               // beyond U+10FFFF
        {"\"\x80\x80" "caf\xC3\xA9\"", R + R + "caf\xC3\xA9"},    // stray continuation bytes
        {"\"0123456789abcdef\xFE" "0123456789abcdef\"", "0123456789abcdef" + R + "0123456789abcdef"},
        {"\"\\n\xFF\\t\xC3\xA9\"", "\n" + R + "\t\xC3\xA9"},    // with escapes
        {"'\xFF'", R},
        {"\"\xE4\xB8\xAD\xF0\x9F\x98\x80\"", "\xE4\xB8\xAD\xF0\x9F\x98\x80"},  // whole sequences stay
        {"\"\xF0\x9F\x98\"", R},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        JSONObjectPtr v = Parse(c.text);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->str(), c.value);
        // The row's text carries its own quotes, so it can stand as a key unchanged. The second
        // key takes the unquoted route with a broken byte in its middle.
        JSONObjectPtr o = Parse("{" + c.text + ":1, bare\xFF" "key:2}");
        ASSERT_TRUE(o);
        EXPECT_EQ(*o->keys(), (JSONKeyList{c.value, "bare" + R + "key"}));
    }
    // There is no closing quote here, so the sequence is cut by the end of the input rather than
    // by a delimiter.
    EXPECT_EQ(Parse("\"\xF0\x9F\x98")->str(), R) << "a sequence cut by the end of the text";
    // The backslash is dropped, and both bytes of the letter after it must stay together.
    EXPECT_EQ(Parse("'\\\xC3\xA9'")->str(), "\xC3\xA9") << "an escaped letter stands for itself";
}

TEST(JSONObjectParser, SyntaxErrorsFailTheWholeParse) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The message tells what the parser was waiting for. After a key it wants a colon; after a
    // value it wants a comma or the bracket that matches, so "[1}" is reported as a missing comma.
    // A bracket or comma where a value should start is an unknown token, as in "{a:}" and "[,]".
    // An error deep inside, as in {a:{b:[1,2 3]}}, fails the outer containers too.
    const Case cases[] = {
        {"[1 2]", "bad JSON, missing ,"},
        {"{'a' 1}", "bad JSON, missing :"},
        {"{'a'", "bad JSON, missing :"},
        {"{'a':1", "bad JSON, missing ,"},
        {"{'a':", "bad JSON, missing ,"},
        {"[1", "bad JSON, missing ,"},
        {"[1}", "bad JSON, missing ,"},
        {"{a:1]", "bad JSON, missing ,"},
        {"abc", "bad JSON, unknown token"},
        {"[1,abc]", "bad JSON, unknown token"},
        {":", "bad JSON, unknown token"},
        {"[,]", "bad JSON, unknown token"},
        {"{a:}", "bad JSON, unknown token"},
        {"inf", "bad JSON, unknown token"},
        {"/ 1", "bad JSON, unknown token"},
        {"1e", "bad JSON, unknown token"},
        {"{a:{b:[1,2 3]}}", "bad JSON, missing ,"},
        {"[[1,[2,", "bad JSON, missing ,"},  // the inner array ends with the text, the outer then lacks its comma
        {"{bare key:1}", "bad JSON, missing :"},  // a space ends a bare key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseError(c.text), c.message);
    }
}

TEST(JSONObjectParser, OpenContainersAtTheEndAreAcceptedWithWhatTheyHold) {
    struct Case {
        const char* text;
        const char* printed;
    };
    // The comma makes the difference at the end of the text: "[1," is accepted as [1], while "[1"
    // fails in the table of the previous test. Once the outermost value is complete, the text
    // after it is not read, so stray brackets there do no harm.
    const Case cases[] = {
        {"{'a':1,", R"({"a":1})"},
        {"[", "[]"},
        {"[1,", "[1]"},
        {"{", "{}"},
        {"{'a':1} trailing text", R"({"a":1})"},
        {"[1] ]]] garbage", "[1]"},
        {"  // only at the start\n 5 // after", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        JSONObjectPtr v = Parse(c.text);
        ASSERT_TRUE(v);
        EXPECT_EQ(Print(v), c.printed);
    }
    // Text with nothing but blanks and comments holds no value. That is reported as a null pointer
    // and not as an exception.
    for (const char* blank : {"", "   ", " \t\r\n ", "// only a comment", "// comment\n  // another\r"}) {
        SCOPED_TRACE(blank);
        EXPECT_EQ(Parse(blank), nullptr);
    }
}

TEST(JSONObjectParser, ReportsWhereEachValueEnds) {
    struct Case {
        const char* text;
        std::size_t start;
        const char* printed;  // nullptr for absent
        std::size_t end;
    };
    // The end is an index into the whole text, one past the last character used, and not a length
    // counted from start. In "  12 , x" two blanks and two digits give 4, and the blank after the
    // number is left unread. With no value the blanks are still consumed, so "x   " read from 1
    // ends at 4. A start beyond the text comes back unchanged, as 9 does for "abc".
    const Case cases[] = {
        {"  12 , x", 0, "12", 4},
        {"[1,2] tail", 0, "[1,2]", 5},
        {"{a:1}", 0, R"({"a":1})", 5},
        {"'s' x", 0, "\"s\"", 3},
        {"a,true", 2, "true", 6},
        {"[1,", 0, "[1]", 3},
        {"[1, ", 0, "[1]", 4},  // an open container ends where the text does, blanks included
        {" [1,// more", 0, "[1]", 11},
        {"x   ", 1, nullptr, 4},
        {"abc", 3, nullptr, 3},
        {"abc", 9, nullptr, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at a value that no row expects, so a call that leaves the position unset is
        // noticed.
        std::size_t end = 12345;
        JSONObjectPtr v = JSONObjectParser::parseJSONObject(c.text, c.start, end);
        if (c.printed) {
            ASSERT_TRUE(v);
            EXPECT_EQ(Print(v), c.printed);
        } else {
            EXPECT_EQ(v, nullptr);
        }
        EXPECT_EQ(end, c.end);
    }
}

TEST(JSONObjectParser, ReadsStringsAndHexDigitsAtAPosition) {
    std::size_t end = 0;
    // Without an opening quote the text is read as a bare word that stops in front of the colon,
    // so the end is the colon's own index.
    EXPECT_EQ(JSONObjectParser::parseQuotedEscapeString("key: 1", 0, end), "key");
    EXPECT_EQ(end, 3u);
    // Reading starts at the quote at index 1. The escaped quote at index 4 does not end the
    // string, the one at index 6 does, and the position returned is one past it.
    EXPECT_EQ(JSONObjectParser::parseQuotedEscapeString(R"(x"a\"b" y)", 1, end), "a\"b");
    EXPECT_EQ(end, 7u);
    EXPECT_EQ(JSONObjectParser::parseQuotedEscapeString(R"(a\nb,)", 0, end), "a\\nb");  // bare: no escapes
    EXPECT_EQ(end, 4u);

    struct HexCase {
        const char* text;
        std::size_t start;
        int maxDigits;
        int value;
        std::size_t end;
    };
    // At most maxDigits characters are taken, so "12345" with a limit of 4 gives 0x1234 and leaves
    // the 5. When no digit is found the value is 0 and the end equals the start; that is how "zz"
    // can be told from a real zero.
    const HexCase hexCases[] = {
        {"00ff", 0, 4, 255, 4}, {"AbC9z", 0, 4, 0xABC9, 4}, {"12345", 0, 4, 0x1234, 4},
        {"7g", 0, 4, 7, 1},     {"zz", 0, 4, 0, 0},          {"x41", 1, 2, 0x41, 3},
        {"fff", 0, 2, 0xFF, 2}, {"f", 5, 2, 0, 5},
    };
    for (const HexCase& c : hexCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JSONObjectParser::parseHexNumber(c.text, c.start, c.maxDigits, end), c.value);
        EXPECT_EQ(end, c.end);
    }
}

TEST(JSONObjectParser, NestingIsBoundedAtTwoHundredLevels) {
    // The limit is inclusive: 200 open containers are accepted and the 201st is refused below.
    JSONObjectPtr deepest = Parse(Nested(200, "7"));
    ASSERT_TRUE(deepest);
    engine::LogCapture capture;
    EXPECT_EQ(Print(deepest), Nested(200, "7"));  // everything read prints in full
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0);

    const std::string tooDeep = "bad JSON, nested too deep";
    EXPECT_EQ(ParseError(Nested(201, "7")), tooDeep);
    std::string objects;
    // These objects are left unclosed, yet the depth error is the one reported, because the limit
    // is met before the end of the text.
    for (int i = 0; i < 201; ++i) objects += "{a:";
    EXPECT_EQ(ParseError(objects), tooDeep);
    EXPECT_EQ(ParseError(std::string(1'000'000, '[')), tooDeep);  // hostile input stops early
    std::string mixed;
    // Arrays and objects share one count: 150 pairs would open 300 containers, so the limit is
    // passed after 100 pairs although neither kind alone reaches 200.
    for (int i = 0; i < 150; ++i) mixed += "[{k:";
    EXPECT_EQ(ParseError(mixed), tooDeep);
    // Siblings do not add up: only open containers count.
    std::string wide = "[";
    // The deepest point is 151 levels, the outer array plus 150. A counter that was not lowered
    // when a container closes would pass 200 within the second sibling.
    for (int i = 0; i < 500; ++i) wide += Nested(150, "1") + ",";
    wide += "]";
    EXPECT_TRUE(Parse(wide));
}

TEST(JSONObjectParser, EscapesKeysAndEveryControlCharacterWhenPrinting) {
    JSONObjectPtr o = JSONObject::CreateJSONObject();
    std::string controls;
    // Collects the codes 1 to 31 and then adds zero at the end, where code that treats the text as
    // a C string would lose it.
    for (int c = 1; c < 0x20; ++c) controls += static_cast<char>(c);
    controls += std::string(1, '\0');
    o->AddField("k\"ey\\", JSONObject::CreateJSONString("v\"al\\"));
    o->AddField(controls, JSONObject::CreateJSONString(controls));
    o->AddField("tab\there", JSONObject::CreateJSONString("line\nfeed\rreturn\ttab"));
    o->AddField("\xE4\xB8\xAD/'", JSONObject::CreateJSONString("\xF0\x9F\x98\x80/'"));
    const std::string printed = Print(o);
    // The cast matters where char is signed: a UTF-8 byte such as 0xE4 would be negative and fail
    // the comparison with 0x20.
    for (char c : printed) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << "raw control character in output";
    EXPECT_NE(printed.find(R"("k\"ey\\":"v\"al\\")"), std::string::npos);
    EXPECT_NE(printed.find(R"("tab\there":"line\nfeed\rreturn\ttab")"), std::string::npos);
    EXPECT_NE(printed.find(R"(\u0001\u0002)"), std::string::npos);
    // Slashes, single quotes and multi-byte letters need no escape and must appear as they are.
    EXPECT_NE(printed.find("\"\xE4\xB8\xAD/'\":\"\xF0\x9F\x98\x80/'\""), std::string::npos);

    JSONObjectPtr back = Parse(printed);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back->keys(), *o->keys());
    // Keys and values are matched by index, so equal keys alone would not reveal two swapped
    // values.
    for (std::size_t i = 0; i < o->keys()->size(); ++i) {
        EXPECT_EQ(back->Item(static_cast<int>(i))->str(), o->Item(static_cast<int>(i))->str());
    }
    EXPECT_EQ(Print(back), printed);
    // The indented form's own line feeds and leading tabs are its only control characters.
    const std::string indented = JSONObjectParser::formatJSONObject(o);
    std::size_t lineStart = 0;
    // Walks the indented text line by line. Only the tabs at the start of a line are skipped, so a
    // raw tab inside a key or a value would still be caught by the check.
    while (lineStart < indented.size()) {
        std::size_t lineEnd = indented.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = indented.size();
        std::size_t i = lineStart;
        while (i < lineEnd && indented[i] == '\t') ++i;
        for (; i < lineEnd; ++i) {
            EXPECT_GE(static_cast<unsigned char>(indented[i]), 0x20) << "raw control character in the indented form";
        }
        lineStart = lineEnd + 1;
    }
    EXPECT_EQ(JSONObjectParser::formatJSONObject(Parse(JSONObjectParser::formatJSONObject(o))),
              JSONObjectParser::formatJSONObject(o));
}

TEST(JSONObjectParser, FindsQuotesAndEscapesAtEveryPositionOfLongStrings) {
    // Strings are searched several bytes at a time; the byte that ends a run
    // must be found wherever it falls in a step, and so must the text's end.
    const char specials[] = {'"', '\\', '\n', '\x01', '\x1f', '\''};
    // Twenty offsets move the special byte across the boundaries of a multi-byte search step, and
    // at % 5 varies how much text follows it. For example, at = 7 gives seven letters, the special
    // byte and two two-byte letters, 12 bytes in total.
    for (std::size_t at = 0; at < 20; ++at) {
        for (char special : specials) {
            std::string value = std::string(at, 'a') + special;
            for (std::size_t k = 0; k < at % 5; ++k) value += "\xC3\xA9";
            SCOPED_TRACE(testing::Message() << "at " << at << " byte " << static_cast<int>(special));
            JSONObjectPtr o = JSONObject::CreateJSONObject();
            o->AddField(value, JSONObject::CreateJSONString(value));
            const std::string printed = Print(o);
            for (char c : printed) ASSERT_GE(static_cast<unsigned char>(c), 0x20) << printed;
            JSONObjectPtr back = Parse(printed);
            ASSERT_TRUE(back);
            ASSERT_EQ(back->keys()->size(), 1u);
            EXPECT_EQ((*back->keys())[0], value);
            EXPECT_EQ(back->Item(0)->str(), value);
            // The same text single-quoted, where the double quote is plain.
            std::string quoted = "'";
            // Only the single quote and the backslash are escaped by hand. The newline and the
            // control bytes go in raw, so this also requires the reader to accept them inside a
            // string.
            for (char c : value) quoted += c == '\'' || c == '\\' ? std::string("\\") + c : std::string(1, c);
            JSONObjectPtr single = Parse(quoted + "'");
            ASSERT_TRUE(single);
            EXPECT_EQ(single->str(), value);
        }
        // Unclosed: the text runs to its end.
        EXPECT_EQ(Parse("\"" + std::string(at, 'b'))->str(), std::string(at, 'b'));
    }
}

TEST(JSONObjectParser, PrintedTextReadsBackToTheSameTree) {
    // The texts include a repeated key, an empty key, a bare key, empty containers and an escaped
    // zero character, the places where printing and reading could disagree.
    const char* texts[] = {
        R"({"id":12,"name":"Ro\"bo","hp":[1,2.50,-3e2,2147483648],"ok":true,"none":null,"o":{"x":{}}})",
        "{bare_key:'single', 'dup':1, dup:2, '':[], 'x':{'y':[[],[{}]]}}",
        "[\"\\u0000\\u001f\", 'caf\xC3\xA9', \"\\uD83D\\uDE00\", TRUE, fAlSe, -0, 1E+5, .5]",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        JSONObjectPtr first = Parse(text);
        ASSERT_TRUE(first);
        const std::string compact = Print(first);
        // The first print may differ from the source text, for instance in its quotes. From then
        // on the text must not change any more.
        EXPECT_EQ(Print(Parse(compact)), compact);
        const std::string indented = JSONObjectParser::formatJSONObject(first);
        // The line breaks and tabs of the indented form must carry no meaning, so reading it gives
        // the same compact text.
        EXPECT_EQ(Print(Parse(indented)), compact);
    }
}

TEST(JSONObjectParser, CompactPrintCutsNestingAtTwoHundredLevels) {
    // The innermost array counts as a level, so the loop starts at 1 and build(201, ...) adds 200
    // arrays around it.
    auto build = [](int levels, bool innermostEmpty) {
        JSONObjectPtr innermost = JSONObject::CreateJSONArray();
        if (!innermostEmpty) innermost->Add(JSONObject::CreateJSONNumber(1));
        JSONObjectPtr v = innermost;
        for (int i = 1; i < levels; ++i) {
            JSONObjectPtr outer = JSONObject::CreateJSONArray();
            outer->Add(v);
            v = outer;
        }
        return v;
    };
    {
        engine::LogCapture capture;
        // The container at level 201 is not empty, so its content is replaced by dots and a single
        // warning is logged.
        EXPECT_EQ(Print(build(201, false)), Nested(200, "[...]"));
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "reached max depth!"), 1);
    }
    {
        engine::LogCapture capture;
        // An empty container at the same depth loses nothing, so it prints in full and without a
        // warning.
        EXPECT_EQ(Print(build(201, true)), Nested(200, "[]"));
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0);
    }
    {
        JSONObjectPtr o = JSONObject::CreateJSONObject();
        o->AddField("k", 1);
        JSONObjectPtr v = o;
        for (int i = 1; i < 201; ++i) {
            JSONObjectPtr outer = JSONObject::CreateJSONArray();
            outer->Add(v);
            v = outer;
        }
        engine::LogCapture capture;
        EXPECT_EQ(Print(v), Nested(200, "{...}"));
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "reached max depth!"), 1);
        std::string out;
        // The last argument is the number of levels still allowed. The warnings were already
        // counted above, so this call does not affect that count.
        JSONObjectParser::printJSONObject(o, out, 0);  // no level left for the object itself
        EXPECT_EQ(out, "{...}");
    }
}

TEST(JSONObjectParser, IndentedPrintPutsFieldContainersOnTheirOwnLine) {
    JSONObjectPtr o = Parse("{a:1, b:[true, {c:'x'}], d:{}}");
    // A non-empty container that is a field's value opens on the line after its key, at the key's
    // own indentation. An array element opens at the element's place, and an empty container stays
    // on the line of its key.
    const std::string expected =
        "{\n"
        "\t\"a\":1,\n"
        "\t\"b\":\n"
        "\t[\n"
        "\t\ttrue,\n"
        "\t\t{\n"
        "\t\t\t\"c\":\"x\"\n"
        "\t\t}\n"
        "\t],\n"
        "\t\"d\":{}\n"
        "}";
    EXPECT_EQ(JSONObjectParser::formatJSONObject(o), expected);
    EXPECT_EQ(JSONObjectParser::formatJSONObject(nullptr), "null");
    EXPECT_EQ(JSONObjectParser::formatJSONObject(Parse("'s'")), "\"s\"");

    JSONObjectPtr deep = Parse("[1]");
    // Two hundred arrays around [1] make 201 levels, one more than the printer allows.
    for (int i = 0; i < 200; ++i) {
        JSONObjectPtr outer = JSONObject::CreateJSONArray();
        outer->Add(deep);
        deep = outer;
    }
    engine::LogCapture capture;
    const std::string indented = JSONObjectParser::formatJSONObject(deep);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "reached max depth!"), 1);
    EXPECT_NE(indented.find("[...]"), std::string::npos);
    // The digit occurs only in the innermost array, so its absence shows that the content was
    // really cut and not just marked.
    EXPECT_EQ(indented.find('1'), std::string::npos);
}

TEST(JSONObjectParser, PrintsAbsentAndNullAsNull) {
    EXPECT_EQ(Print(nullptr), "null");
    // A null pointer and the JSON null object are different things in C++ but give the same text.
    EXPECT_EQ(Print(JSONObject::nullJO()), "null");
    EXPECT_EQ(JSONObject::nullJO()->ToString(), "null");
    EXPECT_EQ(JSONObjectParser::printJSONObject(Parse("[null, 'a']")), R"([null,"a"])");
    // The helper adds to what the buffer already holds. An absent text is written as a bare null
    // without quotes, which keeps it distinct from the string "null".
    std::string out = "<";
    JSONObjectParser::appendQuotedEscapeString(out, std::nullopt);
    JSONObjectParser::appendQuotedEscapeString(out, std::string("a\"b"));
    EXPECT_EQ(out, "<null\"a\\\"b\"");
}

TEST(JSONObjectParser, HelpersReadNumbersAndWalkLists) {
    JSONObjectPtr list = Parse("[3, 2.5, 'x']");
    EXPECT_EQ(JSONObjectParser::getInt(list->Item(0)), 3);
    EXPECT_EQ(JSONObjectParser::getFloat(list->Item(1)), 2.5f);
    EXPECT_EQ(JSONObjectParser::getInt(list->Item(1)), 2);
    // The two failures have different types: a value of the wrong kind is an invalid operation, a
    // missing one is an argument error.
    EXPECT_THROW(JSONObjectParser::getInt(list->Item(2)), InvalidOperationException);
    EXPECT_THROW(JSONObjectParser::getInt(nullptr), ArgumentException);

    std::vector<std::string> seen;
    JSONObjectParser::ForEach(list, [&](const JSONObjectPtr& v) { seen.push_back(*v->str()); });
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "2.5", "x"}));
    seen.clear();
    // Over an object the callback receives the values in order and not the keys. A plain string is
    // neither a list nor an object, so the call below throws.
    JSONObjectParser::ForEach(Parse("{a:1,b:'q'}"), [&](const JSONObjectPtr& v) { seen.push_back(*v->str()); });
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "q"}));
    EXPECT_THROW(JSONObjectParser::ForEach(Parse("'s'"), [](const JSONObjectPtr&) {}), InvalidOperationException);

    const std::vector<int> items = {1, -2, 3};
    // A null pointer returned by the callback adds no element, so the three inputs give two
    // numbers and not a null in the middle.
    JSONObjectPtr made = JSONObjectParser::CreateArrayFrom(items, [](const int& i) {
        return i < 0 ? JSONObjectPtr() : JSONObject::CreateJSONNumber(i * 10);
    });
    EXPECT_EQ(Print(made), "[10,30]");
}

TEST(JSONObjectParser, DamagedInputFailsCleanly) {
    // The text mixes nested containers, both quote styles, escapes and a comment, so a cut or a
    // changed byte can land in many parser states. The newline comes from an ordinary literal
    // because \n inside a raw literal would be two characters, and the comment would then run to
    // the end of the text.
    const std::string good =
        R"({"list":[{"id":1,"n":'a\u00e9\n',"v":[1.5,2e3,null,TRUE]},{k:{deep:[[],{}]}}],"s":"x\\y",// c)"
        "\n\"end\":-7}";
    ASSERT_TRUE(Parse(good));
    // Every truncation either reads or fails with a format error.
    for (std::size_t cut = 0; cut <= good.size(); ++cut) {
        std::string part = good.substr(0, cut);
        try {
            JSONObjectPtr v = Parse(part);
            if (v) {
                // If the damaged text does read, the result must still be a sound tree, meaning
                // that its printed form reads back to the same text.
                EXPECT_EQ(Print(Parse(Print(v))), Print(v)) << part;
            }
        } catch (const FormatException&) {
        }
    }
    // Every single-byte change likewise.
    const char replacements[] = {'\0', '"', '\'', '\\', '{', '}', '[', ']', ':', ',', '/', '\xFF'};
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (char r : replacements) {
            std::string damaged = good;
            damaged[at] = r;
            try {
                JSONObjectPtr v = Parse(damaged);
                if (v) {
                    EXPECT_EQ(Print(Parse(Print(v))), Print(v)) << damaged;
                }
            } catch (const FormatException&) {
            }
        }
    }
}

TEST(JSONObjectParser, ReadValuesLiveAsLongAsAnyReferenceToThem) {
    JSONObjectPtr kept;
    JSONObjectPtr built = JSONObject::CreateJSONObject();
    {
        JSONObjectPtr reply = Parse("{'list':[{'id':1,'name':'a long name beyond the short buffer'},{'id':2}],'n':5}");
        // Holds an element two levels down. When the block ends, reply is released, and only this
        // reference and the field added to built keep anything of the parse.
        kept = reply->GetField("list")->Item(0);
        built->AddField("n", reply->GetField("n"));
    }
    EXPECT_EQ(Print(kept), R"({"id":1,"name":"a long name beyond the short buffer"})");
    EXPECT_EQ(Print(built), R"({"n":5})");
    kept->AddField("more", Parse("[1,2,3]"));  // values of two texts in one tree
    EXPECT_EQ(Print(kept->GetField("more")), "[1,2,3]");

    // A tree may be handed to another thread and released there.
    std::vector<JSONObjectPtr> trees;
    for (int i = 0; i < 8; ++i) trees.push_back(Parse("[{'a':" + std::to_string(i) + "},'x',true,null,1.5]"));
    // The vector is captured by reference, so this thread must not touch it before join. Each tree
    // has its only reference there, which means that reset frees it on the worker.
    std::thread worker([&trees] {
        for (JSONObjectPtr& tree : trees) {
            ASSERT_TRUE(tree);
            EXPECT_EQ(tree->list()->size(), 5u);
            tree.reset();
        }
    });
    worker.join();
    EXPECT_EQ(Print(kept->GetField("id")), "1");
}

// Parsed lists live in the parse's memory; growing, moving or editing them
// afterwards, on any thread, must stay sound.
TEST(JSONObjectParser, ParsedListsStaySoundWhenTheyGrowOrMoveAfterParsing) {
    JSONList moved;
    JSONKeyList movedKeys;
    JSONObjectPtr grown;
    {
        JSONObjectPtr reply = Parse("{'a':[1,2],'b':{'x':1,'y':2},'c':[]}");
        grown = reply->GetField("a");
        for (int i = 3; i <= 100; ++i) grown->Add(JSONObject::CreateJSONNumber(i));  // moves to the heap
        reply->GetField("c")->Add(JSONObject::CreateJSONNumber(7));
        EXPECT_EQ(Print(reply->GetField("c")), "[7]");
        // The cast is unchecked and relies on b being an object. The raw pointer is valid only
        // while reply holds the tree.
        auto* object = static_cast<JSONObject::JSONStruct*>(reply->GetField("b").get());
        // Keys and values are parallel lists and must be taken together. With both of them moved
        // away the object counts as empty, so the field z added afterwards is its only one.
        moved = std::move(object->m_list);
        movedKeys = std::move(object->m_keys);
        reply->GetField("b")->AddField("z", JSONObject::CreateJSONNumber(3));
        EXPECT_EQ(Print(reply->GetField("b")), R"({"z":3})");
    }
    // The parsed tree is gone; what was taken out of it still reads.
    ASSERT_EQ(grown->list()->size(), 100u);
    EXPECT_EQ(grown->Item(0)->ni(), 1);
    // The list was filled with 1 to 100 in order, so index 99 holds the value 100.
    EXPECT_EQ(grown->Item(99)->ni(), 100);
    ASSERT_EQ(moved.size(), 2u);
    moved[0] = JSONObject::CreateJSONNumber(10);  // the list outlives every value of its text
    moved[1] = JSONObject::CreateJSONNumber(20);
    EXPECT_EQ(movedKeys, (JSONKeyList{"x", "y"}));
    EXPECT_EQ(moved[1]->ni(), 20);

    // A list built on another thread, or while no parse runs, and one grown
    // on a thread other than the parser's.
    JSONObjectPtr shared = Parse("[[1]]");
    std::thread worker([&shared] {
        // Takes the inner array on the worker and adds 50 values parsed there to one parsed on the
        // main thread. That makes 51 elements, and index 50, checked after the join, is the last
        // one.
        JSONObjectPtr inner = shared->Item(0);
        for (int i = 0; i < 50; ++i) inner->Add(Parse("[" + std::to_string(i) + "]"));
        EXPECT_EQ(inner->list()->size(), 51u);
    });
    worker.join();
    EXPECT_EQ(Print(shared->Item(0)->Item(50)), "[49]");
    shared.reset();
    moved.push_back(JSONObject::CreateJSONNumber(30));
    EXPECT_EQ(moved.size(), 3u);

    // Texts and tokens live in the parse's memory too; copies and moves of
    // them outlive it.
    JSONText copiedText, movedText, copiedToken;
    {
        JSONObjectPtr reply = Parse("['a text long enough to need memory of its own', 1.25]");
        auto text = JSONCast<JSONObject::JSONString>(reply->Item(0));
        auto token = JSONCast<JSONObject::JSONNumber>(reply->Item(1));
        ASSERT_TRUE(text && token);
        // The copy has to come before the move below, which takes the content of the same string.
        copiedText = text->m_str;
        movedText = std::move(text->m_str);
        copiedToken = token->m_token;
    }
    EXPECT_EQ(copiedText, "a text long enough to need memory of its own");
    EXPECT_EQ(movedText, "a text long enough to need memory of its own");
    EXPECT_EQ(copiedToken, "1.25");
}

TEST(JSONObjectParser, LargeInputReadsWithoutTrouble) {
    // Sizes here are chosen to expose work that grows faster than the input, and recursion over
    // siblings rather than over nesting.
    const std::string longText(2'000'000, 'a');
    JSONObjectPtr s = Parse("\"" + longText + "\"");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->str()->size(), longText.size());
    EXPECT_EQ(ParseError(longText), "bad JSON, unknown token");
    // The number has far more digits than a double can hold, so an exact match shows that the
    // source text is printed and not the value.
    const std::string longNumber = "0." + std::string(100'000, '1');
    EXPECT_EQ(Print(Parse(longNumber)), longNumber);
    std::string many = "[";
    // A comma is left after the last element, which the reader accepts before a closing bracket.
    for (int i = 0; i < 100'000; ++i) many += "{i:" + std::to_string(i) + "},";
    many += "]";
    JSONObjectPtr list = Parse(many);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->list()->size(), 100'000u);
    EXPECT_EQ(list->Item(99'999)->GetField("i")->ni(), 99'999);
}

}  // namespace
