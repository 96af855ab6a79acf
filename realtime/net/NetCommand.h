#pragma once
// Zestrun::NetCommand and Zestrun::TransactionNetCommand — decoded arena
// frames: the command id and the payload bytes (empty when none).

#include <cstdint>
#include <vector>

namespace Zestrun {

struct NetCommand {
    uint16_t Id = 0;            // a NetCommandId value (others are kept as they came)
    std::vector<uint8_t> Data;  // the payload: one message of pb.proto
};

struct TransactionNetCommand {
    uint16_t TransactionId = 0;  // the transaction the frame belongs to
    uint16_t Id = 0;             // command id
    std::vector<uint8_t> Data;   // payload
};

}  // namespace Zestrun
