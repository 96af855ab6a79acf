#pragma once
// UIBattleQuickUpgradeSlot — one party member in the quick upgrade row of
// the battle's ending panel: its face, level and the costs of its next
// level and quality step. SetCharAttrib with none empties the slot (the
// content group hidden, the record dropped). Every widget is optional.

#include <memory>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/UIText.h"
#include "ui/widgets/UIFaceIcon.h"

class CharAttrib;

class UIBattleQuickUpgradeSlot : public engine::Component {
    BD_REFLECT_OBJECT(UIBattleQuickUpgradeSlot)
public:
    engine::Ref<engine::GameObject> m_Content;     // shown while the slot holds a character
    engine::Ref<UIFaceIcon> m_FaceIcon;            // the character's face
    engine::Ref<engine::UIText> m_LevelText;       // its level
    engine::Ref<engine::UIText> m_LevelUpCost;     // cash of its next level
    engine::Ref<engine::UIText> m_QualityUpCost;   // gold coins of its next quality step

    void SetCharAttrib(std::shared_ptr<CharAttrib> charAttrib);
    const std::shared_ptr<CharAttrib>& charAttrib() const { return m_CharAttrib; }

private:
    std::shared_ptr<CharAttrib> m_CharAttrib;  // the character shown, or none
};
