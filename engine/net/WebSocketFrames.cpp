/*
 * Converts between messages and WebSocket frame bytes, and makes the base64 keys of the handshake,
 * without touching a socket. Sending goes through EncodeFrame, with ClosePayload building the body
 * of a close frame first. Receiving goes through FrameReader::Next, which takes one frame per call
 * from a buffer the caller keeps and fills, so it is called again until it stops returning Frame.
 * Between calls the reader remembers only a fault; an incomplete frame stays in the buffer and its
 * header is parsed again.
 */
#include "engine/net/internal/WebSocketFrames.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <array>

namespace engine::detail::ws {

namespace {

std::string Base64(const unsigned char* data, size_t size) {
    // EVP_EncodeBlock also writes a terminating NUL, hence the extra byte, which the resize then
    // cuts off. A 20-byte digest needs 4 * 7 = 28 characters plus that byte.
    std::string out(4 * ((size + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
    out.resize(static_cast<size_t>(n));
    return out;
}

}  // namespace

std::string EncodeFrame(uint8_t opcode, std::string_view payload, std::mt19937* rng) {
    std::string out;
    // 14 is the longest header: 2 fixed bytes, 8 of extended length and 4 of mask.
    out.reserve(payload.size() + 14);
    out.push_back(static_cast<char>(0x80 | opcode));
    const uint8_t maskBit = rng ? 0x80 : 0x00;
    const uint64_t n = payload.size();
    // Lengths up to 125 fit the second byte itself; 126 and 127 there announce a 16-bit or 64-bit
    // big-endian length. A payload of 300 bytes gives 126, 0x01, 0x2C.
    if (n < 126) {
        out.push_back(static_cast<char>(maskBit | n));
    } else if (n <= 0xFFFF) {
        out.push_back(static_cast<char>(maskBit | 126));
        out.push_back(static_cast<char>(n >> 8));
        out.push_back(static_cast<char>(n & 0xFF));
    } else {
        out.push_back(static_cast<char>(maskBit | 127));
        for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<char>((n >> shift) & 0xFF));
    }
    if (!rng) {
        out.append(payload);
        return out;
    }
    const uint32_t key = (*rng)();
    const std::array<char, 4> mask = {static_cast<char>(key >> 24), static_cast<char>(key >> 16),
                                      static_cast<char>(key >> 8), static_cast<char>(key)};
    out.append(mask.data(), mask.size());
    for (size_t i = 0; i < payload.size(); ++i) out.push_back(static_cast<char>(payload[i] ^ mask[i % 4]));
    return out;
}

std::string ClosePayload(uint16_t code, std::string_view reason) {
    std::string out;
    out.push_back(static_cast<char>(code >> 8));
    out.push_back(static_cast<char>(code & 0xFF));
    // A control frame carries at most 125 bytes and the code takes two, so a longer reason is cut
    // at 123 bytes.
    out.append(reason.substr(0, 123));
    return out;
}

std::string AcceptKey(std::string_view key) {
    const std::string text = std::string(key) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return Base64(digest, sizeof digest);
}

std::string NewKey(std::mt19937& rng) {
    unsigned char bytes[16];
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(rng() & 0xFF);
    return Base64(bytes, sizeof bytes);
}

FrameReader::Result FrameReader::Next(std::string& buffer, Frame& out) {
    auto fault = [&](uint16_t code, std::string text) {
        m_FaultCode = code;
        m_Fault = std::move(text);
        return Result::Fault;
    };
    // A fault is final: after one the position of the next frame can't be relied on, so later
    // calls repeat it without reading the buffer.
    if (!m_Fault.empty()) return Result::Fault;
    if (buffer.size() < 2) return Result::NeedMore;
    const auto b0 = static_cast<uint8_t>(buffer[0]);
    const auto b1 = static_cast<uint8_t>(buffer[1]);
    if (b0 & 0x70) return fault(kProtocolError, "a frame with reserved bits set");
    const uint8_t opcode = b0 & 0x0F;
    const bool fin = (b0 & 0x80) != 0;
    const bool masked = (b1 & 0x80) != 0;
    if (masked != m_ExpectMasked)
        return fault(kProtocolError, masked ? "a masked frame from the server" : "an unmasked frame from the client");
    const bool control = (opcode & 0x08) != 0;
    if (opcode != kContinuation && opcode != kText && opcode != kBinary && opcode != kClose && opcode != kPing &&
        opcode != kPong)
        return fault(kProtocolError, "a frame of unknown opcode " + std::to_string(opcode));
    size_t at = 2;
    uint64_t length = b1 & 0x7F;
    if (length == 126) {
        if (buffer.size() < 4) return Result::NeedMore;
        length = (static_cast<uint64_t>(static_cast<uint8_t>(buffer[2])) << 8) | static_cast<uint8_t>(buffer[3]);
        at = 4;
    } else if (length == 127) {
        if (buffer.size() < 10) return Result::NeedMore;
        length = 0;
        for (size_t i = 2; i < 10; ++i) length = (length << 8) | static_cast<uint8_t>(buffer[i]);
        at = 10;
    }
    // Both extended length forms end up here too, since this runs after the length is decoded.
    if (control && (length > 125 || !fin)) return fault(kProtocolError, "a control frame that is long or fragmented");
    if (length > m_Max)
        return fault(kTooBig, "a frame of " + std::to_string(length) + " bytes, above the limit of " +
                                  std::to_string(m_Max));
    const size_t maskAt = at;
    if (masked) at += 4;
    // Until the whole frame is in, neither the buffer nor `out` is changed. A masked 5-byte text
    // has at = 6 and waits for 11 bytes.
    if (buffer.size() < at + length) return Result::NeedMore;
    out.fin = fin;
    out.opcode = opcode;
    out.payload.assign(buffer, at, static_cast<size_t>(length));
    if (masked)
        for (size_t i = 0; i < out.payload.size(); ++i) out.payload[i] ^= buffer[maskAt + i % 4];
    // Erasing comes after unmasking because the mask is read from the buffer. Bytes of a following
    // frame move to the front for the next call.
    buffer.erase(0, at + static_cast<size_t>(length));
    return Result::Frame;
}

}  // namespace engine::detail::ws
