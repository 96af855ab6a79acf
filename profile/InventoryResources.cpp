// Counted resources, player experience, owned items and the world-boss
// reward tiers.
//
// Counted resources change only through addQuantityResource and
// removeQuantityResource. A negative amount changes no balance (it is
// still reported, marks the profile dirty and raises the event, as every
// call does): without that guard a negative "add" took currency away with
// no floor and a negative "remove" granted it. Sums stop at the 32-bit
// maximum instead of wrapping to a negative balance.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/reflect/Reflection.h"
#include "profile/Inventory.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/InvItemData.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/TrakPluginHelper.h"

namespace {

// Adds in 64 bits, where two 32-bit values cannot overflow, and then clamps: 2147483000 plus 1000
// gives 2147483647.
int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = int64_t(a) + int64_t(b);
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// a - b, never below 0 (b is not negative).
int32_t FlooredSub(int32_t a, int32_t b) { return static_cast<int32_t>(std::max<int64_t>(0, int64_t(a) - b)); }

std::string KindName(QuantityResourceEnum kind) {
    return engine::TypeOf<QuantityResourceEnum>()->EnumName(static_cast<int64_t>(kind));
}

// The one place that ties a resource kind to its balance. Null means that the kind has no balance
// here, which readers treat as 0 and writers as nothing to change. Writing through the pointer
// raises no event and marks nothing dirty, so the callers must do both.
int32_t* ResourceField(Inventory& inv, QuantityResourceEnum kind) {
    switch (kind) {
        case QuantityResourceEnum::CASH: return &inv.cash;
        case QuantityResourceEnum::GOLDCOIN: return &inv.goldcoin;
        case QuantityResourceEnum::FAME: return &inv.fame;
        case QuantityResourceEnum::EXP: return &inv.exp;
        case QuantityResourceEnum::FC_POINT: return &inv.challengePoint;
        case QuantityResourceEnum::FC_CRYSTAL: return &inv.challengeCrystal;
        case QuantityResourceEnum::TOKEN: return &inv.tokenCount;
        default: return nullptr;
    }
}

}  // namespace

int32_t Inventory::getQuantityResource(QuantityResourceEnum kind) const {
    // The cast lets the const getter share the mapping above; the field is read and not written.
    const int32_t* field = ResourceField(const_cast<Inventory&>(*this), kind);
    return field ? *field : 0;
}

// Experience takes its own path through gainExp because it may turn into levels; the other kinds
// are added straight to their field.
void Inventory::addQuantityResource(QuantityResourceEnum kind, int32_t changeValue, const engine::Text& reason) {
    if (changeValue > 0) {
        if (kind == QuantityResourceEnum::EXP) {
            gainExp(changeValue);
        } else if (int32_t* field = ResourceField(*this, kind)) {
            *field = SaturatingAdd(*field, changeValue);
            // Fame stops at what the present rank asks for: with a limit of 300, adding 50 to 280
            // leaves 300.
            if (kind == QuantityResourceEnum::FAME) fame = std::min(fame, MaxFame());
        }
    }
    // Reports the amount asked for, not the amount left after a cap. The event comes last, so
    // listeners read the new balance.
    TrakPluginHelper::customEventFlow("AddQuantityResource", KindName(kind), std::to_string(changeValue), reason);
    m_IsDirty = true;
    quantityResourceChanged.Invoke(kind);
}

// This does not tell the caller about a shortage: removing 50 from a balance of 30 leaves 0.
// Callers that must refuse a purchase compare the balance first.
void Inventory::removeQuantityResource(QuantityResourceEnum kind, int32_t changeValue, const engine::Text& reason) {
    // Fame and experience are never removed here.
    if (changeValue > 0 && kind != QuantityResourceEnum::FAME && kind != QuantityResourceEnum::EXP) {
        if (int32_t* field = ResourceField(*this, kind)) *field = FlooredSub(*field, changeValue);
    }
    TrakPluginHelper::customEventFlow("RemoveQuantityResource", KindName(kind), std::to_string(changeValue), reason);
    m_IsDirty = true;
    quantityResourceChanged.Invoke(kind);
}

