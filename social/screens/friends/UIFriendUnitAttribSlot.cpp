/*
 * Writes one character into a party slot through two overloads that build on each other. The one
 * for a character calls the one for a definition to get the picture, name and element, then
 * replaces the starting values with the character's own.
 */
#include "social/screens/friends/UIFriendUnitAttribSlot.h"

#include <string>

#include "engine/core/object/GameObject.h"
#include "foundation/text/CompositeFormat.h"
#include "profile/defs/CharInfo.h"
#include "profile/records/CharAttrib.h"

BD_REGISTER_TYPE(UIFriendUnitAttribSlot)

void UIFriendUnitAttribSlot::Reflect(engine::TypeBuilder<UIFriendUnitAttribSlot>& type) {
    type.Base<engine::Component>()
        .Field("m_CharCG", &UIFriendUnitAttribSlot::m_CharCG)
        .Field("m_CharName", &UIFriendUnitAttribSlot::m_CharName)
        .Field("m_CharLevel", &UIFriendUnitAttribSlot::m_CharLevel)
        .Field("m_RareBar", &UIFriendUnitAttribSlot::m_RareBar)
        .Field("m_BattlePoint", &UIFriendUnitAttribSlot::m_BattlePoint)
        .Field("m_LevelBGColor", &UIFriendUnitAttribSlot::m_LevelBGColor)
        .Field("m_TypeIcon", &UIFriendUnitAttribSlot::m_TypeIcon);
}

namespace {

void Put(const engine::Ref<engine::UIText>& label, const std::string& text) {
    if (engine::UIText* t = label.Get()) t->SetText(text);
}

// At least two digits: 7 becomes "07", while 100 stays "100".
std::string Level(int32_t level) { return CompositeFormat::Format("{0:D2}", level); }

void Stars(const engine::Ref<UICharRareStarBar>& bar, int32_t rare, int32_t maxRare) {
    if (UICharRareStarBar* b = bar.Get()) {
        b->m_RareStar(rare);
        b->m_MaxRareStar(maxRare);
    }
}

}  // namespace

void UIFriendUnitAttribSlot::SetAttribDetail(const std::shared_ptr<CharAttrib>& character) {
    if (!character) {
        gameObject()->SetActive(false);
        return;
    }
    CharInfo* definition = character->charInfo.Get();
    // This has to come before the writes below; run later, it would put the starting level, rarity
    // and battle point back over the character's own.
    SetAttribDetail(definition);
    Put(m_BattlePoint, std::to_string(character->GetBattlePoint()));
    // Without a definition the character's own rarity also serves as the maximum, so rarity 4 is
    // passed as 4 of 4.
    Stars(m_RareBar, character->charRare, definition ? definition->maxRare : character->charRare);
    if (UICharRareImage* colour = m_LevelBGColor.Get()) colour->SetByRare(character->charRare);
    Put(m_CharLevel, Level(character->level));
    gameObject()->SetActive(true);
}

void UIFriendUnitAttribSlot::SetAttribDetail(CharInfo* definition) {
    if (!definition) return;
    if (engine::RawImage* card = m_CharCG.Get()) {
        card->SetTexture(definition->cardGraphic());
        // The rectangle picks the part of the texture to draw; without a card reference the
        // current one stays.
        if (definition->cardGraphicRef) card->SetUVRect(definition->cardGraphicRef->uvRect);
    }
    Put(m_CharName, definition->DisplayName());
    Put(m_CharLevel, Level(definition->initLevel));
    Stars(m_RareBar, definition->initRare, definition->maxRare);
    if (UICharElementType* element = m_TypeIcon.Get()) element->SetByElementType(definition->defaultDamageElementType);
    if (UICharRareImage* colour = m_LevelBGColor.Get()) colour->SetByRare(definition->initRare);
    // The battle point is asked of a character created just for this and dropped right after. If
    // none can be created, the label keeps its text.
    if (const std::shared_ptr<CharAttrib> fresh = CharAttrib::createCharAttrib(definition))
        Put(m_BattlePoint, std::to_string(fresh->GetBattlePoint()));
}
