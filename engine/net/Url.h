#pragma once
// engine::Url — URL texts: RFC 3986 reference resolution (libcurl's URL
// parser), the scheme, and percent-escaping of a data string.
//
// A "jar:" URL ("jar:file:///app.apk!/assets/") is a URL inside a package:
// its inner URL is resolved and "jar:" kept in front.

#include <optional>
#include <string>

namespace engine::Url {

// `reference` resolved against `base`, in absolute form; a base keeps its
// last path segment only when it ends with "/". None when the base is not
// an absolute URL, the reference is none (a text without a scheme whose first
// segment holds ':') or the result does not parse as an absolute URL.
std::optional<std::string> Resolve(const std::string& base, const std::string& reference);
// The scheme in lower case ("http", "file", "jar"); empty when the text is
// not an absolute URL.
std::string Scheme(const std::string& url);
// Letters and digits stay; every other byte is written as %XX (upper-case
// hex), so a UTF-8 text is escaped per byte.
std::string EscapeDataString(const std::string& text);

}  // namespace engine::Url
