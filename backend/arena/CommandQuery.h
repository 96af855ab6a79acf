#pragma once
// Zestrun::CommandQuery — the query of an arena command, appended to
// GameConfig::HttpServerUrl:
//
//   foreground  c=<ctrl>&m=<method>&t=<number>[&d=<json>]&sign=md5(ctrl+method+number+json+salt)
//   background  c=<ctrl>&m=<method>[&d=<json>]&sign=md5(ctrl+method+json+salt)
//
// The JSON text is form-escaped in "d" (FormEncoder) and signed raw; without
// a data record it is empty and "d" is absent.
//
// A POST sends the same pairs as form fields. FormFields splits the query at
// "&" and "=" and unescapes each value once, so the field carries the raw
// text the signature was taken over (the transport escapes it again).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zestrun {

class CommandQuery {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    CommandQuery() = delete;

    // transaction: the number of a foreground command; none for a background one.
    static std::string Build(std::string_view ctrl, std::string_view method, std::optional<int32_t> transaction,
                             std::string_view jsonText, std::string_view salt);
    // The pairs of a query, values unescaped once ("+" a space, %XX a byte;
    // a "%" without two hex digits stays). A pair without "=" has an empty value.
    static Fields FormFields(std::string_view query);
};

}  // namespace Zestrun
