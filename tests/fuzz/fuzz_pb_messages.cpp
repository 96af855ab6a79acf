// Fuzzes decoding of each arena message (the first byte picks it by schema
// index). A payload that decodes re-encodes to bytes that decode to the
// same message (floats: NaN as NaN, -0.0 as +0.0) and encode the same again;
// its JSON text is what protobuf's own printer writes.

#include <cstddef>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <memory>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>
#include <google/protobuf/util/json_util.h>

#include "realtime/messages/PbMessages.h"

namespace PbM = Zestrun::PbMessages;

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

// Floats as the codec keeps them: NaN equals NaN (the bits survive the
// round trip), and -0.0 equals +0.0 (Encode writes -0.0 as the default).
bool SameFloat(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Field by field, at every depth, with floats compared as above.
bool SameMessage(const Message& a, const Message& b) {
    if (a.GetDescriptor() != b.GetDescriptor()) return false;
    const auto* d = a.GetDescriptor();
    const auto* ra = a.GetReflection();
    const auto* rb = b.GetReflection();
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        if (f->is_repeated()) {
            const int n = ra->FieldSize(a, f);
            if (n != rb->FieldSize(b, f)) return false;
            if (f->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) std::abort();  // the schema repeats only messages
            for (int k = 0; k < n; ++k)
                if (!SameMessage(ra->GetRepeatedMessage(a, f, k), rb->GetRepeatedMessage(b, f, k))) return false;
            continue;
        }
        switch (f->cpp_type()) {
            case FieldDescriptor::CPPTYPE_FLOAT:
                if (!SameFloat(ra->GetFloat(a, f), rb->GetFloat(b, f))) return false;
                break;
            case FieldDescriptor::CPPTYPE_MESSAGE:
                if (ra->HasField(a, f) != rb->HasField(b, f)) return false;
                if (ra->HasField(a, f) && !SameMessage(ra->GetMessage(a, f), rb->GetMessage(b, f))) return false;
                break;
            default: {
                // Every other kind compares exactly: the same text form.
                std::string ta, tb;
                google::protobuf::TextFormat::PrintFieldValueToString(a, f, -1, &ta);
                google::protobuf::TextFormat::PrintFieldValueToString(b, f, -1, &tb);
                if (ta != tb) return false;
            }
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int index = data[0] % PbM::kMessageCount;
    std::unique_ptr<google::protobuf::Message> m = PbM::NewMessage(index);
    if (!m) std::abort();
    if (!PbM::Decode(data + 1, size - 1, *m)) {
        if (m->ByteSizeLong() != 0) std::abort();  // a failed decode leaves nothing
        return 0;
    }
    const std::vector<uint8_t> once = PbM::Encode(*m);
    std::unique_ptr<google::protobuf::Message> back(m->New());
    if (!PbM::Decode(once, *back)) std::abort();
    if (!SameMessage(*m, *back)) std::abort();
    // Equals compares floats as floats: only a NaN makes it fail here, and
    // then it fails on a copy of the message too.
    std::unique_ptr<google::protobuf::Message> copy(m->New());
    copy->CopyFrom(*m);
    if (!PbM::Equals(*m, *back) && PbM::Equals(*m, *copy)) std::abort();
    if (PbM::Encode(*back) != once) std::abort();
    if (PbM::GetHashCode(*m) != PbM::GetHashCode(*back)) std::abort();
    google::protobuf::util::JsonPrintOptions options;
    options.preserve_proto_field_names = true;
    std::string reference;
    if (!google::protobuf::util::MessageToJsonString(*m, &reference, options).ok()) reference = "{}";
    if (PbM::ToJson(*m) != reference) std::abort();
    return 0;
}
