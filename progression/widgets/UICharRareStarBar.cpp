#include "progression/widgets/UICharRareStarBar.h"

#include <algorithm>

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(UICharRareStarBar)

void UICharRareStarBar::Reflect(engine::TypeBuilder<UICharRareStarBar>& type) {
    type.Base<engine::Component>()
        .Field("m_Stars", &UICharRareStarBar::m_Stars)
        .Field("m_FilledSprite", &UICharRareStarBar::m_FilledSprite)
        .Field("m_EmptySprite", &UICharRareStarBar::m_EmptySprite);
}

void UICharRareStarBar::SetRareStar(int32_t value) {
    m_RareStar = std::clamp(value, 0, static_cast<int32_t>(m_Stars.size()));
    Apply();
}

void UICharRareStarBar::SetMaxRareStar(int32_t value) {
    m_MaxRareStar = std::clamp(value, 0, static_cast<int32_t>(m_Stars.size()));
    Apply();
}

void UICharRareStarBar::Apply() {
    for (size_t i = 0; i < m_Stars.size(); ++i) {
        engine::Image* star = m_Stars[i].Get();
        if (!star) continue;
        const auto n = static_cast<int32_t>(i);
        star->gameObject()->SetActive(n < m_MaxRareStar);
        star->SetSprite(n < m_RareStar ? m_FilledSprite.Get() : m_EmptySprite.Get());
    }
}
