#pragma once
// UICharDetailBox — one party member's box on the party screen: level and
// level limit, HP, MP, attack and defence from the member's computed
// attributes (without supporter or modifiers). UpdateDetails with null
// clears the box: the content is hidden and the empty cover shown. Every
// part is optional.

#include <memory>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/UIText.h"
#include "ui/widgets/UIFaceIcon.h"

class CharAttrib;

class UICharDetailBox : public engine::Component {
    BD_REFLECT_OBJECT(UICharDetailBox)
public:
    engine::Ref<engine::GameObject> m_Content;   // shown while a member is shown
    engine::Ref<engine::GameObject> m_EmptyCover; // shown while the box is empty
    engine::Ref<UIFaceIcon> m_UnitFace;          // the member's face
    engine::Ref<engine::UIText> m_CharName;      // display name
    engine::Ref<engine::UIText> m_CharLevel;     // "level/limit"
    engine::Ref<engine::UIText> m_CharHP;        // maximum HP
    engine::Ref<engine::UIText> m_CharMP;        // maximum MP
    engine::Ref<engine::UIText> m_CharPhyAtk;    // physical attack
    engine::Ref<engine::UIText> m_CharPhyDef;    // physical defence

    std::shared_ptr<CharAttrib> m_TargetCharAttrib;  // the member shown, or null

    void UpdateDetails(const std::shared_ptr<CharAttrib>& attrib);
};
