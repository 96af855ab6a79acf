#pragma once
// UICharacterUnlockPanelBase — what the menus read of the character unlock
// screen: the robots offered for rewarded videos, in the order their gifts
// are paid, and whether the profile still lacks one of them. The screen
// derives from it.

#include <array>
#include <cstdint>

#include "profile/Inventory.h"

class UICharacterUnlockPanelBase {
public:
    static constexpr std::array<int32_t, 29> adFreeRobotList = {
        1057, 1082, 1074, 1003, 1061, 1075, 1035, 1042, 1033, 1022, 1102, 1119, 1108, 1103, 1039,
        1113, 1079, 1105, 1115, 1107, 1078, 1117, 1109, 1118, 1122, 1120, 1121, 1123, 1125};

    // Some robot of the list is not owned by the profile.
    static bool HasAnyNotOwned(const Inventory& inv) {
        for (const int32_t id : adFreeRobotList)
            if (!inv.getCharAttrib(id)) return true;
        return false;
    }
};
