/*
 * Draws one quad over the graphic's pixel-adjusted rect, with the uv rectangle choosing the part
 * of the texture shown; the setters mark the vertices dirty so the mesh follows.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"

BD_REGISTER_TYPE(engine::RawImage)

namespace engine {

void RawImage::Reflect(TypeBuilder<RawImage>& type) {
    type.Base<Graphic>()
        .Field("m_Texture", &RawImage::m_Texture, Private | SerializeField)
        .Field("m_UVRect", &RawImage::m_UVRect, Private | SerializeField);
}

void RawImage::SetTexture(Texture2D* texture) {
    if (m_Texture.Get() == texture) return;
    m_Texture = Ref<Texture2D>(texture);
    SetVerticesDirty();
}

void RawImage::SetUVRect(const Rect& r) {
    m_UVRect = r;
    SetVerticesDirty();
}

void RawImage::SetNativeSize() {
    const Texture2D* t = m_Texture.Get();
    if (!t) return;
    RectTransform* rt = rectTransform();
    // Equal anchors span nothing, so sizeDelta alone is the size: a 256x128 texture with uv size
    // (0.5, 1) gives 128x128.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(Vector2(t->width() * m_UVRect.width, t->height() * m_UVRect.height));
    SetVerticesDirty();
}

void RawImage::OnPopulateMesh(UIMesh& mesh) {
    const Rect r = GetPixelAdjustedRect();
    mesh.AddQuad(r.min(), r.max(), m_Color, m_UVRect.min(), m_UVRect.max());
}

}  // namespace engine