// The cap equals the price canLevelUpRank compares with, so full fame is exactly enough for the
// next promotion. A rank outside the table falls back to the last entry, and an empty table gives
// 0.
int32_t Inventory::MaxFame() const {
    const std::vector<int32_t>& table = *fameTable;
    if (table.empty()) return 0;
    if (rank >= 0 && static_cast<size_t>(rank) < table.size()) return table[static_cast<size_t>(rank)];
    return table.back();
}

// Adds experience and spends it on as many levels as it covers, returning whether a level was
// gained. It checks no sign and leaves the dirty mark to addQuantityResource, which passes on
// positive amounts.
bool Inventory::gainExp(int32_t expAdd) {
    const int32_t levelBefore = kingLevel;
    exp = SaturatingAdd(exp, expAdd);
    // Levels start at 1. This correction alone does not count as a gained level, and levelBefore
    // keeps the old value for the report.
    if (kingLevel <= 0) kingLevel = 1;
    const std::vector<int32_t>& table = *CharAttrib::expTable;
    bool gained = false;
    // The entry at the present level is the price of the next. With entries 100, 150 and 200 at
    // levels 1 to 3 of a five-entry table, 260 points at level 1 pay 100 and 150, ending at level
    // 3 with 10 left. The last level reachable is the table size less one.
    while (int64_t(kingLevel) + 1 < int64_t(table.size())) {
        const int32_t need = table[static_cast<size_t>(kingLevel)];
        if (exp < need) break;
        exp -= need;
        ++kingLevel;
        if (OfflineManager* manager = OfflineManager::Registered())
            manager->UpdateAchievement(AchievementTypeEnum::KingLevelGe, kingLevel);
        gained = true;
    }
    // At the top level experience is no longer spent and would keep growing, so it is capped.
    if (!(int64_t(kingLevel) + 1 < int64_t(table.size()))) exp = std::min(exp, int32_t(CharAttrib::EXP_MAX));
    TrakPluginHelper::playerExpFlow(expAdd, levelBefore, kingLevel, TrakPluginHelper::Reason::None);
    // Raised once after the loop, so listeners see the final level even when several were gained.
    if (gained) kingLevelChanged.Invoke();
    return gained;
}

// The attack bonus is 15 per rank less 5, and the defence bonus 10 per rank less 10: rank 1 gives
// 10 and 0, rank 2 gives 25 and 10. A rank below 1 has no modifiers and gives null.
std::shared_ptr<std::vector<UnitAttribModifierInfo>> Inventory::kingAttribModifierAtRank(int32_t kingRank) {
    if (kingRank < 1) return nullptr;
    // A new list is made for each call, so callers do not share it.
    auto mods = std::make_shared<std::vector<UnitAttribModifierInfo>>(2);
    (*mods)[0].modifierType = UnitAttribModifierEnum::PHY_ATK_ADD;
    (*mods)[0].modifierValue = SaturatingAdd(static_cast<int32_t>(std::min<int64_t>(15LL * kingRank, INT32_MAX)), -5);
    (*mods)[1].modifierType = UnitAttribModifierEnum::PHY_DEF_ADD;
    (*mods)[1].modifierValue = SaturatingAdd(static_cast<int32_t>(std::min<int64_t>(10LL * kingRank, INT32_MAX)), -10);
    return mods;
}

