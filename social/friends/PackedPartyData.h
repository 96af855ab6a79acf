#pragma once
// PackedPartyData — a party as the friend server carries it: one line per
// character, each ended by a line feed, fields comma-separated decimal
// integers without spaces.
//   short form: type,definition id,level,rarity,weapon level
//   long form:  the five, then the four gem levels (CharAttrib::charGemLevel)
// Type 1 is a party member, 2 the helper. The writer puts each party member
// twice (short, then long) and the helper once (short).
//
// The reader takes any text (a reply is outside input): the two characters
// backslash and n count as a line feed; a line of 4 fields or fewer is
// skipped; a line whose first five fields are not 32-bit integers is
// skipped with one warning; with 9 fields or more the gems are read, each
// capped at CharAttrib::GEM_MAX_LEVEL (no lower bound), a gem that is not an
// integer reading 0; a later line of the same type and definition replaces
// an earlier one and takes the later place.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CharAttrib;
class Inventory;

// One parsed line of a packed party.
struct FriendCharAttribSub {
    int32_t m_AttribType = 0;  // 1 a party member, 2 the helper
    int32_t m_CharInfoId = 0;
    int32_t m_Level = 0;
    int32_t m_CharRare = 0;
    int32_t m_WeaponLevel = 0;
    std::array<int32_t, 4> m_CharGemLevel{};  // all 0 unless the line is long
};

class PackedPartyData {
public:
    PackedPartyData() = delete;

    // The profile's current party (owned characters, party order) and its
    // current helper; empty without either.
    static std::string Write(Inventory& profile);
    // One line of a character, ended by a line feed.
    static std::string Line(int32_t type, const CharAttrib& character, bool withGems);
    // The entries of a packed text (see above).
    static std::vector<FriendCharAttribSub> Read(std::string_view text);
};
