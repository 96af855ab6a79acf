// Feeds arbitrary bytes to the offline configuration road as the file's
// text, and once more Base64-encoded so that the JSON reader and the table
// reader see them: each agent either stores a list with rows and answers
// true, or stores nothing and answers false. The location of any text gives
// a URL without throwing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/app/Log.h"
#include "foundation/crypto/Base64.h"
#include "profile/services/agents/OfflineChannelFeatureLimit.h"
#include "profile/services/agents/OfflineFunctionEnableAgent.h"

namespace {

void Read(std::string_view bytes) {
    OfflineChannelFeatureLimit limit;
    const bool limitOk = limit.ReadFileText(bytes);
    if (limitOk != limit.disableCharInfoArray.has_value()) std::abort();
    if (limitOk && limit.disableCharInfoArray->empty()) std::abort();

    OfflineFunctionEnableAgent switches;
    const bool switchesOk = switches.ReadFileText(bytes);
    if (switchesOk != switches.FunctionEnableDataList.has_value()) std::abort();
    if (switchesOk && switches.FunctionEnableDataList->empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](const engine::LogEntry&) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Read(text);
    Read(Base64::Encode(text));
    if (OfflineConfigAgent::LocationUrl(std::string(text)).empty()) std::abort();
    return 0;
}
