#pragma once
// CrossExtensionGroupDataFormatted — a cross-promotion banner with its two
// downloaded pictures, which it holds.

#include <memory>

#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "profile/services/CrossExtensionGroupData.h"

class CrossExtensionGroupDataFormatted {
    BD_REFLECT_RECORD(CrossExtensionGroupDataFormatted)

    std::shared_ptr<CrossExtensionGroupData> m_CrossExtensionGroupData;  // the server row
    engine::Ref<engine::Texture2D> m_IconTexture;                       // the downloaded icon (reads m_IconOwner)
    engine::Ref<engine::Texture2D> m_ImgTexture;                        // the downloaded banner (reads m_ImgOwner)
    std::shared_ptr<engine::Texture2D> m_IconOwner;                     // keep the pictures for as long as
    std::shared_ptr<engine::Texture2D> m_ImgOwner;                      // the banner lives
};
