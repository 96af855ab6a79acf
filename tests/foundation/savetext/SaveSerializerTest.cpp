/*
 * Runs short write sequences on a new SaveSerializer and compares the result of ToString with the
 * exact text expected. Values are joined by commas, records stand in braces, lists stand in
 * brackets with their element count first, and an absent value is the bare word nil. The small
 * record types feed writeClassObject and writeClassObjectArray, which reach their fields through
 * AppendSaveString. The negative zero test also reads its text back through SaveDeserializer, in
 * the order it was written.
 */
#include "foundation/savetext/SaveDeserializer.h"
#include "foundation/savetext/SaveSerializer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <list>
#include <memory>
#include <vector>

namespace {

// A record holding one value of each kind, nested records included.
struct Leaf : ISaveSerializable {
    int32_t value = 7;
    void AppendSaveString(SaveSerializer& s) const override { s.writeInt(value); }
};

// The fixed order of the calls lets the expected text be matched position by position: 5, the
// quoted string with its inner quote escaped, nil, 1, [3,3,1,2], {7} and [0].
struct Sample : ISaveSerializable {
    void AppendSaveString(SaveSerializer& s) const override
    {
        s.writeInt(5);
        s.writeString("ab\"c");
        // A default Text is written as nil without quotes, which keeps it distinct from an empty
        // string, written as two quotes.
        s.writeString(engine::Text());
        s.writeBool(true);
        // The first number inside the brackets is the count, so the elements 3, 1, 2 become
        // [3,3,1,2].
        s.writeNumArray(std::vector<int32_t>{3, 1, 2}, {});
        s.writeClassObject(Leaf());
        s.writeStringArray(std::vector<engine::Text>{});
    }
};

// Writes no fields, so its text is only a pair of braces. Two in a row must still give {},{}: a
// value without content counts as a value when the next separator is decided.
struct Empty : ISaveSerializable {
    void AppendSaveString(SaveSerializer&) const override {}
};

// Writes one value before it throws, so the error arises while the record is already partly
// written.
struct Failing : ISaveSerializable {
    void AppendSaveString(SaveSerializer& s) const override
    {
        s.writeInt(1);
        throw InvalidOperationException("broken record");
    }
};

// Each call gets its own serializer, so no separator or nesting state carries over from one
// expectation to the next.
std::string Write(const std::function<void(SaveSerializer&)>& body)
{
    SaveSerializer s;
    body(s);
    return s.ToString();
}

TEST(SaveSerializerTest, WritesANestedRecordOfEveryKind)
{
    EXPECT_EQ(Write([](SaveSerializer& s) { s.writeClassObject(Sample()); }), "{5,\"ab\\\"c\",nil,1,[3,3,1,2],{7},[0]}");
    EXPECT_EQ(Write([](SaveSerializer& s) {
                  s.writeInt(5);
                  // A std::list has no random access, so this shows that the array writer does not
                  // depend on a vector, and that 64-bit elements take the same form as 32-bit
                  // ones.
                  s.writeNumArray(std::list<int64_t>{3, 1, 2});
              }),
              "5,[3,3,1,2]");
}

TEST(SaveSerializerTest, SeparatesValuesAtEveryLevel)
{
    // Pairs a write sequence with its full expected text. The absent values in the table, whether
    // a null pointer, an empty shared_ptr or an empty optional, must all give the same nil.
    struct Case {
        std::function<void(SaveSerializer&)> body;
        const char* text;
    };
    const Case cases[] = {
        {[](SaveSerializer& s) { s.writeInt(1); s.writeInt(2); }, "1,2"},
        {[](SaveSerializer& s) { s.writeClassObject(Empty()); }, "{}"},
        {[](SaveSerializer& s) { s.writeClassObject(Empty()); s.writeClassObject(Empty()); }, "{},{}"},
        {[](SaveSerializer& s) { s.writeString(engine::Text()); }, "nil"},
        {[](SaveSerializer& s) { s.writeClassObject(static_cast<const ISaveSerializable*>(nullptr)); }, "nil"},
        {[](SaveSerializer& s) { s.writeClassObject(std::shared_ptr<Leaf>()); }, "nil"},
        {[](SaveSerializer& s) { s.writeNumArray(static_cast<const std::vector<int32_t>*>(nullptr)); }, "nil"},
        {[](SaveSerializer& s) { s.writeStringArray(std::optional<std::vector<std::string>>()); }, "nil"},
        {[](SaveSerializer& s) { s.writeString(""); }, "\"\""},
        {[](SaveSerializer& s) { s.writeNumArray(std::vector<int32_t>{}); }, "[0]"},
        {[](SaveSerializer& s) { s.writeBool(false); s.writeBool(true); }, "0,1"},
        {[](SaveSerializer& s) { s.writeChar(u'x'); s.writeChar(u'"'); s.writeChar(u'\n'); }, "\"x\",\"\\\"\",\"\\n\""},
        {[](SaveSerializer& s) { s.writeChar(u'\u00E9'); }, "\"\xC3\xA9\""},
        {[](SaveSerializer& s) {
             // The null in the middle must keep its place as nil and be included in the count of
             // 3, or the later records would move up by one index on reading.
             std::vector<std::shared_ptr<Leaf>> records{std::make_shared<Leaf>(), nullptr, std::make_shared<Leaf>()};
             records[2]->value = 9;
             s.writeClassObjectArray(records);
         },
         "[3,{7},nil,{9}]"},
        {[](SaveSerializer& s) { s.writeStringArray(std::array<engine::Text, 2>{engine::Text("a"), engine::Text()}); },
         "[2,\"a\",nil]"},
        {[](SaveSerializer& s) { s.writeInt(1); s.writeNumArray(std::vector<int32_t>{4}); s.writeInt(2); }, "1,[1,4],2"},
    };
    for (const Case& c : cases) EXPECT_EQ(Write(c.body), c.text);
}

TEST(SaveSerializerTest, EscapesOnlyTheSixCharactersAndStaysOnOneLine)
{
    // Built from a character list because a string literal passed as a C string would end at the
    // zero byte in second place, leaving only the letter a.
    const std::string raw{'a', '\0', '\t', '\r', '\n', '\\', '"', 'b'};
    const std::string text = Write([&](SaveSerializer& s) { s.writeString(raw); });
    EXPECT_EQ(text, "\"a\\0\\t\\r\\n\\\\\\\"b\"");
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);

