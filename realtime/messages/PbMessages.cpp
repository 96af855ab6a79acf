#include "realtime/messages/PbMessages.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/stubs/logging.h>
#include <google/protobuf/util/json_util.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "engine/core/app/Log.h"
#include "foundation/crypto/Base64.h"
#include "realtime/pb.pb.h"

namespace Zestrun::PbMessages {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

namespace {

// Protobuf's own notices (a string field that is not UTF-8, say) would go
// to the standard error, one line per field: a peer could flood it. They
// go to the engine's log instead; while a message is decoded or encoded
// they are gathered and logged as one warning naming the message kind.
struct Notices {
    int count = 0;      // notices gathered
    std::string first;  // the first one's text
};
thread_local Notices* t_Notices = nullptr;  // the gathering of the call under way on this thread

void OnProtobufLog(google::protobuf::LogLevel level, const char*, int, const std::string& message) {
    if (t_Notices) {
        if (t_Notices->count++ == 0) t_Notices->first = message;
        return;
    }
    const engine::LogLevel to = level >= google::protobuf::LOGLEVEL_ERROR   ? engine::LogLevel::Error
                                : level == google::protobuf::LOGLEVEL_WARNING ? engine::LogLevel::Warning
                                                                              : engine::LogLevel::Info;
    engine::Log::Write(to, "protobuf: " + message);
}

// Installed once, before any message is read (protobuf's handler is a
// process-wide setting meant for start-up).
const bool kProtobufLogRouted = (google::protobuf::SetLogHandler(&OnProtobufLog), true);

class GatheredNotices {
public:
    GatheredNotices(const Message& message, const char* what)
        : m_Message(message), m_What(what), m_Outer(t_Notices) {
        t_Notices = &m_Notices;
    }
    ~GatheredNotices() {
        t_Notices = m_Outer;
        if (m_Notices.count == 0) return;
        engine::Log::Warning(m_Message.GetDescriptor()->full_name() + ": " + m_What + " gave " +
                             std::to_string(m_Notices.count) + " protobuf notice(s), the first: " + m_Notices.first);
    }
    GatheredNotices(const GatheredNotices&) = delete;
    GatheredNotices& operator=(const GatheredNotices&) = delete;

private:
    const Message& m_Message;
    const char* m_What;
    Notices m_Notices;
    Notices* m_Outer;
};

bool IsNegativeZero(float f) { return f == 0.0f && std::signbit(f); }

// True when some float field, at any depth, holds -0.0.
bool HasNegativeZero(const Message& m) {
    const Descriptor* d = m.GetDescriptor();
    const Reflection* r = m.GetReflection();
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        if (f->cpp_type() == FieldDescriptor::CPPTYPE_FLOAT && !f->is_repeated()) {
            if (IsNegativeZero(r->GetFloat(m, f))) return true;
        } else if (f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            if (f->is_repeated()) {
                for (int k = 0; k < r->FieldSize(m, f); ++k)
                    if (HasNegativeZero(r->GetRepeatedMessage(m, f, k))) return true;
            } else if (r->HasField(m, f) && HasNegativeZero(r->GetMessage(m, f))) {
                return true;
            }
        }
    }
    return false;
}

void ClearNegativeZero(Message& m) {
    const Descriptor* d = m.GetDescriptor();
    const Reflection* r = m.GetReflection();
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        if (f->cpp_type() == FieldDescriptor::CPPTYPE_FLOAT && !f->is_repeated()) {
            if (IsNegativeZero(r->GetFloat(m, f))) r->SetFloat(&m, f, 0.0f);
        } else if (f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            if (f->is_repeated()) {
                for (int k = 0; k < r->FieldSize(m, f); ++k) ClearNegativeZero(*r->MutableRepeatedMessage(&m, f, k));
            } else if (r->HasField(m, f)) {
                ClearNegativeZero(*r->MutableMessage(&m, f));
            }
        }
    }
}

// Which one-byte tags a message type defines (every field number of the
// schema is below 16, so each tag is one byte) and, for sub-message tags,
// the sub-type's table: built once per type and thread.
struct TagTable {
    const Descriptor* type = nullptr;
    bool known[128] = {};                  // tag byte -> defined with this wire type
    const TagTable* sub[128] = {};         // tag byte -> the sub-message's table
};

