#pragma once
// TokenEventDetailData — the running token event as the setting server
// describes it (the server row's fields first, in its order), with the
// token picture downloaded for it and the local moment it ends.

#include <cstdint>
#include <memory>

#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"
#include "engine/core/time/DateTime.h"

class TokenEventDetailData {
    BD_REFLECT_RECORD(TokenEventDetailData)

    int32_t Id = 0;                              // event id; a new one resets the player's tokens
    int32_t ItemGroupId = 0;                     // read and kept, not used
    int32_t EndTimeLeft = 0;                     // seconds from the reading until the event ends
    engine::Text TokenImgUrl;                    // address of the token picture
    engine::Text Rules;                          // rules text of the hint button
    engine::Ref<engine::Texture2D> TokenImage;   // the downloaded token picture, or none (reads TokenImageOwner)
    engine::DateTime EndTime;                    // local time of the reading plus EndTimeLeft
    std::shared_ptr<engine::Texture2D> TokenImageOwner;  // keeps the picture for as long as the event is held
};
