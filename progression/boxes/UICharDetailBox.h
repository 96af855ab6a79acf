#pragma once
// UICharDetailBox — one party member's box on the party screen: element,
// "level/limit", HP, MP, attack and defence from the member's computed
// attributes (without supporter, modifiers or team), and the button that
// takes the member out of the current party. UpdateDetails with null
// clears the box: empty labels, the element and the remove button hidden,
// the empty-slot marker shown. The party screen's face, name and content
// group sit beside these. Every part is optional.

#include <memory>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/reflect/Text.h"
#include "engine/ui/UIText.h"
#include "progression/widgets/UICharElementType.h"
#include "ui/widgets/UIFaceIcon.h"

class CharAttrib;

class UICharDetailBox : public engine::Component {
    BD_REFLECT_OBJECT(UICharDetailBox)
public:
    engine::Ref<UICharElementType> m_ElementType;
    engine::Ref<engine::UIText> m_TextLevel;           // "level/limit"
    engine::Ref<engine::UIText> m_TextMaxHP;
    engine::Ref<engine::UIText> m_TextMaxMP;
    engine::Ref<engine::UIText> m_TextAtk;
    engine::Ref<engine::UIText> m_TextDef;
    engine::Ref<engine::GameObject> m_BtnRemoveMember;  // shown while a member is shown
    engine::Ref<engine::GameObject> m_SummonTransform;  // shown while the box is empty
    engine::Ref<engine::GameObject> m_Content;          // shown while a member is shown
    engine::Ref<UIFaceIcon> m_UnitFace;                 // the member's face
    engine::Ref<engine::UIText> m_CharName;             // display name

    engine::Text m_CharUniqueId = std::string();       // the member shown; empty text when none
    std::shared_ptr<CharAttrib> m_TargetCharAttrib;     // the member shown, or null

    void UpdateDetails(const std::shared_ptr<CharAttrib>& attrib);
    // Takes the shown member out of the current party group and stores it;
    // nothing changes when the member is not in it (or none is shown).
    void RemovePartyMember();
};
