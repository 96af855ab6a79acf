#pragma once
// The face of a room member's character: the headIcon of the character
// definition of the member's unit (its CharInfoID), for the ranking and
// result rows.

#include <cstdint>

#include "engine/content/assets/Sprite.h"

namespace Zestrun {

// The face of player `playerIndex`, or null when the replica does not
// know the player, the player has no unit (or, when `needsAttrib`, no unit
// attributes) or no character definition of that id exists. A caller keeps
// its picture as it was on null.
engine::Sprite* HeadIconOf(uint32_t playerIndex, bool needsAttrib = true);

}  // namespace Zestrun
