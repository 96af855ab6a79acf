#pragma once
// UIUpgradeDetailBox — one column of an upgrade comparison: the level over
// its cap, the rarity stars and four attribute values (HP, MP, attack,
// defence). Filled with one character, or with a character after a change
// against before (a risen value lime, a lowered one red, the level or cap
// that rose lime). In weapon mode the values are the default weapon's
// contribution alone and the level is the weapon's mod level; a character
// without a default weapon then clears the box, as does a missing
// character. Every part is optional.

#include <cstdint>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/UIText.h"

class CharAttrib;
class UICharRareStarBar;
class UnitAttrib;

class UIUpgradeDetailBox : public engine::Component {
    BD_REFLECT_OBJECT(UIUpgradeDetailBox)
public:
    engine::Ref<engine::UIText> m_TextLevel;
    engine::Ref<UICharRareStarBar> m_RareBar;
    engine::Ref<engine::UIText> m_TextMaxHP;
    engine::Ref<engine::UIText> m_TextMaxMP;
    engine::Ref<engine::UIText> m_TextAtk;
    engine::Ref<engine::UIText> m_TextDef;

    void UpdateDetails(const CharAttrib* targetAttrib, bool showWeapon);
    void UpdateDetails(const CharAttrib* targetAttrib, const CharAttrib* targetNextAttrib, bool showWeapon);
    void UpdateDetails(const UnitAttrib& displayAttrib);
    void UpdateDetails(const UnitAttrib& displayAttrib, const UnitAttrib& displayNextAttrib);
    // Every text "---", no stars.
    void Clear();
};
