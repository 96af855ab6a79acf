// Fuzzes the readers of host, port and URL texts. Input: two bytes of port,
// then a text; its first line is an address (and a base URL), the rest a
// URL reference. A numeric address parses to an endpoint whose text parses
// back to the same endpoint, and nothing else parses; a resolved reference
// is an absolute URL; an escaped data string holds only letters, digits and
// %XX and unescapes to the text; a scanned text's query pairs hold no
// separator.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/net/NetEndpoint.h"
#include "engine/net/Url.h"
#include "foundation/util/Url.h"

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void Endpoint(const std::string& address, uint16_t port) {
    const auto endpoint = engine::NetEndpoint::Parse(address, port);
    if (!endpoint) return;
    if (address.find('\0') != std::string::npos) std::abort();  // only the whole text is an address
    if (endpoint->port != port) std::abort();
    if (!endpoint->v6)
        for (size_t i = 4; i < endpoint->bytes.size(); ++i)
            if (endpoint->bytes[i] != 0) std::abort();
    const auto again = engine::NetEndpoint::Parse(endpoint->AddressText(), port);
    if (!again || *again != *endpoint) std::abort();
    const std::string text = endpoint->ToString();
    if (text.size() < 2 || text.substr(text.rfind(':') + 1) != std::to_string(port)) std::abort();
}

void Urls(const std::string& base, const std::string& reference) {
    if (const auto resolved = engine::Url::Resolve(base, reference)) {
        if (engine::Url::Scheme(*resolved).empty()) std::abort();
        (void)engine::Url::Resolve(*resolved, "");
    }
    const std::string escaped = engine::Url::EscapeDataString(reference);
    std::string back;
    for (size_t i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        if (c != '%') {
            if (!std::isalnum(static_cast<unsigned char>(c))) std::abort();
            back.push_back(c);
            continue;
        }
        if (i + 2 >= escaped.size()) std::abort();
        const int hi = HexValue(escaped[i + 1]), lo = HexValue(escaped[i + 2]);
        if (hi < 0 || lo < 0) std::abort();
        back.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    if (back != reference) std::abort();
}

void Scanned(const std::string& text) {
    (void)Url::isValidUrl(text);
    for (const auto& [key, value] : Url::getQueryString(text))
        if (key.find_first_of("&=") != std::string::npos || value.find_first_of("&=") != std::string::npos)
            std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint16_t port = static_cast<uint16_t>(data[0] | (data[1] << 8));
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    const size_t line = text.find('\n');
    const std::string first = text.substr(0, line);
    const std::string rest = line == std::string::npos ? std::string() : text.substr(line + 1);
    Endpoint(first, port);
    Urls(first, rest);
    Scanned(text);
    return 0;
}
