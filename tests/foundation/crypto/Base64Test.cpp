#include <gtest/gtest.h>

#include <string>

#include "foundation/crypto/Base64.h"
#include "engine/core/errors/Exceptions.h"

namespace {

struct Vector {
    std::string bytes;
    std::string text;
};

// RFC 4648 section 10 test vectors, plus bytes that need all of the alphabet.
const Vector kVectors[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
    {std::string("\xfb\xff\xbf\x00", 4), "+/+/AA=="},
};

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
    for (const auto& v : kVectors) {
        EXPECT_EQ(Base64::Encode(v.bytes), v.text) << v.text;
        EXPECT_EQ(Base64::Decode(v.text), v.bytes) << v.text;
    }
}

TEST(Base64Test, EveryByteValueRoundTrips) {
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    for (size_t len = 0; len <= all.size(); len += 37) {
        const std::string part = all.substr(0, len);
        EXPECT_EQ(Base64::Decode(Base64::Encode(part)), part) << len;
    }
}

TEST(Base64Test, SkipsLineBreaksAndSpaces) {
    EXPECT_EQ(Base64::Decode("Zm9v\r\nYmFy\n"), "foobar");
    EXPECT_EQ(Base64::Decode(" Zm9v\tYg== "), "foob");
    EXPECT_EQ(Base64::Decode(" \n"), "");
}

TEST(Base64Test, RejectsMalformedAndTruncatedText) {
    const char* bad[] = {
        "Zm9",        // truncated: not a multiple of 4
        "Z",          // truncated to one character
        "Zm9vY",      // one character past a block
        "Zm=v",       // padding inside the text
        "Z===",       // three padding characters
        "=m9v",       // padding first
        "Zg==Zg==",   // padding in the middle of the text
        "Zm9v!A==",   // character outside the alphabet
        "Zm9-",       // URL-safe alphabet is not this one
        "Zm9_",
        "Zm\x80v",    // a byte above 127
    };
    for (const char* text : bad) {
        EXPECT_THROW(Base64::Decode(text), FormatException) << text;
    }
    EXPECT_THROW(Base64::Decode(std::string("Zm\0v", 4)), FormatException);
}

}  // namespace
