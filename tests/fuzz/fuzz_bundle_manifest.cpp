// parsePerBundleManifest on arbitrary text: every path it gives is a line's
// rest after "- ", never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "assets/bundles/PerBundleManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t total = 0;
    Zestrun::parsePerBundleManifest(text, [&](const std::string& path) {
        if (path.find_first_of("\r\n") != std::string::npos) std::abort();
        total += path.size() + 2;
    });
    if (total > size) std::abort();
    return 0;
}
