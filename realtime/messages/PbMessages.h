#pragma once
// Zestrun::PbMessages — what the arena adds to the generated message
// classes of realtime/pb.proto.
//
// The generated classes (Debian's protobuf 3.21) are used as they are; game
// code writes `Pb::CmdPing` (foundation/protocol/PbForward.h) and the
// generated accessors, which protoc spells in lower case (`xpos()`,
// `set_xpos()`, `charinfoid()`). Where the runtime differs from what the
// arena's peers expect, these helpers hold the rule:
// - Decode parses the whole payload and then drops the fields the schema
//   does not define (protobuf keeps them and would write them back out).
// - Encode writes a float field holding -0.0 as if it held +0.0, i.e. not at
//   all: proto3 leaves default values out, and the arena's peers treat -0.0
//   as the default (protobuf 3.21 writes it, five bytes).
// - GetHashCode starts at 1 and XORs the hash of each field not at its
//   default (a present sub-message, a list always), in field order; Equals
//   compares field by field, floats by ordinary comparison (so -0.0 equals
//   +0.0 and NaN nothing).
// - ToJson gives the diagnostic JSON text: byte for byte what protobuf's
//   MessageToJsonString with proto field names writes, and the same warning.
// - Protobuf's own log (a string field that is not UTF-8, say) goes to the
//   engine's log, never straight to stderr: what Decode, Encode or ToJson
//   make protobuf report is one warning per call naming the message kind,
//   however many fields it concerns.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace google::protobuf {
class Message;
class Descriptor;
}  // namespace google::protobuf

namespace Zestrun::PbMessages {

// Replaces `message` by the payload's message; false (message cleared) when
// the bytes are not a valid encoding.
bool Decode(const uint8_t* data, size_t size, google::protobuf::Message& message);
inline bool Decode(const std::vector<uint8_t>& bytes, google::protobuf::Message& message) {
    return Decode(bytes.data(), bytes.size(), message);
}
// The binary encoding, -0.0 written as +0.0.
std::vector<uint8_t> Encode(const google::protobuf::Message& message);
// Appends the encoding to `out` (the frame codec's reused buffer).
void EncodeTo(const google::protobuf::Message& message, std::vector<uint8_t>& out);

int32_t GetHashCode(const google::protobuf::Message& message);
bool Equals(const google::protobuf::Message& a, const google::protobuf::Message& b);
std::string ToJson(const google::protobuf::Message& message);

// The schema's messages by index (0 CmdConnect .. 61 JsonDataResult).
constexpr int kMessageCount = 62;
const google::protobuf::Descriptor* MessageAt(int index);
std::unique_ptr<google::protobuf::Message> NewMessage(int index);

}  // namespace Zestrun::PbMessages
