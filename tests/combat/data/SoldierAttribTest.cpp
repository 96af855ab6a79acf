/*
 * Checks the arithmetic of a soldier's values in two stages: applyCharLevel builds them from
 * character points, and applyModifier then applies a vector of additions and percentage gains.
 * Everything is integer arithmetic, so the expected numbers depend on where the truncation
 * happens.
 */
#include <gtest/gtest.h>

#include "combat/data/SoldierAttrib.h"

namespace {

TEST(SoldierAttrib, TheLevelFormulaTruncatesAfterTheProducts) {
    struct Case {
        int32_t str, vit, dex, lead, level, rm;
        SoldierAttrib want;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 1, 100, {1000, 0, 0, 0, 0, 100}},
        {5, 20, 8, 10, 0, 150, {2050, 204, 204, 105, 3, 124}},
        {3, 3, 3, 3, 10, 110, {1198, 52, 52, 16, 0, 106}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rm " << c.rm << " lead " << c.lead);
        SoldierAttrib s;
        s.applyCharLevel(c.str, c.vit, c.dex, c.lead, c.level, c.rm);
        EXPECT_EQ(s.spMax, c.want.spMax);
        EXPECT_EQ(s.phyAtkLow, c.want.phyAtkLow);
        EXPECT_EQ(s.phyAtkHigh, c.want.phyAtkHigh);
        EXPECT_EQ(s.phyDef, c.want.phyDef);
        EXPECT_EQ(s.critical, c.want.critical);
        EXPECT_EQ(s.orderSpeed, c.want.orderSpeed);
    }
}

TEST(SoldierAttrib, ModifiersKeepSoldierPointsAtOneAndDropOtherValuesBelowOneToZero) {
    const SoldierAttrib src{500, 10, 20, 8, 0, 100};
    // Indexed by the modifier enum; entries left at 0 change nothing.
    std::array<int32_t, kModifierCount> m{};
    SoldierAttrib s;
    s.applyModifier(src, m);  // empty vector: the source, values below 1 made 0
    EXPECT_EQ(s.spMax, 500);
    EXPECT_EQ(s.phyAtkLow, 10);
    EXPECT_EQ(s.critical, 0);

    using E = UnitAttribModifierEnum;
    m[size_t(E::SP_MAX_ADD)] = -900;
    m[size_t(E::PHY_DEF_ADD)] = -20;
    m[size_t(E::PHY_ATK_ADD_HIGH)] = 5;
    m[size_t(E::PHY_ATK_GAIN)] = 50;
    m[size_t(E::ORDER_SPEED_GAIN)] = -99;  // 100 x 1 / 100 = 1 stays
    m[size_t(E::CRITICAL_ADD)] = 1;
    m[size_t(E::CRITICAL_GAIN)] = -50;     // 50 x 1 / 100 = 0: dropped
    // Additions come before gains: high attack is (20 + 5) x 150 / 100 = 37, truncated. Soldier
    // points fall to -400 and are raised to 1, while defence falls to -12 and becomes 0.
    s.applyModifier(src, m);
    EXPECT_EQ(s.spMax, 1);
    EXPECT_EQ(s.phyDef, 0);
    EXPECT_EQ(s.phyAtkLow, 15);
    EXPECT_EQ(s.phyAtkHigh, 37);
    EXPECT_EQ(s.orderSpeed, 1);
    EXPECT_EQ(s.critical, 0);

    s.resetSafeValue();
    EXPECT_EQ(s.spMax, 1);
    EXPECT_EQ(s.orderSpeed, 0);
    // The last argument is the lowest result: (-10 + 5) x 150 / 100 is negative and gives 1, while
    // 15 x 150 / 100 gives 22.
    EXPECT_EQ(SoldierAttrib::attribAddGain(-10, 5, 50, 1), 1);
    EXPECT_EQ(SoldierAttrib::attribAddGain(10, 5, 50, 1), 22);
}

}  // namespace
