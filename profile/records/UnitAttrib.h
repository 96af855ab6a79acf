#pragma once
// UnitAttrib — the ten battle attributes of a character or unit. The same
// record is a definition's initial attributes and per-level increments, the
// attributes a character adds, the base computed from level and rarity, and
// the current set after every modifier.
//
// All formulas are 32-bit signed integer arithmetic with the products formed
// before each division, which truncates toward zero; the battle point is
// single-precision and truncated. Rarity and quality indices outside the
// tables read the nearest end (a supporter granted with a chest quantity as
// its quality must not read past the table).

#include <array>
#include <cstdint>
#include <memory>

#include "combat/data/DamageType.h"
#include "combat/data/UnitAttribModifierEnum.h"
#include "engine/core/reflect/Reflection.h"
#include "foundation/savetext/ISaveSerializable.h"

class CharPrimaryAttrib;
class SaveDeserializer;

// A modifier vector: one value per UnitAttribModifierEnum slot.
using ModifierVector = std::array<int32_t, kModifierCount>;

class UnitAttrib : public ISaveSerializable {
    BD_REFLECT_RECORD(UnitAttrib)

    static constexpr int MODIFIER_TYPE_COUNT = kModifierCount;
    static constexpr int ATK_RANDOM_LOW = 80;
    static constexpr int ATK_RANDOM_HIGH = 120;
    static constexpr int DEF_RANDOM_LOW = 80;
    static constexpr int DEF_RANDOM_HIGH = 120;
    static constexpr int RARE_DIVISOR = 100;
    static constexpr int EQUAL_KINGDOM_GAIN = 24;  // MP absorbed per kill by the player's own faction
    static constexpr int DAMAGE_ELEMENT_TYPE_COUNT = 5;
    static constexpr int ATK_PER_DAMAGE = 4;
    static constexpr int ATTRIB_MODIFIER_NAME_GROUP_ID = 2;  // text group of the modifier names

    // Attribute multiplier in percent by rarity 0..7.
    static constexpr std::array<int32_t, 8> rareMultiTable = {50, 100, 110, 120, 130, 150, 160, 180};
    // MP absorbed per hit by a supporter's rarity 0..5.
    static constexpr std::array<int32_t, 6> mpAbsorbTable = {2, 3, 5, 8, 8, 8};
    // Whether a modifier slot's value shows as a percentage: the GAIN and
    // PERMAX slots, the damage, heal and experience gains, MP_ABSORB_GAIN and
    // MAGNET. Every slot has an entry; the penetration slots show plainly.
    static const std::array<bool, kModifierCount> ModifierShowPercent;

    // The table entry for a rarity, the nearest end outside 0..7.
    static int32_t RareMulti(int rarity);
    // The table entry for a rarity, the nearest end outside 0..5.
    static int32_t MpAbsorb(int rarity);
    // The value clamped to the 32-bit range the attributes are stored in.
    static int32_t Saturate(int64_t value) {
        return static_cast<int32_t>(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
    }
    static bool IsRarityInTable(int rarity) { return rarity >= 0 && rarity < int(rareMultiTable.size()); }

    int32_t hpMax = 0;       // maximum HP
    int32_t mpMax = 0;       // maximum MP
    int32_t spMax = 0;       // maximum SP
    int32_t phyAtk = 0;      // attack
    int32_t phyDef = 0;      // defence
    int32_t critical = 0;    // critical rating
    int32_t atkSpeed = 0;    // attack speed
    int32_t moveSpeed = 0;   // move speed
    int32_t orderSpeed = 0;  // order speed
    int32_t penetrate = 0;   // penetration

    void resetSafeValue();
    void copyValues(const UnitAttrib& src) { *this = src; }
    bool isAllZero() const;
    void applyLevel(const UnitAttrib& initUnitAttrib, const UnitAttrib& incUnitAttrib, int lvInc, int rare,
                    const UnitAttrib& addUnitAttrib);
    // The level takes no part; the quality indexes the rarity table.
    void applyCharLevel(const CharPrimaryAttrib& primaryAttrib, const UnitAttrib& initUnitAttrib, int level,
                        int quality);
    static int32_t attribAddGain(int32_t baseValue, int32_t addValue, int32_t gainValue, int32_t minValue);
    void applyModifier(const UnitAttrib& srcAttrib, const ModifierVector& modifierVector,
                       DamageType weaponDamageType, DamageType attackerDamageType);
    int32_t GetTotalBattlePoint() const;

    void AppendSaveString(SaveSerializer& serializer) const override;
    void LoadSaveString(SaveDeserializer& deserializer);
    static std::shared_ptr<UnitAttrib> LoadSaveStringA(SaveDeserializer& deserializer);

    bool operator==(const UnitAttrib& o) const {
        return hpMax == o.hpMax && mpMax == o.mpMax && spMax == o.spMax && phyAtk == o.phyAtk &&
               phyDef == o.phyDef && critical == o.critical && atkSpeed == o.atkSpeed &&
               moveSpeed == o.moveSpeed && orderSpeed == o.orderSpeed && penetrate == o.penetrate;
    }
};
