#include "arena/hud/messages/UISkillInfoPopup.h"

#include "engine/core/object/GameObject.h"
#include "foundation/text/ZestrunTextResLang.h"

BD_REGISTER_TYPE(Zestrun::UISkillInfoPopup)

namespace Zestrun {

void UISkillInfoPopup::Reflect(engine::TypeBuilder<UISkillInfoPopup>& type) {
    type.Base<engine::Component>();
    type.Field("m_InfoText", &UISkillInfoPopup::m_InfoText);
}

void UISkillInfoPopup::onUnitAttribUpdate(uint32_t upgradeType) {
    m_ShownType = upgradeType;
    gameObject()->SetActive(true);
    if (m_InfoText)
        m_InfoText->SetText(TextResLang::get(TextResGroupEnum::Skill, static_cast<int32_t>(upgradeType)).value_or(""));
}

}  // namespace Zestrun
