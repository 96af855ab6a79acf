#pragma once
// The arena's texture scrollers and sheet animation.
//
// Zestrun::UVScroller slides the "_MainTex" offset of one of its renderer's
// materials (num -1: the first of the renderer's own copies; num past the
// renderer's materials: none, nothing scrolls), and Zestrun::UVScrollerRawImage
// the UV rectangle of the raw image on its object, on every framesInterval-th
// frame. Both follow the real time since start-up, so they keep moving while
// the game stands still and two of equal speed stay in step. UVScroller
// switches itself off while its renderer is seen by no camera and on again
// when it is, with autoEnableFlag; before its first frame it asks the main
// camera for the depth texture when its material's shader runs here. A
// framesInterval below 1 counts as 1, with one warning per component.
//
// Zestrun::TextureSheetAnimation shows a texture sheet of m_Tiles (columns,
// rows) on the raw image on its object: each frame m_CurPlayTime advances by
// the scaled frame time and m_FrameOverTime at it picks the tile, counted
// from the top left along rows, wrapped over the sheet.

#include <cstdint>

#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RawImage.h"
#include "fx/arena/ZestrunVisibilitySwitch.h"

namespace Zestrun {

class UVScroller : public engine::Component, public VisibilitySwitch<UVScroller> {
    BD_REFLECT_OBJECT(UVScroller)
public:
    engine::Ref<engine::Renderer> meshRenderer;  // the renderer; the one on this object when empty
    float uscrollSpeed = 0.1f;   // texture widths per second
    float vscrollSpeed = 0;      // texture heights per second
    bool autoEnableFlag = true;  // run only while the renderer is seen
    int32_t num = -1;            // which material: -1 the renderer's own first one
    bool play = false;           // scrolling
    engine::Vector2 uvoffset;    // the offset written
    engine::Ref<engine::Material> material;  // the material scrolled

    void Play() { play = true; }
    void Stop() { play = false; }

    void OnStarted() override;
    void OnFrame() override;
    bool AutoEnables() const { return autoEnableFlag; }
};

class UVScrollerRawImage : public engine::Component {
    BD_REFLECT_OBJECT(UVScrollerRawImage)
public:
    bool play = false;           // scrolling
    float uscrollSpeed = 0;      // per second of real time, horizontally
    float vscrollSpeed = 0;      // per second, vertically
    int32_t framesInterval = 5;  // writes on every n-th frame (at least 1)
    engine::Rect tmpRect;        // the UV rectangle written
    int32_t frames = 0;          // frames counted since the last write
    engine::Ref<engine::RawImage> image;  // the raw image on this object

    void Play() { play = true; }
    void Stop() { play = false; }
    // The image's UV rectangle becomes (0, 0, 0.5, 1).
    void Reset();

    void OnCreated() override;
    void OnFrame() override;

private:
    bool m_WarnedInterval = false;  // an interval below 1 was reported
};

class TextureSheetAnimation : public engine::Component {
    BD_REFLECT_OBJECT(TextureSheetAnimation)
public:
    engine::Ref<engine::Texture2D> m_TextureSheet;  // the sheet shown
    engine::Vector2 m_Tiles{1, 1};                  // columns and rows
    engine::AnimationCurve m_FrameOverTime;         // tile number over play time (seconds)
    engine::Ref<engine::RawImage> m_RawImage;       // the raw image on this object
    float m_CurPlayTime = 0;                        // seconds played

    void OnCreated() override;
    void OnFrame() override;
};

// An interval read from content: below 1 counts as 1, warned once per `warned`.
int32_t UsableInterval(int32_t interval, bool& warned, const engine::Component& owner);

}  // namespace Zestrun
