#pragma once
// The part the two result rows share: an entry's name and score (the own
// entry in the row's colour, without a like button) and its face.

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "foundation/protocol/PbForward.h"
#include "realtime/pb.pb.h"

namespace Zestrun {

void FillResultRow(const Pb::RankInfo& entry, const char* ownColour, engine::UIText* name, engine::UIText* score,
                   engine::Button* like, engine::Image* face, bool faceNeedsAttrib);

}  // namespace Zestrun
