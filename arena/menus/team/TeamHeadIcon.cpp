/*
 * Finds a character's head sprite from an unsigned id.
 */
#include "arena/menus/team/TeamHeadIcon.h"

#include <climits>

#include "arena/data/CharInfo.h"
#include "arena/data/StaticResManager.h"

namespace Zestrun {

engine::Sprite* TeamHeadIcon(uint32_t charInfoId) {
    // Without this test, 4294967295 would be looked up as -1.
    if (charInfoId > INT32_MAX) return nullptr;
    const auto info = StaticResManager::GetInfoByID<CharInfo>(static_cast<int32_t>(charInfoId));
    return info ? info->headIcon.Get() : nullptr;
}

}  // namespace Zestrun
