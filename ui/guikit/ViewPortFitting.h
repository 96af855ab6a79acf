#pragma once
// Viewport fitting: components that fit fixed-aspect content to whatever
// screen the device has. Sizes are whole screen pixels and the divisions
// integer divisions (the remainder dropped), unless a value is a float.
//
// - adjustViewPort (on a camera): narrows the camera's pixel rect to the
//   largest centred area of 640 : 960; getGUIRect gives such an area for
//   any base and is the layout base of the GUI-texture kit.
// - adjustViewPort2 (on a camera): on screens narrower than the base,
//   enlarges the field of view and orthographic size by the ratio of the
//   base aspect to the screen aspect.
// - adjustGUIElementSize: scales its object so that one local unit is one
//   base pixel of a 960 x 640 layout fitted to the screen.
// The camera components act before their camera culls, only when the
// screen size has changed. The arena's twins (namespace Zestrun) share the
// code; Zestrun::adjustViewPort2's base is 1280 x 720.

#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/math/Rect.h"
#include "engine/render/ICameraRenderHandler.h"
#include "engine/render/gui/IGuiHandler.h"

class adjustViewPort : public engine::Component, public engine::ICameraRenderHandler, public engine::IGuiHandler {
    BD_REFLECT_OBJECT(adjustViewPort)
public:
    static constexpr int BASE_VIEWPORT_WIDTH = 640;
    static constexpr int BASE_VIEWPORT_HEIGHT = 960;

    engine::Ref<engine::Texture2D> fillTexture;  // carried, never read
    int lastScreenWidth = 0;                      // screen of the last fitting
    int lastScreenHeight = 0;
    engine::Rect lastGUIRect{0, 0, 1, 1};         // top-down pixels
    // A band at the top of the screen kept out of every fitted area (0).
    static int bannerTopHeight;

    // The largest area of bw : bh centred below the top band, top-down pixels.
    static engine::Rect getGUIRect(int baseWidth, int baseHeight);
    static engine::Rect ScaleRect(const engine::Rect& srcRect, const engine::Rect& multiRect, int baseWidth,
                                  int baseHeight);

    void OnCreated() override;
    void OnBeforeCull(engine::Camera& camera) override;
    void OnAfterRender(engine::Camera&) override {}
    void OnGui() override {}
};

class adjustViewPort2 : public engine::Component, public engine::ICameraRenderHandler {
    BD_REFLECT_OBJECT(adjustViewPort2)
public:
    static constexpr int BASE_VIEWPORT_WIDTH = 640;
    static constexpr int BASE_VIEWPORT_HEIGHT = 960;

    int lastScreenWidth = 0;
    int lastScreenHeight = 0;
    bool takeCameraSetting = false;  // the camera's own values have been taken
    float oriFieldOfView = 0;        // as authored
    float oriOrthographicSize = 0;

    adjustViewPort2() = default;
    void OnBeforeCull(engine::Camera& camera) override;
    void OnAfterRender(engine::Camera&) override {}

protected:
    adjustViewPort2(int baseWidth, int baseHeight) : m_BaseWidth(baseWidth), m_BaseHeight(baseHeight) {}

private:
    int m_BaseWidth = BASE_VIEWPORT_WIDTH;
    int m_BaseHeight = BASE_VIEWPORT_HEIGHT;
};

class adjustGUIElementSize : public engine::Component {
    BD_REFLECT_OBJECT(adjustGUIElementSize)
public:
    static constexpr int BASE_GUI_WIDTH = 960;
    static constexpr int BASE_GUI_HEIGHT = 640;

    int prevScreenWidth = 0;
    int prevScreenHeight = 0;

    // Refits the object's scale at once.
    void recalcScreenSize();
    // Fits once; on the phone players it then disables itself for good.
    void OnStarted() override;
    void OnFrame() override;
};

namespace Zestrun {

class adjustViewPort : public ::adjustViewPort {
    BD_REFLECT_OBJECT(adjustViewPort)
};

class adjustViewPort2 : public ::adjustViewPort2 {
    BD_REFLECT_OBJECT(adjustViewPort2)
public:
    static constexpr int BASE_VIEWPORT_WIDTH = 1280;
    static constexpr int BASE_VIEWPORT_HEIGHT = 720;
    adjustViewPort2() : ::adjustViewPort2(BASE_VIEWPORT_WIDTH, BASE_VIEWPORT_HEIGHT) {}
};

class adjustGUIElementSize : public ::adjustGUIElementSize {
    BD_REFLECT_OBJECT(adjustGUIElementSize)
};

}  // namespace Zestrun
