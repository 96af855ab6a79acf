/*
 * Draws a damage element by looking up its sprite group and copying the group's sprites and colour
 * to the two images. SetByElementType asks FindTypeSpriteGroup, which searches this widget's list
 * and then its default sources; the returned flag tells a real match from a fallback, and that
 * decides whether the icon is visible.
 */
#include "progression/widgets/UICharElementType.h"

#include "engine/core/object/GameObject.h"
#include "progression/widgets/GroupLookup.h"

BD_REGISTER_TYPE(UICharElementType)
BD_REGISTER_TYPE(UICharElementType::ElementTypeSpriteGroup)

void UICharElementType::ElementTypeSpriteGroup::Reflect(engine::TypeBuilder<ElementTypeSpriteGroup>& type) {
    type.Field("m_ElementType", &ElementTypeSpriteGroup::m_ElementType)
        .Field("m_BGSprite", &ElementTypeSpriteGroup::m_BGSprite)
        .Field("m_BGColor", &ElementTypeSpriteGroup::m_BGColor)
        .Field("m_IconSprite", &ElementTypeSpriteGroup::m_IconSprite);
}

void UICharElementType::Reflect(engine::TypeBuilder<UICharElementType>& type) {
    type.Base<engine::Component>()
        .Field("m_TypeBaseImage", &UICharElementType::m_TypeBaseImage)
        .Field("m_TypeIconImage", &UICharElementType::m_TypeIconImage)
        .Field("m_defaultTypeSpriteSource", &UICharElementType::m_defaultTypeSpriteSource)
        .Field("m_TypeSpriteList", &UICharElementType::m_TypeSpriteList);
}

bool UICharElementType::FindTypeSpriteGroup(DamageElementType element,
                                            std::optional<ElementTypeSpriteGroup>& group) const {
    // The match is exact, so with two groups for one element the earlier one wins.
    return progression_widgets::FindGroup(
        *this, &UICharElementType::m_TypeSpriteList, &UICharElementType::m_defaultTypeSpriteSource,
        [element](const ElementTypeSpriteGroup& g) { return g.m_ElementType == element; }, group);
}

void UICharElementType::SetByElementType(DamageElementType element) {
    std::optional<ElementTypeSpriteGroup> group;
    const bool found = FindTypeSpriteGroup(element, group);
    // Empty only when the lists searched along the chain had no groups; otherwise even a miss
    // carries a fallback group.
    if (!group) return;
    if (engine::Image* bg = m_TypeBaseImage.Get()) {
        bg->SetSprite(group->m_BGSprite.Get());
        bg->SetColor(group->m_BGColor);
    }
    if (engine::Image* icon = m_TypeIconImage.Get()) {
        // On a miss the old icon sprite stays in place, unseen, because the next line hides its
        // object; a later match shows it again.
        if (found) icon->SetSprite(group->m_IconSprite.Get());
        icon->gameObject()->SetActive(found);
    }
}
