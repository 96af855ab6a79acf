#pragma once
// Joystick — the GUI-texture kit's on-screen stick, on the button's layout
// rules: a touch or mouse press inside the detect square takes it, the
// holder drags the value (up positive), mapped input axes also drive it
// and skip the dead zone. The knob element follows the value, at most
// fgDisplayRadius from its start.

#include <string>

#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/gui/GUIElement.h"
#include "engine/render/gui/IGuiHandler.h"

class Joystick : public engine::Component, public engine::IGuiHandler {
    BD_REFLECT_OBJECT(Joystick)
public:
    engine::Ref<engine::Texture2D> bgTexture;  // not read
    engine::Rect bgRect;                        // base units from the anchor
    engine::Vector2 bgCenterOffset;             // stick centre from the rectangle's corner
    float bgRadius = 1;                         // travel for a full value (at least 1)
    float bgDetectRadius = 0;                   // half the side of the catching square
    engine::Ref<engine::Texture2D> fgTexture;   // not read
    engine::Rect fgRect;                        // not read
    float fgDisplayRadius = 0;                  // farthest the knob moves
    int rectAnchor = 0;
    engine::Color enableColor{1, 1, 1, 1};
    engine::Color disableColor{0.5f, 0.5f, 0.5f, 1};
    engine::Ref<engine::GUITexture> bgGUITexture;
    engine::Ref<engine::GUITexture> fgGUITexture;
    engine::Vector3 fgStartPosition;
    std::string inputAxisNameX;
    std::string inputAxisNameY;
    bool circleArea = true;
    float deadZoneTouch = 0.2f;
    bool fullOutsideDeadZone = false;
    engine::Vector2 axisValue;
    engine::Vector2 axisValueAfterDeadZone;
    int lastFingerId = -1;
    bool ignoreInput = false;

    float GetXAxis() const { return axisValueAfterDeadZone.x; }
    float GetYAxis() const { return axisValueAfterDeadZone.y; }
    void SetEnable(bool flag);
    void SetInputEnable(bool on) { ignoreInput = !on; }
    bool GetInputEnable() const { return !ignoreInput; }
    const engine::Color& EnableColor() const { return enableColor; }
    void SetEnableColor(const engine::Color& c);
    const engine::Color& DisableColor() const { return disableColor; }
    void SetDisableColor(const engine::Color& c);

    void OnStarted() override;
    void OnFrame() override;
    void OnGui() override {}

private:
    void Tint(const engine::Color& c);
    void PlaceKnob();
};
