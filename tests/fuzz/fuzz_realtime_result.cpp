// Feeds arbitrary bytes as the data of a realtime command result to the
// arena's reader under fixed salts: it never throws, and exactly one of the
// handlers runs, once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "backend/arena/NetHelper.h"
#include "foundation/config/ZestrunGameConfig.h"
#include "realtime/pb.pb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Zestrun::GameConfig::MD5_SALT = "fuzz-salt-13c";
    Zestrun::GameConfig::FRONTEND_MD5_SALT = "fuzz-fe-11c";
    Pb::RetInfo info;
    info.set_data(std::string(reinterpret_cast<const char*>(data), size));
    int calls = 0;
    Zestrun::NetHelper::HandleResult<Zestrun::KeycodeResultData>(
        info, "useKeycode", [&](std::shared_ptr<Zestrun::KeycodeResultData> read) {
            if (!read) std::abort();
            ++calls;
        },
        [&](int) { ++calls; });
    if (calls != 1) std::abort();
    return 0;
}
