#include "profile/services/advert/NewTarvoAgent.h"

#include <algorithm>
#include <cctype>

#include "engine/core/random/Random.h"
#include "foundation/config/GameConfig.h"
#include "profile/Inventory.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/advert/NewTarvoData.h"

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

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
    if (!inv || inv->tutorFlags.size() <= partyLesson || !inv->tutorFlags[partyLesson]) return false;
    const std::shared_ptr<::NewTarvoData> row = NewTarvoData();
    if (!row) return false;
    int32_t today = 0;
    for (const int32_t entry : inv->dailyNewTarvoFlagArray)
        if ((entry >> 8) == row->Id) {
            today = entry & 0xFF;
            break;
        }
    if (row->DayMaxDisplayCount != -1 && today >= row->DayMaxDisplayCount) return false;
    if (ignoreDisplayRate) return true;
    const int32_t rate = inv->purchasedItemmallArray.empty() ? row->NonPayUserDisplayRate : row->PayUserDisplayRate;
    if (rate == 0) return false;
    return engine::Random::Range(1, 100) <= rate;
}
