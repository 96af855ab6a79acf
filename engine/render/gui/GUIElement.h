#pragma once
// engine::GUITexture and engine::GUIText — legacy screen elements placed in
// viewport units by their object's transform: position x and y from 0 to 1
// across the screen (or a camera's pixel rect), origin bottom left.
//
// GUITexture: its rect is centred on the position, `scale` x and y of the
// transform's local scale times the screen size, then moved and grown by
// `pixelInset` (pixels). GUIText: its rect is the text's size by the fixed
// metrics (a code point below 128 is ½ em wide, any other 1 em; a line is
// 1.2 em × lineSpacing high; em = fontSize pixels), placed at the position
// plus `pixelOffset` by its anchor. HitTest holds a screen point when the
// element is enabled on an active object and its rect holds the point
// (Rect::Contains: max edges outside). Nothing is drawn; the state is what
// game code and tests read.

#include <cstdint>
#include <string>

#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;

// Which point of the text's rect sits at the element's position.
enum class GUITextAnchor : int32_t {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};
void Reflect(EnumBuilder<GUITextAnchor>& e);

class GUIElement : public Component {
    BD_REFLECT_OBJECT(GUIElement)
public:
    // The element's rect in screen pixels; with a camera, inside its pixel rect.
    virtual Rect GetScreenRect(const Camera* camera = nullptr) const = 0;
    bool HitTest(const Vector3& screenPoint, const Camera* camera = nullptr) const;

protected:
    // The area the element is placed in: the screen, or the camera's pixel rect.
    static Rect Area(const Camera* camera);
    // The transform's position in that area, in pixels.
    Vector2 Anchor(const Camera* camera) const;
};

class GUITexture : public GUIElement {
    BD_REFLECT_OBJECT(GUITexture)
public:
    Ref<Texture2D> m_Texture;                // the image shown
    Color m_Color{0.5f, 0.5f, 0.5f, 0.5f};   // tint (0.5 grey leaves the image as it is)
    Rect m_PixelInset;                       // pixels added to the placed rect

    Rect GetScreenRect(const Camera* camera = nullptr) const override;
};

class GUIText : public GUIElement {
    BD_REFLECT_OBJECT(GUIText)
public:
    std::string m_Text;                              // lines split at '\n'
    int m_FontSize = 16;                             // em size in pixels
    float m_LineSpacing = 1.0f;                      // lines' height factor
    GUITextAnchor m_Anchor = GUITextAnchor::UpperLeft;  // rect corner at the position
    Vector2 m_PixelOffset;                           // pixels added to the position
    Color m_Color = Color::white;                    // text colour

    // The text's size in pixels by the fixed metrics.
    Vector2 TextSize() const;
    Rect GetScreenRect(const Camera* camera = nullptr) const override;
};

}  // namespace engine