// Tops up the first stack of the item or opens a new one, and returns that stack. Equipment is
// refused here, as are a null definition and a quantity below 1.
std::shared_ptr<InvItemData> Inventory::addInvItemQty(InvItemInfo* itemInfo, int32_t itemQty) {
    if (!itemInfo || itemQty <= 0 || itemInfo->itemClass == InvItemClass::EQUIP) return nullptr;
    // The limit applies to the request here and to the sum below: with a limit of 99, adding 20 to
    // 90 gives 99.
    itemQty = std::min(itemQty, itemInfo->maxQty);
    std::shared_ptr<InvItemData> stack = getItemData(itemInfo->itemId);
    if (stack) {
        stack->qty = std::min(SaturatingAdd(stack->qty, itemQty), itemInfo->maxQty);
        OfflineManager* manager = OfflineManager::Instance();
        if (itemInfo->itemClass == InvItemClass::CHAR_SHARD)
            manager->UpdateAchievement(AchievementTypeEnum::ShardItemGet, itemQty);
        // Progress for an existing stack is reported in this branch; a new stack is reported by
        // addInvItemNewSlot, so one gain is not counted twice.
        manager->UpdateAchievement(AchievementTypeEnum::ItemGet, itemInfo->itemId, itemQty);
    } else {
        stack = InvItemData::createItemData(itemInfo, itemQty, 0);
        addInvItemNewSlot(stack, true);
    }
    invItemDataChanged.Invoke(itemInfo->itemId);
    m_IsDirty = true;
    return stack;
}

// Stores the record as a stack of its own without merging it, which is how one item can come to
// fill several stacks. It raises no invItemDataChanged; addInvItemQty does that for its own call.
bool Inventory::addInvItemNewSlot(const std::shared_ptr<InvItemData>& record, bool newFlag) {
    if (!record) return false;
    // A record that already has an id keeps it; otherwise it takes the next one from the shared
    // counter.
    if (!record->itemUniqueId || record->itemUniqueId->empty())
        record->itemUniqueId = std::to_string((*InvItemData::nextUniqueId)++);
    const InvItemInfo* info = record->itemInfo.Get();
    // A record without a definition is still stored, but there is no item to report progress for.
    if (info) {
        OfflineManager* manager = OfflineManager::Instance();
        if (info->itemClass == InvItemClass::CHAR_SHARD)
            manager->UpdateAchievement(AchievementTypeEnum::ShardItemGet, record->qty);
        manager->UpdateAchievement(AchievementTypeEnum::ItemGet, info->itemId, record->qty);
    }
    record->newFlag = newFlag;
    invItemDataArray.push_back(record);
    m_IsDirty = true;
    return true;
}

// Draws on the first stack alone: with stacks of 3 and 5, removing 4 is refused and nothing
// changes. removeInvItemQtyAcrossStacks is the one that pays over all of them.
bool Inventory::removeInvItemQty(InvItemInfo* itemInfo, int32_t itemQty) {
    if (!itemInfo || itemQty <= 0 || itemInfo->itemClass == InvItemClass::EQUIP) return false;
    const std::shared_ptr<InvItemData> stack = getItemData(itemInfo->itemId);
    if (!stack || stack->qty < itemQty) return false;
    // A stack that reaches 0 stays in the array, so getItemData still finds it and addInvItemQty
    // can fill it again.
    stack->qty -= itemQty;
    invItemDataChanged.Invoke(itemInfo->itemId);
    m_IsDirty = true;
    return true;
}

// Returns the first match in array order, even one whose quantity is 0; use getItemQtyX for the
// total held.
std::shared_ptr<InvItemData> Inventory::getItemData(int32_t itemId) const {
    for (const auto& item : invItemDataArray) {
        const InvItemInfo* info = item ? item->itemInfo.Get() : nullptr;
        if (info && info->itemId == itemId) return item;
    }
    return nullptr;
}

std::shared_ptr<InvItemData> Inventory::getItemData(const engine::Text& itemUniqueId) const {
    // Refused early, so that a search without an id cannot match a record that has none.
    if (!itemUniqueId || itemUniqueId->empty()) return nullptr;
    for (const auto& item : invItemDataArray)
        if (item && item->itemUniqueId == itemUniqueId) return item;
    return nullptr;
}

// Adds up all stacks of the item, stopping at the 32-bit maximum so that a large total cannot turn
// negative and fail a price check.
int32_t Inventory::getItemQtyX(int32_t itemId) const {
    int32_t total = 0;
    for (const auto& item : invItemDataArray) {
        const InvItemInfo* info = item ? item->itemInfo.Get() : nullptr;
        if (info && info->itemId == itemId) total = SaturatingAdd(total, item->qty);
    }
    return total;
}

