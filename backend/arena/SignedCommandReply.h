#pragma once
// Zestrun::SignedCommandReply — the envelope of the arena command server's
// replies (and of a realtime command result's text):
//
//     <m><digest><m><payload>     m is "|" (payload = JSON text) or "^"
//                                 (payload = Base64 of the JSON text)
//
// The digest is 32 lower-case hex digits: Hash::md5 of the JSON text plus
// the command salt (GameConfig::MD5_SALT) or plus the front-end salt
// (GameConfig::FRONTEND_MD5_SALT); either passes, compared exactly. A "^"
// payload decodes as ASCII: a byte above 0x7F becomes "?" before the
// digest is taken. A text of 33 characters or fewer, markers that are not
// both "|" or both "^", a payload that is no Base64, or an empty salt
// (a build whose settings did not load) fails.
//
// Outside input: any bytes, never an exception, never a crash.

#include <string>
#include <string_view>

namespace Zestrun {

class SignedCommandReply {
public:
    SignedCommandReply() = delete;

    // Whether the text passes under the configured salts. jsonText is the
    // JSON text when the shape is right (even if the digest fails), else empty.
    static bool Check(std::string_view text, std::string& jsonText);
    // The same under explicit salts (an empty salt never matches).
    static bool Check(std::string_view text, std::string_view salt, std::string_view secondSalt, std::string& jsonText);

    // The reply a server sends for a JSON text under a salt, "|" or "^" form.
    static std::string Make(std::string_view jsonText, std::string_view salt, bool base64);
};

}  // namespace Zestrun
