#pragma once
// Zestrun::NetMessage — the codec of arena frames (one frame per KCP message).
//
//   NetFrame (little-endian):          TransactionNetFrame:
//   0  length   u16                    0  length          u16
//   2  command  u16 (NetCommandId)     2  transaction id  u16
//   4  payload  (one pb.proto message) 4  command         u16
//                                      6  payload
//
// The length counts differently in the two directions, and both rules bind
// the server: a frame this client writes has length = payload + 2 (the
// transaction form: payload + 4); a frame it reads has length = payload + 4
// (the transaction form: the payload is length - 6 bytes from offset 6).
// Bytes past the length are ignored.
//
// Rules it keeps:
// - Encoding checks its input: a payload that the length field cannot
//   hold (over 65,533 bytes; 65,531 in the transaction form), or an index
//   and count outside the buffer, is an ArgumentException.
// - Decoding is outside input: a frame under 4 bytes (6), or whose length
//   is below 4 (6) or past the bytes received, is dropped with a warning
//   (none is returned). The KCP conversation's liveness deadline ends a
//   peer that sends only such frames.
// - Main thread only: one shared stream is reused by every encode, and
//   cmdLen keeps the length last written or read. Every call returns a new
//   array; the stream is never handed out.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "realtime/net/NetCommand.h"

namespace google::protobuf {
class Message;
}

namespace Zestrun {

class NetMessage {
public:
    static constexpr size_t kMaxPayload = 65533;             // 65,535 - 2
    static constexpr size_t kMaxTransactionPayload = 65531;  // 65,535 - 4

    static std::vector<uint8_t> ToBytes(uint16_t id, const google::protobuf::Message& message);
    static std::vector<uint8_t> ToBytes(uint16_t id, const std::vector<uint8_t>* data);
    static std::vector<uint8_t> ToBytes(uint16_t id, const std::vector<uint8_t>& data) { return ToBytes(id, &data); }
    static std::vector<uint8_t> ToBytes(uint16_t id, const std::vector<uint8_t>& buffer, int index, int count);
    static std::optional<NetCommand> FromBytes(const std::vector<uint8_t>& data);
    static std::optional<NetCommand> FromBytes(const uint8_t* data, size_t size);

    static std::vector<uint8_t> ToBytes(uint16_t transactionId, uint16_t id, const google::protobuf::Message& message);
    static std::vector<uint8_t> ToBytes(uint16_t transactionId, uint16_t id, const std::vector<uint8_t>* data);
    static std::vector<uint8_t> ToBytes(uint16_t transactionId, uint16_t id, const std::vector<uint8_t>& data) {
        return ToBytes(transactionId, id, &data);
    }
    static std::vector<uint8_t> ToBytes(uint16_t transactionId, uint16_t id, const std::vector<uint8_t>& buffer,
                                        int index, int count);
    static std::optional<TransactionNetCommand> FromBytesWithTransactionId(const std::vector<uint8_t>& data);

    static uint16_t cmdLen;  // the length field last written or read

private:
    static void Frame(uint16_t lengthExtra, const uint16_t* transactionId, uint16_t id, const uint8_t* payload,
                      size_t count);
    static std::vector<uint8_t> Stream;  // reused by every encode (main thread)
};

}  // namespace Zestrun
