/*
 * Looks up the text of a chosen upgrade and passes it to the base list.
 */
#include "arena/hud/messages/UISkillInfoPopup.h"

#include "foundation/text/ZestrunTextResLang.h"

BD_REGISTER_TYPE(Zestrun::UISkillInfoPopup)

namespace Zestrun {

void UISkillInfoPopup::Reflect(engine::TypeBuilder<UISkillInfoPopup>& type) { type.Base<UIMessageList>(); }

void UISkillInfoPopup::onUnitAttribUpdate(uint32_t upgradeType) {
    // Stored before the lookup, so ShownType also reports a type that has no text.
    m_ShownType = upgradeType;
    const engine::Text text = TextResLang::get(TextResGroupEnum::Skill, static_cast<int32_t>(upgradeType));
    if (text) appendMsg(*text);
}

}  // namespace Zestrun
