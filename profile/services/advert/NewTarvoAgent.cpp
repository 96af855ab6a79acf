/*
 * Decides whether an advert place may show now and counts the displays of the day. CanDisplay
 * looks up the server row by name, reads the day's count from the profile and may roll the rate;
 * Display repeats that test, then writes the count back. Both rely on the same packed counter
 * entries in the profile.
 */
#include "profile/services/advert/NewTarvoAgent.h"

#include <algorithm>

#include "engine/core/random/Random.h"
#include "foundation/config/GameConfig.h"
#include "profile/Inventory.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/advert/NewTarvoData.h"

namespace {

// ASCII letters fold to lower case (the "C" locale's rule, without its call
// per byte); other bytes compare exactly.
char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

// The counter entry's upper 24 bits for a row id.
int32_t KeyOf(int32_t id) { return static_cast<int32_t>(static_cast<uint32_t>(id) << 8); }

// Clears the count bits before comparing: row 5 with 3 displays is stored as 0x503, which masks to
// 0x500, the key of 5.
bool IsEntryOf(int32_t entry, int32_t id) { return (entry & ~0xFF) == KeyOf(id); }

}  // namespace

std::shared_ptr<NewTarvoData> NewTarvoAgent::NewTarvoData() const {
    const ConnectionManager* connection = ConnectionManager::Registered();
    if (!connection) return nullptr;
    for (const auto& row : connection->NewTarvoDataList)
        if (row && SameIgnoringCase(row->Identifier, m_Identifier)) return row;
    return nullptr;
}

bool NewTarvoAgent::CanDisplay(bool ignoreDisplayRate) const {
    if (!GameConfig::EnablePavikMob) return false;
    const Inventory* inv = Inventory::mainInstance();
    const size_t partyLesson = static_cast<size_t>(Inventory::TutorLesson::PARTY_TUTOR);
    // The size test must come before the index, since the flags may be shorter than the lesson's
    // position.
    if (!inv || inv->tutorFlags.size() <= partyLesson || !inv->tutorFlags[partyLesson]) return false;
    const std::shared_ptr<::NewTarvoData> row = NewTarvoData();
    if (!row) return false;
    int32_t today = 0;
    for (const int32_t entry : inv->dailyNewTarvoFlagArray)
        if (IsEntryOf(entry, row->Id)) {
            today = entry & 0xFF;
            break;
        }
    // With a limit of 3, counts 0 to 2 pass and 3 refuses; a limit of 0 refuses at once.
    if (row->DayMaxDisplayCount != -1 && today >= row->DayMaxDisplayCount) return false;
    if (ignoreDisplayRate) return true;
    const int32_t rate = inv->purchasedItemmallArray.empty() ? row->NonPayUserDisplayRate : row->PayUserDisplayRate;
    if (rate == 0) return false;
    // A rate of 30 passes on draws 1 to 30. Each query draws anew, so two calls in a row can
    // differ.
    return engine::Random::Range(1, 100) <= rate;
}

bool NewTarvoAgent::Display(bool ignoreDisplayRate) const {
    // A true answer also proves that the profile and the row exist, which is why neither is tested
    // for null below.
    if (!CanDisplay(ignoreDisplayRate)) return false;
    Inventory* inv = Inventory::mainInstance();
    const std::shared_ptr<::NewTarvoData> row = NewTarvoData();
    std::vector<int32_t>& flags = inv->dailyNewTarvoFlagArray;
    auto entry = std::find_if(flags.begin(), flags.end(), [&](int32_t e) { return IsEntryOf(e, row->Id); });
    if (entry == flags.end()) {
        flags.push_back(KeyOf(row->Id) | 1);
    } else {
        // Capping before adding keeps the count in 8 bits: 254 becomes 255, and 255 stays 255
        // instead of spilling into the id.
        const int32_t count = std::min(*entry & 0xFF, MAX_DAY_COUNT - 1) + 1;
        *entry = KeyOf(row->Id) | count;
    }
    inv->IsDirty(true);
    return true;
}
