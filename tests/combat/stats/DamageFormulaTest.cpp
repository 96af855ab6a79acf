// The damage formula: element factors and flags, the flat parts counted
// twice, the 1..999999 bounds, kinds without attack, and the 64-bit
// products. The rolled attack is made exact by giving equal low and high.

#include <array>

#include "combat/stats/UnitAttribCPN.h"
#include "tests/combat/CombatFixture.h"

namespace combat_test {
namespace {

// Stats that answer only modifiers, for the defender side of the formula.
class SlotStats : public IUnitAttribCPN {
public:
    std::array<int32_t, kModifierCount> slots{};
    bool IsDead() const override { return false; }
    UnitBattleAttrib calcBattleAttrib(DamageType) override { return {}; }
    int32_t getModifier(UnitAttribModifierEnum e) override { return slots[size_t(e)]; }
    int32_t CurPainDef() override { return 0; }
    DamageElementType damageElementType() const override { return DamageElementType::NONE; }
    DamageResult sufferAttackDamage(IAttacker*, DamageType, const UnitBattleAttrib*, int32_t, int32_t, int32_t,
                                    int32_t, int32_t) override {
        return {};
    }
    void gainExp(int32_t, bool) override {}
    void absorbMpByKill() override {}
    void absorbMpByHit() override {}
    bool addBuff(BuffInfo*, bool) override { return false; }
    bool cleanBuff(int32_t, int32_t, bool) override { return false; }
};

struct FormulaCase {
    const char* name;
    DamageType kind;
    int32_t atk;             // low = high
    int32_t penetrate;
    DamageElementType atkElement;
    int32_t def;
    DamageElementType defElement;
    int32_t resist;          // defender PHY_DAMAGE_RESIST
    int32_t atkGain, atkAdd, damageAdd, damagePerHpMax, damageGain;
    int32_t defenderMaxHp;
    int32_t expected;        // amount OR flags
};

using E = DamageElementType;
constexpr DamageType MELEE = DamageType::PHY_MELEE;
constexpr DamageType RANGE = DamageType::PHY_RANGE;
const DamageType TRAP = static_cast<DamageType>(-1);

// A = 100 against defence 20: B = (100 - 20) / 4 = 20, and with no gains T = B.
const FormulaCase kCases[] = {
    {"plain melee", MELEE, 100, 0, E::NONE, 20, E::NONE, 0, 0, 0, 0, 0, 0, 1000, 20},
    {"plain range", RANGE, 100, 0, E::NONE, 20, E::NONE, 0, 0, 0, 0, 0, 0, 1000, 20},
    {"blade beats impact", MELEE, 100, 0, E::BLADE, 20, E::IMPACT, 0, 0, 0, 0, 0, 0, 1000, 26 | DamageResult::CRITICAL},
    {"impact beats shield", MELEE, 100, 0, E::IMPACT, 20, E::SHIELD, 0, 0, 0, 0, 0, 0, 1000, 26 | DamageResult::CRITICAL},
    {"shield loses to impact", MELEE, 100, 0, E::SHIELD, 20, E::IMPACT, 0, 0, 0, 0, 0, 0, 1000, 14 | DamageResult::BLOCKED},
    {"pierce on impact is even", MELEE, 100, 0, E::PIERCE, 20, E::IMPACT, 0, 0, 0, 0, 0, 0, 1000, 20},
    {"one element none", MELEE, 100, 0, E::BLADE, 20, E::NONE, 0, 0, 0, 0, 0, 0, 1000, 20},
    {"full resist still hits 1", MELEE, 100, 0, E::NONE, 20, E::NONE, 100, 0, 0, 0, 0, 0, 1000, 1},
    {"over-full resist still hits 1", MELEE, 100, 0, E::NONE, 20, E::NONE, 250, 0, 0, 0, 0, 0, 1000, 1},
    {"defence above attack hits 1", MELEE, 10, 0, E::NONE, 500, E::NONE, 0, 0, 0, 0, 0, 0, 1000, 1},
    {"capped at 999999", MELEE, 10000000, 0, E::NONE, 0, E::NONE, 0, 0, 0, 0, 0, 0, 1000, 999999},
    // Attack gain +50 and flat attack +20: A' = 170, B = 37.5, rounds to even 38.
    {"attack gain and flat attack", MELEE, 100, 0, E::NONE, 20, E::NONE, 0, 50, 20, 0, 0, 0, 1000, 38},
    // damageGain +100 doubles the attack-based part only.
    {"damage gain", MELEE, 100, 0, E::NONE, 20, E::NONE, 0, 0, 0, 0, 0, 100, 1000, 40},
    // Penetration 50 on defence 20 adds 10 inside B: (10 + 80) / 4 = 22.5 -> 22.
    {"penetration", MELEE, 100, 50, E::NONE, 20, E::NONE, 0, 0, 0, 0, 0, 0, 1000, 22},
    // A trap's kind: no attack, no defence, no resist; the flat 10 counts twice.
    {"trap kind counts flat damage twice", TRAP, 0, 0, E::NONE, 0, E::NONE, 50, -100, 0, 10, 0, 0, 1000, 20},
    // 10 % of 1000 HP is 100, inside B and beside it: 200.
    {"percent of max HP counts twice", TRAP, 0, 0, E::NONE, 0, E::NONE, 0, -100, 0, 0, 10, 0, 1000, 200},
    // Resist scales the flat part beside B and B itself: (10 + 10) x 0.5.
    {"resist on the flat part", MELEE, 0, 0, E::NONE, 0, E::NONE, 50, -100, 0, 10, 0, 0, 1000, 10},
    // 100 % of 30,000,000 HP leaves 32 bits as a product.
    {"percent of a huge max HP", TRAP, 0, 0, E::NONE, 0, E::NONE, 0, -100, 0, 0, 100, 0, 30000000, 999999},
    // 30,000 penetration x 100,000 defence leaves 32 bits as a product.
    {"huge penetration times defence", MELEE, 100, 30000, E::NONE, 100000, E::NONE, 0, 0, 0, 0, 0, 0, 1000, 999999},
};

class DamageFormula : public CombatFixture, public ::testing::WithParamInterface<FormulaCase> {};

TEST_P(DamageFormula, GivesTheAmountAndFlag) {
    const FormulaCase& c = GetParam();
    UnitBattleAttrib atk;
    atk.phyAtkLow = atk.phyAtkHigh = c.atk;
    atk.penetrate = c.penetrate;
    atk.damageElementType = c.atkElement;
    UnitBattleAttrib def;
    def.phyDef = c.def;
    def.damageElementType = c.defElement;
    SlotStats defender;
    defender.slots[size_t(UnitAttribModifierEnum::PHY_DAMAGE_RESIST)] = c.resist;
    const DamageResult r = UnitAttribCPN::calcAttackDamage(nullptr, c.kind, &atk, c.atkGain, c.atkAdd, c.damageAdd,
                                                           c.damagePerHpMax, c.damageGain, &defender, def,
                                                           c.defenderMaxHp);
    EXPECT_EQ(r.value, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, DamageFormula, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(CombatFixture, AttackerGainAndDefenderKindResistComeFromTheirSlots) {
    TestAttacker* attacker = Attacker();
    BuffInfo* gain = engine::GameObject::Create("Gain")->AddComponent<BuffInfo>();
    gain->modifierType = UnitAttribModifierEnum::MELEE_DAMAGE_GAIN;
    gain->modifierValue = 100;
    gain->duration = 10;
    ASSERT_TRUE(attacker->stats()->addBuff(gain, true));
    UnitBattleAttrib atk;
    atk.phyAtkLow = atk.phyAtkHigh = 100;
    SlotStats defender;
    UnitBattleAttrib def;
    def.phyDef = 20;
    // Melee gain doubles B; a range hit does not read it.
    EXPECT_EQ(UnitAttribCPN::calcAttackDamage(attacker, MELEE, &atk, 0, 0, 0, 0, 0, &defender, def, 1).value, 40);
    EXPECT_EQ(UnitAttribCPN::calcAttackDamage(attacker, RANGE, &atk, 0, 0, 0, 0, 0, &defender, def, 1).value, 20);
    defender.slots[size_t(UnitAttribModifierEnum::RANGE_DAMAGE_RESIST)] = 50;
    EXPECT_EQ(UnitAttribCPN::calcAttackDamage(attacker, RANGE, &atk, 0, 0, 0, 0, 0, &defender, def, 1).value, 10);
    EXPECT_EQ(UnitAttribCPN::calcAttackDamage(attacker, MELEE, &atk, 0, 0, 0, 0, 0, &defender, def, 1).value, 40);
}

TEST_F(CombatFixture, CriticalRatingChangesNothing) {
    // The critical rating is read but inert: content is balanced without it.
    UnitBattleAttrib atk;
    atk.phyAtkLow = atk.phyAtkHigh = 100;
    SlotStats defender;
    UnitBattleAttrib def;
    def.phyDef = 20;
    for (int critical : {0, 1, 50, 80, 1000}) {
        atk.critical = critical;
        EXPECT_EQ(UnitAttribCPN::calcAttackDamage(nullptr, MELEE, &atk, 0, 0, 0, 0, 0, &defender, def, 1).value, 20)
            << critical;
    }
}

TEST_F(CombatFixture, RolledAttackStaysWithinLowAndHigh) {
    UnitBattleAttrib atk;
    atk.phyAtkLow = 100;
    atk.phyAtkHigh = 140;
    SlotStats defender;
    UnitBattleAttrib def;
    int lo = 1 << 30, hi = 0;
    for (int i = 0; i < 400; ++i) {
        const int a = UnitAttribCPN::calcAttackDamage(nullptr, MELEE, &atk, 0, 0, 0, 0, 0, &defender, def, 1).amount();
        lo = std::min(lo, a);
        hi = std::max(hi, a);
    }
    // A in [100, 140] gives T = A / 4 in [25, 35].
    EXPECT_GE(lo, 25);
    EXPECT_LE(hi, 35);
    EXPECT_LT(lo, hi);
    // A high end below the low end rolls the low end.
    atk.phyAtkHigh = 10;
    EXPECT_EQ(UnitAttribCPN::calcAttackDamage(nullptr, MELEE, &atk, 0, 0, 0, 0, 0, &defender, def, 1).amount(), 25);
}

TEST(UnitBattleAttribTest, AppliesKindSlotsAndFloors) {
    std::array<int32_t, kModifierCount> m{};
    using M = UnitAttribModifierEnum;
    m[size_t(M::PHY_ATK_ADD)] = 10;
    m[size_t(M::PHY_ATK_ADD_LOW)] = -5;
    m[size_t(M::PHY_ATK_ADD_HIGH)] = 5;
    m[size_t(M::MELEE_ATK_GAIN)] = 100;
    m[size_t(M::RANGE_DEF_ADD)] = 30;
    m[size_t(M::PENETRATE_ADD)] = -50;
    UnitBattleAttrib b;
    b.applyModifier(100, 40, 10, 20, m, DamageType::PHY_MELEE, DamageType::PHY_RANGE, DamageElementType::BLADE);
    EXPECT_EQ(b.phyAtkLow, 210);   // (100 + 10 - 5) x 2
    EXPECT_EQ(b.phyAtkHigh, 230);  // (100 + 10 + 5) x 2
    EXPECT_EQ(b.phyDef, 70);       // 40 + 30 against a range attack
    EXPECT_EQ(b.critical, 10);
    EXPECT_EQ(b.penetrate, 0);     // below 1 becomes 0
    EXPECT_EQ(b.damageElementType, DamageElementType::BLADE);
    b.applyModifier(100, 40, 10, 20, m, DamageType::PHY_RANGE, DamageType::PHY_MELEE, DamageElementType::NONE);
    EXPECT_EQ(b.phyAtkLow, 105);  // no melee gain for a range weapon
    EXPECT_EQ(b.phyDef, 40);
    EXPECT_EQ(UnitBattleAttrib::attribAddGain(10, -20, 50, 1), 1);
    EXPECT_EQ(UnitBattleAttrib::attribAddGain(10, 10, 50, 1), 30);
}

}  // namespace
}  // namespace combat_test