// Asks whether a stack is there, not how much it holds, so a stack used up to 0 still counts.
bool Inventory::isItemExist(int32_t itemId) const { return getItemData(itemId) != nullptr; }

void Inventory::clearBattleInput() {
    battleStageInfo = nullptr;
    battleEndLevelName = std::string();
}

// ---- world-boss reward tiers -----------------------------------------------

void Inventory::RebuildWorldBossText(const std::vector<int32_t>& order, engine::Text& text) const {
    // Writes the tiers in the order they were marked, which the map alone would lose as it sorts
    // by key. Tiers 1200 and then 500 become "1200|500", the form ReadTiers takes apart.
    std::string joined;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i) joined.push_back('|');
        joined += std::to_string(order[i]);
    }
    text = std::move(joined);
}

namespace {

void MarkTier(std::map<int32_t, bool>& set, std::vector<int32_t>& order, int32_t damage) {
    // emplace tells whether the tier was new, so a repeated one leaves both containers as they
    // were and they keep holding the same tiers.
    if (set.emplace(damage, true).second) order.push_back(damage);
}

// Adds the tiers in the text to those already held without clearing them first, so reading the
// same text twice changes nothing more.
void ReadTiers(const engine::Text& text, std::map<int32_t, bool>& set, std::vector<int32_t>& order) {
    if (!text || text->empty()) return;
    std::string_view rest = *text;
    for (;;) {
        const size_t bar = rest.find('|');
        // Without a further bar, substr takes all that is left, so the last tier is read before
        // the loop ends.
        const std::string_view token = rest.substr(0, bar);
        int32_t value = 0;
        const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
        // A token counts when the whole of it is a number that fits 32 bits; others are skipped
        // and reading goes on, so "500||12x|700" gives 500 and 700.
        if (!token.empty() && ec == std::errc() && end == token.data() + token.size()) MarkTier(set, order, value);
        if (bar == std::string_view::npos) break;
        rest.remove_prefix(bar + 1);
    }
}

}  // namespace

// A negative damage clears all tiers; zero and above marks one.
void Inventory::SaveWorldBossTopReward(int32_t damage) {
    if (damage < 0) {
        m_WorldBossTopReward.clear();
        m_WorldBossTopRewardOrder.clear();
        worldBossTopReward_Str = std::string();
    } else {
        MarkTier(m_WorldBossTopReward, m_WorldBossTopRewardOrder, damage);
        // The text is rebuilt from the whole list, so it holds exactly the tiers in memory. Tiers
        // still waiting in a loaded text must be read by GetWorldBossTopReward first, or this
        // replaces them.
        RebuildWorldBossText(m_WorldBossTopRewardOrder, worldBossTopReward_Str);
    }
    m_IsDirty = true;
}

// Follows the same rules on its own map, list and text, so clearing one set of tiers leaves the
// other alone.
void Inventory::SaveWorldBossAccReward(int32_t damage) {
    if (damage < 0) {
        m_WorldBossAccReward.clear();
        m_WorldBossAccRewardOrder.clear();
        worldBossAccReward_Str = std::string();
    } else {
        MarkTier(m_WorldBossAccReward, m_WorldBossAccRewardOrder, damage);
        RebuildWorldBossText(m_WorldBossAccRewardOrder, worldBossAccReward_Str);
    }
    m_IsDirty = true;
}

// Returns nothing: it fills the map and the order list from the stored text.
void Inventory::GetWorldBossTopReward() { ReadTiers(worldBossTopReward_Str, m_WorldBossTopReward, m_WorldBossTopRewardOrder); }

// Does the same for the accumulated tiers, and likewise has to run before SaveWorldBossAccReward
// rewrites a loaded text.
void Inventory::GetWorldBossAccReward() { ReadTiers(worldBossAccReward_Str, m_WorldBossAccReward, m_WorldBossAccRewardOrder); }
