#pragma once
// ScannedKeycode — the gift code in a text read from a QR code: the query
// part (after the first "?", the whole text without one) split at "&" into
// key=value pairs (a piece without exactly one "=" dropped), the value of
// "keycode", else of "KEYCODE", else the whole text; cut to its last 16
// characters (bytes) when longer.
//
// The text is outside input. A query that holds one key twice cannot be
// read: no code. The text itself is never logged.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ScannedKeycode {

constexpr size_t kMaxLength = 16;  // the longest code sent

// The code to send, or none for a query holding a key twice.
std::optional<std::string> Extract(std::string_view text);

}  // namespace ScannedKeycode
