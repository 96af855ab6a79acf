/*
 * Exercises the JSON value tree: its kinds, the number formats, containers edited by key and by
 * position, and conversion to a string dictionary. Most tests build values with the Create
 * functions or by parsing loose text, change them, and compare the printed text, so the parser and
 * printer take part in nearly every check. A table with one sample per kind drives the tests of
 * shared accessors, wrong-kind access and wrong-kind adds. Misuse shows up in two ways: exceptions
 * from typed accessors and bad positions, and logged warnings, which the tests collect with a
 * capture object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/app/Log.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/errors/Exceptions.h"
#include "foundation/json/JSONObject.h"
#include "foundation/json/JSONObjectParser.h"

namespace {

using Type = JSONObject::Type;
using Numbertype = JSONObject::JSONNumber::Numbertype;

// The parser takes loose text, so the tests can write bare keys, single-quoted strings and
// literals in other letter case, such as {a:1}, 's' and FALSE.
JSONObjectPtr Parse(std::string_view text) { return JSONObjectParser::parseJSONObject(text); }

// One value of every kind, with what the kind answers.
struct KindCase {
    const char* name;
    // A factory rather than a stored value, because the tests call setters on what it returns;
    // each loop round must start from a fresh sample.
    std::function<JSONObjectPtr()> make;
    Type type;
    const char* str;
    const char* toString;
    // True for both containers. It also tells which kinds accept an integer position: where it is
    // false, Item(0) must throw InvalidOperationException.
    bool hasList;
    bool hasKeys;
};

// The two containers are the rows where str and ToString differ: an object gives "{class}" from
// one and "{...}" from the other. The object sample must contain the key a, since the lookup
// checks below leave that row out for this reason.
const KindCase kKinds[] = {
    {"null", [] { return JSONObject::nullJO(); }, Type::NULL_, "null", "null", false, false},
    {"string", [] { return JSONObject::CreateJSONString("hi"); }, Type::STRING, "hi", "hi", false, false},
    {"number", [] { return JSONObject::CreateJSONNumber(2.5); }, Type::NUMBER, "2.5", "2.5", false, false},
    {"bool", [] { return JSONObject::CreateJSONBool(true); }, Type::BOOL, "true", "true", false, false},
    {"object", [] { return Parse("{a:1}"); }, Type::OBJECT, "{class}", "{...}", true, true},
    {"array", [] { return Parse("[1]"); }, Type::ARRAY, "[array]", "[...]", true, false},
};

TEST(JSONObject, EveryKindAnswersTheCommonAccessors) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.name);
        JSONObjectPtr v = k.make();
        EXPECT_EQ(v->type, k.type);
        EXPECT_EQ(v->isNull(), k.type == Type::NULL_);
        EXPECT_EQ(v->str(), k.str);
        EXPECT_EQ(v->ToString(), k.toString);
        // Kinds without children answer with a null pointer, not with an empty list, so a caller
        // has to test the pointer before using it.
        EXPECT_EQ(v->list() != nullptr, k.hasList);
        EXPECT_EQ(v->keys() != nullptr, k.hasKeys);
        // Holds for the number row too, because 2.5 is made from a double; only a number last set
        // as an integer reports integer format.
        EXPECT_EQ(v->isIntegerFormat(), false);
        // A lookup by key on anything but an object gives null or false and does not throw, unlike
        // a lookup by position. The object row is skipped because its key a exists.
        if (k.type != Type::OBJECT) {
            EXPECT_EQ(v->GetField("a"), nullptr);
            EXPECT_FALSE(v->HasField("a"));
            EXPECT_EQ(v->Item("a"), nullptr);
        }
    }
}

// Builds the base class directly with a bare type code, without any of the derived kinds, and
// checks what it reports and how the printer handles it.
TEST(JSONObject, APlainValueAnswersWithItsKindName) {
    struct Case {
        // Cast to Type below. Code 9 matches no named kind, and then both str and the printer give
        // the digits "9".
        int code;
        const char* str;
        const char* printed;
    };
    // The printer goes by the type code, not by the text: code 3 answers "OBJECT" but prints as
    // "{}", and code 2 answers "NUMBER" but prints as null because it has no number to show.
    const Case cases[] = {
        {0, "null", "null"},           {1, "STRING", "\"STRING\""}, {2, "NUMBER", "null"},
        {3, "OBJECT", "{}"},           {4, "ARRAY", "[]"},           {9, "9", "9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        auto plain = JSONObject::New<JSONObject>(static_cast<Type>(c.code));
        EXPECT_EQ(plain->str(), c.str);
        EXPECT_EQ(plain->isNull(), c.code == 0);
        EXPECT_EQ(JSONObjectParser::print(plain), c.printed);
    }
    // Pins the reflected name of value 2, so renaming or reordering the number types makes this
    // fail.
    EXPECT_EQ(engine::TypeOf<Numbertype>()->EnumName(2), "SINGLE");
}

TEST(JSONObject, NumberAndBooleanAccessOnOtherKindsThrowsAndChangesNothing) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.name);
        JSONObjectPtr v = k.make();
        // Printed before the failing calls and compared at the end, so a setter that changed the
        // value and only then threw would be caught.
        const std::string before = JSONObjectParser::print(v);
        if (k.type != Type::NUMBER) {
            EXPECT_THROW(v->n(), InvalidOperationException);
            EXPECT_THROW(v->n(1.0), InvalidOperationException);
            EXPECT_THROW(v->ni(), InvalidOperationException);
            EXPECT_THROW(v->ni(1), InvalidOperationException);
            EXPECT_THROW(v->nf(), InvalidOperationException);
            EXPECT_THROW(v->nf(1.0f), InvalidOperationException);
        }
        if (k.type != Type::BOOL) {
            EXPECT_THROW(v->b(), InvalidOperationException);
            EXPECT_THROW(v->b(true), InvalidOperationException);
        }
        // Kinds without a list reject position 0 with InvalidOperationException. Containers are
        // left out here because their bad positions raise a different exception, checked in the
        // next test.
        if (!k.hasList) {
            EXPECT_THROW(v->Item(0), InvalidOperationException);
            EXPECT_THROW(v->Item(0, JSONObject::nullJO()), InvalidOperationException);
        }
        EXPECT_EQ(JSONObjectParser::print(v), before);
    }
}

TEST(JSONObject, PositionsOutsideAContainerThrowOutOfRange) {
    for (const char* text : {"{a:1,b:2}", "[1,2]"}) {
        SCOPED_TRACE(text);
        JSONObjectPtr v = Parse(text);
        // Both samples hold two values, so 2 is the first position past the end. The setter must
        // refuse it as well: setting at the size does not append.
        for (int index : {-1, 2, 100}) {
            EXPECT_THROW(v->Item(index), ArgumentOutOfRangeException);
            EXPECT_THROW(v->Item(index, JSONObject::CreateJSONBool(true)), ArgumentOutOfRangeException);
            EXPECT_THROW(v->RemoveAt(index), ArgumentOutOfRangeException);
        }
        // Compares with a second parse of the same text, not with the text itself, because
        // printing adds quotes around the keys.
        EXPECT_EQ(JSONObjectParser::print(v), JSONObjectParser::print(Parse(text)));
    }
}

// The warning texts say the add will be done anyway, but for scalar kinds the printed value must
// stay as it was.
TEST(JSONObject, AddingToTheWrongKindOnlyWarns) {
    const std::string addWarning =
        "tried to add an object to a non-array JSONObject.  We'll do it for you, but you might be doing something "
        "wrong.";
    const std::string fieldWarning =
        "tried to add a field to a non-object JSONObject.  We'll do it for you, but you might be doing something "
        "wrong.";
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.name);
        JSONObjectPtr v = k.make();
        const std::string before = JSONObjectParser::print(v);
        // Opened after the sample is built and printed, so that the entries belong to the five
        // calls that follow.
        engine::LogCapture capture;
        v->Add(JSONObject::CreateJSONBool(true));
        v->AddField("k", JSONObject::CreateJSONBool(true));
        v->SetField("k", JSONObject::CreateJSONBool(true));
        v->AddField("k", 5);
        v->AddField("k", "text");
        auto entries = capture.Entries();
        std::vector<std::string> texts;
        for (const auto& e : entries) {
            EXPECT_EQ(e.level, engine::LogLevel::Warning);
            texts.push_back(e.text);
        }
        // Filled in call order, as the vectors are compared whole: first the one Add, then the
        // four field calls. An object expects 1 warning, an array 4 and a scalar 5.
        std::vector<std::string> expected;
        if (k.type != Type::ARRAY) expected.push_back(addWarning);
        if (k.type != Type::OBJECT) {
            for (int i = 0; i < 4; ++i) expected.push_back(fieldWarning);
        }
        EXPECT_EQ(texts, expected);
        // The array takes the Add and the object takes the fields, so their text is expected to
        // change; only the scalar kinds are compared with the earlier print.
        if (k.type != Type::ARRAY && k.type != Type::OBJECT) {
            EXPECT_EQ(JSONObjectParser::print(v), before);
        }
    }
}

TEST(JSONObject, DuplicateKeysAreFoundChangedAndRemovedFirstOnly) {
    // Parsing keeps both k entries in their order, which makes the first-match behaviour of the
    // calls below visible.
    JSONObjectPtr o = Parse("{k:1, other:2, k:3}");
    EXPECT_EQ(o->GetField("k")->ni(), 1);
    // Replaces the value in place at the first match, so k stays ahead of other and the second k
    // keeps its 3.
    o->SetField("k", JSONObject::CreateJSONNumber(9));
    EXPECT_EQ(JSONObjectParser::print(o), R"({"k":9,"other":2,"k":3})");
    // Only the first k goes. The entry it was hiding then becomes the one that GetField finds.
    o->RemoveField("k");
    EXPECT_EQ(JSONObjectParser::print(o), R"({"other":2,"k":3})");
    EXPECT_EQ(o->GetField("k")->ni(), 3);
    o->AddField("other", JSONObject::CreateJSONNumber(4));  // appends without looking
    EXPECT_EQ(JSONObjectParser::print(o), R"({"other":2,"k":3,"other":4})");
    // Removing an unknown key does nothing and does not throw. Keys and values must stay the same
    // length, since a position pairs them.
    o->RemoveField("missing");
    EXPECT_EQ(o->keys()->size(), 3u);
    EXPECT_EQ(o->list()->size(), 3u);
}

// A null pointer given to the adding calls leaves no trace, neither a key nor a JSON null. To
// store a null, a caller passes nullJO or sets by position, as the next test does.
TEST(JSONObject, AbsentValuesAreNotAdded) {
    JSONObjectPtr o = JSONObject::CreateJSONObject();
    o->AddField("a", JSONObjectPtr());
    o->AddField("b", nullptr);
    o->SetField("c", nullptr);
    o->Item("d", nullptr);
    EXPECT_EQ(o->keys()->size(), 0u);
    EXPECT_EQ(o->list()->size(), 0u);
    o->AddField("e", 1);
    o->SetField("e", nullptr);  // ignored, the field keeps its value
    EXPECT_EQ(o->GetField("e")->ni(), 1);

    JSONObjectPtr a = JSONObject::CreateJSONArray();
    a->Add(nullptr);
    EXPECT_EQ(a->list()->size(), 0u);
}

TEST(JSONObject, AFieldSetToAbsentByPositionPrintsNull) {
    JSONObjectPtr o = Parse("{a:1,b:2}");
    // The setter by position stores the null pointer instead of ignoring it, unlike SetField and
    // the setter by key.
    o->Item(0, nullptr);
    EXPECT_EQ(o->keys()->at(0), "a");  // the key stays
    EXPECT_EQ(JSONObjectParser::print(o), R"({"a":null,"b":2})");
    JSONObjectPtr a = Parse("[1,2]");
    // Arrays behave the same way: the slot remains, so the length stays 2 and the gap prints as
    // null.
    a->Item(1, nullptr);
    EXPECT_EQ(JSONObjectParser::print(a), "[1,null]");
}

TEST(JSONObject, ContainersEditByPositionAndByKey) {
    JSONObjectPtr o = Parse("{a:1,b:2,c:3}");
    // Drops the key and the value together; if only one went, every later field would be paired
    // with the wrong name.
    o->RemoveAt(1);
    EXPECT_EQ(JSONObjectParser::print(o), R"({"a":1,"c":3})");
    o->Item("c", JSONObject::CreateJSONString("x"));  // setter by key replaces
    o->Item("d", JSONObject::CreateJSONBool(false));  // and appends a new key
    EXPECT_EQ(JSONObjectParser::print(o), R"({"a":1,"c":"x","d":false})");
    // With b gone, c has moved from position 2 to position 1.
    EXPECT_EQ(o->Item(1)->str(), "x");
    EXPECT_EQ(o->Item("d")->b(), false);

    JSONObjectPtr a = Parse("[1,2,3]");
    a->RemoveAt(0);
    // After the removal the array is [2,3], so position 0 replaces the 2 and gives ["y",3].
    a->Item(0, JSONObject::CreateJSONString("y"));
    EXPECT_EQ(JSONObjectParser::print(a), R"(["y",3])");
    // Clearing empties a container but keeps its kind, so the two still print differently.
    a->Clear();
    o->Clear();
    EXPECT_EQ(JSONObjectParser::print(a), "[]");
    EXPECT_EQ(JSONObjectParser::print(o), "{}");
}

TEST(JSONObject, ViewsFollowLaterChanges) {
    JSONObjectPtr o = JSONObject::CreateJSONObject();
    // Both pointers are taken while the object is empty and are not fetched again. The checks
    // below pass only if later edits change these same lists rather than swapping in new ones.
    const JSONKeyList* keys = o->keys();
    const JSONList* values = o->list();
    o->AddField("a", true);
    o->AddField("b", 2);
    ASSERT_EQ(keys->size(), 2u);
    EXPECT_EQ((*keys)[1], "b");
    EXPECT_EQ((*values)[1]->ni(), 2);
    o->RemoveField("a");
    EXPECT_EQ(*keys, JSONKeyList{"b"});
}

TEST(JSONObject, ValuesAreSharedNotCopied) {
    JSONObjectPtr shared = JSONObject::CreateJSONArray();
    JSONObjectPtr first = JSONObject::CreateJSONObject();
    JSONObjectPtr second = JSONObject::CreateJSONArray();
    first->AddField("list", shared);
    second->Add(shared);
    // Added after the array was placed in both containers. It appears in both because they hold
    // the same pointer, so a change through one owner reaches the other.
    shared->Add(JSONObject::CreateJSONNumber(1));
    EXPECT_EQ(JSONObjectParser::print(first), R"({"list":[1]})");
    EXPECT_EQ(JSONObjectParser::print(second), "[[1]]");
    EXPECT_EQ(first->GetField("list").get(), second->Item(0).get());
}

TEST(JSONObject, PlainValueFieldsWrapTheirValue) {
    JSONObjectPtr o = JSONObject::CreateJSONObject();
    o->AddField("b", true);
    o->AddField("f", 1.25f);
    o->AddField("i", -7);
    // The stored text is a"b with a real quote; the backslash in the expected output is added by
    // the printer.
    o->AddField("s", std::string("a\"b"));
    o->AddField("c", "lit");
    // An empty optional still creates a field. It has STRING as its type but prints as null, so
    // type and isNull can't be judged from the printed text.
    o->AddField("absent", std::optional<std::string>());
    EXPECT_EQ(JSONObjectParser::print(o), R"({"b":true,"f":1.25,"i":-7,"s":"a\"b","c":"lit","absent":null})");
    auto f = JSONCast<JSONObject::JSONNumber>(o->GetField("f"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->numberType, Numbertype::SINGLE);
    // A number made from a plain value has no source text; the token is present only when one was
    // passed in or set.
    EXPECT_FALSE(f->m_token);
    EXPECT_TRUE(o->GetField("i")->isIntegerFormat());
    EXPECT_EQ(o->GetField("absent")->type, Type::STRING);
}

TEST(JSONObject, NumberTokensSurviveConstructionAndSettersClearThem) {
    // Made with both a value and its original text. str returns that text, while ToString formats
    // the value, so "1.50" and "1.5" can differ.
    JSONObjectPtr f = JSONObject::CreateJSONNumber(1.5f, std::string("1.50"));
    EXPECT_EQ(f->str(), "1.50");
    EXPECT_EQ(f->ToString(), "1.5");
    // Setting a new value has to drop the token, or str would keep answering "1.50" for 2.
    f->n(2.0);
    EXPECT_EQ(f->str(), "2");

    JSONObjectPtr d = JSONObject::CreateJSONNumber(0.25, std::string("2.5e-1"));
    EXPECT_EQ(d->str(), "2.5e-1");
    EXPECT_EQ(d->ToString(), "0.25");
    d->ni(3);
    EXPECT_EQ(d->str(), "3");
    d->str(std::string("03"));  // the token only; the value stays
    EXPECT_EQ(d->str(), "03");
    EXPECT_EQ(d->ni(), 3);
    d->nf(0.5f);
    EXPECT_EQ(d->str(), "0.5");

    // The integer form does not keep the token it is given: "007" comes back as "7".
    EXPECT_EQ(JSONObject::CreateJSONNumber(7, std::string("007"))->str(), "7");
}

TEST(JSONObject, NumbersFormatByTheirLastSetter) {
    struct Case {
        const char* name;
        JSONObjectPtr value;
        const char* str;       // exact form for floats
        const char* toString;  // 7 digits for floats
    };
    // The next float above 1, which needs nine digits to be told apart from 1; with seven digits
    // it shows as "1".
    const float nextAfterOne = std::nextafter(1.0f, 2.0f);
    // Doubles turn to exponent form below 0.0001 and at 1e15, while the fifteen-digit whole number
    // stays plain. 12345678 as a float keeps its eight digits in str but is rounded to
    // 1.234568E+07 by ToString.
    const Case cases[] = {
        {"double small", JSONObject::CreateJSONNumber(0.0001), "0.0001", "0.0001"},
        {"double tiny", JSONObject::CreateJSONNumber(0.00001), "1E-05", "1E-05"},
        {"double large", JSONObject::CreateJSONNumber(1e15), "1E+15", "1E+15"},
        {"double 15 digits", JSONObject::CreateJSONNumber(123456789012345.0), "123456789012345", "123456789012345"},
        {"double 0.1", JSONObject::CreateJSONNumber(0.1), "0.1", "0.1"},
        {"float 0.1", JSONObject::CreateJSONNumber(0.1f), "0.1", "0.1"},
        {"float needing 9 digits", JSONObject::CreateJSONNumber(nextAfterOne), "1.00000012", "1"},
        {"float large", JSONObject::CreateJSONNumber(12345678.0f), "12345678", "1.234568E+07"},
        {"float max", JSONObject::CreateJSONNumber(3.4028235e38f), "3.40282347E+38", "3.402823E+38"},
        {"int", JSONObject::CreateJSONNumber(-2147483647 - 1), "-2147483648", "-2147483648"},
        {"float set through ni", [] {
             // Starts as a float and is then set as an integer, to show that the format follows
             // the last setter and not the constructor.
             JSONObjectPtr v = JSONObject::CreateJSONNumber(1.5f);
             v->ni(12);
             return v;
         }(), "12", "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value->str(), c.str);
        EXPECT_EQ(c.value->ToString(), c.toString);
        // The printer uses the exact form, so saved floats keep their full value.
        EXPECT_EQ(JSONObjectParser::print(c.value), c.str);
    }
    // The exact form reads back as the same float.
    JSONObjectPtr back = JSONObjectParser::parseJSONObject(*JSONObject::CreateJSONNumber(nextAfterOne)->str());
    EXPECT_EQ(back->nf(), nextAfterOne);
}

TEST(JSONObject, NumberReadsConvertByLastSetter) {
    struct Case {
        const char* name;
        JSONObjectPtr value;
        // Fractions are cut toward zero: 2.75 gives 2, -2.75 gives -2 and -0.9 gives 0. Values
        // beyond 32 bits stop at the nearest limit, and NaN reads as 0.
        std::int32_t ni;
        float nf;
        bool integer;
    };
    const Case cases[] = {
        {"single 2.75", JSONObject::CreateJSONNumber(2.75f), 2, 2.75f, false},
        {"single -2.75", JSONObject::CreateJSONNumber(-2.75f), -2, -2.75f, false},
        {"double -0.9", JSONObject::CreateJSONNumber(-0.9), 0, -0.9f, false},
        {"int", JSONObject::CreateJSONNumber(-40), -40, -40.0f, true},
        {"double beyond int", JSONObject::CreateJSONNumber(1e12), std::numeric_limits<std::int32_t>::max(), 1e12f,
         false},
        {"double below int", JSONObject::CreateJSONNumber(-1e12), std::numeric_limits<std::int32_t>::min(), -1e12f,
         false},
        {"nan", JSONObject::CreateJSONNumber(std::nan("")), 0, std::numeric_limits<float>::quiet_NaN(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value->ni(), c.ni);
        // NaN is not equal to itself, so this row needs its own check.
        if (std::isnan(c.nf)) {
            EXPECT_TRUE(std::isnan(c.value->nf()));
        } else {
            EXPECT_EQ(c.value->nf(), c.nf);
        }
        EXPECT_EQ(c.value->isIntegerFormat(), c.integer);
    }
}

TEST(JSONObject, ClearResetsEachKind) {
    JSONObjectPtr number = JSONObject::CreateJSONNumber(2.5f, std::string("2.50"));
    number->Clear();
    // The cast is needed to reach numberType and m_token, which belong to the number class.
    auto raw = JSONCast<JSONObject::JSONNumber>(number);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->numberType, Numbertype::SINGLE);  // the kind of number stays
    EXPECT_FALSE(raw->m_token);
    EXPECT_EQ(number->n(), 0.0);
    EXPECT_EQ(number->nf(), 0.0f);
    EXPECT_EQ(number->str(), "0");

    JSONObjectPtr flag = JSONObject::CreateJSONBool(true);
    flag->Clear();
    EXPECT_FALSE(flag->b());

    // A string value without text is different from one with empty text: the first prints as null,
    // the second as a pair of quotes. Clear turns the first into the second.
    JSONObjectPtr absent = JSONObject::CreateJSONString(std::nullopt);
    EXPECT_EQ(absent->str(), std::nullopt);
    EXPECT_EQ(JSONObjectParser::print(absent), "null");
    absent->Clear();
    EXPECT_EQ(absent->str(), "");
    EXPECT_EQ(JSONObjectParser::print(absent), "\"\"");

    JSONObjectPtr boolean = JSONObject::CreateJSONBool(true);
    boolean->str(std::string("x"));  // a boolean has no text to set
    EXPECT_EQ(boolean->str(), "true");
}

TEST(JSONObject, OnlyAbsentAndTheJsonNullAreNullOrNullJson) {
    JSONObjectPtr jsonNull = JSONObject::nullJO();
    EXPECT_TRUE(static_cast<bool>(*jsonNull));  // a present value tests true
    EXPECT_TRUE(JSONObject::IsNullOrNullJson(jsonNull));
    EXPECT_TRUE(JSONObject::IsNullOrNullJson(nullptr));
    EXPECT_FALSE(JSONObject::IsNullOrNullJson(JSONObject::CreateJSONString("")));
    EXPECT_FALSE(JSONObject::IsNullOrNullJson(JSONObject::CreateJSONNumber(0)));
    // Every call builds a new null value, so changing one can't affect another holder.
    EXPECT_NE(JSONObject::nullJO().get(), JSONObject::nullJO().get());
    EXPECT_TRUE(JSONObject::IsNullOrNullJson(Parse("NULL")));
}

TEST(JSONObject, ToDictionaryKeepsScalarFieldsAsText) {
    JSONObjectPtr o = Parse("{t:true, f:FALSE, h:0.5, s:'str', i:12, arr:[1], obj:{x:1}}");
    // In the dictionary a float is widened to double and written with fifteen digits, so 0.1f
    // becomes 0.100000001490116 while the double stays 0.1.
    o->AddField("single", 0.1f);
    o->AddField("double", JSONObject::CreateJSONNumber(0.1));
    engine::LogCapture capture;
    auto table = o->ToDictionary();
    ASSERT_TRUE(table);
    // Booleans are capitalised here, unlike the "true" that str gives. The nested arr and obj are
    // missing; each is reported by one warning naming its key.
    const std::map<std::string, std::string> expected = {
        {"t", "True"}, {"f", "False"},   {"h", "0.5"}, {"s", "str"},
        {"i", "12"},   {"single", "0.100000001490116"}, {"double", "0.1"},
    };
    EXPECT_EQ(*table, expected);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 2);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "Omitting object: arr in dictionary conversion"), 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "Omitting object: obj in dictionary conversion"), 1);
}

TEST(JSONObject, ToDictionaryRefusesNonObjectsAndDuplicateKeys) {
    // Non-objects give an empty result and one warning, not an exception.
    for (const char* text : {"[1]", "'s'", "3", "null"}) {
        SCOPED_TRACE(text);
        engine::LogCapture capture;
        EXPECT_EQ(Parse(text)->ToDictionary(), std::nullopt);
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "Tried to turn non-Object JSONObject into a dictionary"), 1);
    }
    // The parser accepts the repeated key, but a dictionary can hold it only once, so the
    // conversion throws instead of dropping a value.
    EXPECT_THROW(Parse("{a:1, a:2}")->ToDictionary(), ArgumentException);
}

}  // namespace
