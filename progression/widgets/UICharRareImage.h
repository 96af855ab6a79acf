#pragma once
// UICharRareImage — the rarity frame. Entry k of m_SpriteBGSet (and of the
// parallel, possibly shorter m_MaterialBGSet) is the frame of rarity k + 1;
// rarity 0 shows entry 0 as rarity 1 does. Most instances keep an empty
// list and name one authored instance holding the full table as their
// default source; a lookup tries the own list, then the default source's
// chain, then falls back to an entry of the own list.

#include <cstdint>
#include <vector>

#include "engine/content/assets/Sprite.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"

class UICharRareImage : public engine::Component {
    BD_REFLECT_OBJECT(UICharRareImage)
public:
    engine::Ref<engine::Image> m_BGImage;                          // shows the frame
    engine::Ref<UICharRareImage> m_defaultCharRareSpriteSource;    // optional shared table
    std::vector<engine::Ref<engine::Sprite>> m_SpriteBGSet;        // entry k: rarity k + 1
    std::vector<engine::Ref<engine::Material>> m_MaterialBGSet;    // parallel to the sprites

    // Sets the frame's sprite and material from FindRareSprite, found or not.
    void SetByRare(int32_t rare);
    // The frame of a rarity; false when only a fallback (or nothing) was
    // written to the outputs.
    bool FindRareSprite(int32_t rare, engine::Sprite*& sprite, engine::Material*& material) const;

private:
    bool Find(int32_t rare, engine::Sprite*& sprite, engine::Material*& material, int depth) const;
};
