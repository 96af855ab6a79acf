#pragma once
// engine::NetEndpoint — an IP address and a UDP port, as plain bytes.
//
// Parsed only from numeric texts ("127.0.0.1", "::1"): the engine does no
// name lookups, so an address never depends on a resolver the game does not
// control. Compared by value; cheap to copy and to compare per datagram.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct NetEndpoint {
    bool v6 = false;                    // IPv6 (16 bytes) or IPv4 (the first 4)
    std::array<uint8_t, 16> bytes{};    // address in network order, unused bytes 0
    uint16_t port = 0;                  // UDP port, host order

    // A numeric IPv4 or IPv6 address and a port; none for a host name or
    // anything else that is not a numeric address as a whole (a NUL inside
    // the text included).
    static std::optional<NetEndpoint> Parse(std::string_view address, uint16_t port);

    // "127.0.0.1:9001", "[::1]:9001".
    std::string ToString() const;
    // The address alone, "127.0.0.1".
    std::string AddressText() const;

    friend bool operator==(const NetEndpoint&, const NetEndpoint&) = default;
};

}  // namespace engine
