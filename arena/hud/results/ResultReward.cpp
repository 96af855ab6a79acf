/*
 * Finds the player's own ranking entry, shows its score and reward, and adds the reward to the
 * cash. Showing and crediting are separate calls that share ClampTo32.
 */
#include "arena/hud/results/ResultReward.h"

#include <algorithm>
#include <limits>
#include <string>

#include "arena/room/LobbyManager.h"
#include "arena/runtime/InventoryNet.h"

namespace Zestrun {

// The returned pointer belongs to the room's RankData and is valid only as long as that ranking
// is.
const Pb::RankInfo* OwnRankEntry() {
    const LobbyManager* room = LobbyManager::I();
    if (!room || !room->RankData) return nullptr;
    for (const Pb::RankInfo& entry : room->RankData->rankinfos())
        if (entry.id() == room->PlayerIndex) return &entry;
    return nullptr;
}

int64_t ClampTo32(int64_t value) {
    return std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

int32_t CreditedCash(int32_t cash, int64_t score, bool doubled) {
    // In 64 bits: a 32-bit cash plus twice a 32-bit score cannot overflow.
    const int64_t credit = ClampTo32(score);
    // Cash 100 with score 50 doubled gives 200; a negative score lowers the cash.
    return static_cast<int32_t>(ClampTo32(int64_t{cash} + credit + (doubled ? credit : 0)));
}

void ShowOwnResult(const Pb::RankInfo* mine, const char* topScoreKey, bool doubled, engine::UIText* reward,
                   engine::UIText* score) {
    const int64_t s = mine ? ClampTo32(mine->score()) : 0;
    if (mine) InventoryNet::StoreTopScore(topScoreKey, s);
    // Doubled in 64 bits, so the text may exceed the 32-bit range.
    if (reward) reward->SetText(std::to_string(doubled ? 2 * s : s));
    if (score) score->SetText(std::to_string(s));
}

// Keeps no record of having run, so each call adds the reward again.
void CreditOwnReward(bool doubled) {
    const Pb::RankInfo* mine = OwnRankEntry();
    InventoryNet* inventory = InventoryNet::I();
    if (!mine || !inventory) return;
    inventory->playerInfo->Cash = CreditedCash(inventory->playerInfo->Cash, mine->score(), doubled);
}

}  // namespace Zestrun
