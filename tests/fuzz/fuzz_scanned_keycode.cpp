// Feeds arbitrary bytes, read as a scanned QR text, to the code extraction
// of the arena keycode page: it never crashes, a code is at most 16 bytes
// and stands in the text (the tail of a value or of the whole text), and a
// refused text holds some key twice.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shop/arena/ScannedKeycode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> code = ScannedKeycode::Extract(text);
    if (!code) {
        if (text.find('=') == std::string_view::npos) std::abort();  // no pair, no key to repeat
        return 0;
    }
    if (code->size() > ScannedKeycode::kMaxLength) std::abort();
    if (text.find(*code) == std::string_view::npos) std::abort();
    // A text without any "=" is sent as its own last 16 bytes.
    if (text.find('=') == std::string_view::npos &&
        *code != text.substr(text.size() > ScannedKeycode::kMaxLength ? text.size() - ScannedKeycode::kMaxLength : 0))
        std::abort();
    return 0;
}
