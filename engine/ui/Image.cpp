/*
 * Draws a sprite as a single tinted quad and tells layout how large the sprite would like to be.
 * The setters store a value and mark the mesh, and also the layout where needed; the later Rebuild
 * calls OnPopulateMesh, which reads all the fields at once, so several changes cost one build.
 * Sprite pixels become canvas units through pixelsPerUnit, which the preferred sizes and
 * SetNativeSize share.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/content/assets/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

BD_REGISTER_TYPE(engine::ImageType)
BD_REGISTER_TYPE(engine::FillMethod)
BD_REGISTER_TYPE(engine::Image)

namespace engine {

void Reflect(EnumBuilder<ImageType>& e) {
    e.Value("Simple", ImageType::Simple)
        .Value("Sliced", ImageType::Sliced)
        .Value("Tiled", ImageType::Tiled)
        .Value("Filled", ImageType::Filled);
}
void Reflect(EnumBuilder<FillMethod>& e) {
    e.Value("Horizontal", FillMethod::Horizontal)
        .Value("Vertical", FillMethod::Vertical)
        .Value("Radial90", FillMethod::Radial90)
        .Value("Radial180", FillMethod::Radial180)
        .Value("Radial360", FillMethod::Radial360);
}

void Image::Reflect(TypeBuilder<Image>& type) {
    type.Base<Graphic>()
        .Field("m_Sprite", &Image::m_Sprite, Private | SerializeField)
        .Field("m_Type", &Image::m_Type, Private | SerializeField)
        .Field("m_FillMethod", &Image::m_FillMethod, Private | SerializeField)
        .Field("m_FillOrigin", &Image::m_FillOrigin, Private | SerializeField)
        .Field("m_FillAmount", &Image::m_FillAmount, Private | SerializeField)
        .Field("m_FillClockwise", &Image::m_FillClockwise, Private | SerializeField)
        .Field("m_PreserveAspect", &Image::m_PreserveAspect, Private | SerializeField);
}

// Layout is marked as well because the preferred size comes from the sprite's rect.
void Image::SetSprite(Sprite* sprite) {
    if (m_Sprite.Get() == sprite) return;
    m_Sprite = Ref<Sprite>(sprite);
    SetVerticesDirty();
    SetLayoutDirty();
}
void Image::SetType(ImageType type) {
    m_Type = type;
    SetVerticesDirty();
    SetLayoutDirty();
}
// Fill settings change only which part is drawn, not the preferred size, so layout is left alone.
void Image::SetFillMethod(FillMethod method) {
    m_FillMethod = method;
    SetVerticesDirty();
}
void Image::SetFillOrigin(int origin) {
    m_FillOrigin = origin;
    SetVerticesDirty();
}
void Image::SetFillAmount(float amount) {
    // Clamped before the comparison, so setting 1.5 on a full image changes nothing and causes no
    // rebuild.
    const float clamped = std::clamp(amount, 0.0f, 1.0f);
    if (clamped == m_FillAmount) return;
    m_FillAmount = clamped;
    SetVerticesDirty();
}
void Image::SetFillClockwise(bool v) {
    m_FillClockwise = v;
    SetVerticesDirty();
}
void Image::SetPreserveAspect(bool v) {
    m_PreserveAspect = v;
    SetVerticesDirty();
    SetLayoutDirty();
}

Texture2D* Image::mainTexture() const {
    const Sprite* s = m_Sprite.Get();
    return s ? s->texture() : nullptr;
}

// Sprite pixels per canvas unit. A sprite at 200 on a canvas at 100 gives 2, so 64 pixels take 32
// units. A missing sprite or canvas counts as 100, and a reference of 0 or less gives 1 instead of
// a division by it.
float Image::pixelsPerUnit() const {
    const Sprite* s = m_Sprite.Get();
    const float spritePpu = s ? s->pixelsPerUnit() : 100.0f;
    const Canvas* c = canvas();
    const float reference = c ? c->referencePixelsPerUnit() : 100.0f;
    return reference > 0 ? spritePpu / reference : 1.0f;
}

float Image::preferredWidth() const {
    const Sprite* s = m_Sprite.Get();
    return s ? s->rect().width / pixelsPerUnit() : 0.0f;
}

float Image::preferredHeight() const {
    const Sprite* s = m_Sprite.Get();
    return s ? s->rect().height / pixelsPerUnit() : 0.0f;
}

void Image::SetNativeSize() {
    const Sprite* s = m_Sprite.Get();
    if (!s) return;
    RectTransform* rt = rectTransform();
    const float ppu = pixelsPerUnit();
    // With both anchors at one point the parent's size adds nothing, so sizeDelta is the size
    // itself; with anchors apart the rect would come out larger.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(Vector2(s->rect().width / ppu, s->rect().height / ppu));
    SetVerticesDirty();
}

// The steps build on each other: snap the rect to pixels, shrink it to the aspect, then cut it to
// the fill. Edges moved by the later steps may therefore lie between pixels.
void Image::OnPopulateMesh(UIMesh& mesh) {
    Rect r = GetPixelAdjustedRect();
    const Sprite* s = m_Sprite.Get();
    // Both heights must be above 0, as each is divided by below.
    if (m_PreserveAspect && s && s->rect().height > 0 && r.height > 0 &&
        (m_Type == ImageType::Simple || m_Type == ImageType::Filled)) {
        // Shrink one side around the pivot so the sprite keeps its aspect.
        const float spriteAspect = s->rect().width / s->rect().height;
        const float rectAspect = r.width / r.height;
        const Vector2 pivot = rectTransform()->pivot();
        if (spriteAspect > rectAspect) {
            const float h = r.width / spriteAspect;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        } else {
            // A square sprite in a 200 by 100 rect becomes 100 wide. A pivot of 0.5 moves x by 50
            // and centres it; 0 keeps it at the left edge, 1 at the right.
            const float w = r.height * spriteAspect;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        }
    }
    Vector2 lo = r.min(), hi = r.max();
    Vector2 uvLo(0, 0), uvHi(1, 1);
    if (m_Type == ImageType::Filled) {
        // Rebuild has already cleared the mesh, so returning here leaves it empty.
        if (m_FillAmount <= 0.0f) return;  // nothing shown
        const bool horizontal = m_FillMethod == FillMethod::Horizontal;
        if (horizontal || m_FillMethod == FillMethod::Vertical) {
            const int axis = horizontal ? 0 : 1;
            const float span = hi[axis] - lo[axis];
            if (m_FillOrigin == 0) {
                // Position and uv are cut by the same share, so the sprite is cropped, not
                // squeezed. From 0 to 200 at 0.25, the quad ends at 50 and the uv at 0.25.
                hi[axis] = lo[axis] + span * m_FillAmount;
                uvHi[axis] = m_FillAmount;
            } else {
                // Any origin other than 0 fills from the high edge: the same numbers give a quad
                // from 150 to 200 with uv from 0.75 to 1.
                lo[axis] = hi[axis] - span * m_FillAmount;
                uvLo[axis] = 1.0f - m_FillAmount;
            }
        }
    }
    mesh.AddQuad(lo, hi, m_Color, uvLo, uvHi);
}

}  // namespace engine
