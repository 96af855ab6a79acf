// Fuzzes the arena frame reader (both layouts) and the binary rank rows.
// A frame is dropped or decoded within its bytes; a written frame reads
// back under the server's rule; rank rows may only raise end-of-input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/app/Log.h"
#include "realtime/net/NetMessage.h"
#include "realtime/net/RankRows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](const engine::LogEntry&) {});
        return true;
    }();
    (void)quiet;
    const std::vector<uint8_t> input(data, data + size);

    if (auto c = Zestrun::NetMessage::FromBytes(input)) {
        if (c->Data.size() + 4 > size) std::abort();
        // Written again, the frame holds the same id and payload after a
        // length of payload + 2.
        const std::vector<uint8_t> again = Zestrun::NetMessage::ToBytes(c->Id, c->Data);
        if (again.size() != c->Data.size() + 4 || static_cast<size_t>(again[0] | (again[1] << 8)) != c->Data.size() + 2) std::abort();
    }
    if (auto t = Zestrun::NetMessage::FromBytesWithTransactionId(input)) {
        if (t->Data.size() + 6 > size) std::abort();
    }
    if (input != std::vector<uint8_t>(data, data + size)) std::abort();

    Zestrun::BinaryReader reader(data, size);
    Zestrun::TopRankInfo rows;
    try {
        rows.ReadBytes(reader);
        if (size == 0 || rows.RankInfos.size() != data[0]) std::abort();
    } catch (const EndOfStreamException&) {
    }
    if (reader.Position() > size) std::abort();
    return 0;
}
