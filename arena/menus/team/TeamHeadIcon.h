#pragma once
// The head picture of an arena character by its id as the lobby service
// sends it: the record's headIcon, none (null) when the tables hold no such
// record or the id is past the records' 32-bit signed range.

#include <cstdint>

#include "engine/content/assets/Sprite.h"

namespace Zestrun {

engine::Sprite* TeamHeadIcon(uint32_t charInfoId);

}  // namespace Zestrun
