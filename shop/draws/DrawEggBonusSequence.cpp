/*
 * Turns the number of bonuses granted so far into the next bonus record by clamping it into a
 * fixed table, whose last row therefore repeats.
 */
#include "shop/draws/DrawEggBonusSequence.h"

#include <iterator>
#include <string>

namespace {

struct Step {
    const char* type;
    int32_t id;
    int32_t qty;
    int32_t rare;
};
constexpr Step kSteps[] = {{"char", 1014, 1, 1}, {"char", 1017, 1, 1}, {"char", 1026, 1, 1}, {"item", 4095, 3, 0}};
constexpr int32_t kLast = int32_t(std::size(kSteps)) - 1;

}  // namespace

std::shared_ptr<ResourceData> DrawEggBonusSequence::Get(int32_t grantedSoFar) {
    // A negative count reads row 0; kLast is 3, so counts 3, 4 and 50 read the last row.
    const Step& step = kSteps[grantedSoFar < 0 ? 0 : (grantedSoFar > kLast ? kLast : grantedSoFar)];
    auto data = std::make_shared<ResourceData>();
    data->ResourceType = std::string(step.type);
    data->ItemOrCharInfoId = step.id;
    data->Qty = step.qty;
    data->Rare = step.rare;
    return data;
}
