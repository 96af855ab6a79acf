#pragma once
// Engine-internal: the WebSocket wire format (RFC 6455) shared by the client
// and the test peer: frame encoding, the handshake's accept key, and a
// frame reader that stops at the first fault.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace engine::detail::ws {

enum Opcode : uint8_t { kContinuation = 0x0, kText = 0x1, kBinary = 0x2, kClose = 0x8, kPing = 0x9, kPong = 0xA };

// Close codes the client sends.
constexpr uint16_t kNormal = 1000;
constexpr uint16_t kProtocolError = 1002;
constexpr uint16_t kUnsupported = 1003;
constexpr uint16_t kTooBig = 1009;

// One final frame of `opcode` with `payload`, masked with a key drawn from
// `rng` when `rng` is given (client frames), unmasked otherwise.
std::string EncodeFrame(uint8_t opcode, std::string_view payload, std::mt19937* rng);
// A close frame's payload: the code, big-endian, then the reason.
std::string ClosePayload(uint16_t code, std::string_view reason = {});
// base64(SHA-1(key + the protocol's GUID)): what the server answers a key with.
std::string AcceptKey(std::string_view key);
// 16 random bytes in base64.
std::string NewKey(std::mt19937& rng);

struct Frame {
    bool fin = true;
    uint8_t opcode = 0;
    std::string payload;  // unmasked
};

// Reads frames off the front of a byte buffer. `expectMasked` is what the
// reading side requires (a server reads masked frames, a client unmasked
// ones). A declared length above `maxPayload` is a fault as soon as its
// header is in, before the payload arrives.
class FrameReader {
public:
    enum class Result { Frame, NeedMore, Fault };
    FrameReader(bool expectMasked, size_t maxPayload) : m_ExpectMasked(expectMasked), m_Max(maxPayload) {}

    // Takes one frame from the front of `buffer` into `out`.
    Result Next(std::string& buffer, Frame& out);
    const std::string& fault() const { return m_Fault; }
    uint16_t faultCode() const { return m_FaultCode; }
    size_t maxPayload() const { return m_Max; }

private:
    bool m_ExpectMasked;      // frames must (true) or must not (false) be masked
    size_t m_Max;             // payload bytes at most
    std::string m_Fault;      // what was wrong
    uint16_t m_FaultCode = 0; // the close code that says so
};

}  // namespace engine::detail::ws
