#include "social/friends/PackedPartyData.h"

#include <algorithm>
#include <charconv>

#include "engine/core/app/Log.h"
#include "profile/Inventory.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/InvItemData.h"
#include "profile/records/PartyGroup.h"

namespace {

// The field as a whole 32-bit decimal integer.
bool ToInt(std::string_view field, int32_t& value) {
    const char* end = field.data() + field.size();
    const auto [at, error] = std::from_chars(field.data(), end, value);
    return error == std::errc() && at == end && !field.empty();
}

std::vector<std::string_view> Split(std::string_view text, char mark) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t at = text.find(mark); at != std::string_view::npos; at = text.find(mark, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

std::string PackedPartyData::Line(int32_t type, const CharAttrib& c, bool withGems) {
    const CharInfo* info = c.charInfo.Get();
    const int32_t weapon = c.defaultWeaponData ? c.defaultWeaponData->modLevel : 0;
    std::string line = std::to_string(type) + ',' + std::to_string(info ? info->charInfoId : 0) + ',' +
                       std::to_string(c.level) + ',' + std::to_string(c.charRare) + ',' + std::to_string(weapon);
    if (withGems)
        for (int32_t gem : c.charGemLevel) line += ',' + std::to_string(gem);
    return line + '\n';
}

std::string PackedPartyData::Write(Inventory& profile) {
    std::string text;
    if (const std::shared_ptr<PartyGroup> party = profile.getCurrentPartyGroup())
        for (const engine::Text& id : party->GetEnumerator()) {
            const std::shared_ptr<CharAttrib> member = id && !id->empty() ? profile.getCharAttrib(id) : nullptr;
            if (!member) continue;
            text += Line(1, *member, false);
            text += Line(1, *member, true);
        }
    if (const std::shared_ptr<CharAttrib> helper = profile.GetCurHelperAttrib(false)) text += Line(2, *helper, false);
    return text;
}

std::vector<FriendCharAttribSub> PackedPartyData::Read(std::string_view packed) {
    std::string text(packed);
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) text.replace(at, 2, "\n");
    std::vector<FriendCharAttribSub> list;
    for (std::string_view line : Split(text, '\n')) {
        const std::vector<std::string_view> fields = Split(line, ',');
        if (fields.size() <= 4) continue;
        FriendCharAttribSub sub;
        int32_t* const head[] = {&sub.m_AttribType, &sub.m_CharInfoId, &sub.m_Level, &sub.m_CharRare,
                                 &sub.m_WeaponLevel};
        bool whole = true;
        for (size_t i = 0; i < 5; ++i) whole = ToInt(fields[i], *head[i]) && whole;
        if (!whole) {
            engine::Log::Warning("packed party: a line whose first five fields are not integers is skipped");
            continue;
        }
        if (fields.size() >= 9)
            for (size_t j = 0; j < 4; ++j) {
                int32_t gem = 0;
                if (!ToInt(fields[5 + j], gem)) gem = 0;
                sub.m_CharGemLevel[j] = std::min<int32_t>(CharAttrib::GEM_MAX_LEVEL, gem);
            }
        std::erase_if(list, [&sub](const FriendCharAttribSub& e) {
            return e.m_AttribType == sub.m_AttribType && e.m_CharInfoId == sub.m_CharInfoId;
        });
        list.push_back(sub);
    }
    return list;
}
