#include "progression/widgets/UICharElementType.h"

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(UICharElementType)

void UICharElementType::Reflect(engine::TypeBuilder<UICharElementType>& type) {
    type.Base<engine::Component>()
        .Field("m_Background", &UICharElementType::m_Background)
        .Field("m_Icon", &UICharElementType::m_Icon)
        .Field("m_BackgroundSprites", &UICharElementType::m_BackgroundSprites)
        .Field("m_IconSprites", &UICharElementType::m_IconSprites);
}

namespace {

engine::Sprite* At(const std::vector<engine::Ref<engine::Sprite>>& list, DamageElementType element) {
    const auto i = static_cast<size_t>(element);
    return i < list.size() ? list[i].Get() : nullptr;
}

}  // namespace

void UICharElementType::SetByElementType(DamageElementType element) {
    m_ElementType = element;
    if (engine::Image* bg = m_Background.Get()) bg->SetSprite(At(m_BackgroundSprites, element));
    if (engine::Image* icon = m_Icon.Get()) {
        engine::Sprite* sprite = At(m_IconSprites, element);
        icon->SetSprite(sprite);
        icon->gameObject()->SetActive(sprite != nullptr);
    }
}
