#pragma once
// Zestrun::StaticResManager — the arena tables by record id.
//
// GetInfoByID<T>(id) gives the record of that id in T's table, or none when
// the table is not loaded or has no such record. Only the character table
// is held so far: SetCharInfos loads it (a later row of an id replaces an
// earlier one) and ClearTables drops every table. Tables live for the run
// of an Application.

#include <cstdint>
#include <memory>
#include <vector>

#include "arena/data/CharInfo.h"

namespace Zestrun {

class StaticResManager {
public:
    StaticResManager() = delete;

    template <class T>
    static std::shared_ptr<const T> GetInfoByID(int32_t id);

    static void SetCharInfos(const std::vector<CharInfo>& rows);
    static void ClearTables();
};

template <>
std::shared_ptr<const CharInfo> StaticResManager::GetInfoByID<CharInfo>(int32_t id);

}  // namespace Zestrun
