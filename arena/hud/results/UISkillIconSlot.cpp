#include "arena/hud/results/UISkillIconSlot.h"

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(Zestrun::UISkillIconSlot)

namespace Zestrun {

void UISkillIconSlot::Reflect(engine::TypeBuilder<UISkillIconSlot>& type) {
    type.Base<engine::Component>();
    type.Field("m_Icon", &UISkillIconSlot::m_Icon);
}

void UISkillIconSlot::SetupSlot(engine::Sprite* sprite) {
    if (!m_Icon) return;
    m_Icon->SetSprite(sprite);
    m_Icon->gameObject()->SetActive(sprite != nullptr);
}

}  // namespace Zestrun
