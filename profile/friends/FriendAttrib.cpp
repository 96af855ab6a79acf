/*
 * Adds up a snapshot's battle points in 64 bits and stores the total in 32.
 */
#include "profile/friends/FriendAttrib.h"

#include <algorithm>
#include <limits>

#include "profile/records/CharAttrib.h"

void FriendAttrib::RecalBattlePoint() {
    int64_t sum = 0;
    auto add = [&sum](const std::shared_ptr<CharAttrib>& c) {
        if (c) sum += c->GetBattlePoint();  // 64 bits hold the sum of any party the memory holds
    };
    for (const auto& member : m_PartyList) add(member);
    add(m_HelperAttrib);
    // Clamping precedes the cast, so 3,000,000,000 is stored as 2,147,483,647 and not a negative
    // number.
    m_RefBattlePoint = static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
