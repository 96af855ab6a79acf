// Feeds arbitrary text to the Base64 reader: it either throws FormatException
// or returns bytes that encode back to the same text without its white space.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/crypto/Base64.h"
#include "engine/core/errors/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string bytes;
    try {
        bytes = Base64::Decode(text);
    } catch (const FormatException&) {
        return 0;
    }
    std::string compact;
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact.push_back(c);
    }
    const std::string again = Base64::Encode(bytes);
    // Unused low bits of the last letter may differ; the bytes must not.
    if (again.size() != compact.size() || Base64::Decode(again) != bytes) std::abort();
    return 0;
}
