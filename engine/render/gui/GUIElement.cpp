/*
 * Registers the legacy GUI element types for reflection and works out their rects in pixels. Area
 * picks the screen or a camera's rect, Anchor maps the transform's position into it, and each
 * element's GetScreenRect builds its rect around that point. HitTest uses that virtual rect, so
 * both element kinds share one test. Rects are computed afresh on each call, so moving the
 * transform or changing a field takes effect at once.
 */
#include "engine/render/gui/GUIElement.h"

#include <algorithm>

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

BD_REGISTER_TYPE(engine::GUITextAnchor)
BD_REGISTER_TYPE(engine::GUIElement)
BD_REGISTER_TYPE(engine::GUITexture)
BD_REGISTER_TYPE(engine::GUIText)

namespace engine {

void Reflect(EnumBuilder<GUITextAnchor>& e) {
    e.Value("UpperLeft", GUITextAnchor::UpperLeft)
        .Value("UpperCenter", GUITextAnchor::UpperCenter)
        .Value("UpperRight", GUITextAnchor::UpperRight)
        .Value("MiddleLeft", GUITextAnchor::MiddleLeft)
        .Value("MiddleCenter", GUITextAnchor::MiddleCenter)
        .Value("MiddleRight", GUITextAnchor::MiddleRight)
        .Value("LowerLeft", GUITextAnchor::LowerLeft)
        .Value("LowerCenter", GUITextAnchor::LowerCenter)
        .Value("LowerRight", GUITextAnchor::LowerRight);
}

void GUIElement::Reflect(TypeBuilder<GUIElement>& type) { type.Base<Component>(); }

void GUITexture::Reflect(TypeBuilder<GUITexture>& type) {
    type.Base<GUIElement>()
        .Field("m_Texture", &GUITexture::m_Texture)
        .Field("m_Color", &GUITexture::m_Color)
        .Field("m_PixelInset", &GUITexture::m_PixelInset);
}

void GUIText::Reflect(TypeBuilder<GUIText>& type) {
    type.Base<GUIElement>()
        .Field("m_Text", &GUIText::m_Text)
        .Field("m_FontSize", &GUIText::m_FontSize)
        .Field("m_LineSpacing", &GUIText::m_LineSpacing)
        .Field("m_Anchor", &GUIText::m_Anchor)
        .Field("m_PixelOffset", &GUIText::m_PixelOffset)
        .Field("m_Color", &GUIText::m_Color);
}

Rect GUIElement::Area(const Camera* camera) {
    if (camera) return camera->pixelRect();
    return Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

Vector2 GUIElement::Anchor(const Camera* camera) const {
    const Rect area = Area(camera);
    const Vector3 p = transform()->position();
    // Fractions of the area become pixels: x 0.5 in an area starting at 100 and 800 wide gives
    // 500. Values outside 0 to 1 are not clamped and land outside the area.
    return {area.x + p.x * area.width, area.y + p.y * area.height};
}

bool GUIElement::HitTest(const Vector3& screenPoint, const Camera* camera) const {
    // IsAlive comes first, so a destroyed element answers false before its state or transform is
    // read.
    if (!IsAlive() || !isActiveAndEnabled()) return false;
    return GetScreenRect(camera).Contains(Vector2(screenPoint.x, screenPoint.y));
}

Rect GUITexture::GetScreenRect(const Camera* camera) const {
    const Rect area = Area(camera);
    const Vector3 s = transform()->localScale();
    const Vector2 at = Anchor(camera);
    const float w = s.x * area.width, h = s.y * area.height;
    // Half the scaled size is taken off before the inset is added, so the inset's width and height
    // extend the max edges and do not recentre the rect. On an 800 wide screen, x 0.5 and scale
    // 0.25 give x 300 and width 200; an inset width of 10 makes the width 210 and leaves x at 300.
    return Rect(at.x - w / 2 + m_PixelInset.x, at.y - h / 2 + m_PixelInset.y, w + m_PixelInset.width,
                h + m_PixelInset.height);
}

Vector2 GUIText::TextSize() const {
    float widest = 0, ems = 0;
    // Starts at one, so empty text has no width but is still one line high, and a trailing newline
    // adds a line.
    int lines = 1;
    for (size_t i = 0; i < m_Text.size();) {
        const auto b = static_cast<unsigned char>(m_Text[i]);
        if (b == '\n') {
            widest = std::max(widest, ems);
            ems = 0;
            ++lines;
            ++i;
            continue;
        }
        // One code point: its lead byte tells its length; a stray byte counts alone.
        size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off by the end of the text is stepped over byte by byte, so i never
        // passes the end.
        if (i + n > m_Text.size()) n = 1;
        ems += b < 0x80 ? 0.5f : 1.0f;
        i += n;
    }
    // The last line has no newline to close it, so its width is compared here.
    widest = std::max(widest, ems);
    const float em = static_cast<float>(m_FontSize);
    // At font size 16 and spacing 1, "Ab" above a single "é" is 1 em wide and two lines high: 16
    // by 38.4 pixels.
    return {widest * em, static_cast<float>(lines) * 1.2f * em * m_LineSpacing};
}

Rect GUIText::GetScreenRect(const Camera* camera) const {
    const Vector2 size = TextSize();
    const Vector2 at = Anchor(camera) + m_PixelOffset;
    // Relies on the enumerators running row by row in threes: MiddleRight is 5, so 5 % 3 = 2 gives
    // fx 1 and 5 / 3 = 1 gives fy 0.5. Reordering the enum would break this.
    const int a = static_cast<int>(m_Anchor);
    const float fx = (a % 3) * 0.5f;        // 0 left, ½ centre, 1 right
    const float fy = 1.0f - (a / 3) * 0.5f; // 1 upper, ½ middle, 0 lower (screen y grows up)
    return Rect(at.x - fx * size.x, at.y - fy * size.y, size.x, size.y);
}

}  // namespace engine
