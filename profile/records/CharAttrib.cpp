/*
 * Holds one character: its definition, level, gems and equipment, and what is computed from them.
 * Attributes are built in stages: calcPrimaryAttrib feeds calcBaseAttrib, then calcCurAttrib
 * gathers the modifiers of gems, items and supporter and applies them to that base; calcPower and
 * GetBattlePoint reduce the result to a number. Saving writes a versioned record, and loading
 * accepts that as well as an older form told apart by its first number. The resource methods pass
 * each request on to the definition and the equipped items.
 */
#include "profile/records/CharAttrib.h"

#include "engine/core/errors/Exceptions.h"
#include "foundation/savetext/SaveDeserializer.h"
#include "foundation/savetext/SaveSerializer.h"
#include "foundation/text/CompositeFormat.h"
#include "profile/Inventory.h"
#include "profile/defs/LearnSkillPatternInfo.h"
#include "profile/records/SupporterAttrib.h"

namespace {
// Null without an inventory, without a loaded table or for an unknown id; the loaders turn that
// into an exception.
CharInfo* LookUpChar(int32_t id) {
    const Inventory* inv = Inventory::mainInstance();
    const CharInfoRes* table = inv ? inv->charInfoRes.Get() : nullptr;
    return table ? table->getCharInfo(id) : nullptr;
}
// The smallest definition id, which LoadSaveString uses as the border between version numbers and
// ids.
int32_t FirstCharId() {
    const Inventory* inv = Inventory::mainInstance();
    const CharInfoRes* table = inv ? inv->charInfoRes.Get() : nullptr;
    return table ? table->firstInfoId : CharInfoRes::FIRST_INFO_ID;
}
}  // namespace

// Worked out from the owner's present level on each call, so a level-up shows without rebuilding
// the skill list. No pattern means level 0.
int CharAttrib::CharLearnSkill::skilllevel() const {
    const LearnSkillPatternInfo* pattern = learnSkillPattern.Get();
    if (!pattern) return 0;
    const SkillInfo* skill = m_SkillInfo.Get();
    return pattern->getSkilllevel(charAttrib->level, skill ? skill->MaxSkilllevel() : 0);
}

BD_REGISTER_TYPE(CharAttrib)

void CharAttrib::Reflect(engine::TypeBuilder<CharAttrib>& type) {
    type.Field("charInfo", &CharAttrib::charInfo)
        .Field("charUniqueId", &CharAttrib::charUniqueId)
        .Field("kingdomNameId", &CharAttrib::kingdomNameId)
        .Field("level", &CharAttrib::level)
        .Field("charRare", &CharAttrib::charRare)
        .Field("charQuality", &CharAttrib::charQuality)
        .Field("charGemLevel", &CharAttrib::charGemLevel)
        .Field("superTransformLevel", &CharAttrib::superTransformLevel)
        .Field("exp", &CharAttrib::exp);
}

std::shared_ptr<CharAttrib> CharAttrib::createCharAttrib(CharInfo* info, int something) {
    (void)something;
    auto c = std::make_shared<CharAttrib>();
    c->charInfo = info;
    // Without a definition the result is a bare character: no added attributes and no default
    // weapon.
    if (!info) return c;
    c->kingdomNameId = info->kingdomNameId;
    c->level = info->initLevel;
    c->charRare = info->initRare;
    c->charQuality = info->initQuality;
    c->addCharPrimaryAttrib = std::make_shared<CharPrimaryAttrib>();
    c->addUnitAttrib = std::make_shared<UnitAttrib>();
    // Needs charInfo to be set already, because the weapon's definition is taken from there.
    c->MakeDefaultWeapon(InvItemData::DEFAULT_WEAPON_QUALITY, 1);
    return c;
}

void CharAttrib::MakeDefaultWeapon(int quality, int modLevel) {
    InvItemInfo* weapon = charInfo ? charInfo->defaultWeaponInfo.Get() : nullptr;
    // Returns without touching defaultWeaponData, so an earlier weapon stays when the definition
    // has none.
    if (!weapon) return;
    defaultWeaponData = InvItemData::createItemData(weapon, 1, quality);
    defaultWeaponData->modLevel = modLevel;
}

// A level outside the table asks for EXP_MAX, whereas the two cost lookups below answer 0 there.
int32_t CharAttrib::GetLevelUpRequireExp(int currentLevel) {
    const std::vector<int32_t>& table = *expTable;
    if (currentLevel < 0 || currentLevel >= int(table.size())) return EXP_MAX;
    return table[size_t(currentLevel)];
}

