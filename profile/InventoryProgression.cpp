// Owned characters and supporters, and every upgrade the character screens
// offer: level, quality, rarity, default-weapon level and quality, gems,
// super transform, and the merging of composition characters.
//
// Each upgrade finds the character, checks its limit, compares the price
// with what the profile holds and only then pays, so a refused upgrade
// never charges. Rarity and gem upgrades count an item over all its stacks
// and pay over the same stacks; when the stacks cannot pay, nothing at all
// changes (paying from the first stack alone used to refuse the payment and
// upgrade anyway).
#include <algorithm>
#include <string>

#include "foundation/config/GameConfig.h"
#include "profile/Inventory.h"
#include "profile/defs/CharCompositionInfoRes.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/defs/SupporterInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/InvItemData.h"
#include "profile/records/SupporterAttrib.h"
#include "profile/rewards/OfflineManager.h"

namespace {

using A = AchievementTypeEnum;

// The grant manager when one is registered; achievements are skipped without it.
OfflineManager* Grants() { return OfflineManager::Registered(); }

// Takes the counter's present value as the id and stores the next one back, so a counter at 7
// gives "7" and is left at 8. The counter is shared by all records of a kind, which keeps their
// ids apart.
std::string NextId(engine::Static<int64_t>& counter) {
    const int64_t id = *counter;
    *counter = id + 1;
    return std::to_string(id);
}

}  // namespace

// Null comes back both for a missing definition and for a duplicate, so a null result does not
// mean that nothing changed: the duplicate may have paid out shards. A rarity or level below 1 and
// a quality below 0 ask for the definition's starting values.
std::shared_ptr<CharAttrib> Inventory::addCharAttrib(CharInfo* charInfo, int32_t rare, int32_t quality, int32_t level,
                                                     bool triggerCharAddEvent) {
    if (!charInfo) return nullptr;
    // With a maximum rarity of 5, a request for 7 becomes 5, while 0 or -1 becomes initRare.
    const int32_t targetRare = rare < 1 ? charInfo->initRare : std::min(rare, charInfo->maxRare);
    const int32_t targetLevel = level < 1 ? charInfo->initLevel : level;

    // Ownership is judged by definition id, which keeps this method from adding a second record of
    // the same character.
    if (getCharAttrib(charInfo->charInfoId)) {
        // A duplicate turns into the shards its rarity would have cost.
        const int32_t shards = charInfo->GetReturnShardCountForRare(targetRare);
        // addInvItemQty raises the item event and marks the profile dirty itself, so the early
        // return below need not.
        if (shards > 0 && charInfo->shardItem) addInvItemQty(charInfo->shardItem.Get(), shards);
        return nullptr;
    }

    // Reported after the duplicate check, so a duplicate does not count towards these
    // achievements.
    if (OfflineManager* grants = Grants()) {
        grants->UpdateAchievement(A::CharGe, 1);
        if (charInfo->charType == CharType::Composition) grants->UpdateAchievement(A::CompositionCharGe, 1);
        grants->UpdateAchievement(A::LevelCharGe, targetLevel, 1);
        grants->UpdateAchievement(A::RareCharGe, targetRare, 1);
    }

    // The factory gets the quality as it was passed in, perhaps negative; the assignments below
    // settle the final id, rarity, quality and level.
    std::shared_ptr<CharAttrib> c = CharAttrib::createCharAttrib(charInfo, quality);
    c->charUniqueId = NextId(CharAttrib::nextUniqueId);
    c->charRare = targetRare;
    // Zero is a quality of its own, unlike rarity and level where it means "use the default",
    // hence the test for below 0.
    c->charQuality = quality < 0 ? charInfo->initQuality : std::min(quality, charInfo->MaxQuality());
    c->level = targetLevel;
    c->exp = 1;
    // Stored before the events go out, so a listener that looks the character up will find it.
    charAttribArray.push_back(c);
    // The flag silences this one event; charAttribChanged is raised either way.
    if (triggerCharAddEvent) charAttribAdded.Invoke(c);
    charAttribChanged.Invoke(charInfo->charInfoId);
    m_IsDirty = true;
    return c;
}

