#pragma once
// Zestrun::IIndexedInfo — a record of an arena table, known by its id.

#include <cstdint>

namespace Zestrun {

class IIndexedInfo {
public:
    virtual ~IIndexedInfo() = default;
    virtual int32_t InfoId() const = 0;  // the record's id
};

}  // namespace Zestrun
