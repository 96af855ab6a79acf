// Party groups, lookups of owned records, the guests (helpers) and the
// party's attack and defence sum.
#include <algorithm>

#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/SupporterInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/InvItemData.h"
#include "profile/records/PartyGroup.h"
#include "profile/records/SupporterAttrib.h"
#include "profile/records/UnitAttrib.h"

namespace {
// A text can be null as well as empty, and both mean "no id" to the functions below.
bool Empty(const engine::Text& t) { return !t || t->empty(); }
}  // namespace

// ---- groups ---------------------------------------------------------------------

std::shared_ptr<PartyGroup> Inventory::getCurrentPartyGroup() {
    // The index is put right before the list is filled: with no groups any index fails this test
    // and becomes 0, which is the slot the group made next will take. Calling this therefore may
    // change the selection or add a group, so callers cannot be const.
    if (selectedPartyGroup < 0 || static_cast<size_t>(selectedPartyGroup) >= partyGroupArray.size())
        selectedPartyGroup = 0;
    if (partyGroupArray.empty()) updatePartyGroup(std::make_shared<PartyGroup>());
    return partyGroupArray[static_cast<size_t>(selectedPartyGroup)];
}

std::shared_ptr<PartyGroup> Inventory::getPartyGroup(int32_t order) const {
    for (const auto& g : partyGroupArray)
        if (g && g->m_PartyOrder == order) return g;
    return nullptr;
}

// Groups are keyed by m_PartyOrder. A match is replaced in its own slot, so selectedPartyGroup,
// which is a position in the list, keeps pointing at the same place; an order not yet present is
// appended at the end.
std::shared_ptr<PartyGroup> Inventory::updatePartyGroup(const std::shared_ptr<PartyGroup>& partyGroup) {
    m_IsDirty = true;
    if (!partyGroup) return nullptr;
    for (auto& g : partyGroupArray) {
        if (g && g->m_PartyOrder == partyGroup->m_PartyOrder) {
            g = partyGroup;
            return g;
        }
    }
    partyGroupArray.push_back(partyGroup);
    return partyGroup;
}

// Both directions need a group to move among: without any, group 0 is made
// first (as reading the current group does) instead of dividing by zero.
void Inventory::PartyGroupPrev() {
    // Called for its side effects: it resets an out-of-range index as well as making the first
    // group. With three groups the steps then run 2, 1, 0 and back to 2.
    getCurrentPartyGroup();
    const int32_t n = static_cast<int32_t>(partyGroupArray.size());
    selectedPartyGroup = selectedPartyGroup <= 0 ? n - 1 : selectedPartyGroup - 1;
    m_IsDirty = true;
    selectedPartyChanged.Invoke();
}

void Inventory::PartyGroupNext() {
    // The index is made valid before it is advanced: a stored 7 among three groups first becomes
    // 0, so the step lands on 1.
    getCurrentPartyGroup();
    const int32_t n = static_cast<int32_t>(partyGroupArray.size());
    selectedPartyGroup = (selectedPartyGroup + 1) % n;
    m_IsDirty = true;
    selectedPartyChanged.Invoke();
}

void Inventory::CheckEmptyPartyLeader() {
    if (charAttribArray.empty() || !charAttribArray.front()) return;
    const engine::Text first = charAttribArray.front()->charUniqueId;
    bool touched = false;
    // The loop walks a copy because updatePartyGroup writes to partyGroupArray and may append to
    // it, which would invalidate the iterators. The copy shares its group objects with the list,
    // so the leader is added to the real groups.
    const auto groups = partyGroupArray;
    for (const auto& g : groups) {
        if (!g || !Empty(g->m_LeaderCharUniqueId)) continue;
        g->AddCharUniqueId(first);
        updatePartyGroup(g);
        touched = true;
    }
    // Listeners are told once, after all the groups are handled, and not at all when every leader
    // was already set.
    if (touched) selectedPartyChanged.Invoke();
}

// ---- lookups ----------------------------------------------------------------------

std::shared_ptr<CharAttrib> Inventory::getCharAttrib(const engine::Text& charUniqueId) const {
    // Empty party slots hand in an empty id; stopping here keeps them from matching a record whose
    // own id is empty.
    if (Empty(charUniqueId)) return nullptr;
    for (const auto& c : charAttribArray)
        if (c && c->charUniqueId == charUniqueId) return c;
    return nullptr;
}

