#pragma once
// GuiButton — a push button of the GUI-texture kit: up, down and disable
// textures on a screen texture element, a toggle state, a click test and a
// change callback. Hit-tested in a rectangle laid out on a 960 x 640 base
// view (base units, y down, relative to an anchor point of the whole
// screen); touches and the mouse are read each frame (top-down pixels).
// The static layout functions of the kit live here too.
//
// Anchor codes: 0 upper left, 1 upper centre, 2 upper right, 3-5 middle,
// 6-8 lower. Finger ids: -1 nobody holds the control, -2 the mouse, -3 a
// mapped input button or axis, 0 and up a touch. Tints are the stored
// colour times 0.5 in all four channels.

#include <any>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/gui/GUIElement.h"
#include "engine/render/gui/IGuiHandler.h"

namespace engine {
class Transform;
}

namespace guikit {
constexpr int FINGERID_NONE = -1;
constexpr int FINGERID_MOUSE = -2;
constexpr int FINGERID_INPUTAXIS = -3;
// The tint an element shows for a stored colour.
engine::Color Tint(const engine::Color& c);
// A screen point of the engine (origin bottom left) in top-down pixels.
engine::Vector2 TopDown(const engine::Vector2& p);
// The layout rectangle of an element (centre P, size S times its parents'
// scales, in viewport units) in base units relative to the anchor.
engine::Rect AuthoringRect(const engine::Transform& element, int rectAnchor);
}  // namespace guikit

class GuiButton : public engine::Component, public engine::IGuiHandler {
    BD_REFLECT_OBJECT(GuiButton)
public:
    static constexpr int BASE_GUI_WIDTH = 960;
    static constexpr int BASE_GUI_HEIGHT = 640;
    static constexpr int FINGERID_NONE = guikit::FINGERID_NONE;
    static constexpr int FINGERID_MOUSE = guikit::FINGERID_MOUSE;
    static constexpr int FINGERID_INPUTAXIS = guikit::FINGERID_INPUTAXIS;
    using ButtonDownChangeDelegate = std::function<void(GuiButton&)>;

    engine::Ref<engine::Texture2D> upTexture;
    engine::Ref<engine::Texture2D> downTexture;
    engine::Color enableColor{1, 1, 1, 1};
    engine::Ref<engine::Texture2D> disableTexture;
    engine::Color disableColor{0.5f, 0.5f, 0.5f, 1};
    engine::Rect buttonRect;                         // base units, y down, from the anchor
    int rectAnchor = 0;
    engine::Ref<engine::GUITexture> guiTextureComponent;  // the element driven
    std::string inputAxisName;                       // mapped button that also presses; empty for none
    int lastFingerId = FINGERID_NONE;
    bool buttonDown = false;
    bool buttonDownChange = false;
    bool buttonUpInRect = false;
    float buttonDownStartTime = 0;                   // real seconds since start-up
    int buttonDownFrame = 0;
    bool toggleButtonDown = false;
    bool swapUpDownTexture = false;
    bool ignoreInput = false;
    std::any buttonCustomId;                         // the owner's tag, never read here

    // Layout (static).
    static engine::Rect getGUIRect();
    static engine::Vector2 getGUIScale();
    static engine::Rect ScaleRect(const engine::Rect& srcRect, const engine::Rect& multiRect);
    static void anchorToOffset(int anchor, int& baseX, int& baseY);
    static void anchorToScreenSpace(int anchor, float& baseX, float& baseY);
    static engine::Vector2 transformPoint(const engine::Vector2& unscalePos, const engine::Vector2& scaleVector,
                                          int anchor);
    static engine::Vector2 invTransformPoint(const engine::Vector2& scalePos, const engine::Vector2& scaleVector,
                                             int anchor);
    static engine::Rect transformRect(const engine::Rect& unscaleRect, const engine::Vector2& scaleVector, int anchor);
    static engine::Rect ScaleRectToPixelInsert(const engine::Rect& srcRect, const engine::Vector2& scaleVector);

    bool GetButtonDown() const { return buttonDownChange && buttonDown; }
    bool GetButton() const { return buttonDown; }
    bool GetButtonUp() const { return buttonDownChange && !buttonDown; }
    // The click test: released inside within 0.5 s of real time or 5 frames.
    bool GetButtonPress() const;
    void SetEnable(bool enableFlag);
    void SetInputEnable(bool on) { ignoreInput = !on; }
    bool GetInputEnable() const { return !ignoreInput; }

    engine::Texture2D* UpTexture() const { return upTexture.Get(); }
    void SetUpTexture(engine::Texture2D* t);
    engine::Texture2D* DownTexture() const { return downTexture.Get(); }
    void SetDownTexture(engine::Texture2D* t);
    engine::Texture2D* DisableTexture() const { return disableTexture.Get(); }
    void SetDisableTexture(engine::Texture2D* t);
    const engine::Color& EnableColor() const { return enableColor; }
    void SetEnableColor(const engine::Color& c);
    const engine::Color& DisableColor() const { return disableColor; }
    void SetDisableColor(const engine::Color& c);
    bool SwapUpDownTexture() const { return swapUpDownTexture; }
    void SetSwapUpDownTexture(bool v);
    bool ToggleButtonDown() const { return toggleButtonDown; }
    void SetToggleButtonDown(bool v) { toggleButtonDown = v; }

    // Multicast change callback; the id removes the handler.
    int AddButtonEvent(ButtonDownChangeDelegate handler);
    void RemoveButtonEvent(int id);

    // Authoring: the rectangle from the element's layout; the second first
    // sizes the element to the up texture (nothing without one).
    void FillButtonRect();
    void FillTransformRectAndButtonRect();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;
    void OnGui() override {}

private:
    void ShowState();
    void ClearState();
    bool ShowingDown() const { return buttonDown != swapUpDownTexture; }

    std::vector<std::pair<int, ButtonDownChangeDelegate>> m_Handlers;
    int m_NextHandler = 1;
};
