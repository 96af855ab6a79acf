/*
 * Draws an image as several textured quads, one per section, where a section pairs an area of the
 * image's rectangle with an area of its sprite. Sections may be stored in pixels or fractions, and
 * from the top or the bottom. NormalizedSections brings them to fractions measured from the bottom
 * left, the only form OnPopulateMesh works with. The image reaches the sections through the base
 * info type, so the choice of convention stays inside MultiRectSpriteInfo.
 */
#include "ui/guikit/MultiRectSprite.h"

#include "engine/content/assets/Texture2D.h"
#include "engine/math/Color32.h"
#include "engine/ui/RectTransform.h"

using engine::Rect;
using SectionRecord = MultiRectSpriteBaseInfo::SectionRecord;

BD_REGISTER_TYPE(MultiRectSpriteBaseInfo::SectionRecord)
BD_REGISTER_TYPE(MultiRectSpriteBaseInfo)
BD_REGISTER_TYPE(MultiRectSpriteInfo::RectEnum)
BD_REGISTER_TYPE(MultiRectSpriteInfo)
BD_REGISTER_TYPE(MultiRectSpriteImage)

void MultiRectSpriteBaseInfo::SectionRecord::Reflect(engine::TypeBuilder<SectionRecord>& type) {
    type.Field("originalRect", &SectionRecord::originalRect).Field("graphicRect", &SectionRecord::graphicRect);
}

void MultiRectSpriteBaseInfo::Reflect(engine::TypeBuilder<MultiRectSpriteBaseInfo>& type) {
    type.Base<engine::Component>();
}

void Reflect(engine::EnumBuilder<MultiRectSpriteInfo::RectEnum>& e) {
    using R = MultiRectSpriteInfo::RectEnum;
    e.Value("BOTTOM_UP_NORMALIZED", R::BOTTOM_UP_NORMALIZED)
        .Value("TOP_DOWN_NORMALIZED", R::TOP_DOWN_NORMALIZED)
        .Value("BOTTOM_UP_PIXEL", R::BOTTOM_UP_PIXEL)
        .Value("TOP_DOWN_PIXEL", R::TOP_DOWN_PIXEL);
}

void MultiRectSpriteInfo::Reflect(engine::TypeBuilder<MultiRectSpriteInfo>& type) {
    type.Base<MultiRectSpriteBaseInfo>()
        .Field("sourceGraphic", &MultiRectSpriteInfo::sourceGraphic)
        .Field("originalWidth", &MultiRectSpriteInfo::originalWidth)
        .Field("originalHeight", &MultiRectSpriteInfo::originalHeight)
        .Field("graphicWidth", &MultiRectSpriteInfo::graphicWidth)
        .Field("graphicHeight", &MultiRectSpriteInfo::graphicHeight)
        .Field("rectFileAssetPath", &MultiRectSpriteInfo::rectFileAssetPath)
        .Field("sectionRectType", &MultiRectSpriteInfo::sectionRectType)
        .Field("pixelSections", &MultiRectSpriteInfo::pixelSections);
}

void MultiRectSpriteImage::Reflect(engine::TypeBuilder<MultiRectSpriteImage>& type) {
    type.Base<engine::Image>().Field("m_MultiRectSpriteInfo", &MultiRectSpriteImage::m_MultiRectSpriteInfo);
}

Rect MultiRectSpriteInfo::convertToBottomUp(const Rect& r, float height) {
    // The new y is the distance from the rectangle's far edge to the opposite side: with height 1,
    // y 0.2 and height 0.3 give 0.5. Applying it twice restores the input.
    return Rect(r.x, height - (r.y + r.height), r.width, r.height);
}

Rect MultiRectSpriteInfo::convertPixelToNormalizedRect(const Rect& r, float baseWidth, float baseHeight) {
    // Both base sizes must be nonzero, as they are divisors.
    return Rect(r.x / baseWidth, r.y / baseHeight, r.width / baseWidth, r.height / baseHeight);
}

SectionRecord MultiRectSpriteInfo::flipUpDownNormalized(const SectionRecord& record) {
    SectionRecord out;
    out.originalRect = convertToBottomUp(record.originalRect, 1);
    out.graphicRect = convertToBottomUp(record.graphicRect, 1);
    return out;
}

// The two rectangles have separate bases, the original size and the graphic size, so they may
// differ in resolution. In a 200 x 100 original, (50, 25, 100, 50) becomes (0.25, 0.25, 0.5, 0.5).
SectionRecord MultiRectSpriteInfo::convertPixelToNormalized(const SectionRecord& record) const {
    SectionRecord out;
    out.originalRect = convertPixelToNormalizedRect(record.originalRect, static_cast<float>(originalWidth),
                                                    static_cast<float>(originalHeight));
    out.graphicRect = convertPixelToNormalizedRect(record.graphicRect, static_cast<float>(graphicWidth),
                                                   static_cast<float>(graphicHeight));
    return out;
}

