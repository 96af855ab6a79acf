#pragma once
// UICharRareStarBar — a row of rarity stars. The property m_RareStar sets
// how many are filled (star i takes m_StarSprite when i < m_Rare, else
// m_EmptySprite, and is shown when it is visible and has a sprite);
// m_MaxRareStar sets how many are visible (exactly the first m_MaxRare).
// Both values are clamped to the number of stars. Callers set m_RareStar
// first and m_MaxRareStar second.

#include <cstdint>
#include <vector>

#include "engine/content/assets/Sprite.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Image.h"

class UICharRareStarBar : public engine::Component {
    BD_REFLECT_OBJECT(UICharRareStarBar)
public:
    std::vector<engine::Ref<engine::Image>> m_RareArray;  // the stars, left to right
    engine::Ref<engine::Sprite> m_EmptySprite;            // an unfilled star (may be empty)
    engine::Ref<engine::Sprite> m_StarSprite;             // a filled star

    int32_t m_RareStar() const { return m_Rare; }
    void m_RareStar(int32_t value);
    int32_t m_MaxRareStar() const { return m_MaxRare; }
    void m_MaxRareStar(int32_t value);

private:
    int32_t m_Rare = 0;     // filled stars
    int32_t m_MaxRare = 0;  // visible stars
};