    // Commas, braces, brackets, spaces and non-ASCII letters go in as they are.
    const std::string plain = "a, {b} [c] \xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80";
    EXPECT_EQ(Write([&](SaveSerializer& s) { s.writeString(plain); }), "\"" + plain + "\"");
}

TEST(SaveSerializerTest, WritesIntegerExtremesAsPlainDecimal)
{
    // The 8-bit values -128 and 255 must come out as digits like the wider types, not as single
    // characters.
    EXPECT_EQ(Write([](SaveSerializer& s) {
                  s.writeLong(std::numeric_limits<int64_t>::max());
                  s.writeLong(std::numeric_limits<int64_t>::min());
                  s.writeUInt(std::numeric_limits<uint32_t>::max());
                  s.writeULong(std::numeric_limits<uint64_t>::max());
                  s.writeSbyte(-128);
                  s.writeByte(255);
                  s.writeShort(-32768);
                  s.writeUShort(65535);
              }),
              "9223372036854775807,-9223372036854775808,4294967295,18446744073709551615,-128,255,-32768,65535");
}

TEST(SaveSerializerTest, FormattedNumberHoldingATokenEndIsQuoted)
{
    // The format N0 turns 1234 into 1,234, whose comma would otherwise read as the end of a value.
    // Quotes keep it one value, while the neighbours 1 and 2 stay bare.
    EXPECT_EQ(Write([](SaveSerializer& s) { s.writeInt(1); s.writeNum(1234, "N0"); s.writeInt(2); }), "1,\"1,234\",2");
    // A space inside the formatted number is enough to call for quotes; 007 and 2.50 below hold no
    // such character and stay bare.
    EXPECT_EQ(Write([](SaveSerializer& s) { s.writeNum(7, "00 0"); }), "\"00 7\"");
    EXPECT_EQ(Write([](SaveSerializer& s) { s.writeNum(7, "D3"); }), "007");
    EXPECT_EQ(Write([](SaveSerializer& s) { s.writeDouble(2.5, "F2"); }), "2.50");
    // Quoting is decided for each element: 1,000 needs it and 2 does not. The count in front stays
    // 2, although the text holds more commas.
    EXPECT_EQ(Write([](SaveSerializer& s) { s.writeNumArray(std::vector<int32_t>{1000, 2}, "N0"); }), "[2,\"1,000\",2]");
}

