#include "arena/data/StaticResManager.h"

#include <map>

#include "engine/core/app/Log.h"
#include "engine/core/app/Static.h"
#include "foundation/config/GameConfig.h"

namespace Zestrun {

namespace {

engine::Static<std::map<std::type_index, std::shared_ptr<InfoResBase>>> s_ResourceList;  // the built tables

}  // namespace

const InfoResBase* StaticResManager::FindTable(std::type_index type) {
    const auto found = s_ResourceList->find(type);
    return found == s_ResourceList->end() ? nullptr : found->second.get();
}

void StaticResManager::PutTable(std::type_index type, std::shared_ptr<InfoResBase> table) {
    if (table)
        (*s_ResourceList)[type] = std::move(table);
    else
        s_ResourceList->erase(type);
}

void StaticResManager::ClearTables() { s_ResourceList->clear(); }

std::optional<uint8_t> StaticResManager::XorBit() {
    uint8_t bit = 0;
    if (!OfflineTable::ParseXorBit(GameConfig::GetBuildSetting("offline_table_xor_bit"), bit)) {
        engine::Log::Error("Build setting offline_table_xor_bit must be a decimal number from 1 to 255");
        return std::nullopt;
    }
    return bit;
}

void StaticResManager::LogUnreadable(const engine::TextAsset& asset, const std::string& why) {
    engine::Log::Error("Cannot read arena table " + asset.GetName() + ": " + why);
}

bool StaticResManager::UnscrambleCsv(const engine::TextAsset& asset, std::string& text) {
    const std::optional<uint8_t> bit = XorBit();
    if (!bit) {
        LogUnreadable(asset, "no scramble byte");
        return false;
    }
    text = asset.bytes();
    OfflineTable::Scramble(text, *bit);
    if (!IsValidUtf8(text)) {
        LogUnreadable(asset, "not UTF-8 text once unscrambled (scrambled with another byte?)");
        text.clear();
        return false;
    }
    return true;
}

bool StaticResManager::IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        std::size_t length = 0;
        uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (text.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

}  // namespace Zestrun
