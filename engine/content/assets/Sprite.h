#pragma once
// engine::Sprite — a rectangle of a texture with a pivot, as images and
// icons show it.

#include "engine/content/assets/Asset.h"
#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Sprite : public Asset {
    BD_REFLECT_OBJECT(Sprite)
public:
    // A sprite made at run time over `rect` of `texture` (pixels), with its
    // pivot in [0, 1] of the rectangle. The asset store owns it; like every
    // asset, UnloadUnusedAssets frees it once nothing holds or reaches it.
    static Sprite* Create(Texture2D* texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit = 100.0f);

    Texture2D* texture() const { return m_Texture.Get(); }
    const Rect& rect() const { return m_Rect; }
    // The pivot in pixels from the rectangle's lower-left corner.
    Vector2 pivot() const { return Vector2(m_Pivot.x * m_Rect.width, m_Pivot.y * m_Rect.height); }
    float pixelsPerUnit() const { return m_PixelsPerUnit; }

    Ref<Texture2D> m_Texture;              // the texture it shows a part of
    Rect m_Rect;                           // that part, in pixels
    Vector2 m_Pivot{0.5f, 0.5f};           // pivot as a fraction of the rectangle
    float m_PixelsPerUnit = 100.0f;        // pixels per world unit
};

}  // namespace engine
