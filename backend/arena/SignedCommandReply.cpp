/*
 * Takes a signed reply apart by fixed positions, recovers the JSON text from the payload and
 * compares the digest with one computed over that text and each salt in turn. Make builds the same
 * layout in the other direction.
 */
#include "backend/arena/SignedCommandReply.h"

#include <exception>

#include "foundation/config/ZestrunGameConfig.h"
#include "foundation/crypto/Base64.h"
#include "foundation/crypto/Hash.h"

namespace Zestrun {

namespace {

constexpr size_t kDigestLength = 32;
// One marker, 32 digest characters and a second marker put the payload at index 34; a text of
// exactly 34 characters has an empty payload.
constexpr size_t kPayloadStart = kDigestLength + 2;

bool Matches(std::string_view digest, const std::string& jsonText, std::string_view salt) {
    // Without a salt the digest would be a plain hash of the JSON text and prove nothing about the
    // sender.
    if (salt.empty()) return false;
    std::string input = jsonText;
    input.append(salt);
    return Hash::md5(input) == digest;
}

}  // namespace

bool SignedCommandReply::Check(std::string_view text, std::string& jsonText) {
    return Check(text, GameConfig::MD5_SALT, GameConfig::FRONTEND_MD5_SALT, jsonText);
}

bool SignedCommandReply::Check(std::string_view text, std::string_view salt, std::string_view secondSalt,
                               std::string& jsonText) {
    jsonText.clear();
    if (text.size() < kPayloadStart) return false;
    const char marker = text[0];
    if ((marker != '|' && marker != '^') || text[kDigestLength + 1] != marker) return false;
    const std::string_view payload = text.substr(kPayloadStart);
    if (marker == '|') {
        jsonText.assign(payload);
    } else {
        try {
            jsonText = Base64::Decode(payload);
        } catch (const std::exception&) {
            jsonText.clear();
            return false;
        }
        // The cast matters where char is signed: a byte such as 0x80 would be negative there and
        // never compare above 0x7F.
        for (char& c : jsonText)
            if (static_cast<unsigned char>(c) > 0x7F) c = '?';
    }
    const std::string_view digest = text.substr(1, kDigestLength);
    return Matches(digest, jsonText, salt) || Matches(digest, jsonText, secondSalt);
}

std::string SignedCommandReply::Make(std::string_view jsonText, std::string_view salt, bool base64) {
    std::string input(jsonText);
    input.append(salt);
    const char marker = base64 ? '^' : '|';
    return marker + Hash::md5(input) + marker + (base64 ? Base64::Encode(jsonText) : std::string(jsonText));
}

}  // namespace Zestrun