std::shared_ptr<SupporterAttrib> Inventory::getSupporterAttrib(const engine::Text& charUniqueId) const {
    for (const auto& s : supporterAttribArray)
        if (s && s->charUniqueId == charUniqueId) return s;
    return nullptr;
}

int32_t Inventory::getSupporterAttribCount(int32_t charInfoId) const {
    int32_t count = 0;
    for (const auto& s : supporterAttribArray) {
        const SupporterInfo* info = s ? s->supporterInfo.Get() : nullptr;
        if (info && info->charInfoId == charInfoId) ++count;
    }
    return count;
}

// Looks only at the selected party, then at the battle supporter. An item worn by a character
// outside that party gives -1, as does a wearer whose definition cannot be found.
int32_t Inventory::getItemEquipedToUniqueNameId(const std::shared_ptr<InvItemData>& invItemData) {
    const auto group = getCurrentPartyGroup();
    for (const engine::Text& id : group->GetEnumerator()) {
        if (Empty(id)) continue;
        const auto c = getCharAttrib(id);
        if (c && c->isItemEquiped(invItemData)) {
            const CharInfo* info = c->charInfo.Get();
            return info ? info->charUniqueNameId : -1;
        }
    }
    if (!Empty(battleSupporterUniqueId)) {
        const auto s = getSupporterAttrib(battleSupporterUniqueId);
        if (s && s->isItemEquiped(invItemData)) {
            const SupporterInfo* info = s->supporterInfo.Get();
            return info ? info->charUniqueNameId : -1;
        }
    }
    return -1;
}

bool Inventory::isItemEquiped(const std::shared_ptr<InvItemData>& invItemData) {
    return getItemEquipedToUniqueNameId(invItemData) != -1;
}

// Checks every group, not just the selected one, so removeCharAttrib refuses a character who
// stands in any party.
bool Inventory::isBattleCharUniqueId(const engine::Text& charUniqueId) const {
    for (const auto& g : partyGroupArray)
        if (g && g->isExistCharUniqueId(charUniqueId)) return true;
    return false;
}

bool Inventory::isBattleSupporterUniqueId(const engine::Text& charUniqueId) const {
    return !Empty(battleSupporterUniqueId) && battleSupporterUniqueId == charUniqueId;
}

bool Inventory::isBattleItemId(int32_t itemId) const {
    return std::find(battleItemIds.begin(), battleItemIds.end(), itemId) != battleItemIds.end();
}

// A removal marks the profile dirty itself: a caller that forgot to lost
// the removal at the next restart.
bool Inventory::removeCharAttrib(const std::shared_ptr<CharAttrib>& charAttrib) {
    if (!charAttrib || isBattleCharUniqueId(charAttrib->charUniqueId)) return false;
    // The search compares pointers, not ids: the caller must pass the profile's own record, and a
    // copy with the same id is not removed.
    const auto it = std::find(charAttribArray.begin(), charAttribArray.end(), charAttrib);
    if (it == charAttribArray.end()) return false;
    charAttribArray.erase(it);
    m_IsDirty = true;
    return true;
}

bool Inventory::removeSupporterAttrib(const std::shared_ptr<SupporterAttrib>& supporterAttrib) {
    if (!supporterAttrib || isBattleSupporterUniqueId(supporterAttrib->charUniqueId)) return false;
    const auto it = std::find(supporterAttribArray.begin(), supporterAttribArray.end(), supporterAttrib);
    if (it == supporterAttribArray.end()) return false;
    supporterAttribArray.erase(it);
    m_IsDirty = true;
    return true;
}

// ---- guests -------------------------------------------------------------------------

std::shared_ptr<CharAttrib> Inventory::addHelperAttrib(CharInfo* charInfo, int32_t rare, int32_t quality, int32_t level,
                                                       int32_t useCount) {
    std::shared_ptr<CharAttrib> added;
    // For a guest, exp holds the number of uses left. A count below 1 adds no guest and returns
    // null, yet the guest list and the selection are still refreshed below.
    if (useCount >= 1) {
        added = CharAttrib::createCharAttrib(charInfo, quality);
        if (charInfo) {
            // A negative argument picks the definition's starting value; others are capped at its
            // maximum, so rare 9 with maxRare 5 gives 5. Level has no cap here.
            added->charRare = rare < 0 ? charInfo->initRare : std::min(rare, charInfo->maxRare);
            added->charQuality = quality < 0 ? charInfo->initQuality : std::min(quality, charInfo->MaxQuality());
            added->level = level < 0 ? charInfo->initLevel : level;
        }
        added->exp = useCount;
        helperAttribArray.push_back(added);
        m_IsDirty = true;
    }
    InitBattleGuestCharArray();
    HelperUnitNextAdvance();
    return added;
}

