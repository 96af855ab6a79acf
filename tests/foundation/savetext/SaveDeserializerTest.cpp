/*
 * Exercises the reader of the compact save text, in which records stand in braces, arrays in
 * brackets with their element count first, and nil marks a null. A reader moves forward through
 * one text, so the calls must come in the order in which the values were stored, and a wrong read
 * fails with an error naming the position. The tests cover single values, arrays cut or padded to
 * a size, malformed text, dates and skipping. One test passes values through the writer and reads
 * them back, which ties the two formats together.
 */
#include "foundation/savetext/SaveDeserializer.h"
#include "foundation/savetext/SaveSerializer.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

using IntArray = std::optional<std::vector<int32_t>>;

// The message of the serialization error a read raises, or "" when none.
template <class F>
std::string ErrorOf(F&& read)
{
    // Only SerializationException is turned into text. Any other type escapes and fails the test,
    // so the date range errors are checked with EXPECT_THROW instead.
    try {
        read();
    } catch (const SerializationException& e) {
        return e.what();
    }
    return "";
}

struct Pair {
    int32_t a = 0;
    int32_t b = 0;
    // Reads just the fields; readClassObject consumes the braces around them and returns a null
    // pointer for nil without needing a record.
    static std::shared_ptr<Pair> LoadSaveStringA(SaveDeserializer& d)
    {
        auto p = std::make_shared<Pair>();
        // The fields have no names in the text, so the reads must follow the stored order: {1,2}
        // gives a=1 and b=2.
        p->a = d.readInt();
        p->b = d.readInt();
        return p;
    }
};

TEST(SaveDeserializerTest, ReadsTheExampleRecordBack)
{
    // In [3,3,1,2] the first 3 is the count, so the list is 3, 1, 2. Likewise [0] is an empty
    // array, which is different from nil.
    SaveDeserializer d("{5,\"ab\\\"c\",nil,1,[3,3,1,2],{7},[0]}");
    ASSERT_TRUE(d.readClassObjectStart());
    EXPECT_EQ(d.readInt(), 5);
    EXPECT_EQ(d.readString(), engine::Text("ab\"c"));
    // nil gives a Text without a value, which the tests keep apart from the empty text that a pair
    // of quotes gives.
    EXPECT_EQ(d.readString(), engine::Text());
    EXPECT_TRUE(d.readBool());
    EXPECT_EQ(d.readIntList(), IntArray(std::vector<int32_t>{3, 1, 2}));
    // The loader decides the result type: here an optional integer, elsewhere a shared pointer.
    const auto leaf = d.readClassObject([](SaveDeserializer& r) { return std::optional<int32_t>(r.readInt()); });
    EXPECT_EQ(leaf, std::optional<int32_t>(7));
    const auto strings = d.readStringList();
    ASSERT_TRUE(strings.has_value());
    EXPECT_TRUE(strings->empty());
    // Opening the record by hand means closing it by hand; without this the final brace is still
    // unread and isEnd would be false.
    d.readClassObjectEnd();
    EXPECT_TRUE(d.isEnd());
}

