/*
 * Checks the weighted draw of a reward, the random quantity and the copying of reward lists.
 * Scripted random sources fix the drawn integers, so exact winners and range ends can be asserted,
 * while quantities are also sampled many times over to check their bounds and step. A script must
 * be installed before the call that draws from it.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/app/Application.h"
#include "engine/core/random/Random.h"
#include "engine/core/random/RandomScript.h"
#include "profile/records/RewardItemRec.h"

namespace {

std::vector<std::shared_ptr<RewardItemRec>> Weights(std::initializer_list<int32_t> weights) {
    std::vector<std::shared_ptr<RewardItemRec>> recs;
    for (int32_t w : weights) {
        recs.push_back(std::make_shared<RewardItemRec>());
        recs.back()->probability = w;
    }
    return recs;
}

TEST(RewardItemRec, TheDrawWalksBackFromTheLastEntry) {
    engine::Application app;
    struct Case {
        std::vector<int32_t> weights;
        int draw;     // the scripted integer in [0, sum)
        int winner;   // index, -1 for none
    };
    // Weights are added up from the end until the sum exceeds the draw. For 2, 3, 4 the sums are
    // 4, 7 and 9, so a draw of 8 reaches index 0. A last entry of weight 0 cannot win, since no
    // draw is below 0.
    const Case cases[] = {
        {{1, 1}, 0, 1},     // r < last weight: the last one
        {{1, 1}, 1, 0},
        {{5, 0}, 4, 0},
        {{2, 3, 4}, 3, 2},  // c = 4: r < 4 is the last
        {{2, 3, 4}, 4, 1},  // 4 <= r < 7 the middle
        {{2, 3, 4}, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        auto script = std::make_shared<engine::RandomScript>();
        script->Then(c.draw);
        engine::Random::SetSource(script);
        std::vector<std::shared_ptr<RewardItemRec>> recs;
        for (int32_t w : c.weights) {
            recs.push_back(std::make_shared<RewardItemRec>());
            recs.back()->probability = w;
        }
        EXPECT_EQ(RewardItemRec::randomRewardItem(recs), recs[size_t(c.winner)]);
        EXPECT_EQ(script->Misses(), 0);
    }
    auto script = std::make_shared<engine::RandomScript>();
    engine::Random::SetSource(script);
    EXPECT_EQ(RewardItemRec::randomRewardItem(Weights({0, 0})), nullptr);
    EXPECT_EQ(RewardItemRec::randomRewardItem({}), nullptr);
    EXPECT_EQ(script->Draws(), 0);  // nothing drawn without a positive sum
}

TEST(RewardItemRec, QuantitiesFollowACoarseStepOnWideRanges) {
    engine::Application app;
    struct Case {
        int32_t min, max;
        int32_t step;  // every result is a multiple of it (offset for narrow ranges)
    };
    // The step grows with the span: 29 gives 1, 30 gives 2, 449 gives 20 and 900 gives 50. A
    // maximum at or below the minimum yields the minimum, so 7..3 gives 7.
    const Case cases[] = {{10, 39, 1}, {100, 1000, 50}, {0, 30, 2}, {0, 449, 20}, {5, 5, 1}, {7, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        RewardItemRec rec;
        rec.qtyMin = c.min;
        rec.qtyMax = c.max;
        std::set<int32_t> seen;
        for (int i = 0; i < 400; ++i) {
            const int32_t q = rec.qtyRandom();
            if (c.max <= c.min) {
                EXPECT_EQ(q, c.min);
                continue;
            }
            EXPECT_GE(q, c.min);
            EXPECT_LE(q, c.max);
            EXPECT_EQ(q % c.step, 0) << q;
            seen.insert(q);
        }
        // Catches a result that stays within the bounds but hardly varies.
        if (c.max > c.min) EXPECT_GT(seen.size(), 5u);
    }
    // The ends of a wide range come from the draw's ends.
    auto script = std::make_shared<engine::RandomScript>();
    // The draw counts steps of 50, not single units: 2 x 50 = 100 and 20 x 50 = 1000.
    script->Then(2).Then(20);
    engine::Random::SetSource(script);
    RewardItemRec rec;
    rec.qtyMin = 100;
    rec.qtyMax = 1000;
    EXPECT_EQ(rec.qtyRandom(), 100);
    EXPECT_EQ(rec.qtyRandom(), 1000);
}

TEST(RewardItemRec, ClonesAreNewRecordsSharingTheDefinitions) {
    auto recs = Weights({3, 4});
    recs[0]->qtyMin = 2;
    // A null entry is copied as null and keeps its position, so indexes match between the two
    // lists.
    recs.push_back(nullptr);
    const auto copies = RewardItemRec::CloneArray(recs);
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_NE(copies[0], recs[0]);
    EXPECT_EQ(copies[0]->qtyMin, 2);
    EXPECT_EQ(copies[1]->probability, 4);
    EXPECT_EQ(copies[2], nullptr);
    copies[0]->qtyMin = 9;
    EXPECT_EQ(recs[0]->qtyMin, 2);
}

}  // namespace
