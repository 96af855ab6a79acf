#include "arena/data/StaticResManager.h"

#include <map>
#include <optional>

#include "engine/core/app/Static.h"

namespace Zestrun {

namespace {

using CharTable = std::map<int32_t, std::shared_ptr<const CharInfo>>;
engine::Static<std::optional<CharTable>> s_CharTable;  // none until loaded

}  // namespace

template <>
std::shared_ptr<const CharInfo> StaticResManager::GetInfoByID<CharInfo>(int32_t id) {
    if (!s_CharTable->has_value()) return nullptr;
    const auto found = (*s_CharTable)->find(id);
    return found == (*s_CharTable)->end() ? nullptr : found->second;
}

void StaticResManager::SetCharInfos(const std::vector<CharInfo>& rows) {
    CharTable table;
    for (const CharInfo& row : rows) table[row.charInfoId] = std::make_shared<const CharInfo>(row);
    *s_CharTable = std::move(table);
}

void StaticResManager::ClearTables() { *s_CharTable = std::nullopt; }

}  // namespace Zestrun