int32_t CharAttrib::GetLevelUpCashCost(int currentLevel) {
    return currentLevel >= 0 && currentLevel < int(levelUpCashTable.size()) ? levelUpCashTable[size_t(currentLevel)] : 0;
}

int32_t CharAttrib::GetLevelUpCrystalCost(int currentLevel) {
    return currentLevel >= 0 && currentLevel < int(levelUpCrystalTable.size()) ? levelUpCrystalTable[size_t(currentLevel)]
                                                                                 : 0;
}

int32_t CharAttrib::GetGemAbilityNum(GemType gemType, int currentLevel) {
    // The upper bound is inclusive, so each ability table needs GEM_MAX_LEVEL + 1 entries, with
    // level 0 at index 0.
    if (currentLevel < 0 || currentLevel > GEM_MAX_LEVEL) return 0;
    switch (gemType) {
        case GemType::GEM_HP: return gemAbilityHPTable[size_t(currentLevel)];
        case GemType::GEM_ATK: return gemAbilityATKTable[size_t(currentLevel)];
        case GemType::GEM_DEF: return gemAbilityDEFTable[size_t(currentLevel)];
        case GemType::GEM_MP: return gemAbilityMPTable[size_t(currentLevel)];
        default: return 0;
    }
}

int CharAttrib::levelLimit() const {
    const Inventory* inv = Inventory::mainInstance();
    return inv ? inv->kingLevel : 0;
}

// Built on first use and then kept. The entries point back to this object, so they must not
// outlive it or be carried over to a copy.
const std::vector<std::shared_ptr<CharAttrib::CharLearnSkill>>& CharAttrib::usableSkills() {
    if (!cachedUsableSkills) {
        std::vector<std::shared_ptr<CharLearnSkill>> list;
        if (const CharInfo* info = charInfo.Get()) {
            list.reserve(info->skillAttacks.size());
            for (size_t i = 0; i < info->skillAttacks.size(); ++i) {
                // The pattern list may be shorter than the skill list. Such a skill still gets an
                // entry, with level 0, which keeps list positions equal to the skill indexes
                // getSkilllevel takes.
                LearnSkillPatternInfo* pattern = i < info->learnSkillPatterns.size() ? info->learnSkillPatterns[i].Get() : nullptr;
                list.push_back(std::make_shared<CharLearnSkill>(this, info->skillAttacks[i].Get(), pattern));
            }
        }
        cachedUsableSkills = std::move(list);
    }
    return *cachedUsableSkills;
}

// The added attributes and the default weapon become separate objects, but the equipped items are
// shared with the original: a change to an item shows in both.
std::shared_ptr<CharAttrib> CharAttrib::Clone() const {
    auto c = std::make_shared<CharAttrib>(*this);  // gem levels and the equipment array are values
    if (addCharPrimaryAttrib) c->addCharPrimaryAttrib = std::make_shared<CharPrimaryAttrib>(*addCharPrimaryAttrib);
    if (addUnitAttrib) c->addUnitAttrib = std::make_shared<UnitAttrib>(*addUnitAttrib);
    c->cachedUsableSkills.reset();  // the copy's skills follow the copy's level
    // Cleared first so that the copy cannot go on sharing the original's weapon if
    // MakeDefaultWeapon returns early.
    c->defaultWeaponData.reset();
    if (defaultWeaponData) c->MakeDefaultWeapon(defaultWeaponData->quality, defaultWeaponData->modLevel);
    return c;
}

// Adds up the definition's starting values, the character's own additions and the growth per
// level. Without a definition only the additions remain.
void CharAttrib::calcPrimaryAttrib(CharPrimaryAttrib& r) const {
    const CharInfo* info = charInfo.Get();
    r = info ? info->initCharPrimaryAttrib : CharPrimaryAttrib();
    if (addCharPrimaryAttrib) {
        r.str += addCharPrimaryAttrib->str;
        r.vit += addCharPrimaryAttrib->vit;
        r.dex += addCharPrimaryAttrib->dex;
        r.lead += addCharPrimaryAttrib->lead;
    }
    if (!info) return;
    // A friend's character may carry any level: the level products run in
    // 64 bits and saturate at the 32-bit range.
    const int64_t d = int64_t(level) - info->initLevel;
    // Growth counts levels above initLevel: at level 10 with initLevel 1, d is 9, and an inc.str
    // of 2 adds 18. At or below initLevel nothing is added or taken away.
    if (d >= 1) {
        const CharPrimaryAttrib& inc = info->incCharPrimaryAttribArray;
        r.str = UnitAttrib::Saturate(r.str + d * inc.str);
        r.vit = UnitAttrib::Saturate(r.vit + d * inc.vit);
        r.dex = UnitAttrib::Saturate(r.dex + d * inc.dex);
        r.lead = UnitAttrib::Saturate(r.lead + d * inc.lead);
    }
}

