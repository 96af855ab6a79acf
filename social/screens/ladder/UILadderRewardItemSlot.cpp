/*
 * Fills one ladder reward row from a rank and a list of rewards: SetInfo writes the rank text,
 * copies the icon template under the group parent for the rewards that are not null, and last
 * applies the text colour and background that SkinIndex picks from the authored skin array.
 */
#include "social/screens/ladder/UILadderRewardItemSlot.h"

#include "engine/content/Instantiate.h"
#include "engine/core/object/Transform.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/records/ResourceData.h"
#include "social/screens/ladder/LadderWidgets.h"
#include "ui/widgets/UIInvItemSlot.h"

BD_REGISTER_TYPE(UILadderRewardItemSlot)
BD_REGISTER_TYPE(UILadderRewardItemSlot::LadderRewardSkin)

void UILadderRewardItemSlot::LadderRewardSkin::Reflect(engine::TypeBuilder<LadderRewardSkin>& type) {
    type.Field("m_BGSprite", &LadderRewardSkin::m_BGSprite).Field("m_FontColor", &LadderRewardSkin::m_FontColor);
}

void UILadderRewardItemSlot::Reflect(engine::TypeBuilder<UILadderRewardItemSlot>& type) {
    type.Base<engine::Component>()
        .Field("m_RankText", &UILadderRewardItemSlot::m_RankText)
        .Field("m_RankBG", &UILadderRewardItemSlot::m_RankBG)
        .Field("m_ItemGroupParent", &UILadderRewardItemSlot::m_ItemGroupParent)
        .Field("m_InvItemSlotTemplate", &UILadderRewardItemSlot::m_InvItemSlotTemplate)
        .Field("m_SkinArray", &UILadderRewardItemSlot::m_SkinArray);
}

// The bounds are inclusive: rank 10 gives 0 and rank 11 gives 1. Zero and negative ranks fall into
// the first band too.
int UILadderRewardItemSlot::SkinIndex(int32_t rank) {
    if (rank <= 10) return 0;
    if (rank <= 20) return 1;
    if (rank <= 30) return 2;
    return 3;
}

void UILadderRewardItemSlot::SetInfo(int32_t rank, const std::vector<std::shared_ptr<ResourceData>>& itemList) {
    ladder_ui::SetText(m_RankText, CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Extra, 44), rank));
    UIInvItemSlot* icon = m_InvItemSlotTemplate.Get();
    engine::GameObject* parent = m_ItemGroupParent.Get();
    // Copies are only added here and none are removed, so a row is to be filled once; a second
    // call would put its icons after the first set.
    for (const std::shared_ptr<ResourceData>& item : itemList) {
        if (!icon || !item) continue;
        auto* copy = static_cast<UIInvItemSlot*>(
            engine::InstantiateComponent(icon, parent ? parent->transform() : nullptr));
        if (!copy) continue;
        copy->transform()->SetLocalScale(icon->transform()->localScale());
        copy->gameObject()->SetActive(true);
        copy->SetItemInfo(item, true);
    }
    const size_t skin = static_cast<size_t>(SkinIndex(rank));
    // Rank 25 gives skin 2, which needs at least three authored skins. The check comes after the
    // icons, so a short skin array costs only the colours.
    if (skin >= m_SkinArray.size()) return;
    if (engine::UIText* text = m_RankText.Get()) text->SetColor(m_SkinArray[skin].m_FontColor);
    if (engine::Image* bg = m_RankBG.Get()) bg->SetSprite(m_SkinArray[skin].m_BGSprite.Get());
}
