/*
 * Turns bytes into padded Base64 text and back through OpenSSL's one-shot block functions.
 * Encoding only has to size a buffer; decoding strips white space, checks length, padding and
 * letters in that order, and then uses the padding counted on the way to cut the codec's result.
 * No state is kept between calls.
 */
#include "foundation/crypto/Base64.h"

#include <openssl/evp.h>

#include <vector>

#include "engine/core/errors/Exceptions.h"

namespace {

bool IsSkippedSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
    if (bytes.empty()) return {};
    // Each started group of 3 bytes gives 4 letters, and EVP_EncodeBlock adds a closing zero byte
    // that its result does not count: 4 bytes need 4 * 2 + 1 = 9.
    std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
    const int written = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                        static_cast<int>(bytes.size()));
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(written));
}

std::string Base64::Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (!IsSkippedSpace(c)) clean.push_back(c);
    }
    if (clean.empty()) return {};
    if (clean.size() % 4 != 0) {
        throw FormatException("The input is not a valid Base-64 string: its length is not a multiple of 4.");
    }
    // Up to two '=' close the text; every other place holds an alphabet letter.
    size_t padding = 0;
    // At least 4 characters remain here, so both index expressions stay in range.
    if (clean[clean.size() - 1] == '=') ++padding;
    if (clean[clean.size() - 2] == '=') {
        if (padding == 0) throw FormatException("The input is not a valid Base-64 string: misplaced padding.");
        ++padding;
    }
    // A third '=' fails here too, since '=' is no alphabet letter. The reported position counts
    // without the skipped white space.
    for (size_t i = 0; i < clean.size() - padding; ++i) {
        if (!IsAlphabet(clean[i])) {
            throw FormatException("The input is not a valid Base-64 string: invalid character at position " +
                                  std::to_string(i) + ".");
        }
    }
    std::vector<unsigned char> out(clean.size() / 4 * 3 + 1);
    const int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                                        static_cast<int>(clean.size()));
    // For "QQ==" the codec reports 3 bytes; less 2 for padding, 1 is returned.
    if (written < 0 || static_cast<size_t>(written) < padding) {
        throw FormatException("The input is not a valid Base-64 string.");
    }
    // EVP_DecodeBlock writes a zero byte for each '='; they are no data.
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(written) - padding);
}