// Unlike addCharAttrib there is no duplicate check: each call with a definition appends another
// record under a new unique id, and no event is raised here.
std::shared_ptr<SupporterAttrib> Inventory::addSupporterAttrib(SupporterInfo* supporterInfo, int32_t quality,
                                                               bool /*allowFewer: no effect*/) {
    if (!supporterInfo) return nullptr;
    auto s = SupporterAttrib::createSupporterAttrib(supporterInfo, quality < 0 ? supporterInfo->defaultQuality : quality);
    s->charUniqueId = NextId(SupporterAttrib::nextUniqueId);
    s->supporterInfo = supporterInfo;
    s->kingdomNameId = supporterInfo->kingdomNameId;
    s->quality = quality < 0 ? supporterInfo->defaultQuality : quality;
    s->equipment = std::make_shared<SupporterAttrib::Equipment>();
    supporterAttribArray.push_back(s);
    // A new owned supporter is saved state: the profile saves on the next frame.
    m_IsDirty = true;
    return s;
}

// Searches by definition id, not by the unique id the upgrade methods take. Null records and
// records without a definition are passed over.
std::shared_ptr<CharAttrib> Inventory::getCharAttrib(int32_t charInfoId) const {
    for (const auto& c : charAttribArray)
        if (c && c->charInfo && c->charInfo->charInfoId == charInfoId) return c;
    return nullptr;
}

// All or nothing: the total over all stacks is checked first, and then the stacks are drained in
// array order. With stacks of 3, 5 and 4, removing 6 takes 3 and 3 and leaves 0, 2 and 4. A
// quantity of zero or less is refused, so an upgrade paid through here needs a positive price.
bool Inventory::removeInvItemQtyAcrossStacks(int32_t itemId, int32_t qty) {
    if (qty <= 0 || getItemQtyX(itemId) < qty) return false;
    int32_t left = qty;
    for (const auto& item : invItemDataArray) {
        if (left == 0) break;
        // Empty stacks stay in the array after a payment, so they have to be stepped over here.
        if (!item || !item->itemInfo || item->itemInfo->itemId != itemId || item->qty <= 0) continue;
        const int32_t take = std::min(left, item->qty);
        item->qty -= take;
        left -= take;
    }
    // One event covers the whole payment, however many stacks it touched. It goes out before the
    // caller raises the rarity or gem level, so listeners still see the old one.
    invItemDataChanged.Invoke(itemId);
    m_IsDirty = true;
    return true;
}

namespace {

// The owned character with the unique id, or null.
std::shared_ptr<CharAttrib> Find(const Inventory& inv, const engine::Text& id) {
    for (const auto& c : inv.charAttribArray)
        if (c && c->charUniqueId == id) return c;
    return nullptr;
}

// Gives the id that charAttribChanged carries, or 0 when the record has no definition.
int32_t InfoId(const CharAttrib& c) { return c.charInfo ? c.charInfo->charInfoId : 0; }

}  // namespace

// Raises the level by one, paid in cash, gold coins or both.
bool Inventory::upgradeCharAttribLevel(const engine::Text& charUniqueId, bool triggerEvent) {
    const auto c = Find(*this, charUniqueId);
    if (!c || c->level >= c->levelLimit()) return false;
    const int32_t cashCost = c->nextLevelCashCost();
    const int32_t coinCost = c->nextLevelCrystalCost();
    // Both balances are tested before either is charged. removeQuantityResource cannot refuse: it
    // stops at zero and returns nothing, so a shortage must be caught here.
    if (cash < cashCost || goldcoin < coinCost) return false;
    // A zero price is skipped because removeQuantityResource would still report it and raise its
    // event.
    if (cashCost > 0) removeQuantityResource(QuantityResourceEnum::CASH, cashCost, std::string("UpgradeCharLevel"));
    if (coinCost > 0) removeQuantityResource(QuantityResourceEnum::GOLDCOIN, coinCost, std::string("UpgradeCharLevel"));
    ++c->level;
    if (OfflineManager* grants = Grants()) {
        // Passes the level just reached, so it has to follow the increment; UnitUpgrade counts one
        // per upgrade.
        grants->UpdateAchievement(A::LevelCharGe, c->level, 1);
        grants->UpdateAchievement(A::UnitUpgrade, 1);
    }
    if (triggerEvent) charAttribChanged.Invoke(InfoId(*c));
    m_IsDirty = true;
    return true;
}

bool Inventory::upgradeCharAttribQuality(const engine::Text& charUniqueId, bool triggerEvent) {
    const auto c = Find(*this, charUniqueId);
    // Quality 3 can still rise to 4, and 4 is refused.
    if (!c || c->charQuality > 3) return false;
    const int32_t cost = c->nextQualityCrystalCost();
    if (goldcoin < cost) return false;
    removeQuantityResource(QuantityResourceEnum::GOLDCOIN, cost, std::string("UpgradeCharQuality"));
    ++c->charQuality;
    if (triggerEvent) charAttribChanged.Invoke(InfoId(*c));
    m_IsDirty = true;
    return true;
}

