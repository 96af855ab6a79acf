#pragma once
// ItemCharSupporterInfo — one owned thing (an item, a character or a
// supporter record) behind the one set of questions lists and cards ask.
// The wrapper does not own its record. The setters set their own flag and
// never clear the others; questions test item, then character, then
// supporter, so the first flag set in that order decides (getKingdomNameId
// looks at character and supporter only).
//
// The comparers order wrappers for lists; every one ends on ascending id,
// so equal things keep a fixed order whatever the sort does. Sort uses the
// library's unstable sort, as lists may.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "profile/defs/InvItemInfo.h"
#include "profile/records/CharPrimaryAttrib.h"
#include "profile/records/UnitAttrib.h"

class CharAttrib;
class InvItemData;
class LanguageString;
class SupporterAttrib;
namespace engine { class Texture2D; }

class ItemCharSupporterInfo {
public:
    virtual ~ItemCharSupporterInfo() = default;

    bool _isItem = false;                                  // holds an item record
    bool _isChar = false;                                  // holds a character record
    bool _isSupporter = false;                             // holds a supporter record
    std::shared_ptr<InvItemData> _invItemData;             // the item record
    std::shared_ptr<CharAttrib> _charAttrib;               // the character record
    std::shared_ptr<SupporterAttrib> _supporterAttrib;     // the supporter record
    std::shared_ptr<CharPrimaryAttrib> _tmpCharPrimaryAttrib;  // scratch primary attributes
    std::shared_ptr<ModifierVector> _tmpModifierVector;    // the item's own modifiers

    void setItemData(std::shared_ptr<InvItemData> item);
    const std::shared_ptr<InvItemData>& ItemData() const { return _invItemData; }
    void setCharAttrib(std::shared_ptr<::CharAttrib> c);
    const std::shared_ptr<::CharAttrib>& CharAttrib() const { return _charAttrib; }
    void setSupporterAttrib(std::shared_ptr<::SupporterAttrib> s);
    const std::shared_ptr<::SupporterAttrib>& SupporterAttrib() const { return _supporterAttrib; }
    void reset();
    bool isEmpty() const { return !_isItem && !_isChar && !_isSupporter; }

    int32_t getId() const;
    int32_t getNameId() const;
    int getType() const;  // 0 item (and empty), 1 character, 2 supporter
    engine::Texture2D* getDisplayIcon() const;
    int32_t getRare() const;
    int32_t getKingdomNameId() const;
    int32_t getLevel() const;
    bool isQtyItem() const;
    int32_t getQuality() const;
    int32_t getMaxQuality() const;
    bool canDisplayQuality() const;
    bool canDisplayRare() const;
    const std::vector<engine::Ref<InvItemInfo>>* getEmbedItemInfo() const;
    std::string getDisplayName(LanguageString* table) const;
    bool getLevelOrQuantity(LanguageString* table, std::string& label, int32_t& value) const;
    // One attribute line (index 0..3): title, text, value and how to show it
    // (0 plain, 1 percent, 2 the text says it all). False when there is none.
    bool getAttr(LanguageString* table, int index, bool splitTitle, std::string& title, std::string& text,
                 int32_t& value, int& displayFlag);

    static bool canUpQuality(const ItemCharSupporterInfo& info);
    static bool canUpLevel(const ItemCharSupporterInfo*) { return false; }
    static bool canXiangQian(const ItemCharSupporterInfo* info);
    static bool canEmbed(const ItemCharSupporterInfo* info, InvItemSubClass subClass);
    static bool canDisplayPopupCard(const ItemCharSupporterInfo* info) { return info && !info->isEmpty(); }

    static std::string MakeAddItemCharSupporterString(const std::string& resourceType, int32_t id, int32_t quality,
                                                      int32_t qty);
    static std::string MakeAddItemCharSupporterString(const ItemCharSupporterInfo* info);

    // A comparer: negative, zero or positive.
    using Comparer = int (*)(const ItemCharSupporterInfo&, const ItemCharSupporterInfo&);
    static int EquipedComparer(const ItemCharSupporterInfo& a, const ItemCharSupporterInfo& b);
    static int LevelAscendingComparer(const ItemCharSupporterInfo& a, const ItemCharSupporterInfo& b);
    static int LevelDecendingComparer(const ItemCharSupporterInfo& a, const ItemCharSupporterInfo& b);
    static int QualityAscendingComparer(const ItemCharSupporterInfo& a, const ItemCharSupporterInfo& b);
    static int QualityDecendingComparer(const ItemCharSupporterInfo& a, const ItemCharSupporterInfo& b);
    static int RareAscendingComparer(const ItemCharSupporterInfo& a, const ItemCharSupporterInfo& b);
    static int RareDecendingComparer(const ItemCharSupporterInfo& a, const ItemCharSupporterInfo& b);
    static int TypeComparer(const ItemCharSupporterInfo& a, const ItemCharSupporterInfo& b);
    static void Sort(std::vector<std::shared_ptr<ItemCharSupporterInfo>>& list, Comparer comparer);

private:
    const InvItemInfo* ItemInfo() const;
    bool ItemAttr(LanguageString* table, int index, bool splitTitle, std::string& title, std::string& text,
                  int32_t& value, int& displayFlag) const;
    bool SupporterAttr(LanguageString* table, int index, std::string& title, std::string& text, int32_t& value,
                       int& displayFlag) const;
};

// A wrapper with an equipped mark.
class EquipedItemCharSupporterInfo : public ItemCharSupporterInfo {
public:
    bool _equiped = false;  // the thing is equipped
};

// A wrapper with a quantity shown beside it.
class QtyItemCharSupporterInfo : public ItemCharSupporterInfo {
public:
    int32_t _qty = 0;  // the quantity shown
};
