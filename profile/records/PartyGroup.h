#pragma once
// PartyGroup — one party: a leader and two members, held as the unique ids
// of owned characters. Slots fill from the leader down and removal moves
// the later members up, so in normal use the filled slots come first; one
// id stands in at most one slot.
//
// Save text: {order,"leader","member1","member2"}; a null slot is nil, an
// empty one "".

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"
#include "foundation/savetext/ISaveSerializable.h"

class SaveDeserializer;

class PartyGroup : public ISaveSerializable {
public:
    BD_REFLECT_RECORD(PartyGroup)

    int32_t m_PartyOrder = 0;             // the group's number; groups are matched by it
    engine::Text m_LeaderCharUniqueId;    // the leader's unique id; null or empty: none
    engine::Text m_MemberOneCharUniqueId; // the first other member
    engine::Text m_MemberTwoCharUniqueId; // the second other member

    bool isExistCharUniqueId(const engine::Text& charUniqueId) const;
    bool AddCharUniqueId(const engine::Text& charUniqueId);
    bool RemoveCharUniqueId(const engine::Text& charUniqueId);
    bool SwapCharUniqueId(const engine::Text& fromCharId, const engine::Text& toCharId);
    // The three slots as stored: leader, member one, member two.
    std::array<engine::Text, 3> GetEnumerator() const {
        return {m_LeaderCharUniqueId, m_MemberOneCharUniqueId, m_MemberTwoCharUniqueId};
    }

    void AppendSaveString(SaveSerializer& serializer) const override;
    void LoadSaveString(SaveDeserializer& deserializer);
    static std::shared_ptr<PartyGroup> LoadSaveStringA(SaveDeserializer& deserializer);
};
