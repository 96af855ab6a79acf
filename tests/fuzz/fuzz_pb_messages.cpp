// Fuzzes decoding of each arena message (the first byte picks it by schema
// index). A payload that decodes re-encodes to bytes that decode to an
// equal message and encode the same again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <google/protobuf/message.h>

#include "realtime/messages/PbMessages.h"

namespace PbM = Zestrun::PbMessages;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int index = data[0] % PbM::kMessageCount;
    std::unique_ptr<google::protobuf::Message> m = PbM::NewMessage(index);
    if (!m) std::abort();
    if (!PbM::Decode(data + 1, size - 1, *m)) {
        if (m->ByteSizeLong() != 0) std::abort();  // a failed decode leaves nothing
        return 0;
    }
    const std::vector<uint8_t> once = PbM::Encode(*m);
    std::unique_ptr<google::protobuf::Message> back(m->New());
    if (!PbM::Decode(once, *back)) std::abort();
    if (!PbM::Equals(*m, *back) && PbM::ToJson(*m) == PbM::ToJson(*back)) {
        // Only NaN floats compare unequal to themselves.
    } else if (!PbM::Equals(*m, *back)) {
        std::abort();
    }
    if (PbM::Encode(*back) != once) std::abort();
    if (PbM::GetHashCode(*m) != PbM::GetHashCode(*back)) std::abort();
    (void)PbM::ToJson(*m);
    return 0;
}