// Composition characters are turned away here because their rarity rises through
// mergeCompositionCharAttrib.
bool Inventory::upgradeCharAttribRare(const engine::Text& charUniqueId, bool triggerEvent) {
    const auto c = Find(*this, charUniqueId);
    const CharInfo* info = c ? c->charInfo.Get() : nullptr;
    if (!info || info->charType == CharType::Composition || c->charRare >= info->maxRare) return false;
    // The present rarity must be a valid index into the shard table before the cost is asked for:
    // with five entries, rarities 0 to 4 pass and 5 is refused.
    if (!info->rareReqShardCount || c->charRare < 0 || size_t(c->charRare) >= info->rareReqShardCount->size()) return false;
    if (!info->shardItem) return false;
    const int32_t cost = c->nextRareShardCost();
    // The payment is the last step that can refuse; once it succeeds, nothing below returns false.
    if (!removeInvItemQtyAcrossStacks(info->shardItem->itemId, cost)) return false;
    ++c->charRare;
    if (OfflineManager* grants = Grants()) {
        grants->UpdateAchievement(A::RareCharGe, c->charRare, 1);
        grants->UpdateAchievement(A::UnitRareUp, 1);
    }
    if (triggerEvent) charAttribChanged.Invoke(InfoId(*c));
    m_IsDirty = true;
    return true;
}

// The level belongs to the weapon record held by the character, so listeners are told through the
// character's event, not an item event.
bool Inventory::upgradeCharAttribWeaponLevel(const engine::Text& charUniqueId, bool triggerEvent) {
    const auto c = Find(*this, charUniqueId);
    if (!c || !c->defaultWeaponData) return false;
    // A reference, not a copy: the increment below must reach the character's own weapon.
    InvItemData& weapon = *c->defaultWeaponData;
    if (weapon.modLevel >= weapon.modLevelLimit()) return false;
    const int32_t cashCost = weapon.nextLevelCashCost();
    const int32_t coinCost = weapon.nextLevelCrystalCost();
    if (cash < cashCost || goldcoin < coinCost) return false;
    if (cashCost > 0) removeQuantityResource(QuantityResourceEnum::CASH, cashCost, std::string("UpgradeWeaponLevel"));
    if (coinCost > 0) removeQuantityResource(QuantityResourceEnum::GOLDCOIN, coinCost, std::string("UpgradeWeaponLevel"));
    ++weapon.modLevel;
    if (OfflineManager* grants = Grants()) grants->UpdateAchievement(A::WeaponUpgrade, 1);
    if (triggerEvent) charAttribChanged.Invoke(InfoId(*c));
    m_IsDirty = true;
    return true;
}

bool Inventory::upgradeCharAttribWeaponQuality(const engine::Text& charUniqueId, bool triggerEvent) {
    // A weapon's quality follows the player level and is not stored: this
    // charges its price and changes nothing else (no screen reaches it).
    const auto c = Find(*this, charUniqueId);
    // Refused from player level 41 on; level 40 still passes.
    if (!c || !c->defaultWeaponData || kingLevel >= 41) return false;
    const int32_t cost = c->defaultWeaponData->nextQualityCrystalCost();
    if (goldcoin < cost) return false;
    removeQuantityResource(QuantityResourceEnum::GOLDCOIN, cost, std::string("UpgradeWeaponQuality"));
    if (triggerEvent) charAttribChanged.Invoke(InfoId(*c));
    m_IsDirty = true;
    return true;
}

bool Inventory::upgradeCharGemLevel(const engine::Text& charUniqueId, int32_t gemType, bool triggerEvent) {
    // Must come before the gem type is used as an index into charGemLevel.
    if (gemType < 0 || gemType >= int32_t(CharAttrib::GemType::GEM_COUNT)) return false;
    const auto c = Find(*this, charUniqueId);
    if (!c) return false;
    // Refers to the level inside the character record, so the increment after the payment writes
    // it directly.
    int32_t& gem = c->charGemLevel[size_t(gemType)];
    if (gem >= CharAttrib::GEM_MAX_LEVEL) return false;
    const int32_t itemId = GameConfig::GetGemItemIdByType(gemType);
    // The gem's item must be known to the item table; without the table or the entry the upgrade
    // is refused before anything is paid.
    if (!invItemInfoRes || !invItemInfoRes->getItemInfo(itemId)) return false;
    // The price depends on the present gem level, so it is worked out before the increment.
    if (!removeInvItemQtyAcrossStacks(itemId, CharAttrib::GetGemUpItemCost(gem))) return false;
    ++gem;
    if (OfflineManager* grants = Grants()) grants->UpdateAchievement(A::UnitGemUpgrade, 1);
    if (triggerEvent) charAttribChanged.Invoke(InfoId(*c));
    m_IsDirty = true;
    return true;
}

