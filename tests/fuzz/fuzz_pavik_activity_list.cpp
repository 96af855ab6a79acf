// Fuzzes the publisher SDK's activity-list reader and the address
// unescaping it applies: a text either gives a list (or none) or fails with
// FormatException, nothing else escapes; the unescaped address is never
// longer than its text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/errors/Exceptions.h"
#include "profile/services/pavik/PavikPluginMsgManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        PavikPluginMsgManager::ReadActivityList(text);
    } catch (const FormatException&) {
    }
    // An escape of six bytes (or twelve, for a surrogate pair) gives at most four.
    if (PavikPluginMsgManager::UnescapeUrl(text).size() > text.size()) std::abort();
    return 0;
}
