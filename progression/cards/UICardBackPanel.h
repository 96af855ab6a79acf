#pragma once
// UICardBackPanel — the card back: the four attributes of a character
// (computed without supporter, king modifiers or team), the frame by its
// rarity and one skill row per skill of the definition; rows beyond the
// definition's skills are cleared. The scroll view returns to its top.

#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/RectTransform.h"  // ScrollRect.h uses it whole
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIText.h"
#include "progression/cards/UIUpgradeCardSkillSlot.h"
#include "progression/widgets/UICharRareImage.h"

class CharAttrib;
class CharInfo;

class UICardBackPanel : public engine::Component {
    BD_REFLECT_OBJECT(UICardBackPanel)
public:
    engine::Ref<UICharRareImage> m_BackgroundColor;
    engine::Ref<engine::UIText> m_CharHP;
    engine::Ref<engine::UIText> m_CharMP;
    engine::Ref<engine::UIText> m_CharATK;
    engine::Ref<engine::UIText> m_CharDEF;
    std::vector<engine::Ref<UIUpgradeCardSkillSlot>> m_SkillSlot;
    engine::Ref<engine::ScrollRect> m_ScrollRect;

    void SetCardDetail(CharAttrib* attrib);
    // A fresh character made from the definition.
    void SetCardDetail(CharInfo* info);
};
