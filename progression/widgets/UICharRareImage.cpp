/*
 * Sets an image's sprite and material for a rarity. SetByRare goes through FindRareSprite to Find,
 * which tries this widget's lists, then the chain of default sources, and last a fallback entry of
 * its own. Both outputs are written together to the image.
 */
#include "progression/widgets/UICharRareImage.h"

#include <algorithm>

BD_REGISTER_TYPE(UICharRareImage)

void UICharRareImage::Reflect(engine::TypeBuilder<UICharRareImage>& type) {
    type.Base<engine::Component>()
        .Field("m_BGImage", &UICharRareImage::m_BGImage)
        .Field("m_defaultCharRareSpriteSource", &UICharRareImage::m_defaultCharRareSpriteSource)
        .Field("m_SpriteBGSet", &UICharRareImage::m_SpriteBGSet)
        .Field("m_MaterialBGSet", &UICharRareImage::m_MaterialBGSet);
}

namespace {
// Default sources form a chain authored by hand; a loop in it ends here
// instead of recursing without end.
constexpr int kMaxChain = 16;
}  // namespace

void UICharRareImage::SetByRare(int32_t rare) {
    engine::Sprite* sprite = nullptr;
    engine::Material* material = nullptr;
    // The result is ignored on purpose of display: a fallback is drawn like a match, and with
    // nothing found both stay null and clear the image.
    FindRareSprite(rare, sprite, material);
    if (engine::Image* image = m_BGImage.Get()) {
        image->SetSprite(sprite);
        image->SetMaterial(material);
    }
}

bool UICharRareImage::FindRareSprite(int32_t rare, engine::Sprite*& sprite, engine::Material*& material) const {
    return Find(rare, sprite, material, 0);
}

bool UICharRareImage::Find(int32_t rare, engine::Sprite*& sprite, engine::Material*& material, int depth) const {
    // Rarity 1 is entry 0 and rarity 3 is entry 2; rarity 0 or below shares entry 0.
    const size_t k = static_cast<size_t>(std::max(rare - 1, 0));
    if (k < m_SpriteBGSet.size() && m_SpriteBGSet[k]) {
        sprite = m_SpriteBGSet[k].Get();
        // A material list shorter than the sprite list is allowed: the match then has no material.
        material = k < m_MaterialBGSet.size() ? m_MaterialBGSet[k].Get() : nullptr;
        return true;
    }
    sprite = nullptr;
    material = nullptr;
    const UICharRareImage* source = m_defaultCharRareSpriteSource.Get();
    if (source && source != this && depth < kMaxChain && source->Find(rare, sprite, material, depth + 1))
        return true;
    // Fallback: entry 0 when the entry was empty, the last entry past the end.
    if (!m_SpriteBGSet.empty())
        sprite = (k < m_SpriteBGSet.size() ? m_SpriteBGSet.front() : m_SpriteBGSet.back()).Get();
    // With 4 entries, rarity 9 takes entry 3. Sprite and material fall back separately, so an
    // empty list here keeps what the source's fallback wrote.
    if (!m_MaterialBGSet.empty())
        material = (k < m_MaterialBGSet.size() ? m_MaterialBGSet.front() : m_MaterialBGSet.back()).Get();
    return false;
}
