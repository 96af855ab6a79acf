/*
 * Draws a row of star images from two clamped numbers, one choosing the sprites and the other the
 * visibility. Both setters rewrite the active flags of the row's stars, so the one called last
 * decides what is shown.
 */
#include "progression/widgets/UICharRareStarBar.h"

#include <algorithm>

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(UICharRareStarBar)

void UICharRareStarBar::Reflect(engine::TypeBuilder<UICharRareStarBar>& type) {
    type.Base<engine::Component>()
        .Field("m_RareArray", &UICharRareStarBar::m_RareArray)
        .Field("m_EmptySprite", &UICharRareStarBar::m_EmptySprite)
        .Field("m_StarSprite", &UICharRareStarBar::m_StarSprite);
}

void UICharRareStarBar::m_RareStar(int32_t value) {
    m_Rare = std::clamp(value, 0, static_cast<int32_t>(m_RareArray.size()));
    for (size_t i = 0; i < m_RareArray.size(); ++i) {
        engine::Image* star = m_RareArray[i].Get();
        if (!star) continue;
        const auto n = static_cast<int32_t>(i);
        engine::Sprite* sprite = n < m_Rare ? m_StarSprite.Get() : m_EmptySprite.Get();
        star->SetSprite(sprite);
        // Uses the maximum stored by the last m_MaxRareStar call; it is 0 at first, so the stars
        // stay hidden until that setter runs.
        star->gameObject()->SetActive(n < m_MaxRare && sprite != nullptr);
    }
}

void UICharRareStarBar::m_MaxRareStar(int32_t value) {
    m_MaxRare = std::clamp(value, 0, static_cast<int32_t>(m_RareArray.size()));
    for (size_t i = 0; i < m_RareArray.size(); ++i)
        if (engine::Image* star = m_RareArray[i].Get()) star->gameObject()->SetActive(static_cast<int32_t>(i) < m_MaxRare);
}
