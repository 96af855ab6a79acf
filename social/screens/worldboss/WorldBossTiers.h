#pragma once
// The world boss's open-tier test and the small helpers its screens share.
// The lobby's red point and the reward popup's tab dots use this one test;
// the index screen's dot keeps its own rule.

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/object/Component.h"
#include "profile/offline/OfflineResourceLoader.h"

class Inventory;

namespace worldboss {

// Walks the table's thresholds in table order and stops at the first one
// above the points: a reached threshold not in the taken set means open. A
// table whose thresholds are not ascending thus hides the tiers after the
// first one above the points, even when those are met.
bool TierOpen(const WorldBossRewardMap& table, int32_t points, const std::map<int32_t, bool>& taken);

// The tab's points and taken set.
int32_t Points(const Inventory& inv, bool topHit);
const std::map<int32_t, bool>& Taken(const Inventory& inv, bool topHit);
// The tab's table.
WorldBossRewardMap Table(bool topHit);

// A reference the scene may leave out: null logs one error naming the
// owner's path and the field, once per owner and field.
bool Present(const engine::Component* owner, const void* ref, const char* field);

}  // namespace worldboss
