#include "engine/net/NetEndpoint.h"

#include <asio/ip/address.hpp>

#include "engine/net/NetCore.h"

namespace engine {

std::optional<NetEndpoint> NetEndpoint::Parse(std::string_view address, uint16_t port) {
    // The parser reads a C string: a NUL would end the address early and let
    // "127.0.0.1\0anything" stand for 127.0.0.1.
    if (address.find('\0') != std::string_view::npos) return std::nullopt;
    std::error_code ec;
    // make_address parses numeric forms only; it never resolves a name.
    asio::ip::address a = asio::ip::make_address(std::string(address), ec);
    if (ec) return std::nullopt;
    return detail::ToNetEndpoint(asio::ip::udp::endpoint(a, port));
}

std::string NetEndpoint::AddressText() const { return detail::ToAsio(*this).address().to_string(); }

std::string NetEndpoint::ToString() const {
    std::string a = AddressText();
    return (v6 ? "[" + a + "]" : a) + ":" + std::to_string(port);
}

namespace detail {

NetEndpoint ToNetEndpoint(const asio::ip::udp::endpoint& e) {
    NetEndpoint out;
    out.port = e.port();
    if (e.address().is_v6()) {
        out.v6 = true;
        auto b = e.address().to_v6().to_bytes();
        std::copy(b.begin(), b.end(), out.bytes.begin());
    } else {
        auto b = e.address().to_v4().to_bytes();
        std::copy(b.begin(), b.end(), out.bytes.begin());
    }
    return out;
}

asio::ip::udp::endpoint ToAsio(const NetEndpoint& e) {
    if (e.v6) {
        asio::ip::address_v6::bytes_type b;
        std::copy(e.bytes.begin(), e.bytes.end(), b.begin());
        return {asio::ip::address_v6(b), e.port};
    }
    asio::ip::address_v4::bytes_type b;
    std::copy(e.bytes.begin(), e.bytes.begin() + 4, b.begin());
    return {asio::ip::address_v4(b), e.port};
}

}  // namespace detail
}  // namespace engine