void CharAttrib::calcBaseAttrib(UnitAttrib& result, const CharPrimaryAttrib* gain) const {
    const CharInfo* info = charInfo.Get();
    if (!info) {
        result = UnitAttrib();
        return;
    }
    // Such characters grow straight from unit attributes; their primary attributes, and with them
    // the supporter's gain, play no part.
    if (!info->useCharPrimaryAttrib) {
        static const UnitAttrib kNone;
        result.applyLevel(info->initUnitAttrib, info->incUnitAttrib,
                          UnitAttrib::Saturate(int64_t(level) - info->initLevel), charRare,
                          addUnitAttrib ? *addUnitAttrib : kNone);
        return;
    }
    CharPrimaryAttrib p;
    calcPrimaryAttrib(p);
    // The gain joins the primary attributes before they are converted, so it passes through the
    // same level and rarity formula. The sum is widened to 64 bits first, so it saturates instead
    // of overflowing.
    if (gain) {
        p.str = UnitAttrib::Saturate(int64_t(p.str) + gain->str);
        p.vit = UnitAttrib::Saturate(int64_t(p.vit) + gain->vit);
        p.dex = UnitAttrib::Saturate(int64_t(p.dex) + gain->dex);
        p.lead = UnitAttrib::Saturate(int64_t(p.lead) + gain->lead);
    }
    result.applyCharLevel(p, info->initUnitAttrib, level, charRare);
}

// Always starts from the primary attributes, whatever useCharPrimaryAttrib says, and needs no
// check for a missing definition because calcPrimaryAttrib handles it.
void CharAttrib::calcBaseSoldierAttrib(SoldierAttrib& result, const CharPrimaryAttrib* gain) const {
    CharPrimaryAttrib p;
    calcPrimaryAttrib(p);
    if (gain) {
        p.str = UnitAttrib::Saturate(int64_t(p.str) + gain->str);
        p.vit = UnitAttrib::Saturate(int64_t(p.vit) + gain->vit);
        p.dex = UnitAttrib::Saturate(int64_t(p.dex) + gain->dex);
        p.lead = UnitAttrib::Saturate(int64_t(p.lead) + gain->lead);
    }
    result.applyCharLevel(p.str, p.vit, p.dex, p.lead, level, UnitAttrib::RareMulti(charRare));
}

// Adds to what v already holds, so the caller must pass it zeroed or with modifiers meant to
// stack.
void CharAttrib::postToModifierVector(ModifierVector& v) const {
    using E = UnitAttribModifierEnum;
    const CharInfo* info = charInfo.Get();
    const Inventory* inv = Inventory::mainInstance();
    if (info && info->canUnlockEffect && inv && inv->isUnlockedEffect(info->charInfoId)) v[size_t(E::PHY_ATK_GAIN)] += 5;
    // The position in charGemLevel fixes the gem's kind: 0 HP, 1 attack, 2 defence, 3 MP. Saves
    // store the levels in this order too, so it must not change.
    v[size_t(E::HP_MAX_ADD)] += GetGemAbilityNum(GemType::GEM_HP, charGemLevel[0]);
    v[size_t(E::PHY_ATK_ADD)] += GetGemAbilityNum(GemType::GEM_ATK, charGemLevel[1]);
    v[size_t(E::PHY_DEF_ADD)] += GetGemAbilityNum(GemType::GEM_DEF, charGemLevel[2]);
    v[size_t(E::MP_MAX_ADD)] += GetGemAbilityNum(GemType::GEM_MP, charGemLevel[3]);
    for (const auto& item : equipment)
        if (item && item->itemInfo) item->postToModifierVector(v, charRare, true);
    // The default weapon counts only while the weapon slot is empty; otherwise its bonuses would
    // stack with the equipped weapon's.
    if (!equipment[WEAPON_SLOT] && defaultWeaponData) defaultWeaponData->postToModifierVector(v, charRare, true);
}

