/*
 * Checks how a skill level's values merge with those of one event, how events are ordered and when
 * two buffs collide. Percentages are compounded or summed depending on the reader, flat values and
 * reach are added, and a living level buff takes the place of the event's. Levels and events are
 * plain values, while buffs are components on game objects, so the tests that create buffs hold an
 * Application first.
 */
#include <gtest/gtest.h>

#include "combat/data/SkillLevelInfo.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"

namespace {

// The readers merge a level's percentages with an event's one after the
// other, truncating toward zero; 0 at the level keeps the event's value.
TEST(SkillLevelInfo, DamageReadersCombinePercentagesAndAddFlatValues) {
    struct Case {
        int32_t eventPara, levelPara;
        // Compounding multiplies the two factors and takes 100 off again, while adjustAddPara1
        // only sums: 20 and 50 give 80 one way and 70 the other.
        int32_t combined;  // adjustDamagePara1 and adjustDamagePara3
        int32_t added;     // adjustAddPara1
    };
    const Case cases[] = {
        {20, 0, 20, 20},      // level 0: the event's value
        {20, 50, 80, 70},     // 120 x 150 / 100 - 100
        {0, -50, -50, -50},   // 100 x 50 / 100 - 100
        {-99, 33, -99, -66},  // 1 x 133 / 100 = 1 (truncated) - 100
        {7, -1, 5, 6},        // 107 x 99 / 100 = 105 (truncated)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.eventPara << " at level " << c.levelPara);
        SkillEvent e;
        e.para1 = e.para3 = c.eventPara;
        // Flat values ignore the percentages: 5 from the event and 3 from the level make 8 in both
        // readers, on every row.
        e.para2 = 5;
        SkillLevelInfo level;
        level.damagePara1 = level.damagePara3 = c.levelPara;
        level.damagePara2 = 3;
        EXPECT_EQ(level.adjustDamagePara1(e), c.combined);
        EXPECT_EQ(level.adjustDamagePara3(e), c.combined);
        EXPECT_EQ(level.adjustAddPara1(e), c.added);
        EXPECT_EQ(level.adjustDamagePara2(e), 8);
        EXPECT_EQ(level.adjustAddPara2(e), 8);
    }
}

// Only the third component grows, 4 to 5.5 and 3 to 4.5; the other two pass through unchanged.
TEST(SkillLevelInfo, RangeAddLengthensOnlyTheReach) {
    SkillEvent e;
    e.paraEulerAngles = {30, 60, 4};
    e.paraPos = {1, 2, 3};
    SkillLevelInfo level;
    level.rangeAdd = 1.5f;
    EXPECT_EQ(level.adjustDamageEulerAngles(e), engine::Vector3(30, 60, 5.5f));
    EXPECT_EQ(level.adjustDamageRect(e), engine::Vector3(1, 2, 4.5f));
}

TEST(SkillLevelInfo, TheLevelsBuffReplacesTheEventsOnlyWhenSet) {
    engine::Application app;
    auto* own = engine::GameObject::Create("LevelBuff")->AddComponent<BuffInfo>();
    auto* events = engine::GameObject::Create("EventBuff")->AddComponent<BuffInfo>();
    SkillEvent e;
    SkillLevelInfo level;
    // With no buff on either side the answer is null, so callers have to allow for it.
    EXPECT_EQ(level.adjustBuffInfo(e), nullptr);
    e.paraBuffInfo = events;
    EXPECT_EQ(level.adjustBuffInfo(e), events);
    level.buffInfo = own;
    EXPECT_EQ(level.adjustBuffInfo(e), own);
    engine::Object::DestroyImmediate(own->gameObject());  // a destroyed buff counts as unset
    EXPECT_EQ(level.adjustBuffInfo(e), events);
}

// CompareTime returns -1, 0 or 1, as a sort comparison does. The default para3 does not mark a
// heal of the dead; -1 does.
TEST(SkillEvent, EventsOrderByTimeAndHealsOfTheDeadAreMarkedByPara3) {
    SkillEvent early, late;
    early.eventTime = 0.1f;
    late.eventTime = 0.4f;
    EXPECT_EQ(SkillEvent::CompareTime(early, late), -1);
    EXPECT_EQ(SkillEvent::CompareTime(late, early), 1);
    EXPECT_EQ(SkillEvent::CompareTime(late, late), 0);
    EXPECT_FALSE(early.paraHealDead());
    early.para3 = -1;
    EXPECT_TRUE(early.paraHealDead());
}

// Slot, group and sign must all match. Each failing row changes just one of them against the first
// buff, so each condition is tested alone.
TEST(BuffInfo, BuffsCollideInOneSlotGroupAndSign) {
    engine::Application app;
    auto make = [](UnitAttribModifierEnum slot, int group, int value) {
        auto* b = engine::GameObject::Create("Buff")->AddComponent<BuffInfo>();
        b->modifierType = slot;
        b->collisionGroup = group;
        b->modifierValue = value;
        return b;
    };
    using E = UnitAttribModifierEnum;
    const BuffInfo* a = make(E::PHY_ATK_GAIN, 1, 20);
    EXPECT_TRUE(a->isColliding(*make(E::PHY_ATK_GAIN, 1, 5)));
    EXPECT_TRUE(a->isColliding(*make(E::PHY_ATK_GAIN, 1, 0)));    // 0 counts as positive
    EXPECT_FALSE(a->isColliding(*make(E::PHY_ATK_GAIN, 1, -5)));  // a debuff stands beside a buff
    EXPECT_FALSE(a->isColliding(*make(E::PHY_ATK_GAIN, 2, 5)));
    EXPECT_FALSE(a->isColliding(*make(E::PHY_DEF_GAIN, 1, 5)));
}

}  // namespace
