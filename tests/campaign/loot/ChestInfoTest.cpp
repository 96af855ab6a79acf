// Drop tables: the weighted draw and the content rules over their weights.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "campaign/battle/ChestInfo.h"
#include "campaign/battle/ItemOnFloor.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/SceneBuilder.h"

namespace loot_test {
namespace {

class ChestInfoTest : public ::testing::Test {
protected:
    // Each test gets its own fixture object and with it a fresh engine.
    std::unique_ptr<engine::Application> m_App = std::make_unique<engine::Application>();
};

TEST_F(ChestInfoTest, ADrawPicksAnEntryInProportionToItsWeight) {
    struct Case {
        const char* name;
        int failWeight;
        std::vector<int> weights;
        // A share is the entry's weight over the fail weight plus all entry weights: with fail 2
        // and weights 1, 0, 1 the total is 4, so the entries get 0.25, 0 and 0.25, and the other
        // half of the draws gives nothing.
        std::vector<double> shares;  // expected share of each entry; the rest draws nothing
    };
    const Case cases[] = {
        {"all weights 0", 0, {0, 0}, {0, 0}},
        {"no fail weight, one entry", 0, {5}, {1}},
        {"fail 1, an entry of 3", 1, {3}, {0.75}},
        {"a zero entry between two", 2, {1, 0, 1}, {0.25, 0, 0.25}},
        {"no entries", 4, {}, {}},
    };
    // With 8000 draws the spread of a share near 0.25 is about 0.005, so the tolerance of 0.03
    // below leaves ample room for chance.
    constexpr int kDraws = 8000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* table = engine::GameObject::Create("Drops")->AddComponent<ChestInfo>();
        table->failProbability = c.failWeight;
        for (int w : c.weights) {
            ChestInfo::ChestItem item;
            item.probability = w;
            table->chestItemList.push_back(item);
        }
        std::vector<int> hits(c.weights.size(), 0);
        // A draw returns null for nothing, else a pointer into the table's own list, so its
        // distance from the list's start is the entry's index. The list must not change while
        // these pointers are in use.
        for (int i = 0; i < kDraws; ++i)
            if (const ChestInfo::ChestItem* item = table->randomChestItem())
                ++hits[static_cast<size_t>(item - table->chestItemList.data())];
        for (size_t i = 0; i < hits.size(); ++i) {
            const double share = double(hits[i]) / kDraws;
            // Shares of 0 and 1 leave nothing to chance, so they are compared exactly: a single
            // stray draw fails the case.
            if (c.shares[i] == 0 || c.shares[i] == 1)
                EXPECT_EQ(share, c.shares[i]) << "entry " << i;
            else
                EXPECT_NEAR(share, c.shares[i], 0.03) << "entry " << i;
        }
    }
}

TEST_F(ChestInfoTest, ContentRefusesNegativeWeightsAndATotalPastTheIntRange) {
    // Wraps the fields in one object with one component, which is why the expected pointers begin
    // with "/objects/0/components/0/fields".
    auto table = [](const std::string& fields) {
        return R"({"objects": [{"name": "Drops", "components": [{"type": "ChestInfo", "fields": )" + fields + "}]}]}";
    };
    struct Case {
        std::string text;
        const char* pointer;  // "" when the content is sound
        // An empty fragment is found in every message, so a refused row with "" here checks only
        // the pointer.
        const char* fragment;
    };
    // The limit is tested from both sides: 1 + 2147483646 just fits an int, while 2147483647 + 0 +
    // 1 does not, and the error names entry 1, which passes the limit, not entry 0. In the last
    // row the key is refused although its value is null.
    const Case cases[] = {
        {table(R"({"failProbability": 3, "chestItemList": [{"comment": "cash", "probability": 2, "skilllevel": 2}]})"),
         "", ""},
        {table(R"({"failProbability": -1})"), "/objects/0/components/0/fields/failProbability", "negative"},
        {table(R"({"chestItemList": [{"probability": 1}, {"probability": -4}]})"),
         "/objects/0/components/0/fields/chestItemList/1/probability", "negative"},
        {table(R"({"failProbability": 2147483647, "chestItemList": [{"probability": 0}, {"probability": 1}]})"),
         "/objects/0/components/0/fields/chestItemList/1/probability", "sum past"},
        {table(R"({"failProbability": 1, "chestItemList": [{"probability": 2147483646}]})"), "", ""},
        {table(R"({"chestItemList": [{"itemOnFloorPrefab": null}]})"),
         "/objects/0/components/0/fields/chestItemList/0/itemOnFloorPrefab", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::SceneBuilder b;
        // Both wrong outcomes fail: the check after the build catches bad content that was
        // accepted, and the last one in the handler catches sound content that was refused.
        try {
            engine::ContentLoader::BuildText(c.text, "drops.json", b);
            EXPECT_STREQ(c.pointer, "") << "built";
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(e.File(), "drops.json");
            EXPECT_EQ(e.Pointer(), c.pointer);
            EXPECT_NE(e.Message().find(c.fragment), std::string::npos) << e.Message();
            EXPECT_STRNE(c.pointer, "") << e.what();
        }
    }
}

TEST_F(ChestInfoTest, AnEntryReadsItsCommentAndFloorTemplateFromContent) {
    const std::string text = R"({"objects": [
        {"name": "Prize", "components": [{"type": "ItemOnFloor", "fields": {"prizeResouceType": "CASH", "prizeResourceQty": 50}}]},
        {"name": "Drops", "components": [{"type": "ChestInfo", "fields": {"chestItemList": [
            {"comment": "fifty cash", "probability": 1, "itemOnFloorTemplate": {"ref": "Prize", "component": "ItemOnFloor"}}]}}]}]})";
    engine::SceneBuilder b;
    engine::ContentLoader::BuildText(text, "drops.json", b);
    b.Activate();
    engine::GameObject* drops = engine::GameObject::Find("Drops");
    ASSERT_NE(drops, nullptr);
    // With at(), a list that came out empty throws here instead of being read past its end.
    const ChestInfo::ChestItem& item = drops->GetComponent<ChestInfo>()->chestItemList.at(0);
    EXPECT_EQ(item.comment, "fifty cash");
    ASSERT_TRUE(item.itemOnFloorTemplate);
    EXPECT_EQ(item.itemOnFloorTemplate->prizeResouceType, QuantityResourceEnum::CASH);
    EXPECT_EQ(item.itemOnFloorTemplate->prizeResourceQty, 50);
}

}  // namespace
}  // namespace loot_test