// Tries the equipped weapon, then the definition's default weapon, then its weapon prefab; the
// first one present decides.
WeaponType CharAttrib::getCurWeaponType() const {
    if (const auto& w = equipment[WEAPON_SLOT]; w && w->itemInfo) return w->itemInfo->weaponType;
    const CharInfo* info = charInfo.Get();
    if (!info) return WeaponType::NONE;
    if (const InvItemInfo* weapon = info->defaultWeaponInfo.Get()) return weapon->weaponType;
    if (const AbstractWeaponOnHand* prefab = info->defaultWeaponPrefab.Get()) return prefab->weaponType;
    return WeaponType::NONE;
}

void CharAttrib::calcCurAttrib(UnitAttrib& result, const SupporterAttrib* supporter,
                               const std::vector<UnitAttribModifierInfo>*, const std::vector<std::shared_ptr<CharAttrib>>*) const {
    UnitAttrib base;
    const SupporterInfo::SupporterAbilityInfo* ability = supporter ? supporter->supporterAbility() : nullptr;
    // The supporter works in two places: its primary gain enters the base here, and its modifiers
    // are added to the vector below.
    calcBaseAttrib(base, ability ? &ability->unitCharPrimaryAttribGain : nullptr);
    // The braces zero the vector, which the += in postToModifierVector depends on.
    ModifierVector v{};
    postToModifierVector(v);
    if (supporter) supporter->postToModifierVector(v);
    // Without any weapon the type is NONE, which fights in melee.
    const DamageType weaponDamage = CharInfo::getWeaponDamageType(getCurWeaponType());
    result.applyModifier(base, v, weaponDamage, DamageType::NONE);
}

// Leaves the full attributes in result for the caller. Attack 100, HP 1000 and defence 40 give 125
// + 150 + 50 = 325; a fraction is cut off, not rounded.
int32_t CharAttrib::calcPower(UnitAttrib& result, const SupporterAttrib* supporter,
                              const std::vector<UnitAttribModifierInfo>* king,
                              const std::vector<std::shared_ptr<CharAttrib>>* team) const {
    calcCurAttrib(result, supporter, king, team);
    float power = float(result.phyAtk) * 1.25f;
    power += float(result.hpMax) * 0.15f;
    power += float(result.phyDef) * 1.25f;
    return static_cast<int32_t>(power);
}

int32_t CharAttrib::GetBattlePoint() const {
    UnitAttrib cur;
    calcCurAttrib(cur, nullptr, nullptr, nullptr);
    return cur.GetTotalBattlePoint();
}

// Returns whether at least one level was gained. Here exp is the progress within the current
// level: with table[1] = 100, table[2] = 150 and table[3] = 200, a gain of 270 at level 1 and exp
// 0 leads to level 3 with 20 left.
bool CharAttrib::gainExp(int expAdd) {
    exp += expAdd;
    if (level < 1) level = 1;
    const std::vector<int32_t>& table = *expTable;
    const int length = int(table.size());
    bool gained = false;
    // Stops one short of the table's length, so the highest level reached is its last index: 4 for
    // a table of five entries.
    while (level + 1 < length) {
        if (exp < table[size_t(level)]) return gained;
        exp -= table[size_t(level)];
        ++level;
        gained = true;
    }
    // The table's last level: experience stops at its cap.
    if (exp > EXP_MAX) exp = EXP_MAX;
    return gained;
}

// Returns the slot used or -1 when the item does not fit. The item previously in that slot comes
// back in replaced, and nothing is stored unless realOrTest is true. All checks precede the store,
// so a refusal leaves the equipment as it was.
int CharAttrib::equipItem(const std::shared_ptr<InvItemData>& item, int slot, std::shared_ptr<InvItemData>& replaced,
                          bool realOrTest, bool ignoreLevelLimit) {
    replaced.reset();
    const InvItemInfo* info = item ? item->itemInfo.Get() : nullptr;
    if (!info || info->itemClass != InvItemClass::EQUIP) return -1;
    if (!ignoreLevelLimit && level < item->minLevel) return -1;
    const CharInfo* mine = charInfo.Get();
    // A weapon also needs a hand category on this character for its type, so one without a
    // definition can hold none.
    if (info->itemSubClass == InvItemSubClass::WEAPON && (!mine || !mine->findWeaponOnHandCategory(info->weaponType)))
        return -1;
    // Zero or below means that the item is open to every character.
    if (info->limitEquipToCharInfoId > 0 && (!mine || info->limitEquipToCharInfoId != mine->charInfoId)) return -1;
    int found = -1;
    // A negative slot searches them all, any other value tries just that one. A slot past the end
    // never enters the loop and gives -1.
    const int from = slot < 0 ? 0 : slot, to = slot < 0 ? EQUIP_SLOT_COUNT - 1 : slot;
    for (int i = from; i <= to && i < EQUIP_SLOT_COUNT; ++i) {
        if (EQUIP_SLOT_SUBCLASS[size_t(i)] != info->itemSubClass) continue;
        // Remembers the latest match and stops at the first empty one. If slots 3 and 4 both
        // match, an empty 3 is taken at once; with both full, the item in 4 is replaced.
        found = i;
        if (!equipment[size_t(i)]) break;
    }
    if (found < 0) return -1;
    replaced = equipment[size_t(found)];
    if (realOrTest) equipment[size_t(found)] = item;
    return found;
}

