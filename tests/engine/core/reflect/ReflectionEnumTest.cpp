/*
 * Checks how a reflected enumeration lists its values, turns numbers into names and parses text
 * back into numbers. Tables of cases run the lookups on Colour, a plain enumeration, and Access, a
 * flag set; a macro-built enumeration of 130 values then repeats them at a larger size. Values
 * travel as int64_t whatever the enumeration's own width.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ReflectionTestTypes.h"
#include "engine/core/reflect/Reflection.h"

namespace {

using engine::TypeOf;
using namespace reflect_test;

TEST(ReflectionEnum, ValuesInDeclarationOrder) {
    // Blue at index 2 carries 250, so an entry's value is the declared one and not its position.
    const auto& values = TypeOf<Colour>()->EnumValues();
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0].name, "Red");
    EXPECT_EQ(values[2].name, "Blue");
    EXPECT_EQ(values[2].value, 250);
    EXPECT_FALSE(TypeOf<Colour>()->IsFlags());
    EXPECT_TRUE(TypeOf<Access>()->IsFlags());
}

// For a flag set an exact name is tried before a combination. 7 has no name of its own, so
// ReadWrite takes bits 1 and 2 and Execute the remaining 4. 9 holds Read and the unnamed bit 8,
// and one unnamed bit turns the whole result into a number.
TEST(ReflectionEnum, NamesOfValues) {
    struct Case {
        const engine::Type* type;
        int64_t value;
        const char* name;
    };
    // The cast through int32_t makes Admin, which sits on the sign bit, a negative int64_t with
    // its upper 32 bits set.
    const int64_t admin = static_cast<int32_t>(Access::Admin);
    const Case cases[] = {
        {TypeOf<Colour>(), 2, "Green"},
        {TypeOf<Colour>(), 250, "Blue"},
        {TypeOf<Colour>(), 7, "7"},                        // no name: the number
        {TypeOf<Colour>(), 3, "3"},                        // not a flag set: no combination
        {TypeOf<Access>(), 0, "None"},
        {TypeOf<Access>(), 3, "ReadWrite"},                // exact name wins
        {TypeOf<Access>(), 5, "Read, Execute"},            // ascending values
        {TypeOf<Access>(), 7, "ReadWrite, Execute"},       // the widest name first
        {TypeOf<Access>(), 8, "8"},                        // an unnamed bit: the number
        {TypeOf<Access>(), 9, "9"},
        {TypeOf<Access>(), admin | 1, "Read, Admin"},      // the sign bit is a flag too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.type->EnumName(c.value), c.name);
    }
}

// A number may carry one sign and need not match a declared value, as -3 shows. One bad part fails
// the whole text: an unknown name, an empty part after a comma, or letters after digits.
TEST(ReflectionEnum, ParsingNames) {
    struct Case {
        const engine::Type* type;
        const char* text;
        bool ignoreCase;
        bool ok;
        int64_t value;
    };
    const Case cases[] = {
        {TypeOf<Colour>(), "Green", false, true, 2},
        {TypeOf<Colour>(), "green", false, false, 0},
        {TypeOf<Colour>(), "green", true, true, 2},
        {TypeOf<Colour>(), "BLUE", true, true, 250},
        {TypeOf<Colour>(), "250", false, true, 250},
        {TypeOf<Colour>(), " Red ", false, true, 1},
        {TypeOf<Access>(), "Read, Write", false, true, 3},
        {TypeOf<Access>(), "Read,Execute", false, true, 5},
        {TypeOf<Access>(), "read, EXECUTE", true, true, 5},
        {TypeOf<Access>(), "Read, Purple", false, false, 0},
        {TypeOf<Access>(), "-3", false, true, -3},
        {TypeOf<Colour>(), "Purple", false, false, 0},
        {TypeOf<Colour>(), "", false, false, 0},
        {TypeOf<Colour>(), "12x", false, false, 0},
        {TypeOf<Colour>(), "Red,", false, false, 0},
        {TypeOf<Colour>(), "+2", false, true, 2},
        {TypeOf<Colour>(), "+-1", false, false, 0},
        {TypeOf<Colour>(), "+", false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int64_t v = 0;
        EXPECT_EQ(c.type->ParseEnum(c.text, v, c.ignoreCase), c.ok);
        // The value in a failing row is only a filler, so it is not compared.
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
    int64_t v = 0;
    EXPECT_FALSE(TypeOf<Access>()->FindEnumValue("Read, Write", v));  // one name only
    EXPECT_TRUE(TypeOf<Access>()->FindEnumValue("Execute", v));
    EXPECT_EQ(v, 4);
}

// A wide enumeration and a record of many fields, spelled out by macros:
// ten names per step, "V000".."V129" and "f000".."f199".
#define BD_TEST_TEN(X, P) X(P##0) X(P##1) X(P##2) X(P##3) X(P##4) X(P##5) X(P##6) X(P##7) X(P##8) X(P##9)
// Takes a macro and applies it to V000 up to V129, so the enumerators and their registration come
// from one list and stay in step.
#define BD_TEST_WIDE_VALUES(X)                                                                          \
    BD_TEST_TEN(X, V00) BD_TEST_TEN(X, V01) BD_TEST_TEN(X, V02) BD_TEST_TEN(X, V03) BD_TEST_TEN(X, V04) \
    BD_TEST_TEN(X, V05) BD_TEST_TEN(X, V06) BD_TEST_TEN(X, V07) BD_TEST_TEN(X, V08) BD_TEST_TEN(X, V09) \
    BD_TEST_TEN(X, V10) BD_TEST_TEN(X, V11) BD_TEST_TEN(X, V12)

namespace wide_test {

#define BD_TEST_ENUMERATOR(N) N,
// Enumerators count up from 0; 128 and 129 would turn negative if the byte were read as signed.
enum class Wide : uint8_t { BD_TEST_WIDE_VALUES(BD_TEST_ENUMERATOR) };
#undef BD_TEST_ENUMERATOR

void Reflect(engine::EnumBuilder<Wide>& e) {
#define BD_TEST_VALUE(N) e.Value(#N, Wide::N);
    BD_TEST_WIDE_VALUES(BD_TEST_VALUE)
#undef BD_TEST_VALUE
}

}  // namespace wide_test

// Pads to three digits, 7 giving V007. The index must stay below 1000, or the unsigned subtraction
// wraps.
std::string WideName(int i) {
    std::string digits = std::to_string(i);
    return "V" + std::string(3 - digits.size(), '0') + digits;
}

TEST(ReflectionEnum, AnEnumerationOf130ValuesIsNamedBothWays) {
    const engine::Type* wide = TypeOf<wide_test::Wide>();
    const auto& values = wide->EnumValues();
    ASSERT_EQ(values.size(), 130u);
    for (int i = 0; i < 130; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(values[static_cast<size_t>(i)].name, WideName(i));
        EXPECT_EQ(values[static_cast<size_t>(i)].value, i);
        EXPECT_EQ(wide->EnumName(i), WideName(i));
        // Starts at -1, which no enumerator has, so a result left over from an earlier step cannot
        // pass.
        int64_t parsed = -1;
        ASSERT_TRUE(wide->ParseEnum(WideName(i), parsed));
        EXPECT_EQ(parsed, i);
        std::string lower = WideName(i);
        lower[0] = 'v';
        parsed = -1;
        EXPECT_FALSE(wide->ParseEnum(lower, parsed));
        ASSERT_TRUE(wide->ParseEnum(lower, parsed, true));
        EXPECT_EQ(parsed, i);
    }
    EXPECT_EQ(wide->EnumName(130), "130");  // past the last value: the number
}

}  // namespace
