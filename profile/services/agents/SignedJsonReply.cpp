/*
 * Builds and checks the envelope that ties a JSON text to a salt. Make and Check both go through
 * Digest, so the two sides agree on what is hashed.
 */
#include "profile/services/agents/SignedJsonReply.h"

#include "foundation/crypto/Hash.h"

std::string SignedJsonReply::Digest(std::string_view jsonText, std::string_view salt) {
    std::string salted;
    salted.reserve(jsonText.size() + salt.size());
    // The salt comes after the text; swapping the two would change every digest.
    salted.append(jsonText).append(salt);
    return Hash::md5(salted);
}

std::string SignedJsonReply::Make(std::string_view jsonText, std::string_view salt) {
    std::string text = "|" + Digest(jsonText, salt) + "|";
    text.append(jsonText);
    return text;
}

bool SignedJsonReply::Check(std::string_view text, std::string_view salt, std::string_view& jsonText) {
    // Cleared first, so each failing return leaves the caller an empty view.
    jsonText = {};
    if (salt.empty() || text.empty() || text.front() != '|') return false;
    const size_t second = text.find('|', 1);
    if (second == std::string_view::npos) return false;
    // With a 32-digit digest the second bar is at index 33, so this takes 33 - 1 = 32 characters
    // from index 1.
    const std::string_view digest = text.substr(1, second - 1);
    const std::string_view json = text.substr(second + 1);
    // A digest of another length cannot match; skip hashing the body for it.
    if (digest.size() != 32 || Digest(json, salt) != digest) return false;
    jsonText = json;
    return true;
}
