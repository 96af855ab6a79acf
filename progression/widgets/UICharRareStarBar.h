#pragma once
// UICharRareStarBar — a row of rarity stars: the first m_MaxRareStar are
// shown, the first m_RareStar of those filled. Both counts are clamped to
// the bar's star count when written.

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
    std::vector<engine::Ref<engine::Image>> m_Stars;  // the stars, left to right
    engine::Ref<engine::Sprite> m_FilledSprite;       // a filled star
    engine::Ref<engine::Sprite> m_EmptySprite;        // an empty star

    int32_t rareStar() const { return m_RareStar; }
    int32_t maxRareStar() const { return m_MaxRareStar; }
    void SetRareStar(int32_t value);
    void SetMaxRareStar(int32_t value);

private:
    void Apply();

    int32_t m_RareStar = 0;     // filled stars
    int32_t m_MaxRareStar = 0;  // stars shown
};