TEST(SaveDeserializerTest, ValuesAndNulls)
{
    SaveDeserializer bools("1,0");
    EXPECT_TRUE(bools.readBool());
    EXPECT_FALSE(bools.readBool());
    // The token is judged as a whole. Reading just the 1 would leave a stray 0 for the next call.
    EXPECT_EQ(ErrorOf([] { SaveDeserializer("10").readBool(); }), "unexpected bool value at 0");

    EXPECT_EQ(SaveDeserializer("nil").readString(), engine::Text());
    // nil counts as null only when the token ends there. With more letters the reader expects an
    // opening quote and fails.
    EXPECT_EQ(ErrorOf([] { SaveDeserializer("nilx").readString(); }), "unexpected character 'n' at 0, expecting '\"'");
    EXPECT_EQ(ErrorOf([] { SaveDeserializer("nil").readInt(); }), "formatting error at 0");
    // A backslash before a character with no special meaning yields that character, so \x is read
    // as x and not as the start of a hex code.
    EXPECT_EQ(SaveDeserializer("\"a\\xb\"").readString(), engine::Text("axb"));
    EXPECT_EQ(SaveDeserializer("\"\\0\\t\\n\\r\\\\\\\"\"").readString(), engine::Text(std::string{'\0', '\t', '\n', '\r', '\\', '"'}));
    EXPECT_EQ(SaveDeserializer("\"12\"").readInt(), 12);
    // Spaces are accepted inside a quoted number, though a bare number with a leading space is
    // refused in the next test.
    EXPECT_EQ(SaveDeserializer("\" 12 \"").readInt(), 12);
    EXPECT_EQ(SaveDeserializer("\"\"").readString(), engine::Text(""));
    EXPECT_EQ(SaveDeserializer("\"x\"").readChar(), u'x');
    EXPECT_EQ(SaveDeserializer("\"\\n\"").readChar(), u'\n');
    EXPECT_EQ(SaveDeserializer("\"\\q\"").readChar(), u'q');
    // Two UTF-8 bytes in the source become one UTF-16 unit, which is what readChar returns.
    EXPECT_EQ(SaveDeserializer("\"\xC3\xA9\"").readChar(), u'\u00E9');
    EXPECT_EQ(ErrorOf([] { SaveDeserializer("nil").readChar(); }), "unexpected character 'n' at 0, expecting '\"'");
    // Returns the raw token without checking that it is a number, and stops before a closing
    // brace.
    EXPECT_EQ(SaveDeserializer("nil").readNumString(), "nil");
    EXPECT_EQ(SaveDeserializer("-5}").readNumString(), "-5");
}

