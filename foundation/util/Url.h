#pragma once
// Url — two static operations on URL texts: a shape test and the reading of
// a query string (used on the text of a scanned QR code). A component
// without state; only the static operations are used.

#include <map>
#include <string>

#include "engine/core/object/Component.h"

class Url : public engine::Component {
public:
    // Whether the whole text has the shape: ASCII letters, "://", any number
    // of ASCII letters, digits, spaces or - . _ ? , ' / \ + & ; % $ @ = ~, then
    // one last character that is not '.', ',', ')', '(' or white space.
    // Characters count as UTF-16 units. A port (':' after the host) or a
    // fragment mark before the last character is not valid.
    static bool isValidUrl(const std::string& url);

    // The pairs key=value of the text after the first '?' (the whole text
    // when it has none), split at '&'. A piece that is not exactly two parts
    // around one '=' is dropped; empty keys and values count; nothing is
    // decoded. Scanned text is outside input: when a key occurs twice, the
    // first value is kept.
    static std::map<std::string, std::string> getQueryString(const std::string& url);
};
