#pragma once
// UICharRareImage — the rarity frame: one sprite per rarity (0..7).

#include <cstdint>
#include <vector>

#include "engine/content/assets/Sprite.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Image.h"

class UICharRareImage : public engine::Component {
    BD_REFLECT_OBJECT(UICharRareImage)
public:
    engine::Ref<engine::Image> m_Image;                  // the frame
    std::vector<engine::Ref<engine::Sprite>> m_RareSprites;  // by rarity

    // Sets the frame's sprite for that rarity; a rarity without a sprite
    // clears it.
    void SetByRare(int32_t rare);

    int32_t m_Rare = 0;  // the rarity shown
};
