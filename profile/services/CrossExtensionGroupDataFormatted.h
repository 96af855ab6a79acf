#pragma once
// CrossExtensionGroupDataFormatted — a cross-promotion banner with its two
// downloaded pictures.

#include <memory>

#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "profile/services/CrossExtensionGroupData.h"

class CrossExtensionGroupDataFormatted {
    BD_REFLECT_RECORD(CrossExtensionGroupDataFormatted)

    std::shared_ptr<CrossExtensionGroupData> m_CrossExtensionGroupData;  // the server row
    engine::Ref<engine::Texture2D> m_IconTexture;                       // the downloaded icon
    engine::Ref<engine::Texture2D> m_ImgTexture;                        // the downloaded banner
};
