/*
 * Checks that achievement, purchase and key-code records survive the trip through the save text,
 * and that damaged text is refused. ListText turns a list into text with SaveSerializer; the tests
 * hand that text, or a broken one written by hand, to SaveDeserializer together with the record
 * type's LoadSaveStringA, which reads one element. Achievement and purchase texts are also
 * compared literally, so a change to the written form fails here even if reading still agrees with
 * it. The last test covers the order of records by key.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/errors/Exceptions.h"
#include "foundation/savetext/SaveDeserializer.h"
#include "foundation/savetext/SaveSerializer.h"
#include "profile/rewards/AchievementQuest.h"
#include "profile/rewards/ItemmallPurchased.h"
#include "profile/rewards/KeycodeUsed.h"

namespace {

template <class T>
std::string ListText(const std::vector<std::shared_ptr<T>>& list) {
    SaveSerializer w;
    w.writeClassObjectArray(list);
    return w.ToString();
}

TEST(RewardRecordsSaveTextTest, ListsWriteTheirFixedFormAndReadBack) {
    auto a = std::make_shared<AchievementQuest>(12);
    a->_counter = 4;
    auto b = std::make_shared<AchievementQuest>(30);
    b->_counter = 1;
    b->_gotReward = true;
    const std::string achievements = ListText(std::vector{a, b});
    // The number of records comes first, then one brace group for each: id, counter, and the
    // reward flag as 0 or 1.
    EXPECT_EQ(achievements, "[2,{12,4,0},{30,1,1}]");
    const auto readA = SaveDeserializer(achievements).readClassObjectList(AchievementQuest::LoadSaveStringA);
    ASSERT_TRUE(readA && readA->size() == 2);
    EXPECT_EQ((*readA)[1]->_id, 30);
    EXPECT_EQ((*readA)[1]->_counter, 1);
    EXPECT_TRUE((*readA)[1]->_gotReward);

    auto p = std::make_shared<ItemmallPurchased>(21);
    p->_purchasedCount = 3;
    const std::string purchases = ListText(std::vector{p});
    EXPECT_EQ(purchases, "[1,{21,3}]");
    const auto readP = SaveDeserializer(purchases).readClassObjectList(ItemmallPurchased::LoadSaveStringA);
    ASSERT_TRUE(readP && readP->size() == 1);
    EXPECT_EQ((*readP)[0]->_itemmallId, 21);
    EXPECT_EQ((*readP)[0]->_purchasedCount, 3);

    // A code is outside input: quotes, commas and braces in it survive the trip.
    auto k = std::make_shared<KeycodeUsed>(std::string("A\"},{B"));
    k->_usedCount = 2;
    // A missing code must come back as missing, not as an empty text, which would be a different
    // key.
    auto none = std::make_shared<KeycodeUsed>(std::nullopt);
    const auto readK =
        SaveDeserializer(ListText(std::vector{k, none})).readClassObjectList(KeycodeUsed::LoadSaveStringA);
    ASSERT_TRUE(readK && readK->size() == 2);
    // Written raw, the quote and brace in this code would end its field and record early and break
    // the list into other records.
    EXPECT_EQ((*readK)[0]->_keycode, engine::Text("A\"},{B"));
    EXPECT_EQ((*readK)[0]->_usedCount, 2);
    EXPECT_FALSE((*readK)[1]->_keycode.has_value());
}

TEST(RewardRecordsSaveTextTest, MalformedRecordsFailTheRead) {
    const char* bad[] = {
        "[1,{12,4,2}]",   // a bool other than 1 or 0
        "[1,{12,4}]",     // a value missing
        "[1,{12,x,0}]",   // not a number
        "[1,{12,4,0,9}]", // a value too many
        "[2,{12,4,0}]",   // fewer records than counted
    };
    for (const char* text : bad) {
        EXPECT_ANY_THROW(SaveDeserializer(text).readClassObjectList(AchievementQuest::LoadSaveStringA)) << text;
    }
    // A purchase needs both of its values, and a key-code record with its text and number swapped
    // is refused, not converted.
    EXPECT_ANY_THROW(SaveDeserializer("[1,{21}]").readClassObjectList(ItemmallPurchased::LoadSaveStringA));
    EXPECT_ANY_THROW(SaveDeserializer("[1,{5,\"A\"}]").readClassObjectList(KeycodeUsed::LoadSaveStringA));
}

TEST(RewardRecordsSaveTextTest, RecordsOrderByTheirKey) {
    std::vector<AchievementQuest> quests{AchievementQuest(30), AchievementQuest(-2), AchievementQuest(12)};
    std::sort(quests.begin(), quests.end());
    EXPECT_EQ(quests[0]._id, -2);
    EXPECT_EQ(quests[2]._id, 30);
    EXPECT_EQ(AchievementQuest(5).CompareTo(AchievementQuest(5)), 0);
    EXPECT_LT(ItemmallPurchased(1).CompareTo(ItemmallPurchased(2)), 0);
    EXPECT_GT(KeycodeUsed(std::string("B")).CompareTo(KeycodeUsed(std::string("A"))), 0);
    // A missing code sorts before an empty one, so the two never compare as equal.
    EXPECT_LT(KeycodeUsed(std::nullopt).CompareTo(KeycodeUsed(std::string(""))), 0);
}

}  // namespace
