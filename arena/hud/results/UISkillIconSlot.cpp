/*
 * Shows a sprite that arrives as untyped list data, and passes that data on to the base whatever
 * its type.
 */
#include "arena/hud/results/UISkillIconSlot.h"

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(Zestrun::UISkillIconSlot)

namespace Zestrun {

void UISkillIconSlot::Reflect(engine::TypeBuilder<UISkillIconSlot>& type) {
    type.Base<UIScrollItemSlotBase>();
    type.Field("m_SkillIcon", &UISkillIconSlot::m_SkillIcon);
}

void UISkillIconSlot::SetupSlot(std::any slotData) {
    const auto* held = std::any_cast<engine::Ref<engine::Sprite>>(&slotData);
    const bool isPicture = held != nullptr;
    // Copied before the move below, because held points into slotData.
    const engine::Ref<engine::Sprite> sprite = held ? *held : engine::Ref<engine::Sprite>();
    UIScrollItemSlotBase::SetupSlot(std::move(slotData));
    if (isPicture && m_SkillIcon) m_SkillIcon->SetSprite(sprite.Get());
}

}  // namespace Zestrun
