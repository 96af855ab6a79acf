#pragma once
// What both result panels share: the own ranking entry, the best score kept
// in a stored preference and the reward credited to the arena cash.
//
// Scores come from the server as 64-bit values while the stored top score
// and the cash are 32-bit: a score outside the 32-bit range is clamped to
// it before it is stored or credited, and the credited cash saturates at
// the 32-bit limits instead of overflowing.

#include <cstdint>

#include "engine/ui/UIText.h"
#include "foundation/protocol/PbForward.h"
#include "realtime/pb.pb.h"

namespace Zestrun {

// The first entry of the replica's ranking whose Id is the own index, or none.
const Pb::RankInfo* OwnRankEntry();
// A value clamped to the 32-bit range.
int64_t ClampTo32(int64_t value);
// `cash` plus the score, once or twice, saturated at the 32-bit limits.
int32_t CreditedCash(int32_t cash, int64_t score, bool doubled);
// The own score s of `mine` (clamped), kept in the stored preference `topScoreKey`
// when greater; reward 2 x s when doubled, else s; both "0" without an entry.
void ShowOwnResult(const Pb::RankInfo* mine, const char* topScoreKey, bool doubled, engine::UIText* reward,
                   engine::UIText* score);
// Credits the own entry's score (twice when doubled) to the arena player
// record's Cash; nothing without an own entry.
void CreditOwnReward(bool doubled);

}  // namespace Zestrun
