#pragma once
// Zestrun::UISkillInfoPopup — the in-match popup that tells what a chosen
// upgrade does, least form: onUnitAttribUpdate shows the popup with the
// upgrade type's text from the text group Skill (empty while no text table
// exists).

#include <cstdint>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/UIText.h"

namespace Zestrun {

class UISkillInfoPopup : public engine::Component {
    BD_REFLECT_OBJECT(UISkillInfoPopup)
public:
    engine::Ref<engine::UIText> m_InfoText;

    void onUnitAttribUpdate(uint32_t upgradeType);
    uint32_t ShownType() const { return m_ShownType; }

private:
    uint32_t m_ShownType = 0;
};

}  // namespace Zestrun
