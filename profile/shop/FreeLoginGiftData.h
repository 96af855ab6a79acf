#pragma once
// The free login gift of the server data (section "freelogingift"): one gift
// record with a picture address, its reward rows, and the record joined with
// its downloaded picture.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "profile/records/ResourceData.h"

class FreeLoginGiftData {
    BD_REFLECT_RECORD(FreeLoginGiftData)

    int32_t UniqueId = 0;              // identity of the gift; 0 means no gift
    int32_t FreeLoginGiftGroupId = 0;  // read with the row; nothing depends on it
    std::string ImgUrl;                // address of the gift's picture
};

// One reward of the gift (the columns of ResourceData).
class FreeLoginGiftResourceData : public ResourceData {
    BD_REFLECT_RECORD(FreeLoginGiftResourceData)
};

class FreeLoginGiftDataFormatted {
public:
    std::shared_ptr<FreeLoginGiftData> m_FreeLoginGiftData;  // the record
    engine::Ref<engine::Texture2D> m_Texture;                // its downloaded picture; reads m_TextureOwner
    std::shared_ptr<engine::Texture2D> m_TextureOwner;       // keeps the picture as long as this lives
};
