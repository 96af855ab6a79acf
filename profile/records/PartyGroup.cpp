/*
 * Keeps the three id slots of a party consistent. isExistCharUniqueId guards the methods that
 * change them: adding refuses an id already present, removing and swapping refuse one that is
 * absent. Adding fills from the leader down and removing closes the gap, so later members never
 * need to be searched for behind a hole. The save methods skip these checks and copy the slots as
 * they are.
 */
#include "profile/records/PartyGroup.h"

#include "foundation/savetext/SaveDeserializer.h"
#include "foundation/savetext/SaveSerializer.h"

BD_REGISTER_TYPE(PartyGroup)

void PartyGroup::Reflect(engine::TypeBuilder<PartyGroup>& type) {
    type.Field("m_PartyOrder", &PartyGroup::m_PartyOrder)
        .Field("m_LeaderCharUniqueId", &PartyGroup::m_LeaderCharUniqueId)
        .Field("m_MemberOneCharUniqueId", &PartyGroup::m_MemberOneCharUniqueId)
        .Field("m_MemberTwoCharUniqueId", &PartyGroup::m_MemberTwoCharUniqueId);
}

namespace {
// Null and "" both count as a free slot.
bool Empty(const engine::Text& t) { return !t || t->empty(); }
}  // namespace

bool PartyGroup::isExistCharUniqueId(const engine::Text& charUniqueId) const {
    // Without this test an empty id would equal a slot holding the same empty value, and removing
    // or swapping nobody would appear to succeed.
    if (Empty(charUniqueId)) return false;
    return m_LeaderCharUniqueId == charUniqueId || m_MemberOneCharUniqueId == charUniqueId ||
           m_MemberTwoCharUniqueId == charUniqueId;
}

bool PartyGroup::AddCharUniqueId(const engine::Text& charUniqueId) {
    if (isExistCharUniqueId(charUniqueId)) return false;
    // The first free slot wins: with A leading and the rest empty, B becomes member one. A full
    // party falls through to false.
    for (engine::Text* slot : {&m_LeaderCharUniqueId, &m_MemberOneCharUniqueId, &m_MemberTwoCharUniqueId}) {
        if (Empty(*slot)) {
            *slot = charUniqueId;
            return true;
        }
    }
    return false;
}

bool PartyGroup::RemoveCharUniqueId(const engine::Text& charUniqueId) {
    if (!isExistCharUniqueId(charUniqueId)) return false;
    if (m_LeaderCharUniqueId == charUniqueId) {
        if (Empty(m_MemberOneCharUniqueId)) {
            m_LeaderCharUniqueId.reset();
        } else {
            // Both members move up one, so {A,B,C} without A becomes {B,C,null}. Member one has to
            // be copied before member two overwrites it.
            m_LeaderCharUniqueId = m_MemberOneCharUniqueId;
            m_MemberOneCharUniqueId = m_MemberTwoCharUniqueId;
            m_MemberTwoCharUniqueId.reset();
        }
    } else if (m_MemberOneCharUniqueId == charUniqueId) {
        if (Empty(m_MemberTwoCharUniqueId)) {
            m_MemberOneCharUniqueId.reset();
        } else {
            m_MemberOneCharUniqueId = m_MemberTwoCharUniqueId;
            m_MemberTwoCharUniqueId.reset();
        }
    } else {
        m_MemberTwoCharUniqueId.reset();
    }
    return true;
}

bool PartyGroup::SwapCharUniqueId(const engine::Text& fromCharId, const engine::Text& toCharId) {
    if (!isExistCharUniqueId(fromCharId) || !isExistCharUniqueId(toCharId)) return false;
    for (engine::Text* slot : {&m_LeaderCharUniqueId, &m_MemberOneCharUniqueId, &m_MemberTwoCharUniqueId}) {
        // Each slot is visited once and changed at most once, so an id just written is not swapped
        // back: exchanging A and C in {A,B,C} gives {C,B,A}.
        if (*slot == fromCharId)
            *slot = toCharId;
        else if (*slot == toCharId)
            *slot = fromCharId;
    }
    return true;
}

void PartyGroup::AppendSaveString(SaveSerializer& serializer) const {
    // Values are read back by position, so this order must match LoadSaveString.
    serializer.writeInt(m_PartyOrder);
    serializer.writeString(m_LeaderCharUniqueId);
    serializer.writeString(m_MemberOneCharUniqueId);
    serializer.writeString(m_MemberTwoCharUniqueId);
}

void PartyGroup::LoadSaveString(SaveDeserializer& deserializer) {
    m_PartyOrder = deserializer.readInt();
    m_LeaderCharUniqueId = deserializer.readString();
    m_MemberOneCharUniqueId = deserializer.readString();
    m_MemberTwoCharUniqueId = deserializer.readString();
}

std::shared_ptr<PartyGroup> PartyGroup::LoadSaveStringA(SaveDeserializer& deserializer) {
    auto group = std::make_shared<PartyGroup>();
    group->LoadSaveString(deserializer);
    return group;
}
