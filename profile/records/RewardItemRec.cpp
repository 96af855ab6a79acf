/*
 * Draws one reward from a weighted list and picks a quantity for it, rounding large ranges to
 * even-looking steps. The two draws are independent: randomRewardItem returns the shared entry
 * itself, and qtyRandom is then asked on it.
 */
#include "profile/records/RewardItemRec.h"

#include <cmath>

#include "engine/core/random/Random.h"
#include "engine/math/Mathf.h"
#include "profile/defs/CharBaseInfo.h"
#include "profile/defs/InvItemInfo.h"

BD_REGISTER_TYPE(RewardItemRec)

void RewardItemRec::Reflect(engine::TypeBuilder<RewardItemRec>& type) {
    type.Field("resourceType", &RewardItemRec::resourceType)
        .Field("itemInfo", &RewardItemRec::itemInfo)
        .Field("charBaseInfo", &RewardItemRec::charBaseInfo)
        .Field("qtyMin", &RewardItemRec::qtyMin)
        .Field("qtyMax", &RewardItemRec::qtyMax)
        .Field("probability", &RewardItemRec::probability);
}

std::shared_ptr<RewardItemRec> RewardItemRec::randomRewardItem(const std::vector<std::shared_ptr<RewardItemRec>>& recs) {
    int32_t sum = 0;
    for (const auto& rec : recs)
        if (rec) sum += rec->probability;
    if (sum < 1) return nullptr;
    int32_t r = engine::Random::Range(0, sum);
    for (auto it = recs.rbegin(); it != recs.rend(); ++it) {
        if (!*it) continue;
        // With weights 10, 30, 60 and r = 95, the walk leaves 35, then 5, then -5, so the first
        // entry wins. A weight of 0 cannot turn r negative.
        r -= (*it)->probability;
        if (r < 0) return *it;
    }
    return nullptr;
}

int32_t RewardItemRec::qtyRandom() const {
    if (qtyMax <= qtyMin) return qtyMin;
    const int32_t d = qtyMax - qtyMin;
    if (d < 30) return engine::Random::Range(qtyMin, qtyMax + 1);
    const int32_t q = d / 15;
    const float a = std::log10(float(q));
    // The step is chosen so that the range holds roughly 15 of them. For 100 to 1000, q is 60,
    // power 10 and f about 0.78, which gives a step of 50.
    const float p = std::floor(a);
    const float f = a - p;
    const float power = std::pow(10.0f, p);
    float step = power;
    if (f > 0.17609125f) step = f <= 0.54406804f ? 2 * power : 5 * power;
    const int32_t s = engine::Mathf::RoundToInt(step);
    // The lower bound rounds up and the upper one down, keeping multiples inside the range: here 2
    // to 20, so 100 to 1000.
    const int32_t lo = (qtyMin + s - 1) / s, hi = qtyMax / s;
    return s * engine::Random::Range(lo, hi + 1);
}

std::vector<std::shared_ptr<RewardItemRec>> RewardItemRec::CloneArray(const std::vector<std::shared_ptr<RewardItemRec>>& recs) {
    std::vector<std::shared_ptr<RewardItemRec>> out;
    out.reserve(recs.size());
    for (const auto& rec : recs) out.push_back(rec ? rec->Clone() : nullptr);
    return out;
}
