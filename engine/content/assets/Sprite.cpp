/*
 * Builds sprites at run time and registers the type with its reflected fields; the sprite shares
 * its texture through a Ref and does not copy pixels.
 */
#include "engine/content/assets/Sprite.h"

#include <memory>

#include "engine/content/assets/AssetStore.h"

BD_REGISTER_TYPE(engine::Sprite)

namespace engine {

void Sprite::Reflect(TypeBuilder<Sprite>& type) {
    type.Base<Asset>()
        .Field("m_Texture", &Sprite::m_Texture)
        .Field("m_Rect", &Sprite::m_Rect)
        .Field("m_Pivot", &Sprite::m_Pivot)
        .Field("m_PixelsPerUnit", &Sprite::m_PixelsPerUnit);
}

Sprite* Sprite::Create(Texture2D* texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit) {
    auto sprite = std::make_unique<Sprite>();
    sprite->m_Texture = texture;
    sprite->m_Rect = rect;
    sprite->m_Pivot = pivot;
    sprite->m_PixelsPerUnit = pixelsPerUnit;
    // Without a texture the sprite is still made, just unnamed.
    if (texture) sprite->SetName(texture->GetName());
    // Ownership moves to the store here; callers get a plain pointer.
    return static_cast<Sprite*>(AssetStore::Adopt(std::move(sprite)));
}

}  // namespace engine
