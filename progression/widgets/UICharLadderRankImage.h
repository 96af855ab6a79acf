#pragma once
// UICharLadderRankImage — the ladder rank badge: the rank number in the
// colour of its group and the group's badge. Groups are authored in
// ascending m_Rank order; a rank belongs to the first group whose m_Rank is
// at least the rank. Rank 0 (not ranked) shows as the ladder start rank.
// The lookup and its default-source chain are in GroupLookup.h.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/content/assets/Sprite.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"

class UICharLadderRankImage : public engine::Component {
    BD_REFLECT_OBJECT(UICharLadderRankImage)
public:
    struct RankTypeSpriteGroup {
        BD_REFLECT_RECORD(RankTypeSpriteGroup)
        int32_t m_Rank = 0;                                  // highest rank of the group
        engine::Ref<engine::Sprite> m_BGSprite;              // badge sprite
        engine::Color m_TextColor{1.0f, 1.0f, 1.0f, 1.0f};   // colour of the rank number
    };

    engine::Ref<engine::UIText> m_RankText;                        // optional rank number
    engine::Ref<engine::Image> m_RankBaseImage;                    // optional badge
    engine::Ref<UICharLadderRankImage> m_defaultRankSpriteSource;  // optional shared table
    std::vector<RankTypeSpriteGroup> m_RankSpriteList;

    // Found: the number in the group's colour, the badge shown. Only a
    // fallback group: the number in its colour, the badge hidden. No group:
    // unchanged.
    void SetByLadderRank(int32_t rank);
    bool FindTypeSpriteGroup(int32_t rank, std::optional<RankTypeSpriteGroup>& group) const;
};
