#pragma once
// CharacterResetLayout — the layout of the character reset screen: when the
// screen has faded in, its character quality panel and its reset panel
// both show the upgrade hub's current character.

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

class UIUpgradeCharQualityPanel;
class UIUpgradeCharResetPanel;
class UIUpgradePanel;

class CharacterResetLayout : public engine::Component {
    BD_REFLECT_OBJECT(CharacterResetLayout)
public:
    engine::Ref<UIUpgradePanel> m_Hub;
    engine::Ref<UIUpgradeCharQualityPanel> m_QualityPanel;
    engine::Ref<UIUpgradeCharResetPanel> m_ResetPanel;

    // Sent by the screen's fade component.
    void FadeInFinish();
};
