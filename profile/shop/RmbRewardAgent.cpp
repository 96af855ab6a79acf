/*
 * Reads the top-up event and its rewards in one pass and sets both only once an event row is
 * found.
 */
#include "profile/shop/RmbRewardAgent.h"

#include <algorithm>
#include <utility>

#include "profile/services/sections/SectionAgents.h"

void RmbRewardAgent::DoWorkSync(std::any param, Callback callback) {
    m_EventDetail = nullptr;
    m_RewardItemFormatedList.reset();
    const auto details = server_sections::ReadRows<RmbRewardEventDetailData>(*this, param, "detailList");
    const bool ok = details && !details->empty();
    if (ok) {
        auto rewards = server_sections::ReadRows<RmbRewardData>(*this, param, "itemList");
        // A reward table that gives no list becomes an empty one, so the event still succeeds
        // without rewards.
        if (!rewards) rewards.emplace();
        std::stable_sort(rewards->begin(), rewards->end(),
                         [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; });
        m_EventDetail = details->front();
        m_RewardItemFormatedList = std::move(rewards);
    }
    if (callback) callback(ok);
}