// A trial run of equipItem over all slots. A full slot still counts, since its item could be
// replaced.
bool CharAttrib::canEquipItem(const std::shared_ptr<InvItemData>& item, bool ignoreLevelLimit) {
    std::shared_ptr<InvItemData> replaced;
    return equipItem(item, -1, replaced, false, ignoreLevelLimit) >= 0;
}

// Compares pointers, so an equal but separate item is not found. Returns the slot it emptied, or
// -1.
int CharAttrib::unequipItem(const std::shared_ptr<InvItemData>& item) {
    for (int i = 0; i < EQUIP_SLOT_COUNT; ++i)
        if (equipment[size_t(i)] && equipment[size_t(i)] == item) {
            equipment[size_t(i)].reset();
            return i;
        }
    return -1;
}

bool CharAttrib::isItemEquiped(const std::shared_ptr<InvItemData>& item) const {
    // Without this check a null item would match any empty slot.
    if (!item) return false;
    for (const auto& e : equipment)
        if (e == item) return true;
    return false;
}

bool CharAttrib::isEmptyEquipment() const {
    for (const auto& e : equipment)
        if (e) return false;
    return true;
}

// The id is a position in usableSkills; one outside the list gives level 0.
int CharAttrib::getSkilllevel(int charSkillId, SkillInfo*) {
    const auto& skills = usableSkills();
    if (charSkillId < 0 || charSkillId >= int(skills.size())) return 0;
    return skills[size_t(charSkillId)]->skilllevel();
}

void CharAttrib::createDefaultWeaponData() {
    if (!defaultWeaponData) MakeDefaultWeapon(InvItemData::DEFAULT_WEAPON_QUALITY, 1);
}

// The order must match LoadSaveStringByVersion field by field. New fields belong at the end, with
// a higher SAVE_VERSION and a matching version test in the reader.
void CharAttrib::AppendSaveString(SaveSerializer& w) const {
    w.writeInt(SAVE_VERSION);
    w.writeInt(charInfo ? charInfo->charInfoId : 0);
    w.writeLong(ParseUniqueId(charUniqueId));
    w.writeInt(charRare);
    w.writeInt(level);
    w.writeInt(exp);
    // Only the level of the default weapon is written; the reader rebuilds the rest from the
    // definition and DEFAULT_WEAPON_QUALITY.
    w.writeInt(defaultWeaponData ? defaultWeaponData->modLevel : 1);
    for (int32_t gem : charGemLevel) w.writeInt(gem);
    w.writeInt(superTransformLevel);
    // Version 3: what a restart used to lose.
    w.writeInt(charQuality);
    w.writeInt(kingdomNameId);
    w.writeClassObjectArray(equipment);
}