std::shared_ptr<CharAttrib> Inventory::GetCurHelperAttrib(bool preventLooping) {
    const auto inside = [this] {
        return helperSelectedIndex >= 0 && static_cast<size_t>(helperSelectedIndex) < battleGuestCharArray.size();
    };
    if (!battleGuestCharArray.empty() && inside()) return battleGuestCharArray[static_cast<size_t>(helperSelectedIndex)];
    // The advance raises selectedHelperChanged, so a handler that calls back here should pass
    // preventLooping; it then gets null for a bad index instead of starting another advance.
    if (battleGuestCharArray.empty() || preventLooping) return nullptr;
    HelperUnitNextAdvance();
    // Tested again because handlers have run during the advance and may have changed the list.
    return inside() ? battleGuestCharArray[static_cast<size_t>(helperSelectedIndex)] : nullptr;
}

void Inventory::HelperUnitNextAdvance() {
    const int64_t n = static_cast<int64_t>(battleGuestCharArray.size());
    if (n == 0) {
        helperSelectedIndex = 0;
    } else {
        const int64_t s = helperSelectedIndex;
        const bool vip = vipLevel() > 0;
        int64_t next = s + 1;
        // The search begins after the current guest and tries the current one last: with n = 3 and
        // s = 2 it visits 0, 1, 2. The double modulo keeps the index in range for a negative s
        // too: s = -5, k = 1 gives 2.
        for (int64_t k = 1; k <= n; ++k) {
            const int64_t i = ((s + k) % n + n) % n;
            const auto& g = battleGuestCharArray[static_cast<size_t>(i)];
            // VIP players are offered guests with exp 0, which have no use count; others get those
            // with uses left.
            const bool usable = g && (vip ? g->exp == 0 : g->exp != 0);
            if (usable) {
                next = i;
                break;
            }
        }
        // With no usable guest, next is still s + 1, so the selection moves one place on and wraps
        // to 0 past the end.
        if (next >= n || next < 0) next = 0;
        helperSelectedIndex = static_cast<int32_t>(next);
    }
    selectedHelperChanged.Invoke();
}

// Subscribed to kingLevelChanged when loading finishes. It only raises levels: at king level 15 a
// guest of 12 becomes 15 and one of 20 stays.
void Inventory::UpdateHelperLevel() {
    for (const auto& g : battleGuestCharArray)
        if (g && g->exp == 0 && g->level < kingLevel) g->level = kingLevel;
}

void Inventory::reduceHelperAttribUseCount(const engine::Text& charUniqueId) {
    const auto it = std::find_if(helperAttribArray.begin(), helperAttribArray.end(),
                                 [&](const auto& g) { return g && g->charUniqueId == charUniqueId; });
    if (it == helperAttribArray.end() || (*it)->exp == 0) return;
    --(*it)->exp;
    if ((*it)->exp > 0) return;
    // A spent guest must leave the list, since exp 0 would otherwise mark it as one without a use
    // count.
    helperAttribArray.erase(it);
    InitBattleGuestCharArray();
    HelperUnitNextAdvance();
    m_IsDirty = true;
}

void Inventory::calcTeamTotalAtkDef(int32_t& totalAtk, int32_t& totalDef) {
    totalAtk = 0;
    totalDef = 0;
    const std::shared_ptr<SupporterAttrib> supporter =
        Empty(battleSupporterUniqueId) ? nullptr : getSupporterAttrib(battleSupporterUniqueId);
    // The whole team is gathered before any sum, because each member's calculation receives the
    // full list.
    std::vector<std::shared_ptr<CharAttrib>> members;
    for (const engine::Text& id : getCurrentPartyGroup()->GetEnumerator()) {
        if (Empty(id)) continue;
        if (auto c = getCharAttrib(id)) members.push_back(c);
    }
    const auto rankBonus = kingAttribModifierAtRank(rank);
    UnitAttrib attrib;
    for (const auto& c : members) {
        // Kingdom 0 means none, so two zeros do not count as a match and earn no rank bonus.
        const bool ownKingdom = c->kingdomNameId != 0 && c->kingdomNameId == kingdomNameId;
        c->calcCurAttrib(attrib, supporter.get(), ownKingdom ? rankBonus.get() : nullptr, &members);
        totalAtk += attrib.phyAtk;
        totalDef += attrib.phyDef;
    }
}