TEST(SaveDeserializerTest, NumbersReadInTheirTypesRange)
{
    // Mostly the largest and smallest values of the integer types, plus two floating values, one
    // of them with an exponent. The reads below must keep this order.
    SaveDeserializer d("9223372036854775807,-9223372036854775808,4294967295,18446744073709551615,-128,255,0.1,2.5E-07");
    EXPECT_EQ(d.readLong(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(d.readLong(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(d.readUInt(), std::numeric_limits<uint32_t>::max());
    EXPECT_EQ(d.readULong(), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(d.readSbyte(), -128);
    EXPECT_EQ(d.readByte(), 255);
    EXPECT_EQ(d.readFloat(), 0.1f);
    EXPECT_EQ(d.readDouble(), 2.5e-7);

    // One more than the largest unsigned 32-bit value; the error carries the parse failure.
    SaveDeserializer over("1,4294967296");
    // Moves past the first value so that the expected position is 2, where the failing token
    // begins, and not 0.
    over.readInt();
    try {
        over.readUInt();
        FAIL() << "no error";
    } catch (const SerializationException& e) {
        EXPECT_STREQ(e.what(), "formatting error at 2");
        // The outer error tells where reading failed; the wrapped one tells why, here overflow and
        // not bad digits.
        EXPECT_THROW(std::rethrow_exception(e.Inner()), OverflowException);
    }
    EXPECT_EQ(ErrorOf([] { SaveDeserializer("1x").readInt(); }), "formatting error at 0");

    // Short plain integers and everything else must read alike.
    struct Case {
        const char* text;
        // Ignored when an error is expected, so those rows simply hold 0.
        int64_t value;  // read as int64 unless an error is expected
        const char* error;
    };
    // Leading zeros, a plus sign and quotes are accepted. Eighteen nines and the lowest 64-bit
    // value still fit, while 9223372036854775808 is one above the maximum and must fail. In "12]"
    // the bracket ends the token and is left unread.
    const Case cases[] = {
        {"007", 7, ""},
        {"-0", 0, ""},
        {"+5", 5, ""},
        {"999999999999999999", 999999999999999999LL, ""},
        {"-9223372036854775808", std::numeric_limits<int64_t>::min(), ""},
        {"9223372036854775808", 0, "formatting error at 0"},
        {"-", 0, "formatting error at 0"},
        {" 5", 0, "formatting error at 0"},
        {"5-", 0, "formatting error at 0"},
        {"\"-12\"", -12, ""},
        {"12]", 12, ""},
    };
    for (const Case& c : cases) {
        SaveDeserializer d(c.text);
        if (*c.error != 0) {
            EXPECT_EQ(ErrorOf([&] { d.readLong(); }), c.error) << c.text;
        } else {
            EXPECT_EQ(d.readLong(), c.value) << c.text;
        }
    }
    EXPECT_EQ(SaveDeserializer("-128").readSbyte(), -128);
    EXPECT_EQ(ErrorOf([] { SaveDeserializer("-129").readSbyte(); }), "formatting error at 0");
    // An unsigned read refuses -1 but accepts -0, because zero with a sign is still in range.
    EXPECT_EQ(ErrorOf([] { SaveDeserializer("-1").readUShort(); }), "formatting error at 0");
    EXPECT_EQ(SaveDeserializer("-0").readULong(), 0u);
    SaveDeserializer spaced("1 ,\t2 ,3");
    // C++ does not fix the order in which these three reads run, but the sum is 6 in any order.
    EXPECT_EQ(spaced.readInt() + spaced.readInt() + spaced.readInt(), 6);
    EXPECT_TRUE(spaced.isEnd());
    EXPECT_EQ(ErrorOf([] { SaveDeserializer("1.5").readInt(); }), "formatting error at 0");
}

TEST(SaveDeserializerTest, WhitespaceAroundSeparatorsButNotAtTheStart)
{
    SaveDeserializer d("{ 1 , 2 }");
    const auto pair = d.readClassObject(Pair::LoadSaveStringA);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->a, 1);
    EXPECT_EQ(pair->b, 2);
    EXPECT_TRUE(d.isEnd());
    // A leading space is not skipped, so the reader finds no brace at position 0 and reports that
    // place.
    EXPECT_EQ(ErrorOf([] { SaveDeserializer(" { 1 , 2 }").readClassObject(Pair::LoadSaveStringA); }),
              "unexpected class object at 0");

    // Mixes spaces, a tab and a line break around the separators, including the one between the
    // closing bracket and the next value.
    SaveDeserializer spaced("[ 2 ,\t5 ,\r\n6 ] , nil");
    EXPECT_EQ(spaced.readIntList(), IntArray(std::vector<int32_t>{5, 6}));
    EXPECT_EQ(spaced.readClassObject(Pair::LoadSaveStringA), nullptr);
    EXPECT_TRUE(spaced.isEnd());
}

TEST(SaveDeserializerTest, SizedArraysAreCutAndPadded)
{
    struct Case {
        const char* text;
        // The wanted length; -1 keeps the stored one.
        int32_t size;
        IntArray expected;
    };
    // With [3,7,8,9], size 5 adds two zeros and size 2 drops the 9. A nil array becomes zeros when
    // a size is given and stays null only for -1.
    const Case cases[] = {
        {"[3,7,8,9],1", 5, std::vector<int32_t>{7, 8, 9, 0, 0}},
        {"[3,7,8,9],1", 2, std::vector<int32_t>{7, 8}},
        {"[3,7,8,9],1", -1, std::vector<int32_t>{7, 8, 9}},
        {"nil,1", 5, std::vector<int32_t>(5)},
        {"nil,1", 2, std::vector<int32_t>(2)},
        {"nil,1", -1, std::nullopt},
        {"[0],1", 3, std::vector<int32_t>(3)},
    };
    for (const Case& c : cases) {
        SaveDeserializer d(c.text);
        EXPECT_EQ(d.readIntArray(c.size), c.expected) << c.text << " " << c.size;
        // Shows that dropped elements and the closing bracket were consumed; otherwise this read
        // would land inside the array.
        EXPECT_EQ(d.readInt(), 1) << "the value after the array is read in place";

        // A second reader on the same text, because the first has already moved on. The generic
        // form has to agree with the integer form on valid input.
        SaveDeserializer n(c.text);
        EXPECT_EQ(n.readNumArray<int32_t>(c.size), c.expected) << c.text << " " << c.size;
        EXPECT_EQ(n.readInt(), 1);
    }

    // Surplus elements: the generic form skips them unparsed, the int form parses them.
    EXPECT_EQ(SaveDeserializer("[2,5,x]").readNumArray<int32_t>(1), IntArray(std::vector<int32_t>{5}));
    // Position 5 is the x: the bracket is 0, the count 1, a comma 2, the 5 is 3 and the next comma
    // 4.
    EXPECT_EQ(ErrorOf([] { SaveDeserializer("[2,5,x]").readIntArray(1); }), "formatting error at 5");

    SaveDeserializer strings("[2,\"a\",nil],[3,{1,2},nil,{3,4}]");
    const auto s = strings.readStringArray(3);
    ASSERT_TRUE(s.has_value());
    // A stored nil and a padded slot both come out as a Text without a value, so the caller can't
    // tell them apart.
    EXPECT_EQ(*s, (std::vector<engine::Text>{engine::Text("a"), engine::Text(), engine::Text()}));
    // Size 2 drops the third record, which still has to be passed over to reach the end of the
    // text.
    const auto records = strings.readClassObjectArray(Pair::LoadSaveStringA, 2);
    ASSERT_TRUE(records.has_value());
    ASSERT_EQ(records->size(), 2u);
    EXPECT_EQ((*records)[0]->b, 2);
    EXPECT_EQ((*records)[1], nullptr);
    EXPECT_TRUE(strings.isEnd()) << "the dropped third record was consumed";
}

TEST(SaveDeserializerTest, ListsHoldExactlyTheStoredElements)
{
    EXPECT_EQ(SaveDeserializer("[0]").readIntList(), IntArray(std::vector<int32_t>{}));
    EXPECT_EQ(SaveDeserializer("nil").readIntList(), IntArray());
    // The leading 2 is the count; the elements are the largest 64-bit value and -1.
    EXPECT_EQ(SaveDeserializer("[2,9223372036854775807,-1]").readNumList<int64_t>(),
              (std::optional<std::vector<int64_t>>(std::vector<int64_t>{std::numeric_limits<int64_t>::max(), -1})));
    const auto records = SaveDeserializer("[2,{1,2},nil]").readClassObjectList(Pair::LoadSaveStringA);
    ASSERT_TRUE(records.has_value());
    ASSERT_EQ(records->size(), 2u);
    EXPECT_EQ((*records)[0]->a, 1);
    // A nil element keeps its place as a null pointer, so the list length matches the stored
    // count.
    EXPECT_EQ((*records)[1], nullptr);
    // The temporary reader lives until the whole comparison is done, so the reference given to
    // LoadString stays valid during the call.
    EXPECT_EQ(SaveDeserializer::LoadString(*std::make_unique<SaveDeserializer>("\"q\"")), engine::Text("q"));
}

TEST(SaveDeserializerTest, MalformedInputNamesWhereItFailed)
{
    struct Case {
        // Some rows read twice, because the error should come from the second value, after the
        // first was accepted.
        std::function<void(SaveDeserializer&)> read;
        const char* text;
        const char* message;
    };
    // Positions count from 0. In [3,1,2] the count promises three elements, so the bracket at 6
    // stands where a comma should; in [1,1,2] the comma at 4 stands where the array should close.
    // Text that ends too early gives a plain "EOF" without a position.
    const Case cases[] = {
        {[](SaveDeserializer& d) { d.readInt(); }, "", "EOF"},
        {[](SaveDeserializer& d) { d.readInt(); d.readInt(); }, "1", "EOF"},
        {[](SaveDeserializer& d) { d.readInt(); d.readInt(); }, "1 2", "unexpected character '2' at 2, expecting ','"},
        {[](SaveDeserializer& d) { d.readString(); }, "\"abc", "EOF"},
        {[](SaveDeserializer& d) { d.readString(); }, "\"abc\\", "EOF"},
        {[](SaveDeserializer& d) { d.readChar(); }, "\"", "EOF"},
        {[](SaveDeserializer& d) { d.readChar(); }, "\"ab\"", "unexpected character 'b' at 2, expecting '\"'"},
        {[](SaveDeserializer& d) { d.readIntList(); }, "[3,1,2]", "unexpected character ']' at 6, expecting ','"},
        {[](SaveDeserializer& d) { d.readIntList(); }, "[1,1,2]", "unexpected character ',' at 4, expecting ']'"},
        {[](SaveDeserializer& d) { d.readIntList(); }, "[2,1", "EOF"},
        {[](SaveDeserializer& d) { d.readIntList(); }, "{1}", "unexpected array object at 0"},
        {[](SaveDeserializer& d) { d.readClassObject(Pair::LoadSaveStringA); }, "[1]", "unexpected class object at 0"},
        {[](SaveDeserializer& d) { d.readClassObject(Pair::LoadSaveStringA); }, "{1,2,3}", "unexpected character ',' at 4, expecting '}'"},
        {[](SaveDeserializer& d) { d.readBool(); }, "", "EOF"},
        {[](SaveDeserializer& d) { d.readBool(); }, "2", "unexpected bool value at 0"},
        {[](SaveDeserializer& d) { d.readBool(); d.readBool(); }, "1,01", "unexpected bool value at 2"},
        // Positions count UTF-16 units: "中" is one unit, "😀" two.
        {[](SaveDeserializer& d) { d.readString(); d.readInt(); },
         "\"\xE4\xB8\xAD\xF0\x9F\x98\x80\"x", "unexpected character 'x' at 5, expecting ','"},
        // A negative count is not a null array, and a huge count reserves nothing up front.
        {[](SaveDeserializer& d) { d.readIntList(); }, "[-1]", "formatting error at 1"},
        {[](SaveDeserializer& d) { d.readIntArray(-1); }, "[2000000000,1]", "unexpected character ']' at 13, expecting ','"},
        {[](SaveDeserializer& d) { d.readClassObjectList(Pair::LoadSaveStringA); }, "[2147483647]",
         "unexpected character ']' at 11, expecting ','"},
    };
    for (const Case& c : cases) {
        // A fresh reader for each row, so positions start from 0 and an earlier failure has no
        // effect.
        SaveDeserializer d(c.text);
        EXPECT_EQ(ErrorOf([&] { c.read(d); }), c.message) << c.text;
    }
}

TEST(SaveDeserializerTest, DatesReadAsSecondsFromTheZeroDate)
{
    using engine::DateTime;
    using engine::DateTimeKind;
    // Counted from 2000-01-01 00:00. 90 gives 00:01:30 that day, and 762523200 is 8825.5 days,
    // which gives noon on 2024-02-29.
    SaveDeserializer d("90,-1,762523200");
    const DateTime first = d.readDateTimeSec();
    EXPECT_EQ(first, DateTime(2000, 1, 1, 0, 1, 30));
    EXPECT_EQ(first.Kind(), DateTimeKind::Local);
    // Negative counts go back before the zero date, so -1 is the last second of 1999.
    EXPECT_EQ(d.readDateTimeSec(), DateTime(1999, 12, 31, 23, 59, 59));
    EXPECT_EQ(d.readDateTimeSec(), DateTime(2024, 2, 29, 12, 0, 0));
    // 0001-01-01 00:00 and 9999-12-31 23:59:59 are the ends of the range.
    EXPECT_EQ(SaveDeserializer("-63082281600").readDateTimeSec(), DateTime(1, 1, 1));
    EXPECT_EQ(SaveDeserializer("252455615999").readDateTimeSec(), DateTime(9999, 12, 31, 23, 59, 59));
    // One second outside either end is refused, not moved to the nearest valid date.
    EXPECT_THROW(SaveDeserializer("-63082281601").readDateTimeSec(), ArgumentOutOfRangeException);
    EXPECT_THROW(SaveDeserializer("252455616000").readDateTimeSec(), ArgumentOutOfRangeException);
    // Reads well as a 64-bit integer but is far too large for a date, so the range check must cope
    // with it without overflowing.
    EXPECT_THROW(SaveDeserializer("9223372036854775807").readDateTimeSec(), ArgumentOutOfRangeException);
    // The refusal names where the value stands and what was wrong with it.
    SaveDeserializer late("90,252455616000");
    // Moves the reader to position 3, so the message checked below proves that it names the start
    // of the failing value.
    late.readDateTimeSec();
    try {
        late.readDateTimeSec();
        ADD_FAILURE() << "no error";
    } catch (const ArgumentOutOfRangeException& e) {
        EXPECT_STREQ(e.what(), "date out of range at 3: 252455616000 seconds from the zero date lie outside years 1 to 9999");
    }
}

// Whatever the writer writes, the reader reads back the same values.
struct PairRecord : ISaveSerializable {
    // Not owned: the Pair must outlive the record while it is being written.
    const Pair* pair;
    explicit PairRecord(const Pair* p) : pair(p) {}
    // Writes a and then b, the same order in which Pair::LoadSaveStringA reads them; changing one
    // side alone would swap the fields.
    void AppendSaveString(SaveSerializer& s) const override
    {
        s.writeInt(pair->a);
        s.writeInt(pair->b);
    }
};

TEST(SaveDeserializerTest, RoundTripsWhatTheWriterWrote)
{
    // The names hold separators, escapes, multi-byte characters and the word nil, which must come
    // back as text and not as a null. The string with a zero byte needs its length of 6, or the
    // constructor would stop at that byte.
    const std::string names[] = {"", "plain", "a,b}c]d e", "\t\r\n\\\"", std::string("nul\0in", 6),
                                 "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", "nil"};
    for (const std::string& name : names) {
        SaveSerializer s;
        s.writeString(name);
        s.writeNumArray(std::vector<int64_t>{std::numeric_limits<int64_t>::min(), 0, 42});
        s.writeChar(u'\t');
        // This value needs nine digits to survive; written shorter, it would come back as 1.
        s.writeFloat(1.00000012f);
        // The sum is not exactly the double 0.3, so the writer must give enough digits to keep the
        // difference.
        s.writeDouble(0.1 + 0.2);
        Pair p{3, -4};
        // One null element, to check that it comes back as a list of one null pointer and not as
        // an empty or null list.
        s.writeClassObjectArray(std::vector<const ISaveSerializable*>{nullptr});
        s.writeClassObject(PairRecord(&p));

        SaveDeserializer d(s.ToString());
        EXPECT_EQ(d.readString(), engine::Text(name));
        EXPECT_EQ(d.readNumList<int64_t>(),
                  (std::optional<std::vector<int64_t>>(std::vector<int64_t>{std::numeric_limits<int64_t>::min(), 0, 42})));
        EXPECT_EQ(d.readChar(), u'\t');
        EXPECT_EQ(d.readFloat(), 1.00000012f);
        EXPECT_EQ(d.readDouble(), 0.1 + 0.2);
        const auto nulls = d.readClassObjectList(Pair::LoadSaveStringA);
        ASSERT_TRUE(nulls.has_value());
        ASSERT_EQ(nulls->size(), 1u);
        EXPECT_EQ((*nulls)[0], nullptr);
        const auto back = d.readClassObject(Pair::LoadSaveStringA);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->a, 3);
        EXPECT_EQ(back->b, -4);
        // Nothing may be left over, so the reads above must mirror the writes one for one.
        EXPECT_TRUE(d.isEnd());
    }
}

}  // namespace

// Skipping passes over one stored value of any shape: nested groups,
// strings holding closing characters and escaped quotes, bare tokens.
TEST(SaveDeserializerTest, SkipValuePassesOverWholeValues)
{
    // The three elements are a record with nested groups, a string that contains an escaped quote
    // and a bracket, and nil with spaces around it. Counting brackets without regard to quotes
    // would end the first two too early.
    SaveDeserializer r(u"[3,{1,\"a}b\",[2,{5},nil]},\"x\\\"]\", nil ],42,{\"}\"}");
    ASSERT_EQ(r.readArrayStart(), 3);
    // One skip for each element that readArrayStart reported; readArrayEnd needs the reader to
    // stand at the closing bracket.
    r.skipValue();
    r.skipValue();
    r.skipValue();
    r.readArrayEnd();
    // Reading the right number here shows that the skips stopped exactly at the end of the array.
    EXPECT_EQ(r.readInt(), 42);
    r.skipValue();
    EXPECT_TRUE(r.isEnd());

    // The bad texts are a brace closing an open bracket, a string without an end, a separator with
    // no value before it, and an array left open.
    for (const char16_t* bad : {u"{1,[2}", u"\"open", u",", u"[1,2"}) {
        SaveDeserializer b(bad);
        // Prints the length of the text on failure, as a hint to which row failed, because the row
        // itself is UTF-16 text.
        EXPECT_THROW(b.skipValue(), SerializationException) << std::string(bad, bad + std::char_traits<char16_t>::length(bad)).size();
    }
}
