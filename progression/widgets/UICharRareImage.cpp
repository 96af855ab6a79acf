#include "progression/widgets/UICharRareImage.h"

BD_REGISTER_TYPE(UICharRareImage)

void UICharRareImage::Reflect(engine::TypeBuilder<UICharRareImage>& type) {
    type.Base<engine::Component>()
        .Field("m_Image", &UICharRareImage::m_Image)
        .Field("m_RareSprites", &UICharRareImage::m_RareSprites);
}

void UICharRareImage::SetByRare(int32_t rare) {
    m_Rare = rare;
    engine::Image* image = m_Image.Get();
    if (!image) return;
    const bool known = rare >= 0 && static_cast<size_t>(rare) < m_RareSprites.size();
    image->SetSprite(known ? m_RareSprites[static_cast<size_t>(rare)].Get() : nullptr);
}
