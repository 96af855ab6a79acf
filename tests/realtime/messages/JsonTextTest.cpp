// ToJson against protobuf's own JSON printer: every message of the schema,
// filled with seeded random values by reflection, gives the same text and
// the same warnings as MessageToJsonString with proto field names.

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/util/json_util.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/app/Log.h"
#include "realtime/messages/PbMessages.h"

namespace PbM = Zestrun::PbMessages;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

namespace {

// Picks the form by size, so each character gets its shortest encoding: 0xAD is below 0x800 and
// becomes C2 AD. Nothing is checked: a surrogate (0xD800 to 0xDFFF) would come out as three bytes
// that are not UTF-8, so callers must keep those out.
std::string Utf8(uint32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// Copies the bits instead of converting the number, which is how NaNs with a chosen payload and
// subnormals can be made.
float FromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Fills messages field by field: each value at its default now and then,
// else an extreme or a random one.
class Filler {
public:
    explicit Filler(uint64_t seed) : m_Rng(seed) {}

    // Walks the descriptor, so a field added to the schema is covered without a change here. The
    // fatal assertions below leave only the current call, not the test or an outer Fill, so the
    // caller has to look at HasFatalFailure afterwards.
    void Fill(Message& m, int depth) {
        const auto* d = m.GetDescriptor();
        const auto* r = m.GetReflection();
        for (int i = 0; i < d->field_count(); ++i) {
            const FieldDescriptor* f = d->field(i);
            if (OneIn(4)) continue;  // left at its default
            if (f->is_repeated()) {
                // The setters in the switch are for singular fields; reflection does not accept
                // them on a repeated one, so a repeated scalar has to stop here.
                ASSERT_EQ(f->cpp_type(), FieldDescriptor::CPPTYPE_MESSAGE);
                // 0 to 3 elements; with 0 the list stays empty, the same as a skipped field.
                const int n = static_cast<int>(Below(4));
                for (int k = 0; k < n; ++k) {
                    Message* e = r->AddMessage(&m, f);
                    if (depth < 4 && !OneIn(3)) Fill(*e, depth + 1);
                }
                continue;
            }
            switch (f->cpp_type()) {
                case FieldDescriptor::CPPTYPE_UINT32: r->SetUInt32(&m, f, Pick<uint32_t>({0, 1, 9, UINT32_MAX})); break;
                case FieldDescriptor::CPPTYPE_INT32: r->SetInt32(&m, f, Pick<int32_t>({0, -1, 1, INT32_MIN, INT32_MAX})); break;
                case FieldDescriptor::CPPTYPE_INT64: r->SetInt64(&m, f, Pick<int64_t>({0, -1, 1, INT64_MIN, INT64_MAX})); break;
                case FieldDescriptor::CPPTYPE_BOOL: r->SetBool(&m, f, OneIn(2)); break;
                case FieldDescriptor::CPPTYPE_FLOAT: r->SetFloat(&m, f, Float()); break;
                case FieldDescriptor::CPPTYPE_STRING:
                    // Strings and bytes share one C++ type, and only the declared type tells them
                    // apart. They need different data: JSON escapes text but writes bytes as
                    // base64.
                    r->SetString(&m, f, f->type() == FieldDescriptor::TYPE_BYTES ? Bytes() : Text());
                    break;
                case FieldDescriptor::CPPTYPE_MESSAGE:
                    // Present and empty, or filled (up to a depth the schema's types reach).
                    if (OneIn(3) || depth >= 4) r->MutableMessage(&m, f);
                    else Fill(*r->MutableMessage(&m, f), depth + 1);
                    break;
                // A new field type ends up here as a failure instead of silently staying untested.
                default: FAIL() << f->full_name() << " is of a kind the schema does not use";
            }
        }
    }

private:
    // Gives 0 to n - 1; n must not be 0.
    uint64_t Below(uint64_t n) { return m_Rng() % n; }
    bool OneIn(uint64_t n) { return Below(n) == 0; }

    // One of the extremes, or a random value of the type.
    template <typename T>
    T Pick(std::initializer_list<T> extremes) {
        if (OneIn(2)) return extremes.begin()[Below(extremes.size())];
        // The random shift spreads the values over all magnitudes: a shift of 0 keeps 64 bits, one
        // of 63 leaves 0 or 1. Without it nearly every number would have the greatest number of
        // digits. Narrower types keep the low bits.
        return static_cast<T>(m_Rng() >> Below(64));
    }

    float Float() {
        // Values where printing shortest digits, exponents or special names is easy to get wrong.
        // 16777216 is 2^24, above which a float no longer holds every integer, so the next one it
        // can hold is 16777218.
        static const float kExtremes[] = {
            0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 0.3f, 1.0f / 3, 2.5f, 1e5f, 1e6f, 1e-4f, 1e-5f, 1e10f, -1e-10f,
            16777216.0f, 16777218.0f, 123456789.0f, FLT_MAX, -FLT_MAX, FLT_MIN, FLT_TRUE_MIN, -FLT_TRUE_MIN,
            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
            std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(), FromBits(0x7F800001u),
        };
        switch (Below(5)) {
            case 0: return kExtremes[Below(std::size(kExtremes))];
            case 1: return FromBits(static_cast<uint32_t>(m_Rng()));                            // any bits
            // The mask keeps the sign and the 23 fraction bits and clears the exponent; a fraction
            // of 0 gives a zero.
            case 2: return FromBits(static_cast<uint32_t>(m_Rng()) & 0x807FFFFFu);              // a subnormal
            // Steps of 0.001 from -1000 to 1000: a draw of 1000123 gives 0.123. The cast to signed
            // comes before the subtraction, which would wrap around in unsigned arithmetic.
            case 3: return static_cast<float>(static_cast<int64_t>(Below(2000001)) - 1000000) / 1000.0f;  // a decimal
            // A whole number below 2^24 times a power of two from 2^-40 to 2^39; it fits the 24
            // significant bits of a float, so the cast loses nothing.
            default: return static_cast<float>(std::ldexp(static_cast<double>(Below(1u << 24)), static_cast<int>(Below(80)) - 40));
        }
    }

    // Pieces of ASCII (every byte), multi-byte characters (the escaped ones
    // and their neighbours among them) and, now and then, bytes that are not UTF-8.
    std::string Text() {
        // Code points on both sides of the range borders, such as 0xAC and 0xAE around 0xAD, so
        // that a range off by one shows. 0xD7FF and 0xE000 enclose the surrogates, which are left
        // out because Utf8 would encode them wrongly.
        static const uint32_t kNearEscaped[] = {
            0x7E,   0x7F,   0x80,   0x9F,   0xA0,   0xAC,   0xAD,    0xAE,    0x5FF,   0x600,   0x603,   0x604,
            0x6DD,  0x70F,  0x17B3, 0x17B4, 0x17B5, 0x17B6, 0x200A,  0x200B,  0x200F,  0x2010,  0x2027,  0x2028,
            0x2029, 0x202E, 0x202F, 0x205F, 0x2060, 0x2064, 0x2065,  0x206A,  0x206F,  0x2070,  0xD7FF,  0xE000,
            0xFEFE, 0xFEFF, 0xFF00, 0xFFF8, 0xFFF9, 0xFFFB, 0xFFFC,  0xFFFD,  0xFFFF,  0x10000, 0x1D172, 0x1D173,
            0x1D17A, 0x1D17B, 0x1F600, 0xE0000, 0xE0001, 0xE0002, 0xE001F, 0xE0020, 0xE007F, 0xE0080, 0x10FFFF,
        };
        // Among them are lead bytes without their continuation, overlong forms, an encoded
        // surrogate, a value above 0x10FFFF and a stray continuation byte.
        static const char* const kNotUtf8[] = {
            "\xFF", "\xC3", "\xC3\x28", "\xC0\x80", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF0\x80\x80\x80",
            "\x80", "\xE2\x82", "\xF8\x88\x80\x80\x80",
        };
        std::string s;
        // One text in twenty holds all 128 ASCII characters in order, the zero byte included, so
        // each escape is met without waiting for a lucky draw.
        if (OneIn(20)) {
            for (int c = 0; c < 128; ++c) s += static_cast<char>(c);
            return s;
        }
        const uint64_t pieces = Below(8);
        for (uint64_t i = 0; i < pieces; ++i) {
            switch (Below(6)) {
                case 0:
                case 1: s += static_cast<char>(Below(128)); break;
                case 2: s += Utf8(kNearEscaped[Below(std::size(kNearEscaped))]); break;
                case 3: s += Utf8(static_cast<uint32_t>(0x80 + Below(0x800 - 0x80))); break;
                case 4: {
                    uint32_t c = static_cast<uint32_t>(0x800 + Below(0x110000 - 0x800));
                    // Moves 0xD800 to 0xDFFF down to 0xD000 to 0xD7FF, which are ordinary
                    // characters.
                    if (c >= 0xD800 && c <= 0xDFFF) c -= 0x800;  // not a surrogate
                    s += Utf8(c);
                    break;
                }
                default:
                    // Pieces can join up: a lone C3 followed by a stray 80 reads as one valid
                    // character, so a text given such a piece is not certain to be invalid.
                    if (OneIn(4)) s += OneIn(2) ? kNotUtf8[Below(std::size(kNotUtf8))] : std::string(1, static_cast<char>(0x80 + Below(128)));
                    else s += "ab \"<&>\\/'";
            }
        }
        return s;
    }

    std::string Bytes() {
        // Lengths 0 to 5 meet each remainder of three twice, and with it each kind of base64
        // padding; one in eight may be longer, up to 99 bytes.
        std::string s(OneIn(8) ? Below(100) : Below(6), '\0');
        for (char& c : s) c = static_cast<char>(Below(256));
        return s;
    }

    std::mt19937_64 m_Rng;
};

// What protobuf's printer writes, and the notices it gives (as the engine's
// log receives them, outside a gathering call).
struct Reference {
    std::string text;
    std::vector<std::string> notices;
};

Reference ReferenceJson(const Message& m) {
    Reference ref;
    // Has to exist before the printer runs to receive its notices, and ends with this function, so
    // they do not mix with what ToJson logs later.
    engine::LogCapture log;
    google::protobuf::util::JsonPrintOptions options;
    options.preserve_proto_field_names = true;
    // A failed print may leave partial text behind; "{}" replaces it, and is what ToJson is held
    // to in that case.
    if (!google::protobuf::util::MessageToJsonString(m, &ref.text, options).ok()) ref.text = "{}";
    for (const engine::LogEntry& e : log.Entries()) ref.notices.push_back(e.text);
    return ref;
}

// The one warning ToJson logs for the notices protobuf gave, if any.
std::vector<std::string> ExpectedWarnings(const Message& m, const std::vector<std::string>& notices) {
    if (notices.empty()) return {};
    const std::string prefix = "protobuf: ";
    std::string first = notices.front();
    if (first.rfind(prefix, 0) == 0) first.erase(0, prefix.size());
    // For a CmdReconnect with two notices this begins "pb.CmdReconnect: writing JSON gave 2
    // protobuf notice(s), the first: ".
    return {m.GetDescriptor()->full_name() + ": writing JSON gave " + std::to_string(notices.size()) +
            " protobuf notice(s), the first: " + first};
}

TEST(JsonTextTest, EveryMessageWritesWhatProtobufWrites) {
    constexpr int kPerMessage = 300;
    int differences = 0;
    int withNotices = 0;
    for (int index = 0; index < PbM::kMessageCount; ++index) {
        // A seed per message type keeps its values independent of the other types, so a failure
        // can be repeated from the index alone.
        Filler filler(0x5eed0000u + static_cast<uint64_t>(index));
        for (int n = 0; n < kPerMessage; ++n) {
            std::unique_ptr<Message> m = PbM::NewMessage(index);
            ASSERT_NE(m, nullptr) << index;
            filler.Fill(*m, 0);
            if (HasFatalFailure()) return;
            const Reference ref = ReferenceJson(*m);
            engine::LogCapture log;
            const std::string text = PbM::ToJson(*m);
            std::vector<std::string> warnings;
            for (const engine::LogEntry& e : log.Entries()) {
                EXPECT_EQ(e.level, engine::LogLevel::Warning) << e.text;
                warnings.push_back(e.text);
            }
            withNotices += !ref.notices.empty();
            if (text == ref.text && warnings == ExpectedWarnings(*m, ref.notices)) continue;
            // Only the first five differences are printed; the rest are still counted for the
            // check at the end.
            if (++differences <= 5) {
                ADD_FAILURE() << m->GetTypeName() << " #" << n << "\n ours:     " << text << "\n protobuf: " << ref.text
                              << "\n warnings: " << warnings.size() << " (protobuf's notices " << ref.notices.size()
                              << ")\n message: " << m->ShortDebugString();
            }
        }
    }
    EXPECT_EQ(differences, 0);
    // Without this the comparison of warnings could pass with both sides empty throughout.
    EXPECT_GT(withNotices, 0) << "no message held a string protobuf reports";
}

// Unknown fields (kept by a parse outside Decode) are left out, as
// protobuf's printer leaves them.
TEST(JsonTextTest, UnknownFieldsAreLeftOut) {
    for (int index : {0, 19, 61}) {
        std::unique_ptr<Message> m = PbM::NewMessage(index);
        // The key is 99 * 8 + 0 = 792, as a varint 98 06.
        ASSERT_TRUE(m->ParseFromString(std::string("\x98\x06\x05", 3)));  // field 99, varint 5
        // Shows that the parse kept the field; otherwise the "{}" below would prove nothing.
        ASSERT_FALSE(m->GetReflection()->GetUnknownFields(*m).empty());
        EXPECT_EQ(PbM::ToJson(*m), "{}") << m->GetTypeName();
        EXPECT_EQ(ReferenceJson(*m).text, "{}") << m->GetTypeName();
    }
}

}  // namespace
