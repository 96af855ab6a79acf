#pragma once
// AnimationViewer — a debug GUI for one clip of its object's legacy
// animation: Play, Pause, a Loop toggle, a time slider (narrower for short
// clips) with a time label, and the object's world z. A missing clip leaves
// Play, Pause and the slider without effect; the z label always shows.

#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Rect.h"
#include "engine/render/gui/IGuiHandler.h"

class AnimationViewer : public engine::Component, public engine::IGuiHandler {
    BD_REFLECT_OBJECT(AnimationViewer)
public:
    void OnGui() override;
    // The slider's width for a clip of `length` seconds.
    float SliderWidth(float length) const;

    std::string animName;                               // the clip viewed
    float playSpeed = 1;                                // playback speed
    engine::Rect uiOffset{0, 0, 640, 640};              // the group of every control
    engine::Rect playButtonRect{10, 110, 60, 30};
    engine::Rect pauseButtonRect{90, 110, 60, 30};
    engine::Rect loopButtonRect{170, 110, 60, 30};
    engine::Rect timeSliderStdRect{10, 180, 500, 16};   // the slider at full width
    float timeSliderMinWidth = 16;                      // its width for a clip of length 0
    float timeSliderStdTime = 2;                        // clips this long or longer get the full width
    engine::Rect timeLabelRect{10, 200, 200, 30};
    engine::Rect zLabelRect{210, 200, 100, 30};
    bool pauseMode = false;                             // paused
    bool loopMode = false;                              // looping
    float animTime = 0;                                 // the shown time, seconds
};
