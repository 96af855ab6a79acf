/*
 * Checks how reflected enums turn values into names and text back into values. Colour is a plain
 * enum and Access a flag set, and the tables run both through the same calls, because only a flag
 * set may be split into several names.
 */
#include <gtest/gtest.h>

#include "ReflectionTestTypes.h"
#include "engine/core/Reflection.h"

namespace {

using engine::TypeOf;
using namespace reflect_test;

TEST(ReflectionEnum, ValuesInDeclarationOrder) {
    const auto& values = TypeOf<Colour>()->EnumValues();
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0].name, "Red");
    EXPECT_EQ(values[2].name, "Blue");
    EXPECT_EQ(values[2].value, 250);
    EXPECT_FALSE(TypeOf<Colour>()->IsFlags());
    EXPECT_TRUE(TypeOf<Access>()->IsFlags());
}

TEST(ReflectionEnum, NamesOfValues) {
    struct Case {
        const engine::Type* type;
        int64_t value;
        const char* name;
    };
    // Going through int32_t keeps the sign when widening to 64 bits, so the sign bit arrives as a
    // negative number.
    const int64_t admin = static_cast<int32_t>(Access::Admin);
    // For 7, ReadWrite covers 3 and Execute the remaining 4. For 9, Read would leave the unnamed
    // 8, so the whole value is written as a number instead of a partial list.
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

TEST(ReflectionEnum, ParsingNames) {
    struct Case {
        const engine::Type* type;
        const char* text;
        bool ignoreCase;
        bool ok;
        int64_t value;
    };
    // Listed names are combined by bits: "Read,Execute" is 1 | 4 = 5. Spaces around a name are
    // dropped, and a plain number is accepted even without a matching name, as with -3. An empty
    // text or an empty name after a comma fails. The value in a failing row is only a filler.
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int64_t v = 0;
        // The value is compared only after a successful parse, so nothing is demanded of `v` when
        // parsing fails.
        EXPECT_EQ(c.type->ParseEnum(c.text, v, c.ignoreCase), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
    int64_t v = 0;
    // ParseEnum reads this same text as 3, while FindEnumValue refuses it.
    EXPECT_FALSE(TypeOf<Access>()->FindEnumValue("Read, Write", v));  // one name only
    EXPECT_TRUE(TypeOf<Access>()->FindEnumValue("Execute", v));
    EXPECT_EQ(v, 4);
}

}  // namespace
