#include "social/screens/worldboss/WorldBossTiers.h"

#include <iterator>
#include <set>
#include <utility>

#include "engine/core/app/Log.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/GameObject.h"
#include "profile/Inventory.h"

namespace worldboss {

bool TierOpen(const WorldBossRewardMap& table, int32_t points, const std::map<int32_t, bool>& taken) {
    if (!table) return false;
    // The taken set is ordered: in a table of ascending thresholds the next
    // tier taken is the successor of the last one found, tried before a search.
    auto next = taken.begin();
    for (const auto& [threshold, rows] : *table) {
        if (threshold > points) return false;
        const auto at = next != taken.end() && next->first == threshold ? next : taken.find(threshold);
        if (at == taken.end()) return true;
        next = std::next(at);
    }
    return false;
}

int32_t Points(const Inventory& inv, bool topHit) {
    return topHit ? inv.weeklyWorldBossTopPoint : inv.weeklyWorldBossAccPoint;
}

const std::map<int32_t, bool>& Taken(const Inventory& inv, bool topHit) {
    return topHit ? inv.m_WorldBossTopReward : inv.m_WorldBossAccReward;
}

WorldBossRewardMap Table(bool topHit) {
    return topHit ? OfflineResourceLoader::GetTopWorldBossRewardDataList()
                  : OfflineResourceLoader::GetAccWorldBossRewardDataList();
}

namespace {
// Owners (by instance id) and fields already reported.
engine::Static<std::set<std::pair<int32_t, std::string>>> s_Reported;
}  // namespace

bool Present(const engine::Component* owner, const void* ref, const char* field) {
    if (ref) return true;
    if (owner && s_Reported->insert({owner->GetInstanceID(), field}).second)
        engine::Log::Error(owner->gameObject()->GetPath() + ": " + field + " is not set");
    return false;
}

}  // namespace worldboss
