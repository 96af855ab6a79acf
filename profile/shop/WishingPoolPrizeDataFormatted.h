#pragma once
// WishingPoolPrizeDataFormatted — a wishing-pool prize with its downloaded
// picture (none for a prize without picture address); the record keeps the
// picture alive.

#include <memory>

#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/Ref.h"
#include "profile/shop/WishingPoolPrizeData.h"

class WishingPoolPrizeDataFormatted {
public:
    std::shared_ptr<WishingPoolPrizeData> m_PrizeData;  // the prize
    engine::Ref<engine::Texture2D> m_Texture;           // its picture, or none
    std::shared_ptr<engine::Texture2D> m_TextureOwner;  // keeps the picture
};