void CharAttrib::LoadSaveString(SaveDeserializer& r) {
    const int32_t v = r.readInt();
    // Versions are small and ids start at FirstCharId, so one number tells the forms apart.
    // SAVE_VERSION must therefore stay below the first id.
    if (v < FirstCharId()) {
        LoadSaveStringByVersion(r, v);
        return;
    }
    // The legacy form begins with the definition id.
    charInfo = LookUpChar(v);
    charUniqueId = std::to_string(r.readLong());
    kingdomNameId = r.readInt();
    charRare = r.readInt();
    charQuality = r.readInt();
    level = r.readInt();
    exp = r.readInt();
    const int32_t weaponQuality = r.readInt();
    r.readInt();  // a weapon level cap, no longer used
    const int32_t weaponLevel = r.readInt();
    addCharPrimaryAttrib = r.readClassObject(CharPrimaryAttrib::LoadSaveStringA);
    if (!addCharPrimaryAttrib) addCharPrimaryAttrib = std::make_shared<CharPrimaryAttrib>();
    addUnitAttrib = r.readClassObject(UnitAttrib::LoadSaveStringA);
    if (!addUnitAttrib) addUnitAttrib = std::make_shared<UnitAttrib>();
    const auto items = r.readClassObjectArray(InvItemData::LoadSaveStringA, EQUIP_SLOT_COUNT);
    // Empties the slots first, so those beyond the end of a shorter stored list do not keep old
    // items.
    equipment.fill(nullptr);
    if (items)
        for (size_t i = 0; i < items->size() && i < equipment.size(); ++i) equipment[i] = (*items)[i];
    if (!charInfo) throw SerializationException(CompositeFormat::Format("charInfo {0} not found", v));
    MakeDefaultWeapon(weaponQuality, weaponLevel);
}

// Reads the versioned form, whose leading number is already consumed. Version 1 ends after the gem
// levels, version 2 adds superTransformLevel, and version 3 adds quality, kingdom and equipment;
// fields that a record lacks keep their current values.
void CharAttrib::LoadSaveStringByVersion(SaveDeserializer& r, int saveVersion) {
    const int32_t id = r.readInt();
    charInfo = LookUpChar(id);
    charUniqueId = std::to_string(r.readLong());
    charRare = r.readInt();
    level = r.readInt();
    exp = r.readInt();
    const int32_t weaponLevel = r.readInt();
    // Thrown before the weapon is built, which needs the definition. The fields read so far stay
    // set, so an object whose load failed should be dropped.
    if (!charInfo) throw SerializationException(CompositeFormat::Format("charInfo {0} not found", id));
    MakeDefaultWeapon(InvItemData::DEFAULT_WEAPON_QUALITY, weaponLevel);
    addCharPrimaryAttrib = std::make_shared<CharPrimaryAttrib>();
    addUnitAttrib = std::make_shared<UnitAttrib>();
    for (int32_t& gem : charGemLevel) gem = r.readInt();
    if (saveVersion > 1) superTransformLevel = r.readInt();
    if (saveVersion > 2) {
        charQuality = r.readInt();
        kingdomNameId = r.readInt();
        const auto items = r.readClassObjectArray(InvItemData::LoadSaveStringA, EQUIP_SLOT_COUNT);
        equipment.fill(nullptr);
        if (items)
            for (size_t i = 0; i < items->size() && i < equipment.size(); ++i) equipment[i] = (*items)[i];
    }
}

std::shared_ptr<CharAttrib> CharAttrib::LoadSaveStringA(SaveDeserializer& r) {
    auto c = std::make_shared<CharAttrib>();
    c->LoadSaveString(r);
    return c;
}

// Collected anew from the equipment on each call. If items change between addLoadResRefCount and
// freeRes, the two calls cover different links and the counts no longer match.
AssetChain::Links CharAttrib::SlotLinks() const {
    AssetChain::Links links;
    for (const auto& item : equipment)
        if (item) AssetChain::AddIfPresent(links, item->itemInfo);
    return links;
}

// Puts the definition first and the items after it in a single chain.
engine::Routine CharAttrib::loadRes() {
    AssetChain::Links links;
    AssetChain::AddIfPresent(links, charInfo);
    for (IStoreAssetPath* slot : SlotLinks()) links.push_back(slot);
    return AssetChain::Load(std::move(links));
}

void CharAttrib::addLoadResRefCount() {
    if (charInfo) charInfo->addLoadResRefCount();
    AssetChain::AddRef(SlotLinks());
}

void CharAttrib::freeRes() {
    AssetChain::Free(SlotLinks());
    if (charInfo) charInfo->freeRes();
}

// A missing definition counts as loaded here and as finished below, so it cannot hold up a caller
// that waits for the character.
bool CharAttrib::isLoadResSuccess() {
    return (!charInfo || charInfo->isLoadResSuccess()) && AssetChain::AllSucceeded(SlotLinks());
}

bool CharAttrib::isLoadResFinish() {
    return (!charInfo || charInfo->isLoadResFinish()) && AssetChain::AllFinished(SlotLinks());
}

// One busy part is enough, while the two tests above need every part to agree.
bool CharAttrib::isLoadResInProgress() {
    return (charInfo && charInfo->isLoadResInProgress()) || AssetChain::AnyInProgress(SlotLinks());
}
