#pragma once
// UIFriendUnitAttribSlot — one character of a friend's party in the detail
// window: card picture, name, level ("{0:D2}"), stars, battle point,
// rarity colour and element.
//
// A character fills the slot from its definition first, then overwrites
// with its own values (battle point, rarity, level) and shows the slot; a
// null character hides it. A definition alone fills the slot as a new
// character of that definition would be, without changing whether the
// slot is shown. Every authored part is optional.

#include <memory>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UIText.h"
#include "progression/widgets/UICharElementType.h"
#include "progression/widgets/UICharRareImage.h"
#include "progression/widgets/UICharRareStarBar.h"

class CharAttrib;
class CharInfo;

class UIFriendUnitAttribSlot : public engine::Component {
    BD_REFLECT_OBJECT(UIFriendUnitAttribSlot)
public:
    engine::Ref<engine::RawImage> m_CharCG;           // the character's card picture
    engine::Ref<engine::UIText> m_CharName;
    engine::Ref<engine::UIText> m_CharLevel;
    engine::Ref<UICharRareStarBar> m_RareBar;
    engine::Ref<engine::UIText> m_BattlePoint;
    engine::Ref<UICharRareImage> m_LevelBGColor;      // the rarity colour behind the level
    engine::Ref<UICharElementType> m_TypeIcon;        // the element

    void SetAttribDetail(const std::shared_ptr<CharAttrib>& character);
    void SetAttribDetail(CharInfo* definition);
};