const TagTable& TableFor(const Descriptor* d) {
    thread_local std::unordered_map<const Descriptor*, std::unique_ptr<TagTable>> cache;
    auto it = cache.find(d);
    if (it != cache.end()) return *it->second;
    auto table = std::make_unique<TagTable>();
    TagTable& t = *table;
    cache.emplace(d, std::move(table));
    t.type = d;
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        int wire = 0;
        switch (f->type()) {
            case FieldDescriptor::TYPE_FLOAT: wire = 5; break;
            case FieldDescriptor::TYPE_STRING:
            case FieldDescriptor::TYPE_BYTES:
            case FieldDescriptor::TYPE_MESSAGE: wire = 2; break;
            default: wire = 0; break;
        }
        const int tag = (f->number() << 3) | wire;
        if (tag >= 128) continue;  // left to the full check
        t.known[tag] = true;
        if (f->type() == FieldDescriptor::TYPE_MESSAGE) t.sub[tag] = &TableFor(f->message_type());
    }
    return t;
}

// True when the bytes hold only tags the type defines, at every depth: then
// the parsed message kept nothing unknown. False also for bytes it cannot
// follow; the caller then checks the parsed message itself.
bool OnlyKnownTags(const uint8_t* p, const uint8_t* end, const TagTable& t, int depth) {
    if (depth > 32) return false;
    while (p < end) {
        const uint8_t tag = *p++;
        if (tag >= 128 || !t.known[tag]) return false;
        switch (tag & 7) {
            case 0:
                while (p < end && (*p & 0x80)) ++p;
                if (p >= end) return false;
                ++p;
                break;
            case 5:
                if (end - p < 4) return false;
                p += 4;
                break;
            case 2: {
                uint64_t len = 0;
                int shift = 0;
                while (p < end && (*p & 0x80) && shift < 35) {
                    len |= static_cast<uint64_t>(*p++ & 0x7f) << shift;
                    shift += 7;
                }
                if (p >= end || shift >= 35) return false;
                len |= static_cast<uint64_t>(*p++) << shift;
                if (len > static_cast<uint64_t>(end - p)) return false;
                if (t.sub[tag] && !OnlyKnownTags(p, p + len, *t.sub[tag], depth + 1)) return false;
                p += len;
                break;
            }
            default: return false;
        }
    }
    return true;
}

// A float field holding -0.0 is written as its tag and 00 00 00 80: bytes
// without that run hold none, and most messages need no closer look.
bool MayHoldNegativeZero(const uint8_t* p, size_t n) {
    for (size_t i = 0; i + 4 <= n; ++i)
        if (p[i + 3] == 0x80 && p[i] == 0 && p[i + 1] == 0 && p[i + 2] == 0) return true;
    return false;
}

void AppendBytes(const Message& m, std::vector<uint8_t>& out) {
    const size_t at = out.size();
    const size_t size = m.ByteSizeLong();
    out.resize(at + size);
    if (size > 0) m.SerializeWithCachedSizesToArray(out.data() + at);
}