TEST(SaveSerializerTest, FloatsWithoutFormatKeepEveryDigit)
{
    // 1.00000012f is the next float above 1, so dropping its last digits would read back as
    // exactly 1. In the same way, 0.1 + 0.2 needs 17 digits to differ from 0.3.
    EXPECT_EQ(Write([](SaveSerializer& s) { s.writeFloat(0.1f); s.writeFloat(1.00000012f); s.writeDouble(0.1 + 0.2); }),
              "0.1,1.00000012,0.30000000000000004");
    EXPECT_EQ(Write([](SaveSerializer& s) { s.writeDouble(-1e-7); }), "-1E-07");
}

TEST(SaveSerializerTest, NegativeZeroKeepsItsSignWithoutFormatOnly)
{
    const std::string text = Write([](SaveSerializer& s) {
        s.writeFloat(-0.0f);
        s.writeDouble(-0.0);
        s.writeNumArray(std::vector<float>{-0.0f, 0.0f});
        s.writeFloat(0.0f);
    });
    EXPECT_EQ(text, "-0,-0,[2,-0,0],0");
    // The reads must follow the write order: float, double, then list. The sign is tested with
    // signbit because -0.0 == 0.0 is true, so a plain comparison would miss a lost sign.
    SaveDeserializer d(text);
    EXPECT_TRUE(std::signbit(d.readFloat()));
    EXPECT_TRUE(std::signbit(d.readDouble()));
    const auto list = d.readNumList<float>();
    ASSERT_TRUE(list.has_value());
    EXPECT_TRUE(std::signbit((*list)[0]));
    EXPECT_FALSE(std::signbit((*list)[1]));
    // Display formats keep writing zero without a sign.
    EXPECT_EQ(Write([](SaveSerializer& s) { s.writeDouble(-0.0, "F1"); s.writeFloat(-0.0f, "G"); }), "0.0,0");
}

TEST(SaveSerializerTest, DatesAreWholeSecondsSinceTheZeroDateTruncated)
{
    using engine::DateTime;
    using engine::DateTimeKind;
    // Fractions are cut toward zero, not rounded down: half a second before the zero date is -0.5
    // and gives 0, and 1.5 seconds before it gives -1. For the last case, 8825 whole days times
    // 86400 plus 43200 for noon make 762523200.
    const std::pair<DateTime, const char*> cases[] = {
        {DateTime(2000, 1, 1, 0, 1, 30, DateTimeKind::Local), "90"},
        {DateTime(1999, 12, 31, 23, 59, 59, DateTimeKind::Local), "-1"},
        {DateTime(1999, 12, 31, 23, 59, 59, 500, DateTimeKind::Local), "0"},
        {DateTime(2000, 1, 1, 0, 0, 0, 900, DateTimeKind::Local), "0"},
        {DateTime(1999, 12, 31, 23, 59, 58, 500, DateTimeKind::Local), "-1"},
        // The kind is ignored: the same wall-clock reading in UTC gives the same seconds.
        {DateTime(2000, 1, 1, 0, 1, 30, DateTimeKind::Utc), "90"},
        {DateTime(2024, 2, 29, 12, 0, 0, DateTimeKind::Local), "762523200"},
    };
    for (auto [date, text] : cases) EXPECT_EQ(Write([&](SaveSerializer& s) { s.writeDateTimeSec(date); }), text);
}

TEST(SaveSerializerTest, RecordErrorsPassThroughUnchanged)
{
    SaveSerializer s;
    // The sound Leaf comes first, so the error starts in the second element, inside both an open
    // list and an open record, and must still reach the caller with its own type.
    std::vector<std::shared_ptr<ISaveSerializable>> records{std::make_shared<Leaf>(), std::make_shared<Failing>()};
    EXPECT_THROW(s.writeClassObjectArray(records), InvalidOperationException);
}

}  // namespace
