#pragma once
// UIFPSText — shows the game's frame rate on a UI text: each frame adds the
// time scale over the frame time (game time) to a running sum, and every
// `updateInterval` seconds of game time shows their mean as "<rate> FPS"
// (two decimals), red below 10, yellow below 30, green otherwise. The first
// frame shows at once. A frame of zero game time (a paused game) is not
// counted: there is no rate to add, and the shown value stays.

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/UIText.h"

class UIFPSText : public engine::Component {
    BD_REFLECT_OBJECT(UIFPSText)
public:
    void OnStarted() override;
    void OnFrame() override;

    engine::Ref<engine::UIText> m_FPSText;  // where the rate is shown; the object's own text when not set
    float updateInterval = 0.5f;            // display period, seconds of game time
    float accum = 0;                        // sum of the rates of this period
    int frames = 0;                         // frames of this period
    float timeleft = 0;                     // game time left of this period
};