uint32_t Fnv(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

int32_t ValueHash(const Message& m, const FieldDescriptor* f, int index);

int32_t FieldHash(const Message& m, const FieldDescriptor* f) {
    const Reflection* r = m.GetReflection();
    if (f->is_repeated()) {
        uint32_t h = 1;  // wraps by design
        for (int k = 0; k < r->FieldSize(m, f); ++k) h = h * 31u + static_cast<uint32_t>(ValueHash(m, f, k));
        return static_cast<int32_t>(h);
    }
    return ValueHash(m, f, -1);
}

int32_t ValueHash(const Message& m, const FieldDescriptor* f, int index) {
    const Reflection* r = m.GetReflection();
    const bool rep = index >= 0;
    switch (f->cpp_type()) {
        case FieldDescriptor::CPPTYPE_UINT32: return static_cast<int32_t>(r->GetUInt32(m, f));
        case FieldDescriptor::CPPTYPE_INT32: return r->GetInt32(m, f);
        case FieldDescriptor::CPPTYPE_INT64: {
            const int64_t v = r->GetInt64(m, f);
            return static_cast<int32_t>(v ^ (v >> 32));
        }
        case FieldDescriptor::CPPTYPE_FLOAT: {
            float v = r->GetFloat(m, f);
            if (v == 0.0f) v = 0.0f;  // -0.0 hashes as +0.0, since they are equal
            int32_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            return bits;
        }
        case FieldDescriptor::CPPTYPE_BOOL: return r->GetBool(m, f) ? 1 : 0;
        case FieldDescriptor::CPPTYPE_STRING: return static_cast<int32_t>(Fnv(r->GetString(m, f)));
        case FieldDescriptor::CPPTYPE_MESSAGE:
            return GetHashCode(rep ? r->GetRepeatedMessage(m, f, index) : r->GetMessage(m, f));
        default: return 0;  // the schema has no other field types
    }
}

bool AtDefault(const Message& m, const FieldDescriptor* f) {
    const Reflection* r = m.GetReflection();
    if (f->is_repeated()) return false;  // a list always counts
    switch (f->cpp_type()) {
        case FieldDescriptor::CPPTYPE_FLOAT: return r->GetFloat(m, f) == 0.0f;
        case FieldDescriptor::CPPTYPE_MESSAGE: return !r->HasField(m, f);
        default: return !r->HasField(m, f);
    }
}

bool FieldEquals(const Message& a, const Message& b, const FieldDescriptor* f, int index) {
    const Reflection* ra = a.GetReflection();
    const Reflection* rb = b.GetReflection();
    if (index >= 0) {
        if (f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE)
            return Equals(ra->GetRepeatedMessage(a, f, index), rb->GetRepeatedMessage(b, f, index));
        return false;  // the schema repeats only messages
    }
    switch (f->cpp_type()) {
        case FieldDescriptor::CPPTYPE_UINT32: return ra->GetUInt32(a, f) == rb->GetUInt32(b, f);
        case FieldDescriptor::CPPTYPE_INT32: return ra->GetInt32(a, f) == rb->GetInt32(b, f);
        case FieldDescriptor::CPPTYPE_INT64: return ra->GetInt64(a, f) == rb->GetInt64(b, f);
        case FieldDescriptor::CPPTYPE_FLOAT: return ra->GetFloat(a, f) == rb->GetFloat(b, f);
        case FieldDescriptor::CPPTYPE_BOOL: return ra->GetBool(a, f) == rb->GetBool(b, f);
        case FieldDescriptor::CPPTYPE_STRING: return ra->GetString(a, f) == rb->GetString(b, f);
        case FieldDescriptor::CPPTYPE_MESSAGE: {
            const bool ha = ra->HasField(a, f), hb = rb->HasField(b, f);
            if (ha != hb) return false;
            return !ha || Equals(ra->GetMessage(a, f), rb->GetMessage(b, f));
        }
        default: return false;
    }
}

// The JSON text protobuf's printer (MessageToJsonString, proto field names)
// gives, written by walking the fields: protobuf's own path serialises the
// message and rebuilds a type description on every call. Its rules, as the
// differential test holds them against the installed library: fields in
// schema order, default values left out (a float's -0.0 is not one), a
// present sub-message always written, int64 in quotes, floats in 6
// significant digits when they read back and 9 otherwise, NaN and the
// infinities as quoted words, bytes as padded base64, and strings with the
// escapes below.

// The code points past ASCII protobuf writes as \uXXXX (surrogate pairs
// past U+FFFF): the C1 controls and the invisible formatting characters,
// as ascending ranges.
constexpr std::pair<uint32_t, uint32_t> kEscapedRanges[] = {
    {0x80, 0x9F},       {0xAD, 0xAD},       {0x600, 0x603},     {0x6DD, 0x6DD},     {0x70F, 0x70F},
    {0x17B4, 0x17B5},   {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x2064},   {0x206A, 0x206F},
    {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
};

bool EscapedCodePoint(uint32_t c) {
    for (const auto& [from, to] : kEscapedRanges) {
        if (c < from) return false;
        if (c <= to) return true;
    }
    return false;
}

// For each ASCII byte: 0 copied as it is, 'u' written as \u00XX, otherwise
// the letter after the backslash.
constexpr std::array<char, 128> kAsciiEscapes = [] {
    std::array<char, 128> t{};
    for (int c = 0; c < 0x20; ++c) t[c] = 'u';
    t['\b'] = 'b';
    t['\t'] = 't';
    t['\n'] = 'n';
    t['\f'] = 'f';
    t['\r'] = 'r';
    t['"'] = '"';
    t['\\'] = '\\';
    t['<'] = 'u';
    t['>'] = 'u';
    t[0x7F] = 'u';
    return t;
}();

void AppendU16Escape(uint32_t unit, std::string& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    const char e[6] = {'\\', 'u', kHex[(unit >> 12) & 15], kHex[(unit >> 8) & 15], kHex[(unit >> 4) & 15], kHex[unit & 15]};
    out.append(e, sizeof e);
}

// The code point at p (n bytes left), in well-formed UTF-8 only (no
// overlong forms, no surrogates, none past U+10FFFF); 0 bytes read when the
// text is not that.
int DecodeUtf8(const unsigned char* p, size_t n, uint32_t& c) {
    const unsigned char b = p[0];
    auto cont = [&](size_t i) { return i < n && (p[i] & 0xC0) == 0x80; };
    if (b >= 0xC2 && b <= 0xDF) {
        if (!cont(1)) return 0;
        c = ((b & 0x1Fu) << 6) | (p[1] & 0x3Fu);
        return 2;
    }
    if (b >= 0xE0 && b <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        c = ((b & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
        return (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) ? 0 : 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        c = ((b & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
        return (c < 0x10000 || c > 0x10FFFF) ? 0 : 4;
    }
    return 0;
}

// False when the text is not well-formed UTF-8 (out then holds part of it).
bool AppendJsonString(const std::string& s, std::string& out) {
    out += '"';
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        size_t run = i;  // bytes copied as they are
        while (run < n && p[run] < 0x80 && kAsciiEscapes[p[run]] == 0) ++run;
        out.append(s, i, run - i);
        i = run;
        if (i >= n) break;
        if (p[i] < 0x80) {
            const char e = kAsciiEscapes[p[i]];
            if (e == 'u') {
                AppendU16Escape(p[i], out);
            } else {
                out += '\\';
                out += e;
            }
            ++i;
            continue;
        }
        uint32_t c = 0;
        const int len = DecodeUtf8(p + i, n - i, c);
        if (len == 0) return false;
        if (!EscapedCodePoint(c)) {
            out.append(s, i, static_cast<size_t>(len));
        } else if (c < 0x10000) {
            AppendU16Escape(c, out);
        } else {
            AppendU16Escape(0xD800 + ((c - 0x10000) >> 10), out);
            AppendU16Escape(0xDC00 + ((c - 0x10000) & 0x3FF), out);
        }
        i += static_cast<size_t>(len);
    }
    out += '"';
    return true;
}

// 6 significant digits when they read back as the same float, else 9
// (always enough), as printf's %g spells them; a subnormal always takes 9
// (protobuf's read-back takes its underflow for a miss).
void AppendFloat(float v, std::string& out) {
    if (std::isnan(v)) {
        out += "\"NaN\"";
        return;
    }
    if (std::isinf(v)) {
        out += v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        return;
    }
    char buf[32];
    char* end = buf;
    if (std::isnormal(v)) {
        end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6).ptr;
        float back = 0;
        std::from_chars(buf, end, back, std::chars_format::general);
        if (back != v) end = buf;
    }
    if (end == buf) end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 9).ptr;
    out.append(buf, end);
}

template <typename T>
void AppendInteger(T v, std::string& out) {
    char buf[24];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// False when the message holds what this printer leaves to protobuf's.
// Unknown fields are left out, as protobuf leaves them.
bool AppendJson(const Message& m, std::string& out) {
    const Descriptor* d = m.GetDescriptor();
    const Reflection* r = m.GetReflection();
    out += '{';
    bool first = true;
    auto name = [&](const FieldDescriptor* f) {
        if (!first) out += ',';
        first = false;
        out += '"';
        out += f->name();
        out += "\":";
    };
    // A number not at its default; int64 is quoted.
    auto integer = [&](const FieldDescriptor* f, auto v, const char* quote) {
        if (v == 0) return;
        name(f);
        out += quote;
        AppendInteger(v, out);
        out += quote;
    };
    std::string scratch;
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        if (f->is_repeated()) {
            if (f->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) return false;  // the schema repeats only messages
            const int n = r->FieldSize(m, f);
            if (n == 0) continue;
            name(f);
            out += '[';
            for (int k = 0; k < n; ++k) {
                if (k) out += ',';
                if (!AppendJson(r->GetRepeatedMessage(m, f, k), out)) return false;
            }
            out += ']';
            continue;
        }
        switch (f->cpp_type()) {
            case FieldDescriptor::CPPTYPE_UINT32: integer(f, r->GetUInt32(m, f), ""); break;
            case FieldDescriptor::CPPTYPE_INT32: integer(f, r->GetInt32(m, f), ""); break;
            case FieldDescriptor::CPPTYPE_INT64: integer(f, r->GetInt64(m, f), "\""); break;
            case FieldDescriptor::CPPTYPE_BOOL:
                if (!r->GetBool(m, f)) break;
                name(f);
                out += "true";
                break;
            case FieldDescriptor::CPPTYPE_FLOAT: {
                const float v = r->GetFloat(m, f);
                if (v == 0.0f && !std::signbit(v)) break;  // -0.0 is written
                name(f);
                AppendFloat(v, out);
                break;
            }
            case FieldDescriptor::CPPTYPE_STRING: {
                const std::string& v = r->GetStringReference(m, f, &scratch);
                if (v.empty()) break;
                name(f);
                if (f->type() == FieldDescriptor::TYPE_BYTES) {
                    out += '"';
                    out += Base64::Encode(v);
                    out += '"';
                } else if (!AppendJsonString(v, out)) {
                    return false;
                }
                break;
            }
            case FieldDescriptor::CPPTYPE_MESSAGE:
                if (!r->HasField(m, f)) break;
                name(f);
                if (!AppendJson(r->GetMessage(m, f), out)) return false;
                break;
            default: return false;  // the schema has no other field kinds
        }
    }
    out += '}';
    return true;
}
}  // namespace

bool Decode(const uint8_t* data, size_t size, Message& message) {
    (void)kProtobufLogRouted;
    const GatheredNotices notices(message, "decoding");
    message.Clear();
    if (size > static_cast<size_t>(INT32_MAX)) return false;
    // Reads to the payload's end: an end-group tag or a truncated field
    // fails the whole payload.
    if (!message.ParsePartialFromArray(data, static_cast<int>(size))) {
        message.Clear();
        return false;
    }
    if (!OnlyKnownTags(data, data + size, TableFor(message.GetDescriptor()), 0)) message.DiscardUnknownFields();
    return true;
}

void EncodeTo(const Message& message, std::vector<uint8_t>& out) {
    const GatheredNotices notices(message, "encoding");
    const size_t at = out.size();
    AppendBytes(message, out);
    if (!MayHoldNegativeZero(out.data() + at, out.size() - at) || !HasNegativeZero(message)) return;
    out.resize(at);
    std::unique_ptr<Message> copy(message.New());
    copy->CopyFrom(message);
    ClearNegativeZero(*copy);
    AppendBytes(*copy, out);
}

std::vector<uint8_t> Encode(const Message& message) {
    std::vector<uint8_t> out;
    EncodeTo(message, out);
    return out;
}

int32_t GetHashCode(const Message& message) {
    const Descriptor* d = message.GetDescriptor();
    int32_t hash = 1;
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        if (!AtDefault(message, f)) hash ^= FieldHash(message, f);
    }
    return hash;
}

bool Equals(const Message& a, const Message& b) {
    if (&a == &b) return true;
    if (a.GetDescriptor() != b.GetDescriptor()) return false;
    const Descriptor* d = a.GetDescriptor();
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        if (f->is_repeated()) {
            const int n = a.GetReflection()->FieldSize(a, f);
            if (n != b.GetReflection()->FieldSize(b, f)) return false;
            for (int k = 0; k < n; ++k)
                if (!FieldEquals(a, b, f, k)) return false;
        } else if (!FieldEquals(a, b, f, -1)) {
            return false;
        }
    }
    return true;
}

std::string ToJson(const Message& message) {
    std::string out;
    if (AppendJson(message, out)) return out;
    // A string that is not UTF-8 or a field kind the schema does not use:
    // protobuf's own printer, with the notices it gives.
    const GatheredNotices notices(message, "writing JSON");
    out.clear();
    google::protobuf::util::JsonPrintOptions options;
    options.preserve_proto_field_names = true;
    if (!google::protobuf::util::MessageToJsonString(message, &out, options).ok()) return "{}";
    return out;
}

const Descriptor* MessageAt(int index) {
    const google::protobuf::FileDescriptor* file = pb::CmdConnect::descriptor()->file();
    if (index < 0 || index >= file->message_type_count()) return nullptr;
    return file->message_type(index);
}

std::unique_ptr<Message> NewMessage(int index) {
    const Descriptor* d = MessageAt(index);
    if (d == nullptr) return nullptr;
    const Message* prototype = google::protobuf::MessageFactory::generated_factory()->GetPrototype(d);
    return std::unique_ptr<Message>(prototype->New());
}

}  // namespace Zestrun::PbMessages
