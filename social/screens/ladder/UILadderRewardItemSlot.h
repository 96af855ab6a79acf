#pragma once
// UILadderRewardItemSlot — one row of the ladder's rank rewards: the rank
// threshold, one icon per reward, and the skin of the rank's band (up to 10,
// 11 to 20, 21 to 30, above 30). A skin the row does not have leaves the
// look as authored.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/content/assets/Sprite.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"

class ResourceData;
class UIInvItemSlot;

class UILadderRewardItemSlot : public engine::Component {
    BD_REFLECT_OBJECT(UILadderRewardItemSlot)
public:
    struct LadderRewardSkin {
        BD_REFLECT_RECORD(LadderRewardSkin)
        engine::Ref<engine::Sprite> m_BGSprite;                  // the row's background
        engine::Color m_FontColor{1.0f, 1.0f, 1.0f, 1.0f};       // the rank text's colour
    };

    engine::Ref<engine::UIText> m_RankText;            // "rank {0}" (Extra 44)
    engine::Ref<engine::Image> m_RankBG;               // takes the skin's sprite
    engine::Ref<engine::GameObject> m_ItemGroupParent;  // container of the reward icons
    engine::Ref<UIInvItemSlot> m_InvItemSlotTemplate;   // the icon copied for each reward
    std::vector<LadderRewardSkin> m_SkinArray;          // the four bands' skins

    // The skin index of a rank: 0 up to 10, 1 to 20, 2 to 30, else 3.
    static int SkinIndex(int32_t rank);
    // Fills the row: the rank text, one icon per reward in order, the skin.
    void SetInfo(int32_t rank, const std::vector<std::shared_ptr<ResourceData>>& itemList);
};
