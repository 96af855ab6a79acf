/*
 * Lets screens treat an inventory item, a character and a supporter as one kind of entry. A setter
 * stores the data and raises a flag, and the getters test the flags in the order item, character,
 * supporter, answering 0, null or an empty text when the data is absent. getAttr numbers the
 * description lines of an entry and writes out the one asked for, using totals that setItemData
 * has summed beforehand. The comparers are built on the same getters and end with the id; Sort
 * applies one of them to a list.
 */
#include "profile/display/ItemCharSupporterInfo.h"

#include <algorithm>

#include "engine/core/errors/Exceptions.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/LanguageString.h"
#include "foundation/text/NumberFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/defs/CompoundInfoRes.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/SupporterAttrib.h"

namespace {
using G = TextResGroupEnum;

// A text of the table's default language, or its missing form.
std::string T(LanguageString* table, G group, int32_t id) {
    // A null table and an id without a text end the same way, in the visible missing form, so
    // callers never have to check the result.
    if (table)
        if (const std::string* text = table->FindText(int32_t(group), id)) return *text;
    return TextResLang::MissingText(group, id);
}

// Compares instead of subtracting, which could overflow for values far apart. The result is
// exactly -1, 0 or 1, so callers can reverse it by changing its sign.
int Cmp(int32_t a, int32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

// A value in the number format a language file gives; plain digits when
// that format is malformed, so a bad text file cannot stop a screen.
std::string FormatNumber(int32_t value, const std::string& format) {
    try {
        return NumberFormat::Apply(FormatArg(value), format);
    } catch (const FormatException&) {
        return std::to_string(value);
    } catch (const ArgumentException&) {
        return std::to_string(value);
    }
}

bool ShowsPercent(UnitAttribModifierEnum t) {
    // The type comes from authored data and may lie outside the table, so it is checked before it
    // is used as a position. An unknown modifier counts as not a percentage.
    const int i = int(t);
    return i >= 0 && i < kModifierCount && UnitAttrib::ModifierShowPercent[size_t(i)];
}
}  // namespace

// The flag goes up even for a null item; the getters then take the item branch and answer with
// zeros. The other two flags are left alone, and items are tested first, so an entry reused for
// another kind needs reset() before the next setter.
void ItemCharSupporterInfo::setItemData(std::shared_ptr<InvItemData> item) {
    _isItem = true;
    _invItemData = std::move(item);
    _tmpModifierVector = std::make_shared<ModifierVector>();
    // The totals start from zero because ItemAttr reads them by modifier type, and a type the item
    // does not have must read as 0 to be skipped.
    _tmpModifierVector->fill(0);
    if (_invItemData) {
        const InvItemInfo* info = _invItemData->itemInfo.Get();
        _invItemData->postToModifierVector(*_tmpModifierVector, 0, info && info->itemClass == InvItemClass::EQUIP);
    }
}

// Only prepares an empty record for the primary attributes. getAttr fills it when a line is asked
// for, so the values follow later changes of the character.
void ItemCharSupporterInfo::setCharAttrib(std::shared_ptr<::CharAttrib> c) {
    _isChar = true;
    _charAttrib = std::move(c);
    _tmpCharPrimaryAttrib = std::make_shared<CharPrimaryAttrib>();
}

// Needs no working copy: the lines of a supporter are read straight from its ability when asked
// for.
void ItemCharSupporterInfo::setSupporterAttrib(std::shared_ptr<::SupporterAttrib> s) {
    _isSupporter = true;
    _supporterAttrib = std::move(s);
}

// Lowers all three flags together, since a single one left up would decide the branch for the next
// content. _tmpModifierVector may stay, because setItemData replaces it.
void ItemCharSupporterInfo::reset() {
    _isItem = _isChar = _isSupporter = false;
    _invItemData.reset();
    _charAttrib.reset();
    _supporterAttrib.reset();
    _tmpCharPrimaryAttrib.reset();
}

// Covers both an absent item and an item without a definition. A non-null result therefore also
// proves that _invItemData is set, and getLevel and getLevelOrQuantity rely on this when they read
// it unchecked.
const InvItemInfo* ItemCharSupporterInfo::ItemInfo() const { return _invItemData ? _invItemData->itemInfo.Get() : nullptr; }

// Once a flag matches, its branch answers for good: a character flag with no data gives 0 and does
// not go on to the supporter. Ids of different kinds come from separate tables, so an id means
// something only together with getType.
int32_t ItemCharSupporterInfo::getId() const {
    if (_isItem) return ItemInfo() ? ItemInfo()->itemId : 0;
    if (_isChar) return _charAttrib && _charAttrib->charInfo ? _charAttrib->charInfo->charInfoId : 0;
    if (_isSupporter) return _supporterAttrib && _supporterAttrib->supporterInfo ? _supporterAttrib->supporterInfo->charInfoId : 0;
    return 0;
}

// The id belongs to the Item text group for items and to the Char group for characters and
// supporters alike; getDisplayName makes that choice.
int32_t ItemCharSupporterInfo::getNameId() const {
    if (_isItem) return ItemInfo() ? ItemInfo()->itemNameId : 0;
    if (_isChar) return _charAttrib && _charAttrib->charInfo ? _charAttrib->charInfo->charUniqueNameId : 0;
    if (_isSupporter)
        return _supporterAttrib && _supporterAttrib->supporterInfo ? _supporterAttrib->supporterInfo->charUniqueNameId : 0;
    return 0;
}

// An entry with no flag up also answers 0, so it cannot be told from an item by type alone.
int ItemCharSupporterInfo::getType() const { return _isItem ? 0 : (_isChar ? 1 : (_isSupporter ? 2 : 0)); }

engine::Texture2D* ItemCharSupporterInfo::getDisplayIcon() const {
    if (_isItem) return ItemInfo() ? ItemInfo()->iconTexture() : nullptr;
    if (_isChar) return _charAttrib && _charAttrib->charInfo ? _charAttrib->charInfo->headIcon() : nullptr;
    if (_isSupporter)
        return _supporterAttrib && _supporterAttrib->supporterInfo ? _supporterAttrib->supporterInfo->headIcon() : nullptr;
    return nullptr;
}

int32_t ItemCharSupporterInfo::getRare() const {
    if (_isItem) return ItemInfo() ? ItemInfo()->rare : 0;
    // A character's rarity is read from its own record, while items and supporters take theirs
    // from the shared definition.
    if (_isChar) return _charAttrib ? _charAttrib->charRare : 0;
    if (_isSupporter) return _supporterAttrib && _supporterAttrib->supporterInfo ? _supporterAttrib->supporterInfo->rare : 0;
    return 0;
}

// Items belong to no kingdom and fall through to 0.
int32_t ItemCharSupporterInfo::getKingdomNameId() const {
    if (_isChar) return _charAttrib && _charAttrib->charInfo ? _charAttrib->charInfo->kingdomNameId : 0;
    if (_isSupporter)
        return _supporterAttrib && _supporterAttrib->supporterInfo ? _supporterAttrib->supporterInfo->kingdomNameId : 0;
    return 0;
}

int32_t ItemCharSupporterInfo::getLevel() const {
    // modLevel counts from zero but is shown from one, so a piece of equipment with modLevel 0 is
    // level 1. Other item classes have no level and give 0, as supporters do, which puts them
    // first in an ascending level sort.
    if (_isItem) return ItemInfo() && ItemInfo()->itemClass == InvItemClass::EQUIP ? _invItemData->modLevel + 1 : 0;
    if (_isChar) return _charAttrib ? _charAttrib->level : 0;
    return 0;
}

bool ItemCharSupporterInfo::isQtyItem() const { return _isItem && ItemInfo() && InvItemInfo::isQtyItem(ItemInfo()->itemClass); }

// The current quality is kept with the owned thing, not with its definition, so it can be known
// even where getMaxQuality answers 0 for lack of a definition.
int32_t ItemCharSupporterInfo::getQuality() const {
    if (_isItem) return _invItemData ? _invItemData->quality : 0;
    if (_isChar) return _charAttrib ? _charAttrib->charQuality : 0;
    if (_isSupporter) return _supporterAttrib ? _supporterAttrib->quality : 0;
    return 0;
}

int32_t ItemCharSupporterInfo::getMaxQuality() const {
    if (_isItem) {
        if (!ItemInfo()) return 0;
        // Slot items have a fixed ceiling of 4 whatever their definition says; other items use the
        // definition's own maximum.
        return ItemInfo()->itemClass == InvItemClass::SLOT_ITEM ? 4 : ItemInfo()->maxQuality;
    }
    if (_isChar) return _charAttrib && _charAttrib->charInfo ? _charAttrib->charInfo->MaxQuality() : 0;
    if (_isSupporter)
        return _supporterAttrib && _supporterAttrib->supporterInfo ? _supporterAttrib->supporterInfo->MaxQuality() : 0;
    return 0;
}

bool ItemCharSupporterInfo::canDisplayQuality() const {
    if (_isItem) {
        const InvItemInfo* info = ItemInfo();
        // Only these two item classes show a quality. The sort steps ask this too, so other items
        // are not ranked by a number the player cannot see.
        return info && (info->itemClass == InvItemClass::EQUIP || info->itemClass == InvItemClass::SLOT_ITEM);
    }
    return _isChar || _isSupporter;
}

bool ItemCharSupporterInfo::canDisplayRare() const { return canDisplayQuality(); }

const std::vector<engine::Ref<InvItemInfo>>* ItemCharSupporterInfo::getEmbedItemInfo() const {
    // Null means there is nothing to draw, either because the entry is no item or because it has
    // no slots. Otherwise the pointer leads into the item's own data, so it must not be kept
    // longer than the item.
    if (!_isItem || !_invItemData || _invItemData->MaxSlot() < 1) return nullptr;
    return _invItemData->slotItemInfos.get();
}

std::string ItemCharSupporterInfo::getDisplayName(LanguageString* table) const {
    if (_isItem) return ItemInfo() ? T(table, G::Item, ItemInfo()->itemNameId) : std::string();
    if (_isChar || _isSupporter) return T(table, G::Char, getNameId());
    return std::string();
}

bool ItemCharSupporterInfo::getLevelOrQuantity(LanguageString* table, std::string& label, int32_t& value) const {
    label.clear();
    value = 0;
    // A supporter has neither a level nor a quantity; the outputs were cleared above, so the
    // caller gets an empty label and 0.
    if (_isSupporter) return false;
    // A true isQtyItem guarantees that the item data exists, so qty can be read without a check.
    // Everything else gets the level label, even an item without a level, which then shows 0.
    const bool counted = _isItem && isQtyItem();
    label = (counted ? T(table, G::Extra, 9) : T(table, G::Attribute, 18)) + ": ";
    if (counted)
        value = _invItemData->qty;
    else if (_isItem)
        value = ItemInfo() && ItemInfo()->itemClass == InvItemClass::EQUIP ? _invItemData->modLevel + 1 : 0;
    else if (_isChar)
        value = _charAttrib ? _charAttrib->level : 0;
    return true;
}

// Writes the description line with the given number and returns false when there is none. A
// displayFlag of 0 means a plain value, 1 a value shown as a percentage, and 2 a finished text
// with value left at 0. Callers should try each index from 0 to 3 and not stop at the first false,
// since lines can have gaps: a slot item with one modifier answers 0 and 2 but not 1.
bool ItemCharSupporterInfo::getAttr(LanguageString* table, int index, bool splitTitle, std::string& title,
                                    std::string& text, int32_t& value, int& displayFlag) {
    // Cleared before any test, so a false result never leaves text from an earlier call in the
    // caller's variables.
    title.clear();
    text.clear();
    value = 0;
    displayFlag = 0;
    if (index < 0 || index > 3) return false;
    if (_isItem) return ItemAttr(table, index, splitTitle, title, text, value, displayFlag);
    if (_isChar) {
        // Characters have two lines, for primary attributes 0 and 1, titled by texts 40 and 41.
        if (index > 1 || !_charAttrib) return false;
        if (!_tmpCharPrimaryAttrib) _tmpCharPrimaryAttrib = std::make_shared<CharPrimaryAttrib>();
        _charAttrib->calcPrimaryAttrib(*_tmpCharPrimaryAttrib);
        title = text = T(table, G::Attribute, 40 + index);
        value = _tmpCharPrimaryAttrib->getAttrib(index);
        return true;
    }
    if (_isSupporter) return SupporterAttr(table, index, title, text, value, displayFlag);
    return false;
}

bool ItemCharSupporterInfo::ItemAttr(LanguageString* table, int index, bool splitTitle, std::string& title,
                                     std::string& text, int32_t& value, int& flag) const {
    using E = UnitAttribModifierEnum;
    const InvItemInfo* info = ItemInfo();
    if (!info) return false;
    // Title and text get the same words because the number travels separately in value; the flag
    // tells the caller whether to add a percent sign.
    auto modifierLine = [&](E t, int32_t v) {
        title = text = T(table, G::ModifierTitle, int32_t(t));
        value = v;
        flag = ShowsPercent(t) ? 1 : 0;
    };
    // A negative MP_MAX_ADD is a drawback that is kept out of the list. It takes no line number
    // either, so the lines after it move up.
    auto listed = [](const UnitAttribModifierInfo& m) { return !(m.modifierType == E::MP_MAX_ADD && m.modifierValue < 0); };
    switch (info->itemClass) {
        case InvItemClass::EQUIP: {
            int line = 0;
            if (info->minLevel > 0) {
                if (index == 0) {
                    title = text = T(table, G::Attribute, 104);
                    value = info->minLevel;
                    return true;
                }
                line = 1;
            }
            // The definition's list decides which modifiers appear and in what order, but the
            // numbers come from the totals that setItemData collected for this very item.
            const ModifierVector& v = *_tmpModifierVector;
            bool attackSeen = false;
            for (const UnitAttribModifierInfo& m : info->unitAttribModifiers) {
                const int slot = int(m.modifierType);
                // The range tests must come before the read of v, which relies on them. A modifier
                // whose total is zero or less is skipped without using up a line.
                if (!listed(m) || slot < 0 || slot >= kModifierCount || v[size_t(slot)] <= 0) continue;
                const bool attack = m.modifierType == E::PHY_ATK_ADD || m.modifierType == E::PHY_ATK_ADD_LOW ||
                                    m.modifierType == E::PHY_ATK_ADD_HIGH;
                if (line == index) {
                    // The three attack modifiers share one combined line, shown where the first of
                    // them stands. A later one still holds its number but answers false: for low
                    // attack, high attack and one other modifier, index 0 is the attack, 1 is
                    // false and 2 is the other modifier.
                    if (attack && attackSeen) return false;
                    if (attack) {
                        // Adds the base attack to the average of low and high. With a base of 10,
                        // low 4 and high 8 this is (4 + 20 + 8) / 2 = 16. Doubling the base first
                        // leaves a single division, so at most one half is dropped: with high 7
                        // the sum 31 gives 15.
                        const int32_t atk = (v[size_t(E::PHY_ATK_ADD_LOW)] + 2 * v[size_t(E::PHY_ATK_ADD)] +
                                             v[size_t(E::PHY_ATK_ADD_HIGH)]) / 2;
                        title = T(table, G::Attribute, 53);
                        // With splitTitle the caller draws the title separately and gets only the
                        // number; otherwise the title is put in front of it.
                        text = splitTitle ? std::to_string(atk) : title + std::to_string(atk);
                        flag = 2;
                    } else {
                        modifierLine(m.modifierType, v[size_t(slot)]);
                    }
                    return true;
                }
                // Set after the line test, so that the first attack modifier does not block
                // itself.
                attackSeen = attackSeen || attack;
                ++line;
            }
            return false;
        }
        case InvItemClass::SLOT_ITEM: {
            int line = 0;
            for (const UnitAttribModifierInfo& m : info->unitAttribModifiers) {
                if (!listed(m)) continue;
                if (line == index) {
                    // Slot items show the authored modifier value directly, not the summed totals
                    // used for equipment.
                    modifierLine(m.modifierType, m.modifierValue);
                    return true;
                }
                ++line;
            }
            // The line saying what the item fits is fixed at index 2, so it stays in place when
            // there are fewer modifiers. With three or more listed modifiers, the third has
            // already answered for index 2 and this line is not reached.
            if (index != 2) return false;
            const std::string minName = T(table, G::ItemType, int32_t(info->applyItemSubClassMin));
            if (splitTitle) {
                title = T(table, G::Extra, 3);
                text = minName;
            } else {
                std::string fits = minName;
                // When the range covers a single sub-class, its name is written once; otherwise
                // the two ends are named with a space between them.
                if (info->applyItemSubClassMax != info->applyItemSubClassMin)
                    fits += " " + T(table, G::ItemType, int32_t(info->applyItemSubClassMax));
                title = text = CompositeFormat::Format(T(table, G::Extra, 4), fits);
            }
            flag = 2;
            return true;
        }
        case InvItemClass::MATERIAL:
            if (index != 0) return false;
            title = text = T(table, G::Extra, 5);
            flag = 2;
            return true;
        case InvItemClass::FOOD: {
            // Effects are numbered after the item's modifiers, which this branch counts but does
            // not write. With one modifier, index 0 is false and the first effect line is index 1.
            int line = int(info->unitAttribModifiers.size());
            for (const ImmediateEffect& e : info->immediateEffects) {
                // Revival outranks a percentage, and a percentage outranks a flat amount, so one
                // effect gives at most one health line. An id of 0 means that this part of the
                // effect is absent.
                int hpId = e.raiseDead ? 97 : (e.hpChangePerMax != 0 ? 96 : (e.hpChange != 0 ? 95 : 0));
                int mpId = e.mpChangePerMax != 0 ? 103 : (e.mpChange != 0 ? 102 : 0);
                int cleanId = e.cleanBuffLevel > 0 ? 98 : (e.cleanBuffLevel < 0 ? 99 : 0);
                // The id is tested first, so line advances only for parts that exist. With no
                // modifiers, an effect that has hpChange 50 and cleanBuffLevel 1 answers index 0
                // with text 95 and index 1 with text 98. Both amounts are passed, and the template
                // uses the one it needs.
                if (hpId && line++ == index) {
                    text = CompositeFormat::Format(T(table, G::Attribute, hpId), e.hpChange, e.hpChangePerMax);
                    flag = 2;
                    return true;
                }
                if (mpId && line++ == index) {
                    text = CompositeFormat::Format(T(table, G::Attribute, mpId), e.mpChange, e.mpChangePerMax);
                    flag = 2;
                    return true;
                }
                if (cleanId && line++ == index) {
                    text = T(table, G::Attribute, cleanId);
                    flag = 2;
                    return true;
                }
            }
            return false;
        }
        default: return false;
    }
}

bool ItemCharSupporterInfo::SupporterAttr(LanguageString* table, int index, std::string& title, std::string& text,
                                          int32_t& value, int& flag) const {
    using E = UnitAttribModifierEnum;
    const auto* ability = _supporterAttrib ? _supporterAttrib->supporterAbility() : nullptr;
    if (!ability) return false;
    int line = 0;
    for (int a = 0; a < CharPrimaryAttrib::ATTRIB_COUNT; ++a) {
        const int32_t gain = ability->unitCharPrimaryAttribGain.getAttrib(a);
        // Attributes without a gain take no line. With gains 0 and 5, index 0 shows the second
        // attribute, text 41, with value 5.
        if (gain == 0) continue;
        if (line++ == index) {
            title = text = T(table, G::Attribute, 40 + a);
            value = gain;
            return true;
        }
    }
    for (const UnitAttribModifierInfo& m : ability->unitAttribModifiers) {
        // The same rule as for items: a lowered MP maximum is neither shown nor counted.
        if (m.modifierType == E::MP_MAX_ADD && m.modifierValue < 0) continue;
        if (line++ == index) {
            title = text = T(table, G::ModifierTitle, int32_t(m.modifierType));
            value = m.modifierValue;
            flag = ShowsPercent(m.modifierType) ? 1 : 0;
            return true;
        }
    }
    // Lines left over describe the first skill only, at its first level. A supporter without a
    // skill, or whose skill has no levels, ends its list here.
    if (ability->supporterSkills.empty() || !ability->supporterSkills[0]) return false;
    const SkillInfo* skill = ability->supporterSkills[0].Get();
    if (skill->levelInfoArray.empty()) return false;
    const SkillLevelInfo& level = skill->levelInfoArray[0];
    for (const SkillEvent& e : skill->events) {
        switch (e.skillEventType) {
            case SkillEventEnum::DAMAGE_SINGLE:
            case SkillEventEnum::DAMAGE_MULTIPLE:
            case SkillEventEnum::BUFF_SINGLE:
            case SkillEventEnum::BUFF_MULTIPLE: {
                // An event whose buff cannot be found takes no line. The breaks in these cases
                // leave only the switch, so the search goes on with the next event and the count
                // carried over.
                const BuffInfo* buff = level.adjustBuffInfo(e);
                if (!buff) break;
                if (line++ != index) break;
                title = T(table, G::Extra, 2);
                // The language table supplies the number format for each modifier, which may be
                // faulty, hence FormatNumber. The duration loses its fraction in the cast, so 2.5
                // is shown as 2. A cooldown follows after a tab only if there is one.
                text = FormatNumber(buff->modifierValue, T(table, G::Modifier, int32_t(buff->modifierType))) + "\n" +
                       CompositeFormat::Format(T(table, G::Attribute, 101), int32_t(buff->duration));
                if (level.skillCoolDown > 0) text += "\t" + CompositeFormat::Format(T(table, G::Extra, 6), level.skillCoolDown);
                flag = 2;
                return true;
            }
            case SkillEventEnum::HEAL_SINGLE:
            case SkillEventEnum::HEAL_MULTIPLE: {
                if (line++ != index) break;
                // Uses the same three texts as food, in the same order of precedence: revival,
                // then percentage, then flat amount.
                const int id = e.para3 != 0 ? 97 : (level.damagePara2 != 0 ? 96 : 95);
                title = T(table, G::Extra, 2);
                text = CompositeFormat::Format(T(table, G::Attribute, id), level.damagePara1, level.damagePara2);
                flag = 2;
                return true;
            }
            case SkillEventEnum::CLEAN_BUFF_SINGLE:
            case SkillEventEnum::CLEAN_BUFF_MULTIPLE: {
                if (line++ != index) break;
                // The combined case must be tested first, because a negative para1 would also
                // satisfy the second test. para1 -1 with para2 3 gives text 100, para1 0 gives 99
                // and para1 2 gives 98.
                const int id = e.para1 < 0 && e.para2 > 0 ? 100 : (e.para1 < 1 ? 99 : 98);
                title = T(table, G::Extra, 2);
                text = T(table, G::Attribute, id);
                flag = 2;
                return true;
            }
            default: break;
        }
    }
    return false;
}

bool ItemCharSupporterInfo::canUpQuality(const ItemCharSupporterInfo& info) {
    if (info._isItem) {
        const InvItemInfo* item = info.ItemInfo();
        if (!item) return false;
        if (item->itemClass == InvItemClass::SLOT_ITEM) {
            const Inventory* inv = Inventory::mainInstance();
            // For slot items the compound table decides, not the quality ceiling. Without an
            // inventory or that table the answer is no.
            return inv && inv->slotItemCompoundInfoRes && inv->slotItemCompoundInfoRes->canUpQuality(item->itemId);
        }
        if (item->itemClass != InvItemClass::EQUIP) return false;
    }
    // Reached by equipment, characters and supporters. Absent data gives 0 for both numbers, and 0
    // < 0 is false, so an empty entry can never be raised.
    return info.getQuality() < info.getMaxQuality();
}

// Accepts null, so a screen can ask about an empty selection directly.
bool ItemCharSupporterInfo::canXiangQian(const ItemCharSupporterInfo* info) {
    return info && info->_isItem && info->ItemInfo() && info->ItemInfo()->itemClass == InvItemClass::EQUIP;
}

bool ItemCharSupporterInfo::canEmbed(const ItemCharSupporterInfo* info, InvItemSubClass subClass) {
    const InvItemInfo* item = info && info->_isItem ? info->ItemInfo() : nullptr;
    // An entry that is null, not an item or without a definition ends up as a null item and is
    // turned down by the first test.
    return item && item->itemClass == InvItemClass::SLOT_ITEM && item->applyItemSubClassMin == subClass;
}

std::string ItemCharSupporterInfo::MakeAddItemCharSupporterString(const std::string& type, int32_t id, int32_t, int32_t qty) {
    const Inventory* inv = Inventory::mainInstance();
    std::string name;
    // Money needs no lookup, so it works without an inventory and ignores the id. The other types
    // need their definition for the name; if the table or the id is missing, the result is an
    // empty string, as for an unknown type. Names come from TextResLang here, not from a table
    // passed in.
    if (type == "cash") {
        name = TextResLang::get(G::Attribute, 8);
    } else if (type == "goldcoin") {
        name = TextResLang::get(G::Attribute, 9);
    } else if (type == "item") {
        const InvItemInfo* item = inv && inv->invItemInfoRes ? inv->invItemInfoRes->getItemInfo(id) : nullptr;
        if (!item) return std::string();
        name = TextResLang::get(G::Item, item->itemNameId);
    } else if (type == "char") {
        const CharInfo* ch = inv && inv->charInfoRes ? inv->charInfoRes->getCharInfo(id) : nullptr;
        if (!ch) return std::string();
        name = TextResLang::get(G::Char, ch->charUniqueNameId);
    } else if (type == "supporter") {
        const SupporterInfo* s = inv && inv->supporterInfoRes ? inv->supporterInfoRes->getSupporterInfo(id) : nullptr;
        if (!s) return std::string();
        name = TextResLang::get(G::Char, s->charUniqueNameId);
    } else {
        return std::string();
    }
    return CompositeFormat::Format(std::string(TextResLang::get(G::Popup, 0)), name, qty);
}

std::string ItemCharSupporterInfo::MakeAddItemCharSupporterString(const ItemCharSupporterInfo* info) {
    if (!info || info->isEmpty()) return std::string();
    // With empty entries already turned away, whatever is neither item nor character must be a
    // supporter. The message announces one piece, whatever the size of the stack.
    const char* type = info->_isItem ? "item" : (info->_isChar ? "char" : "supporter");
    return MakeAddItemCharSupporterString(type, info->getId(), info->getQuality(), 1);
}

// Entries of the equipped-aware type come before plain ones, and among them those in use come
// first. The dynamic_cast is what tells them apart, as both arrive as the base type. Remaining
// ties go by id.
int ItemCharSupporterInfo::EquipedComparer(const ItemCharSupporterInfo& a, const ItemCharSupporterInfo& b) {
    const auto* ea = dynamic_cast<const EquipedItemCharSupporterInfo*>(&a);
    const auto* eb = dynamic_cast<const EquipedItemCharSupporterInfo*>(&b);
    if (ea && !eb) return -1;
    if (!ea && eb) return 1;
    if (ea && eb && ea->_equiped != eb->_equiped) return ea->_equiped ? -1 : 1;
    return Cmp(a.getId(), b.getId());
}

namespace {
using Info = ItemCharSupporterInfo;
// If either side shows no quality, the pair counts as equal and the next key decides. A sign of -1
// turns the order round.
int QualityStep(const Info& a, const Info& b, int sign) {
    return a.canDisplayQuality() && b.canDisplayQuality() ? sign * Cmp(a.getQuality(), b.getQuality()) : 0;
}
int RareStep(const Info& a, const Info& b, int sign) {
    return a.canDisplayRare() && b.canDisplayRare() ? sign * Cmp(a.getRare(), b.getRare()) : 0;
}
}  // namespace

// Each step returns as soon as it finds a difference, so quality matters only at equal level and
// the id only when both are equal.
int ItemCharSupporterInfo::LevelAscendingComparer(const Info& a, const Info& b) {
    if (int c = Cmp(a.getLevel(), b.getLevel())) return c;
    if (int c = QualityStep(a, b, 1)) return c;
    return Cmp(a.getId(), b.getId());
}

int ItemCharSupporterInfo::LevelDecendingComparer(const Info& a, const Info& b) {
    if (int c = -Cmp(a.getLevel(), b.getLevel())) return c;
    if (int c = QualityStep(a, b, -1)) return c;
    // The id is not reversed, so entries that are otherwise equal keep the same order among
    // themselves in both directions.
    return Cmp(a.getId(), b.getId());
}

// Quality leads and rarity breaks ties; the two rarity comparers below use the same steps the
// other way round.
int ItemCharSupporterInfo::QualityAscendingComparer(const Info& a, const Info& b) {
    if (int c = QualityStep(a, b, 1)) return c;
    if (int c = RareStep(a, b, 1)) return c;
    return Cmp(a.getId(), b.getId());
}

int ItemCharSupporterInfo::QualityDecendingComparer(const Info& a, const Info& b) {
    if (int c = QualityStep(a, b, -1)) return c;
    if (int c = RareStep(a, b, -1)) return c;
    return Cmp(a.getId(), b.getId());
}

int ItemCharSupporterInfo::RareAscendingComparer(const Info& a, const Info& b) {
    if (int c = RareStep(a, b, 1)) return c;
    if (int c = QualityStep(a, b, 1)) return c;
    return Cmp(a.getId(), b.getId());
}

int ItemCharSupporterInfo::RareDecendingComparer(const Info& a, const Info& b) {
    if (int c = RareStep(a, b, -1)) return c;
    if (int c = QualityStep(a, b, -1)) return c;
    return Cmp(a.getId(), b.getId());
}

int ItemCharSupporterInfo::TypeComparer(const Info& a, const Info& b) {
    if (int c = Cmp(a.getType(), b.getType())) return c;
    if (a._isItem && b._isItem && a.ItemInfo() && b.ItemInfo()) {
        const InvItemInfo* ia = a.ItemInfo();
        const InvItemInfo* ib = b.ItemInfo();
        if (int c = Cmp(int32_t(ia->itemSubClass), int32_t(ib->itemSubClass))) return c;
        // Looking at one side is enough, because the sub-classes are known to be equal at this
        // point. Weapon type matters only among weapons, so other items go straight to the id.
        const bool weapon = ia->itemSubClass == InvItemSubClass::WEAPON || ia->itemSubClass == InvItemSubClass::SUPPORTER_WEAPON;
        if (weapon)
            if (int c = Cmp(int32_t(ia->weaponType), int32_t(ib->weaponType))) return c;
    }
    return Cmp(a.getId(), b.getId());
}

void ItemCharSupporterInfo::Sort(std::vector<std::shared_ptr<ItemCharSupporterInfo>>& list, Comparer comparer) {
    // A negative result means that a comes before b, which is the less-than test std::sort
    // expects. Entries are dereferenced without a check, so the list must hold no null. std::sort
    // is not stable: entries that compare equal, such as two copies of one item, may change
    // places.
    std::sort(list.begin(), list.end(), [comparer](const auto& a, const auto& b) { return comparer(*a, *b) < 0; });
}
