/*
 * Pins down, with exact integers, how UnitAttrib and CharPrimaryAttrib scale, combine, clamp and
 * save their values. A test feeds small or extreme inputs, largely built with the Attrib helper,
 * through one step and compares the result, so a changed rounding order or a lost 64-bit
 * intermediate shows up as a failure. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/errors/Exceptions.h"
#include "foundation/savetext/SaveDeserializer.h"
#include "foundation/savetext/SaveSerializer.h"
#include "profile/records/CharPrimaryAttrib.h"
#include "profile/records/UnitAttrib.h"

namespace {

using E = UnitAttribModifierEnum;

// Takes the values in the order the save text holds them, so an expected Attrib reads like the
// saved string. Trailing arguments left out are zero.
UnitAttrib Attrib(int32_t hp, int32_t mp, int32_t sp, int32_t atk, int32_t def, int32_t crit = 0, int32_t atkSpeed = 0,
                  int32_t moveSpeed = 0, int32_t order = 0, int32_t pen = 0) {
    UnitAttrib a;
    a.hpMax = hp, a.mpMax = mp, a.spMax = sp, a.phyAtk = atk, a.phyDef = def, a.critical = crit;
    a.atkSpeed = atkSpeed, a.moveSpeed = moveSpeed, a.orderSpeed = order, a.penetrate = pen;
    return a;
}

TEST(UnitAttrib, LevelAndRarityScaleTheLevelDerivedValues) {
    struct Case {
        int rare;
        int32_t wantHp;  // (100 + 15 x 3 / 10) x r / 100 + A
    };
    const Case cases[] = {
        {0, 52 + 7},    // x 50 (104 x 50 / 100 = 52)
        {1, 104 + 7},
        {7, 187 + 7},   // x 180
        {-3, 52 + 7},   // outside the table: the nearest end
        {99, 187 + 7},
    };
    // Growth truncates before rarity applies: 15 x 3 / 10 is 4, giving 104, and rarity 7 then
    // makes 104 x 180 / 100 = 187. The 7 from add comes last, so it is not scaled.
    const UnitAttrib init = Attrib(100, 10, 0, 20, 5, 3, 100, 90, 40, 2);
    const UnitAttrib inc = Attrib(15, 0, 0, 10, 0, 50, 50, 50, 25, 50);
    // The 1000s here and the 50s in inc are sentinels: critical, both speeds and penetration must
    // come from init alone, so a leak from either would miss the expected value.
    const UnitAttrib add = Attrib(7, 0, 0, 1, 0, 1000, 1000, 1000, 2, 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rare);
        UnitAttrib a;
        a.applyLevel(init, inc, 3, c.rare, add);
        EXPECT_EQ(a.hpMax, c.wantHp);
        EXPECT_EQ(a.critical, 3);  // critical, speeds and penetration are the initial ones
        EXPECT_EQ(a.atkSpeed, 100);
        EXPECT_EQ(a.moveSpeed, 90);
        EXPECT_EQ(a.penetrate, 2);
        EXPECT_EQ(a.orderSpeed, 40 + 7 + 2);  // no rarity multiplier
    }
}

TEST(UnitAttrib, PrimaryAttributesAddThroughTheQualityMultiplier) {
    CharPrimaryAttrib p;
    p.vit = 10;
    p.dex = 10;
    UnitAttrib a;
    // Quality 1 multiplies by 100 percent. Ten points each in vit and dex add 250 hp, 100 sp, 40
    // defence and 20 order speed; critical gains 100 x 10 x 12 / 10000, which truncates to 1.
    a.applyCharLevel(p, Attrib(1000, 50, 10, 100, 20, 5, 7, 8, 9, 11), 30, 1);
    EXPECT_EQ(a, Attrib(1250, 50, 110, 100, 60, 6, 7, 8, 29, 11));
    p = CharPrimaryAttrib();
    p.str = 10;
    // The call replaces the earlier contents of a instead of adding to them: from a zero base,
    // attack is 10 x 4 x 180 / 100 = 72.
    a.applyCharLevel(p, UnitAttrib(), 1, 50);  // a chest quantity as quality: rarity 7's 180
    EXPECT_EQ(a.phyAtk, 72);
    EXPECT_EQ(p.getAttrib(0), 10);
    EXPECT_EQ(p.getAttrib(4), 0);
    EXPECT_EQ(p.getAttrib(-1), 0);
}

TEST(UnitAttrib, ModifiersAddThenGainAndPickTheDamageKindsSlots) {
    struct Case {
        const char* name;
        std::vector<std::pair<E, int32_t>> slots;
        // The weapon picks which attack slots count and the attacker picks which defence slots
        // count; NONE leaves out both kinds.
        DamageType weapon, attacker;
        int32_t wantAtk, wantDef;
    };
    // The add goes in before the gain and the result truncates: (100 + 20) x 150 / 100 = 180. A 3
    // in the low slot with nothing in the high one adds 1, so 121 x 150 / 100 = 181. Defence
    // against a melee attacker is (50 + 10) x 200 / 100 = 120, and a gain of -99 leaves 50 x 1 /
    // 100, which truncates to 0.
    const Case cases[] = {
        {"add and gain", {{E::PHY_ATK_ADD, 20}, {E::PHY_ATK_GAIN, 50}}, DamageType::NONE, DamageType::NONE, 180, 50},
        {"low and high halves",
         {{E::PHY_ATK_ADD, 20}, {E::PHY_ATK_GAIN, 50}, {E::PHY_ATK_ADD_LOW, 3}},
         DamageType::NONE, DamageType::NONE, 181, 50},
        {"ranged weapon",
         {{E::RANGE_ATK_ADD, 10}, {E::MELEE_ATK_ADD, 500}, {E::RANGE_ATK_GAIN, 10}, {E::MELEE_ATK_GAIN, 90}},
         DamageType::PHY_RANGE, DamageType::NONE, 121, 50},
        {"melee weapon", {{E::RANGE_ATK_ADD, 500}, {E::MELEE_ATK_ADD, 10}}, DamageType::PHY_MELEE, DamageType::NONE, 110, 50},
        {"none uses neither", {{E::RANGE_ATK_ADD, 10}, {E::MELEE_ATK_ADD, 10}, {E::MELEE_DEF_ADD, 10}},
         DamageType::NONE, DamageType::NONE, 100, 50},
        {"melee attacker", {{E::MELEE_DEF_ADD, 10}, {E::RANGE_DEF_ADD, 99}, {E::MELEE_DEF_GAIN, 100}},
         DamageType::NONE, DamageType::PHY_MELEE, 100, 120},
        {"base at zero", {{E::PHY_ATK_ADD, -100}, {E::PHY_ATK_GAIN, 500}}, DamageType::NONE, DamageType::NONE, 0, 50},
        {"gain -100", {{E::PHY_DEF_GAIN, -100}}, DamageType::NONE, DamageType::NONE, 100, 0},
        {"gain to below one", {{E::PHY_DEF_GAIN, -99}}, DamageType::NONE, DamageType::NONE, 100, 0},
    };
    const UnitAttrib src = Attrib(1000, 0, 0, 100, 50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModifierVector v{};
        for (auto [slot, value] : c.slots) v[size_t(slot)] = value;
        UnitAttrib a;
        a.applyModifier(src, v, c.weapon, c.attacker);
        EXPECT_EQ(a.phyAtk, c.wantAtk);
        EXPECT_EQ(a.phyDef, c.wantDef);
        EXPECT_EQ(a.hpMax, 1000);
        EXPECT_EQ(a.mpMax, 0);
    }
    ModifierVector v{};
    v[size_t(E::PENETRATE_ADD)] = 4;
    v[size_t(E::PENETRATE_GAIN)] = 50;
    UnitAttrib a;
    a.applyModifier(src, v, DamageType::NONE, DamageType::NONE);
    EXPECT_EQ(a.penetrate, 6);
}

TEST(UnitAttrib, LargeAttributesGainInSixtyFourBitsAndSaturate) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* name;
        int32_t base;
        int32_t add, gain;
        int32_t want;
    };
    // The first row multiplies 30,000,000 by 150, which is 4.5 billion and needs 64 bits until the
    // division by 100. The second gives 1.5 billion x 140 / 100 = 2.1 billion, just inside the
    // limit of 2,147,483,647. A negative total stops at 0, not at the 32-bit minimum.
    const Case cases[] = {
        {"product beyond 32 bits, result inside", 30'000'000, 0, 50, 45'000'000},
        {"add then gain", 1'000'000'000, 500'000'000, 40, 2'100'000'000},
        {"gain past the maximum saturates", 2'000'000'000, 0, 100, kMax},
        {"add past the maximum saturates", kMax, kMax, 0, kMax},
        {"large negative add reads as zero", 5, std::numeric_limits<int32_t>::min(), 0, 0},
        {"large gain on a large value", kMax, 0, kMax, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModifierVector v{};
        v[size_t(E::HP_MAX_ADD)] = c.add;
        v[size_t(E::HP_MAX_GAIN)] = c.gain;
        v[size_t(E::PHY_ATK_ADD)] = c.add;
        v[size_t(E::PHY_ATK_GAIN)] = c.gain;
        UnitAttrib a;
        a.applyModifier(Attrib(c.base, 0, 0, c.base, 0), v, DamageType::NONE, DamageType::NONE);
        EXPECT_EQ(a.hpMax, c.want);
        EXPECT_EQ(a.phyAtk, c.want);
    }
    // The weapon's slots and the low/high halves add to the attack in 64 bits too.
    ModifierVector v{};
    // Base 1, the two full adds and the halved low/high pair come to about 6.4 billion, three
    // times the 32-bit maximum, before the gains apply.
    v[size_t(E::PHY_ATK_ADD)] = kMax;
    v[size_t(E::MELEE_ATK_ADD)] = kMax;
    v[size_t(E::PHY_ATK_ADD_LOW)] = kMax;
    v[size_t(E::PHY_ATK_ADD_HIGH)] = kMax;
    v[size_t(E::PHY_ATK_GAIN)] = kMax;
    v[size_t(E::MELEE_ATK_GAIN)] = kMax;
    v[size_t(E::PHY_DEF_ADD)] = kMax;
    v[size_t(E::MELEE_DEF_ADD)] = kMax;
    UnitAttrib a;
    a.applyModifier(Attrib(1, 0, 0, 1, 1), v, DamageType::PHY_MELEE, DamageType::PHY_MELEE);
    EXPECT_EQ(a.phyAtk, kMax);
    EXPECT_EQ(a.phyDef, kMax);
}

// A friend's packed party carries any level: the level products and the
// battle point's sum work in 64 bits and saturate at the 32-bit range.
TEST(UnitAttrib, HugeLevelsAndPrimariesSaturateInsteadOfWrapping) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        const char* name;
        // Growth is inc x lvInc / 10, so 1000 x 2,000,000,000 / 10 is 200 billion. A negative
        // level runs down to the 32-bit minimum, since applyLevel has no floor at zero, unlike
        // applyModifier.
        int32_t lvInc;
        int32_t inc;
        int32_t wantHp;
        int32_t wantOrder;
    };
    const Case cases[] = {
        {"level far past the table", 2'000'000'000, 1000, kMax, kMax},
        {"level far below the first", -2'000'000'000, 1000, kMin, kMin},
        {"level in range keeps its value", 30, 10, (100 + 10 * 30 / 10) * 180 / 100, 5 + 10 * 30 / 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitAttrib a;
        a.applyLevel(Attrib(100, 0, 0, 0, 0, 0, 0, 0, 5), Attrib(c.inc, 0, 0, 0, 0, 0, 0, 0, c.inc), c.lvInc, 7,
                     UnitAttrib());
        EXPECT_EQ(a.hpMax, c.wantHp);
        EXPECT_EQ(a.orderSpeed, c.wantOrder);
    }
    CharPrimaryAttrib p;
    p.str = p.vit = p.dex = p.lead = kMax;
    UnitAttrib a;
    a.applyCharLevel(p, Attrib(1000, 0, 0, 0, 0), 1, 7);
    // Critical still fits, at 180 x 2,147,483,647 x 12 / 10000 = 463,856,467, so it is checked
    // exactly; the int64_t cast keeps the expected value itself from overflowing. Mp, both speeds
    // and penetration stay 0 because the primaries do not feed them.
    EXPECT_EQ(a, Attrib(kMax, 0, kMax, kMax, kMax, int32_t(int64_t(180) * kMax * 12 / 10000), 0, 0, kMax));
    p.str = p.vit = p.dex = p.lead = kMin;
    a.applyCharLevel(p, Attrib(1000, 0, 0, 0, 0), 1, 7);
    EXPECT_EQ(a, Attrib(kMin, 0, kMin, kMin, kMin, int32_t(int64_t(180) * kMin * 12 / 10000), 0, 0, kMin));
    // The battle point of the largest attributes is past 32 bits in float.
    EXPECT_EQ(Attrib(kMax, kMax, 0, kMax, kMax).GetTotalBattlePoint(), kMax);
    // Converting a float outside the int32_t range is undefined in C++, so the limit has to apply
    // before the cast, at this end too.
    EXPECT_EQ(Attrib(kMin, kMin, 0, kMin, kMin).GetTotalBattlePoint(), kMin);
}

TEST(UnitAttrib, BattlePointAddsInSinglePrecisionAndTruncates) {
    EXPECT_EQ(Attrib(1000, 100, 0, 150, 80).GetTotalBattlePoint(), 209);
    EXPECT_EQ(Attrib(0, 0, 0, 3, 0).GetTotalBattlePoint(), 1);
    EXPECT_EQ(Attrib(0, 0, 0, 0, 0).GetTotalBattlePoint(), 0);
    // The last argument is a floor: 5 - 10 is negative and yields 1, while (10 + 10) x 150 / 100 =
    // 30 passes it.
    EXPECT_EQ(UnitAttrib::attribAddGain(5, -10, 50, 1), 1);
    EXPECT_EQ(UnitAttrib::attribAddGain(10, 10, 50, 1), 30);
    UnitAttrib safe;
    safe.resetSafeValue();
    EXPECT_EQ(safe.hpMax, 1);
    EXPECT_FALSE(safe.isAllZero());
    EXPECT_TRUE(UnitAttrib().isAllZero());
}

TEST(UnitAttrib, TablesReadTheNearestEndOutsideTheirRange) {
    struct Case {
        int rarity;
        int32_t rare, absorb;
    };
    const Case cases[] = {{-1, 50, 2}, {0, 50, 2}, {2, 110, 5}, {5, 150, 8}, {6, 160, 8}, {7, 180, 8}, {8, 180, 8},
                          {1000, 180, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rarity);
        EXPECT_EQ(UnitAttrib::RareMulti(c.rarity), c.rare);
        EXPECT_EQ(UnitAttrib::MpAbsorb(c.rarity), c.absorb);
    }
}

TEST(UnitAttrib, EveryModifierSlotSaysWhetherItShowsAsPercent) {
    // Asserted first, because the loop indexes the table by slot and would read past its end if it
    // were shorter.
    ASSERT_EQ(UnitAttrib::ModifierShowPercent.size(), size_t(kModifierCount));
    for (int slot = 0; slot < kModifierCount; ++slot) {
        SCOPED_TRACE(slot);
        // Up to slot 29 the odd slots are percentages, 30 to 38 all are, and 41 and 46 stand
        // alone. A new enum value in the middle shifts these numbers.
        const bool percent = (slot <= 29 && slot % 2 == 1) || (slot >= 30 && slot <= 38) || slot == 41 || slot == 46;
        EXPECT_EQ(UnitAttrib::ModifierShowPercent[size_t(slot)], percent);
    }
    EXPECT_FALSE(UnitAttrib::ModifierShowPercent[size_t(E::PENETRATE_ADD)]);
    EXPECT_FALSE(UnitAttrib::ModifierShowPercent[size_t(E::PENETRATE_GAIN)]);
}

TEST(UnitAttrib, SaveStringsHoldTheValuesInDeclarationOrder) {
    SaveSerializer w;
    w.writeClassObject(Attrib(1200, 100, 0, 150, 80, 5, 100, 100, 0, 0));
    CharPrimaryAttrib p;
    p.str = 1, p.vit = 2, p.dex = 3, p.lead = -4;
    w.writeClassObject(p);
    EXPECT_EQ(w.ToString(), "{1200,100,0,150,80,5,100,100,0,0},{1,2,3,-4}");
    SaveDeserializer r(w.ToString());
    const auto a = r.readClassObject(UnitAttrib::LoadSaveStringA);
    const auto q = r.readClassObject(CharPrimaryAttrib::LoadSaveStringA);
    ASSERT_TRUE(a && q);
    EXPECT_EQ(*a, Attrib(1200, 100, 0, 150, 80, 5, 100, 100, 0, 0));
    EXPECT_EQ(q->lead, -4);
    // The number of values must match exactly: with four fields, three and five both throw.
    EXPECT_THROW(SaveDeserializer("{1,2,3}").readClassObject(CharPrimaryAttrib::LoadSaveStringA), SerializationException);
    EXPECT_THROW(SaveDeserializer("{1,2,3,4,5}").readClassObject(CharPrimaryAttrib::LoadSaveStringA),
                 SerializationException);
}

}  // namespace
