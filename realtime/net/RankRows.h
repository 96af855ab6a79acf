#pragma once
// Zestrun::RankInfo and Zestrun::TopRankInfo — the binary form of a rank
// list (the realtime channel carries Pb::TopRankInfo instead).
//
//   list: count u8, then `count` rows
//   row:  Id u32, Score i32, name length u8, name (UTF-8, no terminator)
//
// Input ending inside a fixed-size field raises the reader's
// EndOfStreamException to the caller; input ending inside a name decodes
// the bytes that remain. Ill-formed UTF-8 decodes as U+FFFD.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "realtime/net/BinaryReader.h"

namespace Zestrun {

class RankInfo {
public:
    uint32_t Id = 0;    // the ranked player's id
    int32_t Score = 0;  // points
    std::string Name;   // display name

    void ReadBytes(BinaryReader& reader);
};

class TopRankInfo {
public:
    std::vector<std::shared_ptr<RankInfo>> RankInfos;  // in the order read

    void ReadBytes(BinaryReader& reader);
};

}  // namespace Zestrun
