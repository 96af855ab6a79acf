#include "realtime/messages/PbMessages.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/message.h>
#include <google/protobuf/util/json_util.h>

#include <cmath>
#include <cstring>

#include "realtime/pb.pb.h"

namespace Zestrun::PbMessages {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

namespace {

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
        int32_t h = 1;
        for (int k = 0; k < r->FieldSize(m, f); ++k) h = h * 31 + ValueHash(m, f, k);
        return h;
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

}  // namespace

bool Decode(const uint8_t* data, size_t size, Message& message) {
    message.Clear();
    if (size > static_cast<size_t>(INT32_MAX)) return false;
    google::protobuf::io::CodedInputStream in(data, static_cast<int>(size));
    // Reads to the payload's end: an end-group tag or a truncated field
    // fails the whole payload.
    if (!message.MergePartialFromCodedStream(&in) || !in.ConsumedEntireMessage() || in.CurrentPosition() != static_cast<int>(size)) {
        message.Clear();
        return false;
    }
    message.DiscardUnknownFields();
    return true;
}

void EncodeTo(const Message& message, std::vector<uint8_t>& out) {
    if (!HasNegativeZero(message)) {
        AppendBytes(message, out);
        return;
    }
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
