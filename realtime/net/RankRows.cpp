/*
 * Decodes a rank list row by row from a BinaryReader, whose position carries over from one row to
 * the next.
 */
#include "realtime/net/RankRows.h"

#include "foundation/text/Utf16.h"

namespace Zestrun {

void RankInfo::ReadBytes(BinaryReader& reader) {
    Id = reader.ReadUInt32();
    Score = reader.ReadInt32();
    const uint8_t length = reader.ReadByte();
    const std::vector<uint8_t> bytes = reader.ReadBytes(length);
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    Name.clear();
    for (size_t at = 0; at < raw.size();) Utf16::AppendCodePoint(Name, Utf16::NextCodePoint(raw, at));
}

void TopRankInfo::ReadBytes(BinaryReader& reader) {
    const uint8_t count = reader.ReadByte();
    // Rows are created as they are read: if the reader throws in the second of five, the last
    // three pointers stay null.
    RankInfos.assign(count, nullptr);
    for (size_t i = 0; i < count; ++i) {
        RankInfos[i] = std::make_shared<RankInfo>();
        RankInfos[i]->ReadBytes(reader);
    }
}

}  // namespace Zestrun
