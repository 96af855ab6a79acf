#pragma once
// CrossExtensionGroupData — one row of the server's cross-promotion
// section: another app with its pictures, its address and how long the
// index page shows it. Every address comes from the server.
//
// CrossExtensionGroupDataFormatted is a row with its two downloaded
// pictures, as the index page and the banner carousel show it.

#include <cstdint>
#include <memory>

#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"

class CrossExtensionGroupData {
    BD_REFLECT_RECORD(CrossExtensionGroupData)

    int32_t Id = 0;               // the row's number
    engine::Text AppPackageName;  // the promoted app's package (an installed app is not promoted)
    engine::Text IconURL;         // address of the icon picture
    engine::Text ImgURL;          // address of the banner picture
    engine::Text AppURL;          // address opened to get the app
    int32_t Duration = 0;         // seconds the index page shows this app
    int32_t sortOrder = 0;        // the server's order key
};

class CrossExtensionGroupDataFormatted {
public:
    std::shared_ptr<CrossExtensionGroupData> m_CrossExtensionGroupData;  // the server row
    engine::Ref<engine::Texture2D> m_IconTexture;                        // the downloaded icon
    engine::Ref<engine::Texture2D> m_ImgTexture;                         // the downloaded banner
};