// Nothing is paid for this upgrade: the gate is the character's own level, and the definition must
// have an alternate transform skill.
bool Inventory::upgradeCharSuperTransformLevel(const engine::Text& charUniqueId, bool triggerEvent) {
    const auto c = Find(*this, charUniqueId);
    const CharInfo* info = c ? c->charInfo.Get() : nullptr;
    if (!info || !info->alternateTransformSkill) return false;
    if (c->superTransformLevel >= CharAttrib::SUPER_TRANSFORM_MAX_LEVEL) return false;
    // A level equal to the requirement is enough.
    if (c->level < c->nextSuperTransformReqLevel()) return false;
    ++c->superTransformLevel;
    if (triggerEvent) charAttribChanged.Invoke(InfoId(*c));
    m_IsDirty = true;
    return true;
}

// Unlocks a composition character, or raises an owned one by one rarity, and returns its record.
// Each refusal returns null before anything is charged.
std::shared_ptr<CharAttrib> Inventory::mergeCompositionCharAttrib(CharInfo* charInfo) {
    if (!charInfo || !charCompositionInfoRes) return nullptr;
    const CharCompositionInfoRes::CompositionInfo* entry = nullptr;
    // The first enabled entry for the character wins; a disabled one is passed over and the search
    // goes on.
    for (const auto& e : charCompositionInfoRes->compositionInfoArray) {
        if (e.charInfo && !e.isDisabled && e.charInfo->charInfoId == charInfo->charInfoId) {
            entry = &e;
            break;
        }
    }
    if (!entry) return nullptr;

    // The required characters are only looked at: each must be owned, and
    // the lowest of their rarities caps the merge.
    int32_t cap = entry->charInfo->maxRare;
    // With a maximum of 5 and required characters at rarities 4 and 2, the cap ends at 2. A null
    // requirement counts as not owned and blocks the merge.
    for (const auto& req : entry->reqCharInfo) {
        const auto owned = req ? getCharAttrib(req->charInfoId) : nullptr;
        if (!owned) return nullptr;
        cap = std::min(cap, owned->charRare);
    }
    const auto owned = getCharAttrib(charInfo->charInfoId);
    // A character not yet owned aims for 1; one owned at rarity 2 aims for 3.
    const int32_t target = owned ? owned->charRare + 1 : 1;
    if (target > cap || int32_t(entry->reqCostToRare.size()) < target) return nullptr;

    // Prices start at rarity 1, so the price of rarity 3 is at index 2. The size check above keeps
    // that index inside the table.
    const auto& price = entry->reqCostToRare[size_t(target - 1)];
    // A price can be free, in cash or in gold coins; another kind refuses the merge, as there is
    // no balance check for it here.
    switch (price.costType) {
        case QuantityResourceEnum::NONE: break;
        case QuantityResourceEnum::CASH: if (cash < price.cost) return nullptr; break;
        case QuantityResourceEnum::GOLDCOIN: if (goldcoin < price.cost) return nullptr; break;
        default: return nullptr;
    }
    // Also runs for a free merge: NONE has no balance field, so nothing is deducted, but the call
    // is still reported and raises its event.
    removeQuantityResource(price.costType, price.cost, std::string("MergeComposition"));

    std::shared_ptr<CharAttrib> result = owned;
    if (owned) {
        ++owned->charRare;
        if (OfflineManager* grants = Grants()) grants->UpdateAchievement(A::RareCharGe, owned->charRare, 1);
        charAttribChanged.Invoke(charInfo->charInfoId);
    } else {
        // The -1 arguments select the definition's starting values. addCharAttrib reports the
        // achievements and raises charAttribChanged itself, so this branch does neither.
        result = addCharAttrib(charInfo, -1, -1, -1, false);
    }
    m_IsDirty = true;
    return result;
}
