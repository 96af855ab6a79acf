/*
 * Shows a ladder rank as a coloured number over a badge. SetByLadderRank settles the number to
 * show, finds the group covering it in this widget's list or its default sources, then fills the
 * text and the badge. The number appears even with a fallback group, while the badge needs a real
 * match.
 */
#include "progression/widgets/UICharLadderRankImage.h"

#include <string>

#include "engine/core/object/GameObject.h"
#include "foundation/config/GameConfig.h"
#include "progression/widgets/GroupLookup.h"

BD_REGISTER_TYPE(UICharLadderRankImage)
BD_REGISTER_TYPE(UICharLadderRankImage::RankTypeSpriteGroup)

void UICharLadderRankImage::RankTypeSpriteGroup::Reflect(engine::TypeBuilder<RankTypeSpriteGroup>& type) {
    type.Field("m_Rank", &RankTypeSpriteGroup::m_Rank)
        .Field("m_BGSprite", &RankTypeSpriteGroup::m_BGSprite)
        .Field("m_TextColor", &RankTypeSpriteGroup::m_TextColor);
}

void UICharLadderRankImage::Reflect(engine::TypeBuilder<UICharLadderRankImage>& type) {
    type.Base<engine::Component>()
        .Field("m_RankText", &UICharLadderRankImage::m_RankText)
        .Field("m_RankBaseImage", &UICharLadderRankImage::m_RankBaseImage)
        .Field("m_defaultRankSpriteSource", &UICharLadderRankImage::m_defaultRankSpriteSource)
        .Field("m_RankSpriteList", &UICharLadderRankImage::m_RankSpriteList);
}

bool UICharLadderRankImage::FindTypeSpriteGroup(int32_t rank, std::optional<RankTypeSpriteGroup>& group) const {
    return progression_widgets::FindGroup(
        *this, &UICharLadderRankImage::m_RankSpriteList, &UICharLadderRankImage::m_defaultRankSpriteSource,
        [rank](const RankTypeSpriteGroup& g) { return g.m_Rank >= rank; }, group);
}

void UICharLadderRankImage::SetByLadderRank(int32_t rank) {
    // Replaced before the lookup, since 0 would otherwise match the first group with a bound of 0
    // or more.
    if (rank == 0) rank = GameConfig::LADDER_START_RANK;
    std::optional<RankTypeSpriteGroup> group;
    const bool found = FindTypeSpriteGroup(rank, group);
    if (!group) return;
    if (engine::UIText* text = m_RankText.Get()) {
        text->SetText(std::to_string(rank));
        text->SetColor(group->m_TextColor);
    }
    if (engine::Image* badge = m_RankBaseImage.Get()) {
        if (found) badge->SetSprite(group->m_BGSprite.Get());
        badge->gameObject()->SetActive(found);
    }
}