SectionRecord MultiRectSpriteInfo::convertTopDownPixel(const SectionRecord& record) const {
    // Scaling first lets both flips use height 1 although the two pixel heights may differ. For
    // height 100, y 10 and height 20 become 0.1 and 0.2, and the flip gives y 0.7.
    SectionRecord out = convertPixelToNormalized(record);
    out.originalRect = convertToBottomUp(out.originalRect, 1);
    out.graphicRect = convertToBottomUp(out.graphicRect, 1);
    return out;
}

// Picks the conversion once for the whole list. The pixel variants capture this, because they need
// the sizes, so the returned function must not outlive the object.
MultiRectSpriteInfo::NormalizeFunction MultiRectSpriteInfo::GetNormalizeFunction() const {
    switch (sectionRectType) {
        case RectEnum::TOP_DOWN_NORMALIZED:
            return &MultiRectSpriteInfo::flipUpDownNormalized;
        case RectEnum::BOTTOM_UP_PIXEL:
            return [this](const SectionRecord& r) { return convertPixelToNormalized(r); };
        case RectEnum::TOP_DOWN_PIXEL:
            return [this](const SectionRecord& r) { return convertTopDownPixel(r); };
        default:
            // An empty function means the sections are used as stored; this covers
            // BOTTOM_UP_NORMALIZED and any value without a case.
            return {};
    }
}

std::vector<SectionRecord> MultiRectSpriteInfo::NormalizedSections() const {
    const NormalizeFunction f = GetNormalizeFunction();
    // Calling an empty std::function would throw, so this test has to come before the loop. The
    // caller gets a copy in either case, in the stored order.
    if (!f) return pixelSections;
    std::vector<SectionRecord> out;
    out.reserve(pixelSections.size());
    for (const SectionRecord& s : pixelSections) out.push_back(f(s));
    return out;
}

void MultiRectSpriteImage::OnPopulateMesh(engine::UIMesh& mesh) {
    const MultiRectSpriteBaseInfo* info = m_MultiRectSpriteInfo.Get();
    engine::Texture2D* texture = mainTexture();
    // Returning before Clear leaves the mesh as it was passed in when there is no texture or
    // section info.
    if (!texture || !info) return;
    mesh.Clear();
    const Rect r = GetPixelAdjustedRect();
    // Without a sprite the sections address the whole texture.
    Rect u(0, 0, 1, 1);
    if (const engine::Sprite* s = sprite()) {
        const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
        const Rect& tr = s->rect();
        // Turns the sprite's pixel rectangle into texture fractions: (64, 0, 128, 128) in a 256 x
        // 256 texture gives (0.25, 0, 0.5, 0.5).
        u = Rect(tr.x / tw, tr.y / th, tr.width / tw, tr.height / th);
    }
    // The round trip through Color32 limits the vertex colour to byte steps.
    const engine::Color32 c32(color());
    const engine::Color c = c32;
    for (const SectionRecord& s : info->NormalizedSections()) {
        // Taken before the four corners are added, so the triangle indices below start at this
        // quad's first vertex.
        const int32_t i = static_cast<int32_t>(mesh.vertexCount());
        const Rect& o = s.originalRect;
        const Rect& g = s.graphicRect;
        // Fractions are scaled into the target rectangle: x 100 and width 200 with a section at
        // 0.25, 0.5 wide, give edges 150 and 250. The texture edges are found the same way inside
        // u, which keeps a section with fractions between 0 and 1 within its sprite.
        const float pl = r.x + r.width * o.x, pb = r.y + r.height * o.y;
        const float pr = r.x + r.width * (o.x + o.width), pt = r.y + r.height * (o.y + o.height);
        const float tl = u.x + u.width * g.x, tb = u.y + u.height * g.y;
        const float tr = u.x + u.width * (g.x + g.width), tt = u.y + u.height * (g.y + g.height);
        auto add = [&](float x, float y, float uvx, float uvy) {
            // Only the position is pixel-adjusted; the texture coordinates keep their exact
            // values.
            const engine::Vector2 p = PixelAdjustPoint(engine::Vector2(x, y));
            mesh.AddVertex(engine::Vector3(p.x, p.y, 0), c, engine::Vector2(uvx, uvy));
        };
        // Corners run from bottom left to bottom right, top right and top left. Both triangles
        // rely on this order: they share the diagonal from the first to the third corner and wind
        // the same way.
        add(pl, pb, tl, tb);
        add(pr, pb, tr, tb);
        add(pr, pt, tr, tt);
        add(pl, pt, tl, tt);
        mesh.AddTriangle(i, i + 1, i + 2);
        mesh.AddTriangle(i, i + 2, i + 3);
    }
}
