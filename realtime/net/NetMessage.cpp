/*
 * Builds and parses arena frames. Every encoding call ends in Frame, which checks the payload
 * size, writes the header into the shared Stream and puts the payload behind it; the caller gets a
 * copy of Stream. The decoders read straight from their input and leave Stream alone, but they set
 * cmdLen as Frame does. An encoded frame does not round-trip through the matching decoder, because
 * a written length leaves out the length field's own two bytes and a read one counts them.
 */
#include "realtime/net/NetMessage.h"

#include <google/protobuf/message.h>

#include <string>

#include "engine/core/app/Log.h"
#include "engine/core/errors/Exceptions.h"
#include "realtime/messages/PbMessages.h"

namespace Zestrun {

uint16_t NetMessage::cmdLen = 0;
std::vector<uint8_t> NetMessage::Stream;

namespace {

// Low byte first: 0x0102 is stored as 02 01. It writes by index, so `out` must already hold at + 2
// bytes.
void Put16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The index is compared with the size first, so the subtraction cannot wrap. In a buffer of 10,
// index 8 allows a count of up to 2, and index 10 only a count of 0.
void CheckRange(size_t bufferSize, int index, int count) {
    if (index < 0) throw ArgumentOutOfRangeException("index");
    if (count < 0) throw ArgumentOutOfRangeException("count");
    if (static_cast<size_t>(index) > bufferSize || static_cast<size_t>(count) > bufferSize - static_cast<size_t>(index))
        throw ArgumentException("index and count lie outside the buffer");
}

}  // namespace

void NetMessage::Frame(uint16_t lengthExtra, const uint16_t* transactionId, uint16_t id, const uint8_t* payload,
                       size_t count) {
    const size_t limit = transactionId ? kMaxTransactionPayload : kMaxPayload;
    // Must come before the cast to 16 bits below: 65,533 + 2 just fits as 65,535, one byte more
    // would wrap to 0. A throw here leaves cmdLen and the header unwritten.
    if (count > limit) throw ArgumentException("payload too long for a frame: " + std::to_string(count) + " bytes");
    const size_t header = transactionId ? 6 : 4;
    cmdLen = static_cast<uint16_t>(count + lengthExtra);
    // For a message encoded in Stream this is already its size, so nothing moves and `payload`
    // stays valid.
    Stream.resize(header + count);
    Put16(Stream, 0, cmdLen);
    if (transactionId) {
        Put16(Stream, 2, *transactionId);
        Put16(Stream, 4, id);
    } else {
        Put16(Stream, 2, id);
    }
    // `payload` may point into Stream itself (a message encoded there).
    if (count > 0 && payload != Stream.data() + header) std::copy(payload, payload + count, Stream.begin() + header);
}

std::vector<uint8_t> NetMessage::ToBytes(uint16_t id, const google::protobuf::Message& message) {
    // Leaves room for the header so that the message is encoded in its final place and Frame has
    // nothing to copy.
    Stream.assign(4, 0);
    PbMessages::EncodeTo(message, Stream);
    Frame(2, nullptr, id, Stream.data() + 4, Stream.size() - 4);
    return Stream;
}

std::vector<uint8_t> NetMessage::ToBytes(uint16_t id, const std::vector<uint8_t>* data) {
    // The clamp only keeps the cast to int in range; a payload that large still fails the limit in
    // Frame. Null data gives a frame with no payload, length 2.
    return data ? ToBytes(id, *data, 0, static_cast<int>(std::min<size_t>(data->size(), INT32_MAX)))
                : ToBytes(id, std::vector<uint8_t>{}, 0, 0);
}

std::vector<uint8_t> NetMessage::ToBytes(uint16_t id, const std::vector<uint8_t>& buffer, int index, int count) {
    CheckRange(buffer.size(), index, count);
    Frame(2, nullptr, id, buffer.data() + index, static_cast<size_t>(count));
    return Stream;
}

std::optional<NetCommand> NetMessage::FromBytes(const std::vector<uint8_t>& data) {
    return FromBytes(data.data(), data.size());
}

std::optional<NetCommand> NetMessage::FromBytes(const uint8_t* data, size_t size) {
    if (size < 4) {
        engine::Log::Warning("frame dropped: " + std::to_string(size) + " bytes, shorter than its header");
        return std::nullopt;
    }
    cmdLen = Get16(data);
    // Below 4 the payload's end would lie before its start; above `size` it would run past the
    // input. With 10 bytes and length 7, the payload is bytes 4 to 6 and the last 3 are ignored.
    if (cmdLen < 4 || cmdLen > size) {
        engine::Log::Warning("frame dropped: length " + std::to_string(cmdLen) + " in " + std::to_string(size) +
                             " bytes");
        return std::nullopt;
    }
    NetCommand command;
    command.Id = Get16(data + 2);
    command.Data.assign(data + 4, data + cmdLen);
    return command;
}

std::vector<uint8_t> NetMessage::ToBytes(uint16_t transactionId, uint16_t id, const google::protobuf::Message& message) {
    Stream.assign(6, 0);
    PbMessages::EncodeTo(message, Stream);
    Frame(4, &transactionId, id, Stream.data() + 6, Stream.size() - 6);
    return Stream;
}

std::vector<uint8_t> NetMessage::ToBytes(uint16_t transactionId, uint16_t id, const std::vector<uint8_t>* data) {
    return data ? ToBytes(transactionId, id, *data, 0, static_cast<int>(std::min<size_t>(data->size(), INT32_MAX)))
                : ToBytes(transactionId, id, std::vector<uint8_t>{}, 0, 0);
}

std::vector<uint8_t> NetMessage::ToBytes(uint16_t transactionId, uint16_t id, const std::vector<uint8_t>& buffer,
                                         int index, int count) {
    CheckRange(buffer.size(), index, count);
    Frame(4, &transactionId, id, buffer.data() + index, static_cast<size_t>(count));
    return Stream;
}

std::optional<TransactionNetCommand> NetMessage::FromBytesWithTransactionId(const std::vector<uint8_t>& data) {
    if (data.size() < 6) {
        engine::Log::Warning("transaction frame dropped: " + std::to_string(data.size()) +
                             " bytes, shorter than its header");
        return std::nullopt;
    }
    cmdLen = Get16(data.data());
    // The six-byte header counts towards the length, so length 9 means a 3-byte payload and length
    // 6 an empty one.
    if (cmdLen < 6 || cmdLen > data.size()) {
        engine::Log::Warning("transaction frame dropped: length " + std::to_string(cmdLen) + " in " +
                             std::to_string(data.size()) + " bytes");
        return std::nullopt;
    }
    TransactionNetCommand command;
    command.TransactionId = Get16(data.data() + 2);
    command.Id = Get16(data.data() + 4);
    command.Data.assign(data.begin() + 6, data.begin() + cmdLen);
    return command;
}

}  // namespace Zestrun
