/*
 * Converts the player's party and helper to lines of comma-separated integers, and such lines back
 * to character records. Write builds its text with Line, and Read takes fields by position, so the
 * field order in both must change together. Type 1 marks a party member and type 2 the helper.
 */
#include "social/friends/PackedPartyData.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/core/app/Log.h"
#include "profile/Inventory.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/InvItemData.h"
#include "profile/records/PartyGroup.h"

std::string PackedPartyData::Line(int32_t type, const CharAttrib& c, bool withGems) {
    const CharInfo* info = c.charInfo.Get();
    const int32_t weapon = c.defaultWeaponData ? c.defaultWeaponData->modLevel : 0;
    // A missing definition or weapon is written as 0 rather than left out, which keeps the later
    // fields in position.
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
            // Each member goes out twice, without and then with gem levels. The order matters:
            // Read keeps the later line of a pair, so the gems survive.
            text += Line(1, *member, false);
            text += Line(1, *member, true);
        }
    if (const std::shared_ptr<CharAttrib> helper = profile.GetCurHelperAttrib(false)) text += Line(2, *helper, false);
    return text;
}

std::vector<FriendCharAttribSub> PackedPartyData::Read(std::string_view packed) {
    std::string unescaped;
    if (packed.find("\\n") != std::string_view::npos) {
        unescaped.assign(packed);
        for (size_t at = unescaped.find("\\n"); at != std::string::npos; at = unescaped.find("\\n", at + 1))
            unescaped.replace(at, 2, "\n");
        // The view now points into the local copy, which must outlive the parsing below.
        packed = unescaped;
    }
    std::vector<FriendCharAttribSub> list;
    list.reserve(8);
    // One pass over the characters: each field is read as a whole 32-bit
    // decimal integer when it is one (an optional "-", digits, nothing else).
    const size_t n = packed.size();
    size_t i = 0;
    bool more = true;
    while (more) {
        std::array<int32_t, 9> value{};
        std::array<bool, 9> whole{};
        size_t fields = 0;
        while (true) {
            size_t j = i;
            const bool negative = j < n && packed[j] == '-';
            if (negative) ++j;
            int64_t v = 0;
            const size_t digitsFrom = j;
            // Digits stop accumulating once v passes 2^40, so a long run cannot overflow int64 and
            // still fails the 32-bit range check.
            for (; j < n && packed[j] >= '0' && packed[j] <= '9'; ++j)
                if (v <= int64_t(1) << 40) v = v * 10 + (packed[j] - '0');
            size_t end = j;
            while (end < n && packed[end] != ',' && packed[end] != '\n') ++end;
            if (negative) v = -v;
            if (fields < 9) {
                // For "5a" the digits stop before the field's end, so it is not whole and its
                // value is 0.
                whole[fields] = j > digitsFrom && end == j && v >= INT32_MIN && v <= INT32_MAX;
                value[fields] = whole[fields] ? static_cast<int32_t>(v) : 0;
            }
            ++fields;
            i = end + 1;
            if (end < n && packed[end] == ',') continue;
            more = end < n;  // a line feed: another line follows
            break;
        }
        // Also drops the empty line after the final line feed, without a warning.
        if (fields <= 4) continue;
        if (!(whole[0] && whole[1] && whole[2] && whole[3] && whole[4])) {
            engine::Log::Warning("packed party: a line whose first five fields are not integers is skipped");
            continue;
        }
        FriendCharAttribSub sub{value[0], value[1], value[2], value[3], value[4], {}};
        if (fields >= 9)
            for (size_t g = 0; g < 4; ++g) sub.m_CharGemLevel[g] = std::min<int32_t>(CharAttrib::GEM_MAX_LEVEL, value[5 + g]);
        // A later line with the same type and character replaces the earlier one and moves to the
        // end; a helper who is also in the party keeps both entries.
        std::erase_if(list, [&sub](const FriendCharAttribSub& e) {
            return e.m_AttribType == sub.m_AttribType && e.m_CharInfoId == sub.m_CharInfoId;
        });
        list.push_back(sub);
    }
    return list;
}
