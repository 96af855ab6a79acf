#pragma once
// SignedJsonReply — the envelope of every reply of the setting and friend
// servers:
//
//     |<digest>|<JSON text>
//
// The digest is Hash::md5 (32 lower-case hex digits) of the JSON text's
// bytes followed by the backend's salt. Only the first two bars delimit the
// digest, so the JSON text may hold bars of its own. The check is exact:
// an upper-case digest, a missing bar or another salt fails. An empty salt
// never passes, so a build whose salt did not load accepts no reply.
//
// The reply is outside input: every operation takes any bytes and never
// throws.

#include <string>
#include <string_view>

class SignedJsonReply {
public:
    SignedJsonReply() = delete;

    // The digest of a JSON text under the salt.
    static std::string Digest(std::string_view jsonText, std::string_view salt);

    // The reply text for a JSON text under the salt (what a backend sends).
    static std::string Make(std::string_view jsonText, std::string_view salt);

    // Whether the text is an envelope whose digest matches its JSON text
    // under the salt; on success jsonText is the part after the second bar
    // (a view into text), else it is left empty.
    static bool Check(std::string_view text, std::string_view salt, std::string_view& jsonText);
};
